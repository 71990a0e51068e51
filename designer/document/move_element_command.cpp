#include "document/move_element_command.h"

#include "document/document.h"

namespace morvane {

MoveElementCommand::MoveElementCommand(Document& document, int record, int x, int y, Origin origin, int drag)
    : ElementCommand(document, QStringLiteral("Move")), m_record(record), m_origin(origin), m_drag(drag)
{
    addLineChange(record + 1, {QString::number(x), QString::number(y)});
    setSelectionAfter(record);
    markObsoleteWhenIdle();
}

bool MoveElementCommand::mergeWith(const QUndoCommand* other)
{
    const auto* next = dynamic_cast<const MoveElementCommand*>(other);
    if (!next || next->m_record != m_record || next->m_origin != m_origin ||
        (m_origin == Origin::Drag && next->m_drag != m_drag))
        return false;
    // The step keeps the lines from before the first move and takes the last move's.
    splices().first().inserted = next->splices().first().inserted;
    markObsoleteWhenIdle();
    return true;
}

} // namespace morvane
