// The game's bitmap font as read from the glyph font file "UO0.CORE": every glyph cell
// decoded once into one strip image, the glyph name list, the glyph advance list, and a
// character-to-glyph table so that drawing a text never searches the name list.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

namespace morvane {

class GlyphFont {
public:
    // The file's name in the current directory (and in the app folder).
    static constexpr const char* FileName = "UO0.CORE";

    // Cell k of the strip starts at x = CellPitch * k and covers CellWidth x CellHeight
    // pixels; the column between two cells and the strip's last row are never read.
    static constexpr int CellWidth = 22;
    static constexpr int CellHeight = 21;
    static constexpr int CellPitch = 23;
    static constexpr int StripGlyphs = 93;
    static constexpr int StripWidth = CellPitch * StripGlyphs; // 2139
    static constexpr int StripHeight = 22;

    // File layout after the text-mode filtering (see load()).
    static constexpr int CountSize = 4;
    static constexpr int ReservedSize = 2;
    static constexpr int NameFieldSize = 60;                  // length byte + at most 59 characters
    static constexpr int PixelBytes = CellWidth * CellHeight; // 462, column by column
    static constexpr int GlyphRecordSize = ReservedSize + NameFieldSize + PixelBytes; // 524
    static constexpr int AdvanceRecordSize = 9; // length byte + at most 8 characters

    // The three colours of a glyph cell. Only face pixels take the text colour.
    static constexpr QRgb BackgroundColour = 0xFFFFFFFFu; // RGB(255,255,255)
    static constexpr QRgb OutlineColour = 0xFF101021u;    // RGB(16,16,33)
    static constexpr QRgb FaceColour = 0xFFBDBDBDu;       // RGB(189,189,189)

    // The largest advance taken from the file; anything wider is treated as unreadable,
    // so one bad record cannot ask for an image millions of pixels wide.
    static constexpr int MaxAdvance = 255;
    // A font never needs more than a few thousand glyphs; reading stops after this many
    // bytes so that a stray huge file cannot exhaust memory.
    static constexpr int MaxFileBytes = 8 * 1024 * 1024;

    // Empties both lists, then, when path names an existing file, sizes the strip to
    // StripWidth x StripHeight (white), calls stripSized once and decodes the file into
    // the strip and the lists. A missing file leaves the font empty; a damaged one loads
    // whatever complete records it holds. Never throws.
    void load(const QString& path, const std::function<void()>& stripSized = {});
    // The same, from the file's bytes as they are on disk (before filtering).
    void loadBytes(const QByteArray& fileBytes);
    // Back to the state of a missing file: no strip, no glyphs.
    void clear();

    // The bytes the reader interprets: every 0x0D dropped, everything from the first
    // 0x1A on cut off, and at most MaxFileBytes kept.
    static QByteArray filterTextMode(const QByteArray& fileBytes);

    bool hasStrip() const { return !m_strip.isNull(); }
    const QImage& strip() const { return m_strip; }
    // Line k is the name of glyph k, as stored ("A.BMP").
    const QStringList& names() const { return m_names; }
    // Line k is the advance of glyph k as stored in the file (decimal text).
    const QStringList& advances() const { return m_advanceTexts; }
    int glyphCount() const { return static_cast<int>(m_names.size()); }

    // Number of the first glyph whose name equals name without regard to letter case;
    // -1 when there is none.
    int findGlyph(const QString& name) const;
    // The glyph that draws c (see glyphName); -1 when the font has none.
    int glyphFor(QChar c) const;
    // The advance of glyph k in pixels, or -1 when the font gives no usable one (no
    // advance record, text that is no number, negative or above MaxAdvance).
    int advance(int glyph) const;
    // Whether glyph k has a cell in the strip (only the first StripGlyphs do).
    bool hasCell(int glyph) const { return hasStrip() && glyph >= 0 && glyph < StripGlyphs; }

    // The glyph name of a character: "ALEFT" for "<", "AIGHT" for ">", "COLEN" for ":",
    // "'D" for the double quote, "PERIOD", "QION" for "?", "STAR", "SLASH", "SLASH2" for
    // the backslash, "S" + the letter for "a" to "z", otherwise the character itself;
    // always followed by ".BMP".
    static QString glyphName(QChar c);

private:
    QImage m_strip;
    QStringList m_names;
    QStringList m_advanceTexts;
    std::vector<int> m_advanceValues;      // parsed advances, -1 when unusable
    QHash<QString, int> m_byFoldedName;    // case-folded name -> first glyph
    std::array<int, 256> m_byLatin1Char{}; // glyphFor() for the single-byte characters

    void decode(const QByteArray& data);
    // Sets m_strip to a white strip, in previous's memory when it is one no one shares.
    void freshStrip(QImage previous);
    void buildLookup();
};

} // namespace morvane
