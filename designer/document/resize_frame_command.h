// Sets an element's width and height lines (a frame's, or a later kind's by their
// offset). Successive size edits of one element merge into one step.
#pragma once

#include "document/element_command.h"

namespace morvane {

class ResizeFrameCommand : public ElementCommand {
public:
    // widthOffset: the width's line after the kind line; the height follows it.
    ResizeFrameCommand(Document& document, int record, int width, int height, int widthOffset = 4);

    int id() const override { return 2; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    int m_record;
};

} // namespace morvane
