// Sets a frame's width and height lines. Successive size edits of one frame merge
// into one step.
#pragma once

#include "document/element_command.h"

namespace morvane {

class ResizeFrameCommand : public ElementCommand {
public:
    ResizeFrameCommand(Document& document, int record, int width, int height);

    int id() const override { return 2; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    int m_record;
};

} // namespace morvane
