// Reading and running art recipes.
#include "recipe.h"

#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace morvane::art {

namespace {

// Which statements open a block depends on where they stand: "texture" defines a texture
// at the top but paints one inside a picture.
bool opensBlock(const QString& keyword, const Line* opener) {
    if (!opener)
        return keyword == "texture" || keyword == "picture" || keyword == "button" ||
               keyword == "frame" || keyword == "motif" || keyword == "item";
    if (opener->tokens[0] == "frame")
        return keyword == "corners" || keyword == "edges" || keyword == "inside" ||
               keyword == "part";
    // Pictures, buttons, items, motifs, repeats and the parts of a frame share this rule: the one
    // statement that nests further in them is "repeat".
    return keyword == "repeat";
}

// The bodies of these statements are character rows, which must not go through tokenize: a row
// starting with '#' would be dropped there as a comment.
bool opensRows(const QString& keyword, const Line* opener) {
    return opener ? keyword == "pixmap" : keyword == "letter";
}

// Takes '#' and six hex digits, with whatever follows an '@' cut off first, so "#a04020" and
// "#a04020@50" both pass. The size test comes before c[0] so that an empty word is never indexed.
bool isHexColour(const QString& word) {
    const QString c = word.section('@', 0, 0);
    if (c.size() != 7 || c[0] != '#') return false;
    bool ok = false;
    c.mid(1).toUInt(&ok, 16);
    return ok;
}

// Splits one line at white space. A quote opens a quoted word only at the start of a word; inside
// it spaces and '#' are plain characters, and there is no escape for a quote.
QStringList tokenize(const QString& text, const Line& at) {
    QStringList words;
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        if (text[i].isSpace()) {
            ++i;
            continue;
        }
        if (text[i] == '"') {
            const int close = int(text.indexOf('"', i + 1));
            if (close < 0) throw RecipeError(at, "a quoted word is not closed");
            words << text.mid(i + 1, close - i - 1);
            i = close + 1;
            continue;
        }
        int j = i;
        while (j < n && !text[j].isSpace())
            ++j;
        const QString word = text.mid(i, j - i);
        // '#' starts both colours and comments, so a comment whose first word happens to look like
        // "#a04020" is read as a value.
        if (word.startsWith('#') && !isHexColour(word)) break; // the rest of the line is a comment
        words << word;
        i = j;
    }
    return words;
}

} // namespace

RecipeError::RecipeError(const Line& at, const QString& message)
    : std::runtime_error(
          QString("%1:%2: %3").arg(at.file).arg(at.number).arg(message).toStdString()) {}

std::vector<Node> parseRecipeText(const QString& file, const QString& text) {
    // Blank lines stay in the list, so that index plus one is still the line number in the file.
    QStringList raw = text.split('\n');
    for (QString& r : raw)
        if (r.endsWith('\r')) r.chop(1);
    // Shared by all levels of readBody: a nested call takes up the text where its caller stopped
    // and leaves the index just past its own "end".
    int i = 0;
    // A std::function because the lambda calls itself. The opener is the line that began the
    // block, or null at the top of the file; it decides which keywords open blocks and whether
    // "end" is allowed.
    std::function<std::vector<Node>(const Line*)> readBody = [&](const Line* opener) {
        std::vector<Node> out;
        while (i < raw.size()) {
            Line line{file, i + 1, {}};
            line.tokens = tokenize(raw[i], line);
            ++i;
            if (line.tokens.isEmpty()) continue;
            const QString& keyword = line.tokens[0];
            if (keyword == "end") {
                if (!opener) throw RecipeError(line, "\"end\" without a block to close");
                return out;
            }
            Node node;
            node.head = line;
            if (opensRows(keyword, opener)) {
                // Rows are trimmed and blank ones dropped, so indentation carries no meaning and
                // see-through pixels on the left must be written as '.'. A row reading just "end"
                // closes the block and cannot be picture data.
                for (;;) {
                    if (i >= raw.size()) throw RecipeError(line, "block is not closed by \"end\"");
                    const QString row = raw[i++].trimmed();
                    if (row == "end") break;
                    if (!row.isEmpty()) node.rows << row;
                }
            } else if (opensBlock(keyword, opener)) {
                // The pointer to node.head stays good for the whole nested call, as the node is
                // moved into the list only afterwards.
                node.children = readBody(&node.head);
            }
            out.push_back(std::move(node));
        }
        // Running out of text is the normal finish at the top level. Inside a block it is an
        // error, reported at the line that opened the block, since that is the one to look at.
        if (opener) throw RecipeError(*opener, "block is not closed by \"end\"");
        return out;
    };
    return readBody(nullptr);
}

