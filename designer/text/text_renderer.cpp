#include "text/text_renderer.h"

#include <algorithm>

namespace morvane {

namespace {

bool isRemoved(QChar c)
{
    return c == QLatin1Char('|') || c == QLatin1Char('{') || c == QLatin1Char('}');
}

bool isLowerCaseLetter(QChar c)
{
    return c >= QLatin1Char('a') && c <= QLatin1Char('z');
}

} // namespace

QString TextRenderer::prepare(const QString& text)
{
    QString prepared;
    prepared.reserve(text.size());
    for (const QChar c : text) {
        if (!isRemoved(c))
            prepared.append(c);
    }
    return prepared;
}

int TextRenderer::layout(const QString& prepared, bool perfectText,
                         std::vector<Placed>* placed) const
{
    const int space = perfectText ? PerfectSpaceAdvance : PlainSpaceAdvance;
    qint64 x = 0; // wide enough for any text; the image width is capped at the end
    for (int i = 0; i < prepared.size(); ++i) {
        const QChar c = prepared[i];
        if (c == QLatin1Char(' ')) {
            x += space;
            continue;
        }
        const int glyph = m_font.glyphFor(c);
        // In Perfect Text mode every glyph sits one pixel further left than the one
        // before, so neighbouring outlines overlap into one.
        const qint64 left = perfectText ? x - i : x;
        if (glyph >= 0 && placed && left < MaxWidth) {
            placed->push_back({m_font.hasCell(glyph) ? glyph : -1, static_cast<int>(left),
                               isLowerCaseLetter(c) ? LowerCaseDrop : 0});
        }
        const int advance = glyph >= 0 ? m_font.advance(glyph) : -1;
        x += advance >= 0 ? advance : space;
    }
    return static_cast<int>(std::min<qint64>(x, MaxWidth));
}

int TextRenderer::width(const QString& text, bool perfectText) const
{
    return layout(prepare(text), perfectText, nullptr);
}

QImage TextRenderer::render(const QString& text, QRgb textColour, bool perfectText)
{
    m_placed.clear();
    m_width = layout(prepare(text), perfectText, &m_placed);
    m_image = QImage(m_width, LineHeight, QImage::Format_RGB32);
    if (!m_image.isNull()) {
        m_image.fill(GlyphFont::BackgroundColour);
        // White is the text image's see-through colour: white letters are drawn a shade
        // below it, so they show as white rather than as holes.
        QRgb colour = textColour | 0xFF000000u;
        if (colour == (GlyphFont::BackgroundColour | 0xFF000000u))
            colour = qRgb(254, 254, 254);
        for (const Placed& cell : m_placed)
            drawCell(cell, colour, perfectText);
    }
    return m_image;
}

// Copies one glyph cell into the image, clipped to it, replacing the face colour by the
// text colour. Plain mode draws all 22 x 21 pixels, so a cell overwrites whatever the
// glyph before it drew beyond its advance; Perfect Text mode leaves out the pixels of
// the cell's bottom-left colour (after tinting), which is the background.
void TextRenderer::drawCell(const Placed& cell, QRgb textColour, bool perfectText)
{
    const int x0 = std::max(cell.x, 0);
    const int x1 = std::min(cell.x + GlyphFont::CellWidth, m_width);
    const int y1 = std::min(cell.y + GlyphFont::CellHeight, LineHeight);
    if (x0 >= x1)
        return;

    if (cell.glyph < 0) {
        // A glyph without a cell is an empty cell: all background, which Perfect Text
        // mode keys out entirely and plain mode paints over what lies beneath.
        if (!perfectText) {
            for (int y = cell.y; y < y1; ++y)
                std::fill_n(reinterpret_cast<QRgb*>(m_image.scanLine(y)) + x0, x1 - x0,
                            GlyphFont::BackgroundColour);
        }
        return;
    }

    const QImage& strip = m_font.strip();
    const int cellLeft = GlyphFont::CellPitch * cell.glyph;
    auto tint = [textColour](QRgb pixel) {
        return pixel == GlyphFont::FaceColour ? textColour : pixel;
    };
    const QRgb transparent = tint(
        reinterpret_cast<const QRgb*>(strip.constScanLine(GlyphFont::CellHeight - 1))[cellLeft]);

    for (int y = cell.y; y < y1; ++y) {
        const QRgb* source =
            reinterpret_cast<const QRgb*>(strip.constScanLine(y - cell.y)) + cellLeft;
        QRgb* line = reinterpret_cast<QRgb*>(m_image.scanLine(y));
        if (perfectText) {
            for (int x = x0; x < x1; ++x) {
                const QRgb pixel = tint(source[x - cell.x]);
                if (pixel != transparent)
                    line[x] = pixel;
            }
        } else {
            for (int x = x0; x < x1; ++x)
                line[x] = tint(source[x - cell.x]);
        }
    }
}

} // namespace morvane
