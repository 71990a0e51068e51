// Copies an element record to the end of a page's block, moved 10 pixels right and
// down when the offset is asked for. A copy of a text entry, check box, radio button or
// button with an item picture takes the next free id, and a radio button's copy starts
// unchecked; the copy becomes the selection.
#pragma once

#include "document/element_command.h"

namespace morvane {

class CloneElementCommand : public ElementCommand {
public:
    CloneElementCommand(Document& document, int record, const QString& page, bool offset);
};

} // namespace morvane
