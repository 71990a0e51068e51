// Frames of the library generator.
#include "frame.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace morvane::art {

namespace {

// Reads "outer" or "inner", a width, a kind, one or two paints and an optional side limit. In
// "outer 3 bevel A B h" there are two paints, so the limit is token 3 + 2 = 5.
Band readBand(const Line& l, const Definitions& defs) {
    expectArgs(l, 3);
    Band band;
    band.width = toNumber(l.tokens[1], l);
    if (band.width < 1) throw RecipeError(l, "a band is at least one pixel wide");
    const QString& kind = l.tokens[2];
    int paints = 2;
    if (kind == "solid") {
        band.kind = Band::Solid;
        paints = 1;
    } else if (kind == "bevel") {
        band.kind = Band::Bevel;
    } else if (kind == "ramp") {
        band.kind = Band::Ramp;
    } else if (kind == "rod") {
        band.kind = Band::Rod;
    } else {
        throw RecipeError(l, QString("unknown band \"%1\"").arg(kind));
    }
    // Checked a second time because the number of paints is known only once the kind has been
    // read.
    expectArgs(l, 2 + paints);
    band.first = defs.paint(l.tokens[3], l);
    // A solid band repeats its paint, so the check for one kind below holds for it as well.
    band.second = paints == 2 ? defs.paint(l.tokens[4], l) : band.first;
    // mixPaints takes the kind of its first paint, so a ramp from a colour to a shade would have
    // no meaning.
    if (band.first.kind != band.second.kind)
        throw RecipeError(l, "the two paints of a band must be of one kind");
    if (l.tokens.size() > 3 + paints) {
        const QString& only = l.tokens[3 + paints];
        if (only != "h" && only != "v")
            throw RecipeError(l, "a band is limited with \"h\" (top and bottom) or \"v\"");
        band.horizontal = only == "h";
        band.vertical = only == "v";
    }
    return band;
}

bool isHorizontal(Side s) {
    return s == Top || s == Bottom;
}
// The light falls from the top left; bevels and the border's "lit" setting both follow this.
bool isLit(Side s) {
    return s == Top || s == Left;
}

// Zero on the outermost row or column of the side, growing towards the centre: on the right side
// of a part 8 wide, x = 7 gives 0 and x = 0 gives 7.
int distanceFrom(Side s, int x, int y, int w, int h) {
    switch (s) {
    case Top:
        return y;
    case Left:
        return x;
    case Bottom:
        return h - 1 - y;
    case Right:
        return w - 1 - x;
    }
    return 0;
}

// The band of a side that covers distance d, and the position inside it.
const Band* findBand(const std::vector<Band>& bands, Side side, int d, int* pos) {
    int start = 0;
    for (const Band& band : bands) {
        // A band that does not apply to this side takes up no room, so those after it move towards
        // the start. After a band of width 2 for "h" alone, the next one starts at distance 2 on
        // the top side but at 0 on the left.
        if (!(isHorizontal(side) ? band.horizontal : band.vertical)) continue;
        if (d < start + band.width) {
            *pos = d - start;
            return &band;
        }
        start += band.width;
    }
    // The distance lies past the last band; pos is left as it was.
    return nullptr;
}

Paint bandPaint(const Band& band, Side side, int pos) {
    // Positions run from 0 to width - 1, so the last one reaches 1000 exactly. The minimum of 1
    // avoids dividing by zero for a band one pixel wide.
    const int span = std::max(1, band.width - 1);
    switch (band.kind) {
    case Band::Solid:
        return band.first;
    case Band::Bevel:
        return isLit(side) ? band.first : band.second;
    case Band::Ramp:
        return mixPaints(band.first, band.second, pos * 1000 / span);
    case Band::Rod:
        // The factor is the distance from the band's middle, counted in half pixels so that even
        // widths stay symmetric. For width 5 the positions give 1000, 500, 0, 500, 1000; for width
        // 4 they give 1000, 333, 333, 1000. A band one pixel wide gets the second paint.
        return mixPaints(band.second, band.first, std::abs(2 * pos + 1 - band.width) * 1000 / span);
    }
    return band.first;
}

struct PartShape {
    std::optional<Side> horizontal; // the top or bottom side the part lies on
    std::optional<Side> vertical;   // the left or right side
    bool wrapX = false;
    bool wrapY = false;
};

// The parts are numbered row by row, so part / 3 is the row and part % 3 the column. Corners get
// two sides, edges one and the centre, part 4, none.
PartShape shapeOf(int part) {
    PartShape s;
    if (part < 3)
        s.horizontal = Top;
    else if (part >= 6)
        s.horizontal = Bottom;
    if (part % 3 == 0)
        s.vertical = Left;
    else if (part % 3 == 2)
        s.vertical = Right;
    // An edge is repeated along its length and the centre both ways, so their textures have to
    // join up in those directions; corners are placed once.
    s.wrapX = part == 1 || part == 7 || part == 4;
    s.wrapY = part == 3 || part == 5 || part == 4;
    return s;
}

// Lays down the texture, then a band, then the light, pixel by pixel. Not for part 4, which lies
// on no side: the edge branch below would read an empty optional.
void drawBorder(Canvas& canvas, int part, const FrameRecipe& f) {
    const PartShape shape = shapeOf(part);
    const int w = canvas.width(), h = canvas.height();
    // The part number is in the key, so the texture of each part has a seed of its own that stays
    // the same from run to run.
    const QString key = "frame " + f.number + " part " + QString::number(part);
    const auto across = renderTexture(f.border, w, h, shape.wrapX, shape.wrapY, seedFor(key));
    // A grained border turns its texture on the left and right sides so the grain runs
    // along each side; a corner takes the grain of the side that owns the pixel.
    std::vector<Rgb> down;
    if (f.along && shape.vertical)
        down = renderTexture(f.border, h, w, shape.wrapY, shape.wrapX, seedFor(key + " along"));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Which side owns the pixel: in a corner the rule decides, a mitre splitting
            // the corner on its diagonal.
            Side outerSide;
            Side innerSide;
            if (shape.horizontal && shape.vertical) {
                const Side hs = *shape.horizontal, vs = *shape.vertical;
                const int dh = distanceFrom(hs, x, y, w, h), dv = distanceFrom(vs, x, y, w, h);
                // Distances from the inner edge of each side, counted outwards; inner bands are
                // measured this way.
                const int eh = f.thickness[hs] - 1 - dh, ev = f.thickness[vs] - 1 - dv;
                switch (f.corners) {
                case FrameRecipe::Mitre:
                    // Compares dh / thickness of hs with dv / thickness of vs by
                    // cross-multiplying, so sides of unequal thickness split from corner to corner
                    // without fractions. Top 4 and left 8: pixel (6, 2) gives 16 <= 24 and belongs
                    // to the top, (2, 2) gives 16 > 8 and belongs to the left. Ties go to the
                    // horizontal side.
                    outerSide = dh * f.thickness[vs] <= dv * f.thickness[hs] ? hs : vs;
                    // Inner bands turn around the centre's corner, so the side from whose inner
                    // edge the pixel is farther away owns it. With unequal sides this differs from
                    // the outer split: for top 4 and left 8, pixel (5, 2) belongs to the top
                    // outside (16 <= 20) but to the left inside (1 < 2).
                    innerSide = eh >= ev ? hs : vs;
                    break;
                case FrameRecipe::Horizontal:
                    outerSide = innerSide = hs;
                    break;
                case FrameRecipe::Vertical:
                    outerSide = innerSide = vs;
                    break;
                }
            } else {
                outerSide = innerSide = shape.horizontal ? *shape.horizontal : *shape.vertical;
            }
            // The turned texture is h wide and w high, so it is read with x as the row: in a left
            // tile 8 by 16, pixel (3, 10) is entry 3 * 16 + 10 = 58.
            const bool turned = !down.empty() && !isHorizontal(outerSide);
            canvas.set(x, y,
                       turned ? down[std::size_t(x * h + y)] : across[std::size_t(y * w + x)]);
            Side side = outerSide;
            int pos = 0;
            const Band* band =
                findBand(f.outer, outerSide, distanceFrom(outerSide, x, y, w, h), &pos);
            // Outer bands win where both would cover a pixel; inner bands are tried only in what
            // is left.
            if (!band) {
                const int e = f.thickness[innerSide] - 1 - distanceFrom(innerSide, x, y, w, h);
                band = findBand(f.inner, innerSide, e, &pos);
                // The bevel and the light below must follow the side whose band is drawn.
                if (band) side = innerSide;
            }
            if (band) canvas.paint(x, y, bandPaint(*band, side, pos));
            // Comes last, so bands are lit along with the texture. A pixel that a band made
            // see-through stays so, as shading skips it.
            if (f.lit) canvas.paint(x, y, Paint::shade(isLit(side) ? f.lit : -f.lit));
        }
    }
}

