#include "document/restack_elements_command.h"

#include "document/document.h"
#include "document/element_kinds.h"

#include <algorithm>

namespace morvane {

namespace {

// The page of the block that holds line i, or an empty text outside every block.
QString pageHolding(const QStringList& lines, int i)
{
    for (int k = std::min(i, int(lines.size()) - 1); k >= 0; --k) {
        if (lines[k] == kw::EOP && k != i)
            return QString();
        if (lines[k] == kw::BOP)
            return k + 1 < lines.size() ? lines[k + 1] : QString();
    }
    return QString();
}

} // namespace

RestackElementsCommand::RestackElementsCommand(Document& document, const QList<int>& records, int before)
    : ElementCommand(document, QStringLiteral("Change Drawing Order"))
{
    const QStringList& lines = list().lines();
    QList<int> sorted;
    for (int r : records)
        if (isKindAt(lines, r) && lines[r] != kw::TOOLTIP && !pageHolding(lines, r).isNull())
            sorted.append(r);
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());

    // The spans to move, each from its element to the end of its tooltips and state.
    QList<std::pair<int, int>> spans; // start, length
    for (int r : sorted)
        if (spans.isEmpty() || r >= spans.last().first + spans.last().second)
            spans.append({r, elementSpanIn(lines, r)});

    // A place among a moved element's lines, or between an element and its tooltips,
    // becomes the place just after them.
    int target = before;
    for (bool changed = true; changed;) {
        changed = false;
        for (const auto& [start, length] : spans)
            if (target > start && target < start + length) {
                target = start + length;
                changed = true;
            }
        while (target >= 0 && target < lines.size() &&
               (lines[target] == kw::TOOLTIP || lines[target] == kw::ELEMENTSTATE)) {
            const int length = lines[target] == kw::TOOLTIP ? recordLengthIn(lines, target) : kStateRecordLength;
            target += std::max(1, length);
            changed = true;
        }
    }
    const QString page = target >= 0 && target < lines.size() ? pageHolding(lines, target) : QString();
    const bool placeIsValid =
        !page.isNull() && (lines[target] == kw::EOP || (isKindAt(lines, target) && lines[target] != kw::TOOLTIP));
    if (spans.isEmpty() || !placeIsValid) {
        markObsoleteWhenIdle();
        return;
    }

    QStringList moved;
    QList<int> offsets; // of each moved element within `moved`
    QStringList rest;
    int insertAt = -1;
    int next = 0;
    for (int i = 0; i < lines.size();) {
        if (i == target)
            insertAt = int(rest.size());
        if (next < spans.size() && spans[next].first == i) {
            offsets.append(int(moved.size()));
            moved.append(lines.mid(i, spans[next].second));
            i += spans[next].second;
            ++next;
            continue;
        }
        rest.append(lines[i]);
        ++i;
    }
    if (insertAt < 0)
        insertAt = int(rest.size());
    QStringList after = rest.mid(0, insertAt);
    after.append(moved);
    after.append(rest.mid(insertAt));
    addDifference(after);

    for (int offset : offsets)
        m_moved.append(insertAt + offset);
    setSelectionAfter(m_moved);
    setPageAfter(page);
    markObsoleteWhenIdle();
}

} // namespace morvane
