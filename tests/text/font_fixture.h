// Builds small glyph font files byte by byte for the text tests, independently of the
// font generator, so a fault shared by writer and reader cannot hide.
#pragma once

#include <QByteArray>
#include <QtEndian>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace morvane::test {

// One glyph record and its advance record. Pixels are set by (column, row); every
// other pixel byte is '0' (white).
struct FixtureGlyph {
    QByteArray name;
    QByteArray advance;
    std::map<std::pair<int, int>, char> pixels;

    FixtureGlyph(QByteArray glyphName, QByteArray advanceText)
        : name(std::move(glyphName)), advance(std::move(advanceText))
    {
    }
    FixtureGlyph& set(int x, int y, char code)
    {
        pixels[{x, y}] = code;
        return *this;
    }
    // A filled rectangle of one colour code, columns x0..x1 and rows y0..y1 inclusive.
    FixtureGlyph& fill(int x0, int y0, int x1, int y1, char code)
    {
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                set(x, y, code);
        return *this;
    }
};

inline QByteArray lengthPrefixed(const QByteArray& text, int fieldSize)
{
    QByteArray field(fieldSize, '\0');
    field[0] = static_cast<char>(text.size());
    for (int i = 0; i < text.size() && i + 1 < fieldSize; ++i)
        field[i + 1] = text[i];
    return field;
}

inline QByteArray int32le(qint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian<qint32>(value, bytes.data());
    return bytes;
}

inline QByteArray glyphRecord(const FixtureGlyph& g)
{
    QByteArray record("\0\0", 2);
    record += lengthPrefixed(g.name, 60);
    QByteArray pixels(22 * 21, '0');
    for (const auto& [at, code] : g.pixels)
        pixels[at.first * 21 + at.second] = code;
    return record + pixels;
}

inline QByteArray advanceRecord(const FixtureGlyph& g)
{
    return lengthPrefixed(g.advance, 9);
}

// A whole font file; count overrides the glyph count written at the start.
inline QByteArray fontBytes(const std::vector<FixtureGlyph>& glyphs,
                            std::optional<qint32> count = std::nullopt)
{
    QByteArray bytes = int32le(count ? *count : static_cast<qint32>(glyphs.size()));
    for (const FixtureGlyph& g : glyphs)
        bytes += glyphRecord(g);
    for (const FixtureGlyph& g : glyphs)
        bytes += advanceRecord(g);
    return bytes;
}

} // namespace morvane::test
