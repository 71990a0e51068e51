// Colour values as the colour library and the settings file store them: a 32-bit number
// laid out 00BBGGRR, written as one of sixteen colour names or as "$" and eight
// upper-case hexadecimal digits.
#pragma once

#include <QColor>
#include <QString>

#include <array>
#include <optional>

namespace morvane {

// Red in the low byte, then green, then blue; the high byte is kept in the text form
// but has no part in the screen colour.
using ColourValue = quint32;

namespace colours {
inline constexpr ColourValue clBlack = 0x000000;
inline constexpr ColourValue clMaroon = 0x000080;
inline constexpr ColourValue clGreen = 0x008000;
inline constexpr ColourValue clOlive = 0x008080;
inline constexpr ColourValue clNavy = 0x800000;
inline constexpr ColourValue clPurple = 0x800080;
inline constexpr ColourValue clTeal = 0x808000;
inline constexpr ColourValue clGray = 0x808080;
inline constexpr ColourValue clSilver = 0xC0C0C0;
inline constexpr ColourValue clRed = 0x0000FF;
inline constexpr ColourValue clLime = 0x00FF00;
inline constexpr ColourValue clYellow = 0x00FFFF;
inline constexpr ColourValue clBlue = 0xFF0000;
inline constexpr ColourValue clFuchsia = 0xFF00FF;
inline constexpr ColourValue clAqua = 0xFFFF00;
inline constexpr ColourValue clWhite = 0xFFFFFF;
} // namespace colours

struct NamedColour {
    const char* name;
    ColourValue value;
};
extern const std::array<NamedColour, 16> kNamedColours;

// The name when the value is one of the sixteen, else "$" and eight hex digits.
QString colourToText(ColourValue value);
// A colour name (any letter case) gives its value; any other text is read as an
// integer (decimal, "$" or "0x" hexadecimal). Throws "'%s' is not a valid integer
// value" naming the text when it is neither.
ColourValue colourFromText(const QString& text);
std::optional<ColourValue> tryColourFromText(const QString& text);

constexpr ColourValue colourFromRgb(int red, int green, int blue)
{
    return ColourValue(red & 0xFF) | ColourValue(green & 0xFF) << 8 |
           ColourValue(blue & 0xFF) << 16;
}
constexpr int colourRed(ColourValue v) { return int(v & 0xFF); }
constexpr int colourGreen(ColourValue v) { return int((v >> 8) & 0xFF); }
constexpr int colourBlue(ColourValue v) { return int((v >> 16) & 0xFF); }

// Screen colours: always opaque, the high byte dropped.
QRgb colourToQRgb(ColourValue value);
QColor colourToQColor(ColourValue value);
ColourValue colourFromQRgb(QRgb rgb);
ColourValue colourFromQColor(const QColor& colour);

} // namespace morvane
