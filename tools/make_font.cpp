// Builds the shipped glyph font "UO0.CORE" from the readable glyph sheet in data/font/.
// Usage: make_font SHEET OUTPUT [--preview IMAGE.png]
//
// The sheet gives each glyph's face as rows of '#'; the one-pixel outline is derived
// here from the face (every blank pixel touching a face pixel, corners included), so
// the sheet stays easy to edit and every glyph gets the same border.
#include "text/glyph_font.h"
#include "text/text_renderer.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QStringList>
#include <QtEndian>

#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace morvane;

namespace {

// Where the sheet's baseline row lands on the 21-row text line. Capitals are 12 rows
// of face under a one-row outline, so the ink runs from row 2 to row 15; descenders go
// down to row 18. Lower-case cells are drawn two rows lower by the renderer, so their
// faces are stored two rows higher in the cell.
constexpr int BaselineRow = 14;

enum Pixel : char { White = '0', Outline = '1', Face = '2' };

struct Glyph {
    QChar character;
    int advance = -1;
    int line = 0;              // where the glyph starts in the sheet, for messages
    std::vector<QString> rows; // '#' face, '.' nothing
    int baseline = -1;         // index of the row that sits on the baseline
    std::vector<char> cell;    // column-major CellWidth x CellHeight
};

[[noreturn]] void fail(const QString& message)
{
    std::fprintf(stderr, "make_font: %s\n", qPrintable(message));
    std::exit(1);
}

std::vector<Glyph> readSheet(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1").arg(path));
    const QStringList lines = QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'));

    std::vector<Glyph> glyphs;
    Glyph* current = nullptr;
    for (int n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        line.remove(QLatin1Char('\r'));
        const QString where = QStringLiteral("%1:%2: ").arg(path).arg(n + 1);
        if (line.startsWith(QLatin1Char(';')))
            continue;
        if (line.trimmed().isEmpty()) {
            current = nullptr;
            continue;
        }
        if (line.startsWith(QLatin1String("glyph "))) {
            if (line.size() < 7)
                fail(where + QStringLiteral("a glyph needs its character"));
            Glyph g;
            g.character = line[6];
            g.line = n + 1;
            const QStringList options = line.mid(7).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (options.size() == 2 && options[0] == QLatin1String("advance")) {
                bool ok = false;
                g.advance = options[1].toInt(&ok);
                if (!ok || g.advance < 0 || g.advance > GlyphFont::MaxAdvance)
                    fail(where + QStringLiteral("bad advance"));
            } else if (!options.isEmpty()) {
                fail(where + QStringLiteral("expected 'glyph C' or 'glyph C advance N'"));
            }
            glyphs.push_back(g);
            current = &glyphs.back();
            continue;
        }
        if (!current)
            fail(where + QStringLiteral("rows outside a glyph block"));
        QString row = line.trimmed();
        if (row.endsWith(QLatin1Char('<'))) {
            if (current->baseline >= 0)
                fail(where + QStringLiteral("two baseline marks"));
            current->baseline = static_cast<int>(current->rows.size());
            row.chop(1);
            row = row.trimmed();
        }
        for (const QChar c : row) {
            if (c != QLatin1Char('#') && c != QLatin1Char('.'))
                fail(where + QStringLiteral("rows hold only '#' and '.'"));
        }
        current->rows.push_back(row);
    }
    return glyphs;
}

bool isLowerCaseLetter(QChar c)
{
    return c >= QLatin1Char('a') && c <= QLatin1Char('z');
}

// Places the face in the cell (first face column at cell column 1, so the outline fits
// in column 0), adds the outline and works out the advance.
void buildCell(Glyph& g)
{
    constexpr int W = GlyphFont::CellWidth;
    constexpr int H = GlyphFont::CellHeight;
    const QString what = QStringLiteral("glyph '%1' (line %2): ").arg(g.character).arg(g.line);
    if (g.rows.empty())
        fail(what + QStringLiteral("no rows"));
    if (g.baseline < 0)
        g.baseline = static_cast<int>(g.rows.size()) - 1;
    int faceWidth = 0;
    for (const QString& row : g.rows)
        faceWidth = std::max(faceWidth, static_cast<int>(row.size()));

    const int drop = isLowerCaseLetter(g.character) ? TextRenderer::LowerCaseDrop : 0;
    const int top = BaselineRow - g.baseline - drop;
    std::vector<bool> face(W * H, false);
    for (int r = 0; r < static_cast<int>(g.rows.size()); ++r) {
        for (int c = 0; c < g.rows[r].size(); ++c) {
            if (g.rows[r][c] != QLatin1Char('#'))
                continue;
            const int x = 1 + c;
            const int y = top + r;
            // The outline needs a free pixel on every side; a lower-case cell also loses
            // its two bottom rows below the text line.
            if (x < 1 || x > W - 2 || y < 1 || y > H - 2 - drop)
                fail(what + QStringLiteral("face runs outside the cell"));
            face[x * H + y] = true;
        }
    }

    g.cell.assign(W * H, White);
    for (int x = 0; x < W; ++x) {
        for (int y = 0; y < H; ++y) {
            if (face[x * H + y]) {
                g.cell[x * H + y] = Face;
                continue;
            }
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && nx < W && ny >= 0 && ny < H && face[nx * H + ny])
                        g.cell[x * H + y] = Outline;
                }
            }
        }
    }
    // Perfect Text mode keys transparency on the cell's bottom-left pixel.
    if (g.cell[H - 1] != White)
        fail(what + QStringLiteral("the bottom-left pixel must stay white"));
    // Ink width: face plus the outline on both sides. Neighbouring glyphs then share no
    // pixels in plain mode and overlap by their outlines in Perfect Text mode.
    if (g.advance < 0)
        g.advance = faceWidth + 2;
}

