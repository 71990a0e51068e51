// Copies an element record to the end of a page's block, moved 10 pixels right and
// down when the offset is asked for. The original stays selected.
#pragma once

#include "document/element_command.h"

namespace morvane {

class CloneElementCommand : public ElementCommand {
public:
    CloneElementCommand(Document& document, int record, const QString& page, bool offset);
};

} // namespace morvane