std::vector<Node> parseRecipeFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QString("Cannot open file %1").arg(path).toStdString());
    // Latin-1 maps each byte to one character, so a letter or pixmap key outside ASCII still
    // counts as a single character when its length is tested.
    return parseRecipeText(path, QString::fromLatin1(f.readAll()));
}

// The count leaves out the keyword itself. Extra words are not refused, which is what lets
// "texture" take an optional "clamp" and "copy" its flip words.
void expectArgs(const Line& line, int count) {
    if (line.tokens.size() < count + 1)
        throw RecipeError(line, QString("\"%1\" needs %2 values").arg(line.tokens[0]).arg(count));
}

// For plain whole numbers with an optional sign. Size expressions such as "w/2" are refused here;
// those go through evaluate.
int toNumber(const QString& word, const Line& at) {
    bool ok = false;
    const int v = word.toInt(&ok);
    if (!ok) throw RecipeError(at, QString("\"%1\" is not a number").arg(word));
    return v;
}

// Reads sums of products over digits, 'w' and 'h', without spaces or brackets. '*' and '/' bind
// tighter and run left to right in whole numbers: with w = 15, "w/2*2" gives 14. The entire word
// must be used up, so "2w" fails at the 'w' and an empty word fails in atom.
int evaluate(const QString& word, int w, int h, const Line& at) {
    const int n = int(word.size());
    int pos = 0;
    // Never returns; the int result type is there so that atom can write "return fail()".
    auto fail = [&]() -> int {
        throw RecipeError(at, QString("\"%1\" is not a number or size expression").arg(word));
    };
    auto atom = [&]() -> int {
        if (pos < n && word[pos] == 'w') {
            ++pos;
            return w;
        }
        if (pos < n && word[pos] == 'h') {
            ++pos;
            return h;
        }
        const int start = pos;
        while (pos < n && word[pos].isDigit())
            ++pos;
        if (pos == start) return fail();
        return word.mid(start, pos - start).toInt();
    };
    auto term = [&]() {
        int v = atom();
        while (pos < n && (word[pos] == '*' || word[pos] == '/')) {
            const bool divide = word[pos] == '/';
            ++pos;
            const int r = atom();
            if (divide && r == 0) fail();
            v = divide ? v / r : v * r;
        }
        return v;
    };
    // A minus sign is accepted at the very start and belongs to the first term alone: with w = 20,
    // "-w/2+3" is -10 + 3 = -7. Elsewhere atom meets the sign and fails, as in "3*-2".
    int sign = 1;
    if (pos < n && word[pos] == '-') {
        sign = -1;
        ++pos;
    }
    int value = sign * term();
    while (pos < n) {
        const QChar op = word[pos++];
        if (op != '+' && op != '-') fail();
        const int t = term();
        value += op == '+' ? t : -t;
    }
    return value;
}

