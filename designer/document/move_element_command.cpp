#include "document/move_element_command.h"

#include "document/document.h"

namespace morvane {

MoveElementCommand::MoveElementCommand(Document& document, int record, int x, int y, Origin origin, int drag)
    : MoveElementCommand(document, QList<Place>{Place{record, x, y}}, origin, drag)
{
    setSelectionAfter(record);
}

MoveElementCommand::MoveElementCommand(Document& document, const QList<Place>& places, Origin origin, int drag)
    : ElementCommand(document, QStringLiteral("Move")), m_origin(origin), m_drag(drag)
{
    m_records.reserve(places.size());
    for (const Place& p : places) {
        m_records.append(p.record);
        addLineChange(p.record + 1, {QString::number(p.x), QString::number(p.y)});
    }
    markObsoleteWhenIdle();
}

bool MoveElementCommand::mergeWith(const QUndoCommand* other)
{
    const auto* next = dynamic_cast<const MoveElementCommand*>(other);
    if (!next || next->m_records != m_records || next->m_origin != m_origin ||
        (m_origin == Origin::Drag && next->m_drag != m_drag))
        return false;
    // The step keeps the lines from before the first move and takes the last move's:
    // one line change per element, in the same order in both.
    for (int k = 0; k < splices().size(); ++k)
        splices()[k].inserted = next->splices()[k].inserted;
    setSelectionAfter(next->selectedAfter());
    markObsoleteWhenIdle();
    return true;
}

} // namespace morvane
