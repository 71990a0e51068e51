/*
 * Reads the hue text as a number for the client's table, and falls through to the colour library
 * whenever a step yields nothing.
 */
#include "rendering/text_hues.h"

#include "client/hue_table.h"
#include "hues/colour_library.h"

namespace morvane {

std::optional<int> sphereHueNumber(const QString& hueText)
{
    const QString hue = hueText.trimmed();
    if (hue.isEmpty())
        return std::nullopt;
    bool ok = false;
    int value = 0;
    // "0x10" and "010" both give 16, "10" gives 10, and a lone "0" is decimal.
    if (hue.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = hue.mid(2).toInt(&ok, 16);
    else if (hue.size() > 1 && hue.startsWith(QLatin1Char('0')))
        value = hue.toInt(&ok, 16);
    else
        value = hue.toInt(&ok, 10);
    if (!ok || value < 0)
        return std::nullopt;
    return value;
}

QRgb textColourOfHue(const ColourLibrary& library, const QStringList& hueList, const HueTable* clientHues,
                     const QString& hue)
{
    // The list is searched for the exact text, untrimmed and case-sensitive, while
    // sphereHueNumber() trims its own copy.
    if (clientHues && clientHues->isOpen() && !hueList.contains(hue)) {
        if (const std::optional<int> n = sphereHueNumber(hue)) {
            if (const std::optional<QRgb> colour = clientHues->textColour(*n))
                return *colour;
        }
    }
    return colourToQRgb(library.colourOfHue(hue, hueList));
}

} // namespace morvane