// Returns false for a keyword that defines nothing here, leaving the node to the caller. Defining
// a name again replaces the earlier entry.
bool Definitions::define(const Node& node) {
    const Line& head = node.head;
    const QString& keyword = head.tokens[0];
    if (keyword == "colour") {
        expectArgs(head, 2);
        // The value is resolved at once, so a colour named here must already be defined, and
        // changing that one later does not affect this one. The base colour of a texture works the
        // same way.
        m_colours[head.tokens[1]] = colour(head.tokens[2], head);
        return true;
    }
    if (keyword == "letter") {
        expectArgs(head, 1);
        if (head.tokens[1].size() != 1)
            throw RecipeError(head, "a letter is named by one character");
        m_letters[head.tokens[1][0].unicode()] = node.rows;
        return true;
    }
    if (keyword == "motif") {
        expectArgs(head, 1);
        // The statements are stored unread. Names and sizes inside a motif are resolved when it is
        // used, against the surface it is then drawn on, and faults in it show up only then.
        m_motifs[head.tokens[1]] = node.children;
        return true;
    }
    if (keyword != "texture") return false;
    expectArgs(head, 1);
    Texture texture;
    for (const Node& child : node.children) {
        const Line& l = child.head;
        const QString& k = l.tokens[0];
        TextureLayer layer;
        if (k == "base") {
            // Sets the ground colour without adding a layer, so "base" may stand anywhere among
            // the layers; with several, the last one counts.
            expectArgs(l, 1);
            texture.base = colour(l.tokens[1], l);
            continue;
        }
        if (k == "noise") {
            expectArgs(l, 3);
            layer = {TextureLayer::Noise, toNumber(l.tokens[1], l), toNumber(l.tokens[2], l),
                     toNumber(l.tokens[3], l), 0};
        } else if (k == "speckle") {
            expectArgs(l, 2);
            // The two words go into the fields in swapped order: "speckle 12 40" stores 40 as the
            // first number of the layer and 12 as the last.
            layer = {TextureLayer::Speckle, toNumber(l.tokens[2], l), 0, 0,
                     toNumber(l.tokens[1], l)};
        } else if (k == "vein") {
            expectArgs(l, 4);
            layer = {TextureLayer::Vein, toNumber(l.tokens[1], l), toNumber(l.tokens[2], l),
                     toNumber(l.tokens[3], l), toNumber(l.tokens[4], l)};
        } else {
            throw RecipeError(l, QString("unknown texture layer \"%1\"").arg(k));
        }
        texture.layers.push_back(layer);
    }
    m_textures[head.tokens[1]] = texture;
    return true;
}

// The tests run in order, so the word "clear" and a leading sign win over colour names. "+20" and
// "-15" become shades, "gold@40" a blend of 40 percent, and a word with none of these marks a
// solid colour.
Paint Definitions::paint(const QString& word, const Line& at) const {
    if (word == "clear") return Paint{Paint::Clear, Rgb{}, 0};
    if (word.startsWith('+') || word.startsWith('-')) return Paint::shade(toNumber(word, at));
    const int mark = int(word.indexOf('@'));
    if (mark < 0) return Paint::solid(colour(word, at));
    const int percent = toNumber(word.mid(mark + 1), at);
    if (percent < 0 || percent > 100)
        throw RecipeError(at, QString("\"%1\": a mix is 0 to 100 percent").arg(word));
    return Paint{Paint::Blend, colour(word.left(mark), at), percent};
}

Rgb Definitions::colour(const QString& word, const Line& at) const {
    if (isHexColour(word)) {
        // The three channels are cut out of one number: "#ff8000" gives 255, 128 and 0.
        const uint v = word.mid(1).toUInt(nullptr, 16);
        return Rgb{int((v >> 16) & 0xff), int((v >> 8) & 0xff), int(v & 0xff)};
    }
    const auto it = m_colours.find(word);
    if (it == m_colours.end()) throw RecipeError(at, QString("unknown colour \"%1\"").arg(word));
    return it->second;
}

const Texture& Definitions::texture(const QString& name, const Line& at) const {
    const auto it = m_textures.find(name);
    if (it == m_textures.end()) throw RecipeError(at, QString("unknown texture \"%1\"").arg(name));
    return it->second;
}

const std::vector<Node>& Definitions::motif(const QString& name, const Line& at) const {
    const auto it = m_motifs.find(name);
    if (it == m_motifs.end()) throw RecipeError(at, QString("unknown motif \"%1\"").arg(name));
    return it->second;
}

// An undefined letter gives null instead of an error, because there is no recipe line here to
// report; write does the reporting.
const QStringList* Definitions::letter(QChar c) const {
    const auto it = m_letters.find(c.unicode());
    return it == m_letters.end() ? nullptr : &it->second;
}

Painter::Painter(const Definitions& defs, Surface& surface, QString seedKey)
    : m_defs(defs), m_surface(surface), m_seedKey(std::move(seedKey)) {}

// Order matters: later statements paint over earlier ones, and "outline", "shadow" and "copy" work
// on what has been drawn so far.
void Painter::run(const std::vector<Node>& statements) {
    for (const Node& node : statements)
        runOne(node);
}

// Positions include the offset of the enclosing repeats, while 'w' and 'h' stand for the size of
// the whole surface. With a width of 100 and an offset of 20, "w-10" lands at 110.
int Painter::x(const Line& line, int i) const {
    return evaluate(line.tokens[i], m_surface.width(), m_surface.height(), line) + m_offsetX;
}

