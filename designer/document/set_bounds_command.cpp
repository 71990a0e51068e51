/*
 * Stores new bounds as two line changes, x with y and width with height.
 */
#include "document/set_bounds_command.h"

namespace morvane {

SetBoundsCommand::SetBoundsCommand(Document& document, int record, const QRect& bounds, int widthOffset, int drag)
    : ElementCommand(document, QStringLiteral("Resize")), m_record(record), m_drag(drag)
{
    addLineChange(record + 1, {QString::number(bounds.x()), QString::number(bounds.y())});
    addLineChange(record + widthOffset, {QString::number(bounds.width()), QString::number(bounds.height())});
    markObsoleteWhenIdle();
}

bool SetBoundsCommand::mergeWith(const QUndoCommand* other)
{
    const auto* next = dynamic_cast<const SetBoundsCommand*>(other);
    // Steps with different drag numbers stay apart, even on one record.
    if (!next || next->m_record != m_record || next->m_drag != m_drag)
        return false;
    // Each splice keeps its own removed lines, so undo returns to the bounds before the drag.
    for (int k = 0; k < splices().size(); ++k)
        splices()[k].inserted = next->splices()[k].inserted;
    markObsoleteWhenIdle();
    return true;
}

} // namespace morvane