void drawArt(Canvas& canvas, const std::vector<Node>& art, Transform t, const Definitions& defs,
             const QString& key) {
    if (art.empty()) return;
    Surface surface(canvas, t);
    Painter painter(defs, surface, key);
    painter.run(art);
}

} // namespace

FrameRecipe readFrame(const Node& node, const Definitions& defs) {
    const Line& head = node.head;
    expectArgs(head, 1);
    FrameRecipe f;
    f.number = head.tokens[1];
    // The number is checked but kept as written, because file names and seeds are built from the
    // text.
    if (toNumber(f.number, head) < 0) throw RecipeError(head, "a frame is named by its art number");
    for (const Node& child : node.children) {
        const Line& l = child.head;
        const QString& k = l.tokens[0];
        if (k == "sides") {
            expectArgs(l, 4);
            for (int i = 0; i < 4; ++i) {
                // Written left, top, right, bottom.
                static const Side order[4] = {Left, Top, Right, Bottom};
                // The written order differs from the enum's, hence the table: "sides 5 6 7 8"
                // gives left 5, top 6, right 7 and bottom 8.
                f.thickness[order[i]] = toNumber(l.tokens[i + 1], l);
                if (f.thickness[order[i]] < 1)
                    throw RecipeError(l, "a side is at least one pixel thick");
            }
        } else if (k == "tiles") {
            expectArgs(l, 4);
            f.tileAcross = toNumber(l.tokens[1], l);
            f.tileDown = toNumber(l.tokens[2], l);
            f.centreWidth = toNumber(l.tokens[3], l);
            f.centreHeight = toNumber(l.tokens[4], l);
            if (std::min({f.tileAcross, f.tileDown, f.centreWidth, f.centreHeight}) < 1)
                throw RecipeError(l, "a tile is at least one pixel long");
        } else if (k == "border") {
            expectArgs(l, 1);
            f.border = defs.texture(l.tokens[1], l);
            // The options may come in either order. "lit" also takes the word after it, and a
            // "lit" with no number behind it ends in the error.
            for (int i = 2; i < l.tokens.size(); ++i) {
                if (l.tokens[i] == "along")
                    f.along = true;
                else if (l.tokens[i] == "lit" && i + 1 < l.tokens.size())
                    f.lit = toNumber(l.tokens[++i], l);
                else
                    throw RecipeError(l, "a border takes \"lit N\" and \"along\"");
            }
        } else if (k == "middle") {
            expectArgs(l, 1);
            f.middle = defs.texture(l.tokens[1], l);
        } else if (k == "cornerstyle") {
            expectArgs(l, 1);
            const QString& rule = l.tokens[1];
            if (rule == "mitre")
                f.corners = FrameRecipe::Mitre;
            else if (rule == "horizontal")
                f.corners = FrameRecipe::Horizontal;
            else if (rule == "vertical")
                f.corners = FrameRecipe::Vertical;
            else
                throw RecipeError(l, "corners are \"mitre\", \"horizontal\" or \"vertical\"");
        } else if (k == "outer") {
            // Bands stack in the order of their lines, the first at the rim; inner ones start at
            // the centre's edge.
            f.outer.push_back(readBand(l, defs));
        } else if (k == "inner") {
            f.inner.push_back(readBand(l, defs));
        } else if (k == "preview") {
            expectArgs(l, 2);
            f.previewWidth = toNumber(l.tokens[1], l);
            f.previewHeight = toNumber(l.tokens[2], l);
        } else if (k == "corners") {
            // Replaces the drawing of an earlier "corners" block, as "edges" and "inside" do for
            // theirs, whereas repeated "part" blocks for the same part are joined.
            f.cornerArt = child.children;
        } else if (k == "edges") {
            f.edgeArt = child.children;
        } else if (k == "inside") {
            f.insideArt = child.children;
        } else if (k == "part") {
            expectArgs(l, 1);
            const int part = toNumber(l.tokens[1], l);
            // drawFrameParts uses this number as an index into its nine canvases.
            if (part < 0 || part > 8) throw RecipeError(l, "parts are numbered 0 to 8");
            auto& art = f.partArt[part];
            art.insert(art.end(), child.children.begin(), child.children.end());
        } else {
            throw RecipeError(l, QString("unknown frame setting \"%1\"").arg(k));
        }
    }
    return f;
}