int Painter::y(const Line& line, int i) const {
    return evaluate(line.tokens[i], m_surface.width(), m_surface.height(), line) + m_offsetY;
}

// A size takes no repeat offset. Zero is allowed and draws nothing in the loops; "w-20" on a
// surface 15 wide gives -5 and is refused.
int Painter::size(const Line& line, int i, bool horizontal) const {
    const int v = evaluate(line.tokens[i], m_surface.width(), m_surface.height(), line);
    if (v < 0)
        throw RecipeError(
            line,
            QString("%1 \"%2\" is negative").arg(horizontal ? "width" : "height", line.tokens[i]));
    return v;
}

Paint Painter::paintArg(const Line& line, int i) const {
    return m_defs.paint(line.tokens[i], line);
}

// The running number gives each "texture" and "noise" its own seed, also on each pass of a repeat.
// Inserting such a statement therefore shifts the seeds, and so the grain, of those drawn after it
// by the same painter.
std::uint64_t Painter::nextSeed() {
    return seedFor(m_seedKey + "/" + QString::number(m_seedCount++));
}

void Painter::runOne(const Node& node) {
    const Line& l = node.head;
    const QString& k = l.tokens[0];
    const int W = m_surface.width();
    const int H = m_surface.height();
    if (k == "fill") {
        // Covers the whole surface and ignores the offset of an enclosing repeat.
        expectArgs(l, 1);
        fillBox(0, 0, W, H, paintArg(l, 1));
    } else if (k == "rect") {
        expectArgs(l, 5);
        fillBox(x(l, 1), y(l, 2), size(l, 3, true), size(l, 4, false), paintArg(l, 5));
    } else if (k == "box") {
        // A bevel one pixel thick with the same paint on both sides, which makes a plain border.
        expectArgs(l, 5);
        bevel(x(l, 1), y(l, 2), size(l, 3, true), size(l, 4, false), 1, paintArg(l, 5),
              paintArg(l, 5));
    } else if (k == "bevel") {
        expectArgs(l, 7);
        bevel(x(l, 1), y(l, 2), size(l, 3, true), size(l, 4, false), toNumber(l.tokens[5], l),
              paintArg(l, 6), paintArg(l, 7));
    } else if (k == "hgrad" || k == "vgrad") {
        expectArgs(l, 6);
        if (paintArg(l, 5).kind != paintArg(l, 6).kind)
            throw RecipeError(l, "a gradient runs between two paints of one kind");
        gradient(x(l, 1), y(l, 2), size(l, 3, true), size(l, 4, false), paintArg(l, 5),
                 paintArg(l, 6), k == "hgrad");
    } else if (k == "line") {
        expectArgs(l, 5);
        line(x(l, 1), y(l, 2), x(l, 3), y(l, 4), paintArg(l, 5));
    } else if (k == "ellipse") {
        expectArgs(l, 5);
        ellipse(x(l, 1), y(l, 2), size(l, 3, true), size(l, 4, false), paintArg(l, 5), -1);
    } else if (k == "ring") {
        expectArgs(l, 6);
        ellipse(x(l, 1), y(l, 2), size(l, 3, true), size(l, 4, false), paintArg(l, 6),
                toNumber(l.tokens[5], l));
    } else if (k == "gem") {
        expectArgs(l, 5);
        gem(x(l, 1), y(l, 2), size(l, 3, true), size(l, 4, false), m_defs.colour(l.tokens[5], l));
    } else if (k == "poly") {
        // Seven words are the paint and three points, the least that encloses an area. polygon
        // relies on this, as it reads the first point without a test.
        expectArgs(l, 7);
        if ((l.tokens.size() - 2) % 2 != 0)
            throw RecipeError(l, "a polygon needs pairs of coordinates");
        std::vector<int> points;
        for (int i = 2; i < l.tokens.size(); i += 2) {
            points.push_back(x(l, i));
            points.push_back(y(l, i + 1));
        }
        polygon(paintArg(l, 1), points);
    } else if (k == "texture") {
        expectArgs(l, 5);
        const int x0 = x(l, 1), y0 = y(l, 2), w = size(l, 3, true), h = size(l, 4, false);
        // Textures wrap in both directions unless the optional sixth word is "clamp".
        const bool wrap = !(l.tokens.size() > 6 && l.tokens[6] == "clamp");
        const auto colours =
            renderTexture(m_defs.texture(l.tokens[5], l), w, h, wrap, wrap, nextSeed());
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                m_surface.paint(x0 + i, y0 + j, Paint::solid(colours[std::size_t(j * w + i)]));
    } else if (k == "noise") {
        expectArgs(l, 7);
        const int x0 = x(l, 1), y0 = y(l, 2), w = size(l, 3, true), h = size(l, 4, false);
        const TextureLayer layer{TextureLayer::Noise, toNumber(l.tokens[5], l),
                                 toNumber(l.tokens[6], l), toNumber(l.tokens[7], l), 0};
        // Unlike "texture", this paints shades and not solid colours, so it needs something drawn
        // beneath it first.
        const auto deltas = layerDeltas({layer}, w, h, true, true, nextSeed());
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                m_surface.paint(x0 + i, y0 + j, Paint::shade(deltas[std::size_t(j * w + i)]));
    } else if (k == "outline") {
        expectArgs(l, 1);
        outline(paintArg(l, 1));
    } else if (k == "shadow") {
        expectArgs(l, 3);
        shadow(toNumber(l.tokens[1], l), toNumber(l.tokens[2], l), paintArg(l, 3));
    } else if (k == "mirrorx" || k == "mirrory") {
        expectArgs(l, 4);
        // The first half is copied flipped onto the second. With an odd size the middle line stays
        // as it is: for w = 9, columns 0 to 3 go to 5 to 8 and column 4 is untouched.
        const int x0 = x(l, 1), y0 = y(l, 2), w = size(l, 3, true), h = size(l, 4, false);
        if (k == "mirrorx")
            copy(x0, y0, w / 2, h, x0 + w - w / 2, y0, true, false);
        else
            copy(x0, y0, w, h / 2, x0, y0 + h - h / 2, false, true);
    } else if (k == "copy") {
        expectArgs(l, 6);
        // The flip words follow the six values in either order; with none given the list is empty
        // and nothing is flipped.
        const bool fx = l.tokens.mid(7).contains("flipx");
        const bool fy = l.tokens.mid(7).contains("flipy");
        copy(x(l, 1), y(l, 2), size(l, 3, true), size(l, 4, false), x(l, 5), y(l, 6), fx, fy);
    } else if (k == "key") {
        expectArgs(l, 2);
        // '.' is kept back because pixmap skips it as see-through.
        if (l.tokens[1].size() != 1 || l.tokens[1] == ".")
            throw RecipeError(l, "a key is one character other than \".\"");
        // The key stays for all later pixmaps of this painter, including those in motifs, until it
        // is set again. It must come before the pixmap that uses it.
        m_keys[l.tokens[1][0].unicode()] = paintArg(l, 2);
    } else if (k == "pixmap") {
        expectArgs(l, 2);
        pixmap(x(l, 1), y(l, 2), node.rows, l);
    } else if (k == "write") {
        expectArgs(l, 4);
        write(x(l, 1), y(l, 2), paintArg(l, 3), l.tokens[4], l);
    } else if (k == "use") {
        expectArgs(l, 1);
        // A motif may use others, but not itself, however indirectly.
        if (++m_depth > 16)
            throw RecipeError(l, QString("motif \"%1\" uses itself").arg(l.tokens[1]));
        // The motif runs in this same painter, so it shares the keys, the seed count and the
        // current repeat offset.
        run(m_defs.motif(l.tokens[1], l));
        // Counting back makes m_depth a measure of nesting, not of uses: a motif used a hundred
        // times in a row never gets deeper than one level.
        --m_depth;
    } else if (k == "repeat") {
        expectArgs(l, 3);
        const int count = toNumber(l.tokens[1], l);
        // The steps are distances, so they are evaluated without the current offset and may be
        // negative. A count of zero or less draws nothing.
        const int dx = evaluate(l.tokens[2], W, H, l);
        const int dy = evaluate(l.tokens[3], W, H, l);
        // Nested repeats add up: each pass starts from the offset found here. With steps 10 and 0,
        // three passes draw at 0, 10 and 20 beyond it, and the old offset must be put back for the
        // statements that follow.
        const int ox = m_offsetX, oy = m_offsetY;
        for (int i = 0; i < count; ++i) {
            m_offsetX = ox + i * dx;
            m_offsetY = oy + i * dy;
            run(node.children);
        }
        m_offsetX = ox;
        m_offsetY = oy;
    } else {
        throw RecipeError(l, QString("unknown drawing statement \"%1\"").arg(k));
    }
}

