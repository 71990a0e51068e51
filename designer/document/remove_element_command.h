// Removes an element record; nothing is selected afterwards, and undo selects the
// element again.
#pragma once

#include "document/element_command.h"

namespace morvane {

class RemoveElementCommand : public ElementCommand {
public:
    RemoveElementCommand(Document& document, int record);
};

} // namespace morvane
