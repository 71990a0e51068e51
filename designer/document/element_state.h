// Whether an element is hidden (not drawn, not picked on the page) or locked (not
// picked, so never dragged) while it is designed. The state is kept in the project in
// a record of its own after the element (kw::ELEMENTSTATE, only in a list with the format
// line) and travels with it; the export never writes it, so the dialog is the same.
#pragma once

#include "document/element_list.h"

#include <QStringList>

namespace morvane {

struct ElementState {
    bool hidden = false;
    bool locked = false;
    bool operator==(const ElementState& other) const
    {
        return hidden == other.hidden && locked == other.locked;
    }
    bool operator!=(const ElementState& other) const { return !(*this == other); }
};

// Index of the state record of the element at r, or -1 when it has none (or r is no
// element, or the list has no format line).
int stateRecordOf(ListLines lines, int r);

// The state of the element at r: both off for an element without a state record.
ElementState elementStateOf(ListLines lines, int r);

// Whether the element at r may be picked on the page: neither hidden nor locked.
bool isPickable(ListLines lines, int r);

// Writes the state of the element at r into lines: its record is added directly after
// the element's own record, changed, or removed when both are off, so an element never
// hidden nor locked has none. A list without the format line gets it first (every
// record moves one line down; switchOnLaterFormat may refuse). Returns the element's
// record index afterwards.
int setElementStateIn(QStringList& lines, int r, ElementState state);

} // namespace morvane