void Painter::fillBox(int x0, int y0, int w, int h, const Paint& p) {
    for (int v = y0; v < y0 + h; ++v)
        for (int u = x0; u < x0 + w; ++u)
            m_surface.paint(u, v, p);
}

void Painter::bevel(int x0, int y0, int w, int h, int n, const Paint& light, const Paint& dark) {
    for (int v = y0; v < y0 + h; ++v) {
        for (int u = x0; u < x0 + w; ++u) {
            const int top = v - y0, left = u - x0;
            const int bottom = y0 + h - 1 - v, right = x0 + w - 1 - u;
            // Distance to the nearest side, 0 on the outermost ring. In a box of 10 by 8, the
            // pixel at column 3, row 1 has d = 1, so it is painted for n = 2 and skipped for n =
            // 1.
            const int d = std::min({top, left, bottom, right});
            if (d >= n) continue;
            // Corners are split on the diagonal; top and left win ties.
            const bool lit = top == d || (left == d && bottom != d);
            // On ties the top beats both sides, but the bottom beats the left: the upper right
            // corner pixel is light, the lower left one dark.
            m_surface.paint(u, v, lit ? light : dark);
        }
    }
}

void Painter::gradient(int x0, int y0, int w, int h, const Paint& a, const Paint& b, bool across) {
    // Dividing by the size less one lets the last pixel reach the full 1000: a width of 5 gives 0,
    // 250, 500, 750 and 1000. The lower bound of 1 avoids a division by zero for a single pixel,
    // which gets the first paint.
    const int span = std::max(1, (across ? w : h) - 1);
    for (int v = y0; v < y0 + h; ++v)
        for (int u = x0; u < x0 + w; ++u)
            m_surface.paint(u, v, mixPaints(a, b, ((across ? u - x0 : v - y0) * 1000) / span));
}

