// The element records the add commands write, and the rules that tie each kind of
// element to the Modify panel's controls and to its library folder.
#pragma once

#include "rendering/image_library.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace morvane {

QStringList textRecord(int x, int y, const QString& hue, const QString& text);
// The has-events line is derived from the events text: "0" when it is empty, else "1".
QStringList buttonRecord(int x, int y, const QString& picture, bool closeOnClick,
                         const QString& pageToSwitchTo, const QString& events);
QStringList gumppicRecord(int x, int y, const QString& picture);
QStringList resizepicRecord(int x, int y, const QString& frame, int width, int height);

// Which of the Modify panel's per-kind controls an element of this kind shows.
struct KindControls {
    bool size = false;        // the X2 and Y2 labels and spin edits
    bool changeImage = false; // "Change Image"
    bool options = false;     // "Options"
    bool place = true;        // X and Y (a tooltip has no place of its own)
};
// A line that is no element keyword shows none of them.
KindControls kindControls(const QString& kind);

// The library folder whose pictures an element of this kind uses by file name; text,
// the switches and the items have none.
std::optional<LibraryKind> pictureKindOf(const QString& kind);

// The hues that the colour picker's ten rows show in a library laid out as shipped;
// the Options command checks the row of a text's hue when it is one of these.
inline const QStringList kPresetHues = {
    QStringLiteral("95"),   QStringLiteral("995"),  QStringLiteral("455"),  QStringLiteral("0"),
    QStringLiteral("1152"), QStringLiteral("1101"), QStringLiteral("1153"), QStringLiteral("1250"),
    QStringLiteral("1345"), QStringLiteral("1350")};
// The row (1 to 10) of a preset hue, compared as text; 0 for any other hue.
int presetHueRow(const QString& hue);

} // namespace morvane
