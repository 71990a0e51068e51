/*
 * Finds, reads and rewrites the hidden and locked flags, kept as lines among the records that
 * trail an element. Reading and writing both locate them through stateRecordOf, and a missing
 * record reads as both off. Writing may put the format line in first, which moves the element, so
 * a caller must go on with the index setElementStateIn returns.
 */
#include "document/element_state.h"

#include "document/element_kinds.h"

#include <algorithm>

namespace morvane {

namespace {
const QString kOn = QStringLiteral("1");
const QString kOff = QStringLiteral("0");
} // namespace

int stateRecordOf(ListLines lines, int r)
{
    if (!hasLaterFormat(lines) || !isKindAt(lines, r) || lines.is(r, kw::TOOLTIP))
        return -1;
    const int end = r + elementSpanIn(lines, r);
    // Steps by whole records, so a value line equal to the keyword is not taken for a state
    // record; a line without a record length counts as one, which keeps the loop moving.
    for (int i = r + recordLengthIn(lines, r); i < end;) {
        if (lines.is(i, kw::ELEMENTSTATE))
            return i;
        const int length = recordLengthIn(lines, i);
        i += length > 0 ? length : 1;
    }
    return -1;
}

ElementState elementStateOf(ListLines lines, int r)
{
    const int at = stateRecordOf(lines, r);
    if (at < 0)
        return {};
    // Anything but "0" counts as on: a state written by hand as "yes" still hides.
    return {!lines.is(at + 1, kOff), !lines.is(at + 2, kOff)};
}

bool isPickable(ListLines lines, int r)
{
    const ElementState state = elementStateOf(lines, r);
    return !state.hidden && !state.locked;
}

int setElementStateIn(QStringList& lines, int r, ElementState state)
{
    if (!isKindAt(lines, r) || lines[r] == kw::TOOLTIP)
        return r;
    const int at = stateRecordOf(lines, r);
    if (state == ElementState{}) {
        if (at >= 0)
            lines.remove(at, kStateRecordLength);
        return r;
    }
    // No index goes stale here: without the format line stateRecordOf gave -1, so only r has to
    // move.
    if (!hasLaterFormat(lines)) {
        switchOnLaterFormat(lines);
        ++r;
    }
    const QStringList record{kw::ELEMENTSTATE, state.hidden ? kOn : kOff, state.locked ? kOn : kOff};
    if (at >= 0) {
        for (int k = 0; k < kStateRecordLength; ++k)
            lines[at + k] = record[k];
    } else {
        const int after = std::min(int(lines.size()), r + recordLengthIn(lines, r));
        for (int k = 0; k < kStateRecordLength; ++k)
            lines.insert(after + k, record[k]);
    }
    return r;
}

} // namespace morvane