// Bresenham's line for all directions, with both end points painted. dv is kept negative so that
// one error term serves both axes.
void Painter::line(int u0, int v0, int u1, int v1, const Paint& p) {
    const int du = std::abs(u1 - u0), dv = -std::abs(v1 - v0);
    const int su = u0 < u1 ? 1 : -1, sv = v0 < v1 ? 1 : -1;
    int err = du + dv;
    for (;;) {
        m_surface.paint(u0, v0, p);
        if (u0 == u1 && v0 == v1) break;
        // Both tests use the value from before either step, so one pass may move on both axes.
        // From (0,0) to (3,1) this paints (0,0), (1,0), (2,1) and (3,1).
        const int e2 = 2 * err;
        if (e2 >= dv) {
            err += dv;
            u0 += su;
        }
        if (e2 <= du) {
            err += du;
            v0 += sv;
        }
    }
}

namespace {

// Whether the centre of pixel (u, v) lies in the ellipse inscribed in the box.
bool inEllipse(int u, int v, int x0, int y0, int w, int h) {
    // The terms below are squared and lose their sign, so a negative size would pass for a
    // positive one. Refusing it here makes a ring whose hole has shrunk to nothing come out solid.
    if (w <= 0 || h <= 0) return false;
    // Doubled coordinates put pixel centres on whole numbers, and multiplying by the other side
    // avoids division. In a box of 4 by 4 the corner gives 144 + 144 = 288, above 256 and so
    // outside; its neighbour gives 16 + 144 = 160 and is inside.
    const std::int64_t dx = std::int64_t(2 * u + 1 - 2 * x0 - w) * h;
    const std::int64_t dy = std::int64_t(2 * v + 1 - 2 * y0 - h) * w;
    const std::int64_t r = std::int64_t(w) * h;
    return dx * dx + dy * dy <= r * r;
}

} // namespace

// A negative hole means a filled ellipse; otherwise it is the thickness of the ring. A box of 10
// by 10 with hole 2 leaves out the ellipse of the inner 6 by 6 box, and hole 0 paints nothing.
void Painter::ellipse(int x0, int y0, int w, int h, const Paint& p, int hole) {
    for (int v = y0; v < y0 + h; ++v)
        for (int u = x0; u < x0 + w; ++u)
            if (inEllipse(u, v, x0, y0, w, h) &&
                (hole < 0 || !inEllipse(u, v, x0 + hole, y0 + hole, w - 2 * hole, h - 2 * hole)))
                m_surface.paint(u, v, p);
}

