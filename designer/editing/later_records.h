// The records the Insert menu and the brush write for the later element kinds: their
// captions, their first values and the next free id of entries and switches.
#pragma once

#include "document/element_kinds.h" // nextFreeId

#include <QSize>
#include <QString>
#include <QStringList>

namespace morvane {

// What the user sees for a later kind: "Check Box (checkbox)".
QString laterKindCaption(const QString& keyword);

// Whether the kind has a width and a height (it can be dragged out as a rectangle).
bool laterKindHasSize(const QString& keyword);
// Whether its picture comes from the library's gump folder by file name (the picture
// picker chooses it before the element is added).
bool laterKindTakesPicture(const QString& keyword);

// The size an added element gets when none is dragged out.
QSize laterKindDefaultSize(const QString& keyword);

// A new element of a later kind at (x, y). size: the dragged rectangle, or invalid for
// the kind's own; picture: a gump picture's file name for the kinds that take one; hue:
// the hue of a text or hued picture; id: the id of an entry or switch.
QStringList laterRecord(const QString& keyword, int x, int y, QSize size, const QString& picture,
                        const QString& hue, int id);

// The art numbers of the game's check box and radio button pictures (off, then on),
// which the shipped library holds too.
inline constexpr int kCheckboxOffArt = 0xD2;
inline constexpr int kCheckboxOnArt = 0xD3;
inline constexpr int kRadioOffArt = 0xD0;
inline constexpr int kRadioOnArt = 0xD1;
// A new button with an item picture starts on this plate (pressed: the next number).
inline constexpr int kTileArtButtonArt = 0x918;
// The number a new localised text starts with: the first text of the sample client.
inline constexpr int kFirstClientText = 500000;

} // namespace morvane
