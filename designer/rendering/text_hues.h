// The screen colour of a text's hue: the colour library's when it lists the hue, else
// the colour the game client gives text of that hue, else the library's default.
#pragma once

#include <QRgb>
#include <QString>
#include <QStringList>
#include <optional>

namespace morvane {

class ColourLibrary;
class HueTable;

// A hue text as the server reads it: decimal, or hexadecimal when it starts with "0"
// and has more digits ("0481"), or with "0x". Nothing for any other text.
std::optional<int> sphereHueNumber(const QString& hue);

// The library's colour for a hue in hueList; for a hue it lacks, the client's text
// colour of that hue when clientHues has it; otherwise the library's answer for a
// missing hue (black unless its file says otherwise). Throws as the library does.
QRgb textColourOfHue(const ColourLibrary& library, const QStringList& hueList, const HueTable* clientHues,
                     const QString& hue);

} // namespace morvane