void Painter::gem(int x0, int y0, int w, int h, Rgb base) {
    if (w <= 0 || h <= 0) return;
    for (int v = y0; v < y0 + h; ++v) {
        for (int u = x0; u < x0 + w; ++u) {
            // Surface normal of a dome over the ellipse, in 1/1024 units.
            const int nu = (2 * u + 1 - 2 * x0 - w) * 1024 / w;
            // Pixel centres run symmetrically about zero: for h = 8 the first row gives -7 * 1024
            // / 8 = -896 and the last 896.
            const int nv = (2 * v + 1 - 2 * y0 - h) * 1024 / h;
            const int r2 = nu * nu + nv * nv;
            if (r2 > 1024 * 1024) continue;
            int nx, ny;
            // Light always comes from the upper left of the finished picture, however
            // the recipe space is turned.
            m_surface.direction(nu, nv, &nx, &ny);
            // The height follows from the normal having length 1024. The test on r2 above keeps
            // the value under the root from going negative.
            const int nz = isqrt(std::int64_t(1024) * 1024 - r2);
            // The dot product with the light, cut off at zero for slopes facing away, where the
            // factor stays at 320. A normal pointing straight at the viewer gives 702 and a factor
            // of 320 + 562 = 882.
            const int diffuse = std::max(0, (nx * -440 + ny * -560 + nz * 702) / 1024);
            Rgb c = scaleRgb(base, 320 + diffuse * 820 / 1024);
            // The highlight is a disc of radius 330 around the normal (-380, -430). Its strength
            // falls off as a square: s = 1000 in the middle mixes in 900 of white, s = 500 only
            // 225.
            const int hx = nx + 380, hy = ny + 430;
            const int spot = 330 * 330 - (hx * hx + hy * hy);
            if (spot > 0) {
                const int s = spot * 1000 / (330 * 330);
                c = mixRgb(c, Rgb{255, 255, 255}, s * s / 1000 * 9 / 10);
            }
            // Darkens the rim, beyond 900 of 1024 from the centre. It comes after the highlight so
            // that the edge is dimmed there too.
            if (r2 > 900 * 900) c = scaleRgb(c, 700);
            m_surface.paint(u, v, Paint::solid(c));
        }
    }
}

void Painter::polygon(const Paint& p, const std::vector<int>& pts) {
    int minU = pts[0], maxU = pts[0], minV = pts[1], maxV = pts[1];
    for (std::size_t i = 0; i < pts.size(); i += 2) {
        minU = std::min(minU, pts[i]);
        maxU = std::max(maxU, pts[i]);
        minV = std::min(minV, pts[i + 1]);
        maxV = std::max(maxV, pts[i + 1]);
    }
    const std::size_t n = pts.size() / 2;
    // The upper bounds are left out because the centre of a pixel at maxU or maxV already lies
    // outside the polygon.
    for (int v = minV; v < maxV; ++v) {
        for (int u = minU; u < maxU; ++u) {
            // Even-odd crossing test at the pixel centre, in doubled units so it stays exact.
            const std::int64_t px = 2 * u + 1, py = 2 * v + 1;
            bool inside = false;
            // Starting j at the last point includes the edge that closes the polygon.
            for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
                const std::int64_t x1 = 2 * pts[2 * j], y1 = 2 * pts[2 * j + 1];
                const std::int64_t x2 = 2 * pts[2 * i], y2 = 2 * pts[2 * i + 1];
                // Skips edges that do not cross the row of this centre, level ones included. py is
                // odd and the doubled corners are even, so a row never runs exactly through a
                // corner.
                if ((y1 > py) == (y2 > py)) continue;
                const std::int64_t lhs = (px - x1) * (y2 - y1);
                const std::int64_t rhs = (py - y1) * (x2 - x1);
                // Asks whether the centre lies left of the edge, multiplied out to avoid division;
                // an edge running upwards makes the factor negative, which turns the comparison
                // round.
                if (y2 > y1 ? lhs < rhs : lhs > rhs) inside = !inside;
            }
            if (inside) m_surface.paint(u, v, p);
        }
    }
}

