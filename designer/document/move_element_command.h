// Moves an element: its x and y lines. Successive nudges of one element, and the
// moves of one drag, merge into one step.
#pragma once

#include "document/element_command.h"

namespace morvane {

class MoveElementCommand : public ElementCommand {
public:
    // Where a move comes from; only moves of the same origin merge, and for a drag
    // only those of the same drag (its number).
    enum class Origin { Nudge, Drag, Panel };

    MoveElementCommand(Document& document, int record, int x, int y, Origin origin, int drag = 0);

    int id() const override { return 1; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    int m_record;
    Origin m_origin;
    int m_drag;
};

} // namespace morvane