// Draws textures and bands first, then the shared art, then the art meant for single parts, so
// that later steps lie on top.
std::array<Canvas, 9> drawFrameParts(const FrameRecipe& f, const Definitions& defs) {
    const int L = f.thickness[Left], T = f.thickness[Top];
    const int R = f.thickness[Right], B = f.thickness[Bottom];
    const int A = f.tileAcross, D = f.tileDown;
    // Row by row: corners take the thickness of their two sides, while edges are one side thick
    // and one tile long.
    std::array<Canvas, 9> parts = {Canvas(L, T),
                                   Canvas(A, T),
                                   Canvas(R, T),
                                   Canvas(L, D),
                                   Canvas(f.centreWidth, f.centreHeight),
                                   Canvas(R, D),
                                   Canvas(L, B),
                                   Canvas(A, B),
                                   Canvas(R, B)};
    for (int k = 0; k < 9; ++k)
        if (k != 4) drawBorder(parts[std::size_t(k)], k, f);
    const auto middle = renderTexture(f.middle, f.centreWidth, f.centreHeight, true, true,
                                      seedFor("frame " + f.number + " middle"));
    for (int y = 0; y < f.centreHeight; ++y)
        for (int x = 0; x < f.centreWidth; ++x)
            parts[4].set(x, y, middle[std::size_t(y * f.centreWidth + x)]);

    const QString key = "frame " + f.number + " art ";
    // The flags are transpose, flipX and flipY. Mirroring carries the top-left corner to the other
    // three; the left and right edges swap the axes, so there the recipe space is tileDown wide
    // and one side thick.
    const struct {
        int part;
        Transform t;
    } corners[] = {{0, {}},
                   {2, {false, true, false}},
                   {6, {false, false, true}},
                   {8, {false, true, true}}},
      edges[] = {
          {1, {}}, {7, {false, false, true}}, {3, {true, false, false}}, {5, {true, true, false}}};
    for (const auto& c : corners)
        drawArt(parts[std::size_t(c.part)], f.cornerArt, c.t, defs, key + QString::number(c.part));
    for (const auto& e : edges)
        drawArt(parts[std::size_t(e.part)], f.edgeArt, e.t, defs, key + QString::number(e.part));
    drawArt(parts[4], f.insideArt, {}, defs, key + "4");
    // Drawn without a transform, in the part's own coordinates.
    for (const auto& [part, art] : f.partArt)
        drawArt(parts[std::size_t(part)], art, {}, defs, key + "only " + QString::number(part));
    return parts;
}

