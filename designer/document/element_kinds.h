// The element kinds added after the first four (tiled pictures, see-through areas, HTML
// text, cropped text, text entries, check boxes, radio buttons, item art, hued pictures,
// the client's localised text, buttons with an item picture, tooltips) and the format
// line that switches their keywords on in a list.
//
// A list whose first line is the format line reads these keywords as kinds; in any other
// list they are plain values, so a project written before they existed reads as it did.
#pragma once

#include "document/element_list.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace morvane {

namespace kw {
inline const QString FORMAT2 = QStringLiteral("MORVANE FORMAT 2");
inline const QString GUMPPICHUE = QStringLiteral("gumppichue");
inline const QString GUMPPICTILED = QStringLiteral("gumppictiled");
inline const QString CHECKERTRANS = QStringLiteral("checkertrans");
inline const QString HTMLGUMP = QStringLiteral("htmlgump");
inline const QString DHTMLGUMP = QStringLiteral("dhtmlgump");
inline const QString CROPPEDTEXT = QStringLiteral("croppedtext");
inline const QString DCROPPEDTEXT = QStringLiteral("dcroppedtext");
inline const QString TEXTENTRY = QStringLiteral("textentry");
inline const QString DTEXTENTRY = QStringLiteral("dtextentry");
inline const QString TEXTENTRYLIMITED = QStringLiteral("textentrylimited");
inline const QString DTEXTENTRYLIMITED = QStringLiteral("dtextentrylimited");
inline const QString CHECKBOX = QStringLiteral("checkbox");
inline const QString RADIO = QStringLiteral("radio");
inline const QString TILEPIC = QStringLiteral("tilepic");
inline const QString TILEPICHUE = QStringLiteral("tilepichue");
// A layout line of a script kept exactly as written (script logic, expressions,
// commands without an element): document/verbatim_line.h.
inline const QString VERBATIM = QStringLiteral("verbatim");
inline const QString XMFHTMLGUMP = QStringLiteral("xmfhtmlgump");
inline const QString XMFHTMLGUMPCOLOR = QStringLiteral("xmfhtmlgumpcolor");
inline const QString XMFHTMLTOK = QStringLiteral("xmfhtmltok");
inline const QString BUTTONTILEART = QStringLiteral("buttontileart");
inline const QString TOOLTIP = QStringLiteral("tooltip");
// Whether an element is hidden or locked in the designer (document/element_state.h): the
// keyword, then "1" or "0" for hidden, then for locked. It stands among the records that
// follow the element (with its tooltips) and is no kind of its own.
inline const QString ELEMENTSTATE = QStringLiteral("ELEMENTSTATE");
} // namespace kw

inline constexpr int kStateRecordLength = 3;

// One later kind: its keyword, the names of the fields after the keyword line (the
// record is 1 + fields.size() lines), and whether the "48e - 51a" dialect has it.
struct LaterKind {
    QString keyword;
    QStringList fields;
    bool inOlderDialect;
};

// Every later kind in a fixed order. Field layouts:
//   gumppichue        x y picture hue
//   gumppictiled      x y width height picture
//   checkertrans      x y width height
//   htmlgump/dhtml    x y width height background scrollbar text
//   croppedtext/d     x y width height hue text
//   textentry/d       x y width height hue id text
//   textentrylimited/d x y width height hue id limit text
//   checkbox          x y off on checked id
//   radio             x y off on checked id group
//   tilepic           x y item
//   tilepichue        x y item hue
//   verbatim          x y line text
//   xmfhtmlgump       x y width height cliloc background scrollbar
//   xmfhtmlgumpcolor  x y width height cliloc background scrollbar colour
//   xmfhtmltok        x y width height background scrollbar colour cliloc arguments
//   buttontileart     x y up down close page id item hue itemx itemy events
//   tooltip           cliloc arguments (no place of its own: it belongs to the element
//                     before it)
const std::vector<LaterKind>& laterKinds();

// The later kind of this keyword, or nullptr.
const LaterKind* laterKind(const QString& keyword);

// Does this list switch the later keywords on?
bool hasLaterFormat(ListLines lines);

// The record length of the line at i as the list reads it: the first four kinds
// everywhere, the later kinds only in a list that starts with the format line.
int recordLengthIn(ListLines lines, int i);
bool isKindAt(ListLines lines, int i);

// The number of lines from the record at i to the end of the tooltips and the state record
// that follow it: an element, its tooltips and its state move, are copied and are
// removed together. A tooltip itself spans only its own record.
int elementSpanIn(ListLines lines, int i);

// Index of a field by name in the record at i (0 is the keyword line), or -1.
int fieldOffset(const QString& kindLine, const QString& field);

// The next id no text entry, check box, radio button or button with an item picture of
// the list uses: one above the highest, 1 in a list without any.
int nextFreeId(ListLines lines);

// Puts the format line first. Lines of the list that equal a later keyword were plain
// values before; they would turn into records, so the change is refused with a message
// naming them. A list that has the line already is left alone.
void switchOnLaterFormat(QStringList& lines);

} // namespace morvane
