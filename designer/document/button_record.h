// The two button values that say how the script reaches a button: the has-events line
// (with the id an imported button keeps and the markers of an events block it shares)
// and the picture line (a library picture, or the button's two art numbers when the
// library has no entry for them).
//
// Has-events line: "0" or "1" as every project has always written it (the export then
// numbers the buttons with events 1, 2, 3 ... and gives the others 0); or the flag, a
// blank and the id the button was imported with ("1 6", "0 6"), followed, for a button
// whose events block serves several ids, by the block's marker lines as read, one per
// line ("1 600\nON=600 699").
//
// Picture line of a button without a library entry: its up and down art numbers in
// hexadecimal and the extension ".art" ("FB1 FB3.art"); no library picture has that
// extension.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace morvane {

struct ButtonNumber {
    bool hasEvents = false;
    std::optional<int> id; // the id the button keeps; none: numbered on export
    QStringList markers;   // the marker lines of a shared events block, as read
};

ButtonNumber readButtonNumber(const QString& line);
QString buttonNumberLine(const ButtonNumber& number);

// The art numbers of a picture line written as art numbers, or nothing.
std::optional<std::pair<int, int>> buttonArt(const QString& pictureLine);
QString buttonArtLine(int up, int down);

} // namespace morvane