// The order matters: runs of tiles go past where they should end, and the parts drawn after them
// cover the excess, while the canvas clips the rest.
Canvas assembleFrame(const std::array<Canvas, 9>& p, int W, int H) {
    Canvas frame(W, H);
    const auto w = [&](int k) { return p[std::size_t(k)].width(); };
    const auto h = [&](int k) { return p[std::size_t(k)].height(); };
    const auto part = [&](int k) -> const Canvas& { return p[std::size_t(k)]; };
    frame.drawOpaque(part(0), 0, 0);
    // A tile without width would never advance, hence the test. For width 60 with corners of 8 and
    // tiles of 16, tiles land at 8, 24, 40 and 56, and the right corner then covers 52 to 59.
    for (int off = 0; w(1) > 0 && off < W; off += w(1))
        frame.drawOpaque(part(1), w(0) + off, 0);
    frame.drawOpaque(part(2), W - w(2), 0);
    for (int off = 0; h(3) > 0 && off < H; off += h(3))
        frame.drawOpaque(part(3), 0, h(0) + off);
    // The centre also runs on under the right and bottom sides, which must therefore be drawn
    // after it.
    for (int row = 0; h(4) > 0 && row < H; row += h(4))
        for (int col = 0; w(4) > 0 && col < W; col += w(4))
            frame.drawOpaque(part(4), w(0) + col, h(0) + row);
    for (int off = 0; h(5) > 0 && off < H; off += h(5))
        frame.drawOpaque(part(5), W - w(5), h(2) + off);
    frame.drawOpaque(part(6), 0, H - h(6));
    for (int off = 0; w(7) > 0 && off < W; off += w(7))
        frame.drawOpaque(part(7), w(6) + off, H - h(6));
    frame.drawOpaque(part(8), W - w(8), H - h(8));
    return frame;
}

Canvas drawFramePreview(const FrameRecipe& f, const std::array<Canvas, 9>& parts) {
    // A size of zero or less means not set: sides of 8 and 8 ask for 52 and get the minimum of 60,
    // while 20 and 20 give 76.
    const int w = f.previewWidth > 0 ? f.previewWidth
                                     : std::max(60, f.thickness[Left] + f.thickness[Right] + 36);
    const int h = f.previewHeight > 0 ? f.previewHeight
                                      : std::max(60, f.thickness[Top] + f.thickness[Bottom] + 36);
    return assembleFrame(parts, w, h);
}

} // namespace morvane::art
