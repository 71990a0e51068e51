// Moves elements: their x and y lines. Successive nudges of the same elements, and the
// moves of one drag, merge into one step.
#pragma once

#include "document/element_command.h"

#include <QList>

namespace morvane {

class MoveElementCommand : public ElementCommand {
public:
    // Where a move comes from; only moves of the same origin merge, and for a drag
    // only those of the same drag (its number).
    enum class Origin { Nudge, Drag, Panel };

    // An element's new place.
    struct Place {
        int record = 0;
        int x = 0;
        int y = 0;
    };

    // One element, which becomes the selection.
    MoveElementCommand(Document& document, int record, int x, int y, Origin origin, int drag = 0);
    // Several elements at once; the selection stays as it is.
    MoveElementCommand(Document& document, const QList<Place>& places, Origin origin, int drag = 0);

    int id() const override { return 1; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    QList<int> m_records;
    Origin m_origin;
    int m_drag;
};

} // namespace morvane