void appendField(QByteArray& out, const QByteArray& text, int fieldSize)
{
    if (text.size() > fieldSize - 1)
        fail(QStringLiteral("'%1' does not fit its field").arg(QString::fromLatin1(text)));
    out.append(static_cast<char>(text.size()));
    out.append(text);
    out.append(QByteArray(fieldSize - 1 - text.size(), '\0'));
}

QByteArray writeFont(const std::vector<Glyph>& glyphs)
{
    QByteArray out;
    char count[4];
    qToLittleEndian<qint32>(static_cast<qint32>(glyphs.size()), count);
    out.append(count, 4);
    for (const Glyph& g : glyphs) {
        out.append(GlyphFont::ReservedSize, '\0');
        appendField(out, GlyphFont::glyphName(g.character).toLatin1(), GlyphFont::NameFieldSize);
        out.append(g.cell.data(), static_cast<int>(g.cell.size()));
    }
    for (const Glyph& g : glyphs)
        appendField(out, QByteArray::number(g.advance), GlyphFont::AdvanceRecordSize);

    // The reader drops every 0x0D and stops at 0x1A, so either byte anywhere in the
    // file would shift or end everything after it.
    const int cr = out.indexOf('\x0D');
    const int eof = out.indexOf('\x1A');
    if (cr >= 0 || eof >= 0)
        fail(QStringLiteral("the font would hold a byte the reader drops (offset %1)")
                 .arg(cr >= 0 ? cr : eof));
    return out;
}

QRgb colourOf(char pixel)
{
    return pixel == Face      ? GlyphFont::FaceColour
           : pixel == Outline ? GlyphFont::OutlineColour
                              : GlyphFont::BackgroundColour;
}

// Reads the written font back and checks it holds exactly what the sheet says.
void verify(const QByteArray& bytes, const std::vector<Glyph>& glyphs)
{
    GlyphFont font;
    font.loadBytes(bytes);
    if (font.glyphCount() != static_cast<int>(glyphs.size()))
        fail(QStringLiteral("read back %1 glyphs").arg(font.glyphCount()));
    for (int k = 0; k < static_cast<int>(glyphs.size()); ++k) {
        const Glyph& g = glyphs[k];
        if (font.glyphFor(g.character) != k || font.advance(k) != g.advance)
            fail(QStringLiteral("glyph '%1' does not read back").arg(g.character));
        if (!font.hasCell(k))
            continue;
        for (int x = 0; x < GlyphFont::CellWidth; ++x) {
            for (int y = 0; y < GlyphFont::CellHeight; ++y) {
                const QRgb want = colourOf(g.cell[x * GlyphFont::CellHeight + y]);
                if (font.strip().pixel(GlyphFont::CellPitch * k + x, y) != want)
                    fail(QStringLiteral("glyph '%1' pixels do not read back").arg(g.character));
            }
        }
    }
}

