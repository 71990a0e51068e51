// Render text: draws a string with the glyph font into the text image, in plain or
// Perfect Text mode, tinting the glyph face with the text colour. Holds the font and the
// last text image (the state the hidden window TForm5 keeps for the whole program).
#pragma once

#include "text/glyph_font.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <vector>

namespace morvane {

class TextRenderer {
public:
    static constexpr int LineHeight = GlyphFont::CellHeight; // 21
    static constexpr int PlainSpaceAdvance = 6;
    static constexpr int PerfectSpaceAdvance = 9;
    // Lower-case letters "a" to "z" are drawn this much lower than other glyphs.
    static constexpr int LowerCaseDrop = 2;
    // Text images are never wider than this; a text that runs further is cut off here,
    // which keeps an absurdly long text from asking for a gigantic image.
    static constexpr int MaxWidth = 65535;

    GlyphFont& font() { return m_font; }
    const GlyphFont& font() const { return m_font; }

    // The text as it is laid out: every "|", "{" and "}" removed.
    static QString prepare(const QString& text);

    // The width of the text image that render() would make, without drawing anything.
    int width(const QString& text, bool perfectText) const;
    // width() and LineHeight together: the size hit-testing needs.
    QSize measure(const QString& text, bool perfectText) const
    {
        return QSize(width(text, perfectText), LineHeight);
    }

    // Renders text into a new text image (RGB32, white where no glyph pixel was drawn,
    // LineHeight high, width() wide) and keeps it as the last image. Face pixels take
    // textColour (white itself as 254, 254, 254, so the face never takes the image's
    // see-through colour); its alpha is ignored (the colour is a plain QRgb, not the 00BBGGRR
    // colour value of the files). An empty text gives a null image; size() still
    // reports the height.
    //
    // A character the font has no glyph for (and every character when no font is
    // loaded) draws nothing and advances like a space of the current mode, and a glyph
    // whose advance is unreadable advances the same way, so the rest of the text is
    // still drawn and a gap shows where the font fell short.
    QImage render(const QString& text, QRgb textColour, bool perfectText);

    // The last rendered text image and its size (width, LineHeight), kept until the
    // next render().
    const QImage& image() const { return m_image; }
    QSize size() const { return QSize(m_width, LineHeight); }

private:
    struct Placed {
        int glyph; // -1 for a glyph without a cell in the strip (drawn as an empty cell)
        int x;
        int y;
    };

    GlyphFont m_font;
    QImage m_image;
    int m_width = 0;
    std::vector<Placed> m_placed; // reused between calls to spare an allocation

    // Lays the prepared text out into m_placed and returns the image width.
    int layout(const QString& prepared, bool perfectText, std::vector<Placed>* placed) const;
    void drawCell(const Placed& cell, QRgb textColour, bool perfectText);
};

} // namespace morvane