void Painter::pixmap(int x0, int y0, const QStringList& rows, const Line& at) {
    for (int j = 0; j < rows.size(); ++j) {
        for (int i = 0; i < rows[j].size(); ++i) {
            const QChar c = rows[j][i];
            // Skipped, not cleared: what lies beneath a '.' stays visible. Rows may differ in
            // length.
            if (c == '.') continue;
            const auto it = m_keys.find(c.unicode());
            if (it == m_keys.end())
                throw RecipeError(
                    at, QString("pixmap row %1 uses \"%2\", which has no key").arg(j + 1).arg(c));
            m_surface.paint(x0 + i, y0 + j, it->second);
        }
    }
}

void Painter::write(int x0, int y0, const Paint& p, const QString& text, const Line& at) {
    int u = x0;
    for (const QChar c : text) {
        if (c == ' ') {
            // A space needs no letter definition and is always three pixels wide.
            u += 3;
            continue;
        }
        const QStringList* glyph = m_defs.letter(c);
        if (!glyph) throw RecipeError(at, QString("no letter \"%1\" is defined").arg(c));
        int width = 0;
        for (int j = 0; j < glyph->size(); ++j) {
            width = std::max(width, int((*glyph)[j].size()));
            for (int i = 0; i < (*glyph)[j].size(); ++i)
                if ((*glyph)[j][i] != '.') m_surface.paint(u + i, y0 + j, p);
        }
        // Letters advance by their widest row plus one pixel of gap: widths 4 and 3 put the second
        // letter at x0 + 5 and a third at x0 + 9.
        u += width + 1;
    }
}

void Painter::outline(const Paint& p) {
    const int W = m_surface.width(), H = m_surface.height();
    // Visibility is recorded before painting; otherwise each new outline pixel would count as art
    // and the outline would spread across the surface.
    std::vector<char> seen(std::size_t(W) * std::size_t(H));
    for (int v = 0; v < H; ++v)
        for (int u = 0; u < W; ++u)
            seen[std::size_t(v * W + u)] = m_surface.visible(u, v);
    // Positions off the surface count as not visible. Only the four direct neighbours are asked,
    // so a pixel touching the art just at a corner stays empty.
    auto was = [&](int u, int v) {
        return u >= 0 && v >= 0 && u < W && v < H && seen[std::size_t(v * W + u)];
    };
    for (int v = 0; v < H; ++v)
        for (int u = 0; u < W; ++u)
            if (!was(u, v) && (was(u - 1, v) || was(u + 1, v) || was(u, v - 1) || was(u, v + 1)))
                m_surface.paint(u, v, p);
}

void Painter::shadow(int dx, int dy, const Paint& p) {
    const int W = m_surface.width(), H = m_surface.height();
    // Recorded first for the same reason as in outline: the shadow must not cast a shadow of its
    // own.
    std::vector<char> seen(std::size_t(W) * std::size_t(H));
    for (int v = 0; v < H; ++v)
        for (int u = 0; u < W; ++u)
            seen[std::size_t(v * W + u)] = m_surface.visible(u, v);
    for (int v = 0; v < H; ++v)
        for (int u = 0; u < W; ++u) {
            // Looks back from the shadow to its source: with dx = 2 and dy = 3, pixel (5,7) is
            // painted if (3,4) was visible and (5,7) was not. Pixels already drawn are left alone,
            // so the shadow may come after the art.
            const int su = u - dx, sv = v - dy;
            if (!seen[std::size_t(v * W + u)] && m_surface.contains(su, sv) &&
                seen[std::size_t(sv * W + su)])
                m_surface.paint(u, v, p);
        }
}

void Painter::copy(int sx, int sy, int w, int h, int dx, int dy, bool flipX, bool flipY) {
    struct Px {
        bool visible;
        Rgb c;
    };
    // The whole block is read before anything is written, so source and target may overlap.
    std::vector<Px> block;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // Source pixels off the surface are taken as see-through and are never read.
            const bool in = m_surface.contains(sx + i, sy + j);
            block.push_back({in && m_surface.visible(sx + i, sy + j),
                             in ? m_surface.at(sx + i, sy + j) : Rgb{}});
        }
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // Flipping reverses the index read: with w = 4 and flipX, target column 0 takes source
            // column 3.
            const Px& px =
                block[std::size_t((flipY ? h - 1 - j : j) * w + (flipX ? w - 1 - i : i))];
            if (px.visible)
                m_surface.paint(dx + i, dy + j, Paint::solid(px.c));
            else
                m_surface.clear(dx + i, dy + j);
        }
}

} // namespace morvane::art