// A sheet of sample lines in both modes and a few text colours, enlarged, for looking
// at the font while drawing it.
void writePreview(const QByteArray& bytes, const QString& path)
{
    TextRenderer renderer;
    renderer.font().loadBytes(bytes);
    const QStringList samples = {
        QStringLiteral("The quick brown fox jumps over the lazy dog."),
        QStringLiteral("SPHERE SHARD: Welcome, adventurer! Buy 12 arrows?"),
        QStringLiteral("0123456789 +-*/= <> () [] {|} @#$%^&_~ `'\" ,.;:!? \\"),
        QStringLiteral("Bank balance: 1,250 gp - Guild [MGE] - 100% done"),
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz"),
    };
    const QRgb colours[] = {GlyphFont::FaceColour, qRgb(255, 215, 0), qRgb(90, 160, 255)};
    const int scale = 3;
    QImage sheet(700 * scale, (samples.size() * 6 + 2) * (TextRenderer::LineHeight + 2) * scale,
                 QImage::Format_RGB32);
    sheet.fill(qRgb(60, 70, 60));
    QPainter painter(&sheet);
    int y = 2;
    for (const bool perfect : {false, true}) {
        for (const QRgb colour : colours) {
            for (const QString& sample : samples) {
                QImage line = renderer.render(sample, colour, perfect);
                if (!line.isNull()) {
                    // The designer draws text images with white as the transparent colour.
                    QImage keyed = line.convertToFormat(QImage::Format_ARGB32);
                    for (int yy = 0; yy < keyed.height(); ++yy) {
                        auto* p = reinterpret_cast<QRgb*>(keyed.scanLine(yy));
                        for (int xx = 0; xx < keyed.width(); ++xx)
                            if (p[xx] == GlyphFont::BackgroundColour)
                                p[xx] = 0;
                    }
                    painter.drawImage(
                        QRect(4 * scale, y * scale, keyed.width() * scale, keyed.height() * scale),
                        keyed);
                }
                y += TextRenderer::LineHeight + 2;
            }
        }
        y += TextRenderer::LineHeight;
    }
    painter.end();
    if (!sheet.save(path))
        fail(QStringLiteral("cannot write %1").arg(path));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 && !(args.size() == 5 && args[3] == QLatin1String("--preview"))) {
        std::fprintf(stderr, "usage: make_font SHEET OUTPUT [--preview IMAGE.png]\n");
        return 2;
    }

    std::vector<Glyph> glyphs = readSheet(args[1]);
    for (std::size_t k = 0; k < glyphs.size(); ++k) {
        for (std::size_t j = 0; j < k; ++j) {
            if (glyphs[j].character == glyphs[k].character)
                fail(QStringLiteral("glyph '%1' is drawn twice").arg(glyphs[k].character));
        }
        // Glyphs past the strip keep a name and an advance but no pixels, so only a
        // character the renderer never draws may sit there.
        const QChar c = glyphs[k].character;
        if (static_cast<int>(k) >= GlyphFont::StripGlyphs &&
            TextRenderer::prepare(QString(c)) == QString(c))
            fail(QStringLiteral("glyph '%1' would have no room in the strip").arg(c));
        buildCell(glyphs[k]);
    }

    const QByteArray bytes = writeFont(glyphs);
    verify(bytes, glyphs);

    QSaveFile out(args[2]);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        fail(QStringLiteral("cannot write %1").arg(args[2]));
    if (args.size() == 5)
        writePreview(bytes, args[4]);
    return 0;
}
