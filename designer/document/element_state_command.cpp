/*
 * Works out the new states on a copy of the list's lines and hands the edited copy to
 * addDifference as one step. Each target is changed through setElementStateIn, and the places
 * where state records came or went are noted on the way. The selected indices are then moved by
 * those notes, so they still name the same elements.
 */
#include "document/element_state_command.h"

#include "document/document.h"
#include "document/element_kinds.h"
#include "document/element_state.h"

#include <algorithm>
#include <utility>

namespace morvane {

namespace {

QString stepName(std::optional<bool> hidden, std::optional<bool> locked)
{
    if (hidden && !locked)
        return *hidden ? QStringLiteral("Hide") : QStringLiteral("Show");
    if (locked && !hidden)
        return *locked ? QStringLiteral("Lock") : QStringLiteral("Unlock");
    return QStringLiteral("Hide and Lock");
}

} // namespace

ElementStateCommand::ElementStateCommand(Document& document, const QList<int>& records,
                                         std::optional<bool> hidden, std::optional<bool> locked)
    : ElementCommand(document, stepName(hidden, locked))
{
    QStringList lines = list().lines();
    QList<int> targets;
    for (int r : records)
        if (isKindAt(lines, r) && lines[r] != kw::TOOLTIP && !targets.contains(r))
            targets.append(r);
    // From the last to the first, so the lines a change adds or takes away never move an
    // element still to be changed.
    std::sort(targets.begin(), targets.end(), std::greater<int>());

    auto wanted = [&](int r) {
        ElementState state = elementStateOf(lines, r);
        if (hidden)
            state.hidden = *hidden;
        if (locked)
            state.locked = *locked;
        return state;
    };
    int formatShift = 0;
    // The format line goes in before the loop so that one shift holds for every target. When all
    // the wanted states are both off, as when showing elements in an old project, it is not added.
    if (!hasLaterFormat(lines) &&
        std::any_of(targets.begin(), targets.end(), [&](int r) { return wanted(r) != ElementState{}; })) {
        switchOnLaterFormat(lines);
        formatShift = 1;
    }
    // Where lines were added (positive) or taken away (negative), to keep the selection.
    QList<std::pair<int, int>> shifts;
    for (int r : targets) {
        const int at = r + formatShift;
        const int hadState = stateRecordOf(lines, at);
        const int insertAt = at + recordLengthIn(lines, at);
        setElementStateIn(lines, at, wanted(r));
        const int hasState = stateRecordOf(lines, at);
        if (hadState < 0 && hasState >= 0)
            shifts.append({insertAt, kStateRecordLength});
        else if (hadState >= 0 && hasState < 0)
            shifts.append({hadState, -kStateRecordLength});
    }
    addDifference(lines);

    QList<int> selection;
    for (int selected : document.selectedRecords()) {
        int moved = selected + formatShift;
        const int before = moved;
        // Targets were changed from last to first, so each noted place still counts lines as they
        // stood just after the format line. It is therefore compared with before, not with the
        // running moved. With a gumppic at 3 newly hidden, the place is 7: a selected 3 stays, a
        // selected 7 moves down.
        for (const auto& [at, by] : shifts)
            if (at <= before)
                moved += by;
        selection.append(moved);
    }
    setSelectionAfter(selection);
    markObsoleteWhenIdle();
}

} // namespace morvane
