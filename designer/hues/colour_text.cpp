/*
 * Converts colour values to and from their stored text and Qt's colour types. Both text directions
 * search kNamedColours first and fall back to a number.
 */
#include "hues/colour_text.h"

#include "common/error.h"
#include "common/numbers.h"

namespace morvane {

const std::array<NamedColour, 16> kNamedColours = {{
    {"clBlack", colours::clBlack},
    {"clMaroon", colours::clMaroon},
    {"clGreen", colours::clGreen},
    {"clOlive", colours::clOlive},
    {"clNavy", colours::clNavy},
    {"clPurple", colours::clPurple},
    {"clTeal", colours::clTeal},
    {"clGray", colours::clGray},
    {"clSilver", colours::clSilver},
    {"clRed", colours::clRed},
    {"clLime", colours::clLime},
    {"clYellow", colours::clYellow},
    {"clBlue", colours::clBlue},
    {"clFuchsia", colours::clFuchsia},
    {"clAqua", colours::clAqua},
    {"clWhite", colours::clWhite},
}};

QString colourToText(ColourValue value)
{
    for (const NamedColour& c : kNamedColours) {
        // All 32 bits must match: $010000FF looks like clRed on screen but is written as a number,
        // which keeps its high byte.
        if (c.value == value)
            return QString::fromLatin1(c.name);
    }
    // Padded to eight digits, so 0xABCDEF becomes "$00ABCDEF".
    return QStringLiteral("$%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<ColourValue> tryColourFromText(const QString& text)
{
    for (const NamedColour& c : kNamedColours) {
        if (text.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return c.value;
    }
    // The cast keeps the bit pattern, so a value of -1 would become $FFFFFFFF.
    if (const auto v = tryToInt(text))
        return static_cast<ColourValue>(*v);
    return std::nullopt;
}

ColourValue colourFromText(const QString& text)
{
    if (const auto v = tryColourFromText(text))
        return *v;
    throw Error(notAnInteger(text));
}

QRgb colourToQRgb(ColourValue value)
{
    // Red and blue change places: clRed is 0x0000FF here and 0xFFFF0000 as a QRgb, whose top byte
    // is full opacity.
    return qRgb(colourRed(value), colourGreen(value), colourBlue(value));
}

QColor colourToQColor(ColourValue value) { return QColor(colourToQRgb(value)); }

ColourValue colourFromQRgb(QRgb rgb) { return colourFromRgb(qRed(rgb), qGreen(rgb), qBlue(rgb)); }

ColourValue colourFromQColor(const QColor& colour)
{
    return colourFromRgb(colour.red(), colour.green(), colour.blue());
}

} // namespace morvane
