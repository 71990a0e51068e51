// Sets an element's place and size at once (a resize handle dragged): its x and y
// lines and its width and height lines. The steps of one handle drag merge into one.
#pragma once

#include "document/element_command.h"

#include <QRect>

namespace morvane {

class SetBoundsCommand : public ElementCommand {
public:
    // widthOffset: the width's line after the kind line; the height follows it.
    SetBoundsCommand(Document& document, int record, const QRect& bounds, int widthOffset, int drag);

    int id() const override { return 3; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    int m_record;
    int m_drag;
};

} // namespace morvane
