// Switching to a page that has no block yet appends an empty block for it; undo takes
// the block away and goes back to the page before.
#pragma once

#include "document/element_command.h"

namespace morvane {

class AddPageBlockCommand : public ElementCommand {
public:
    AddPageBlockCommand(Document& document, const QString& page);
};

} // namespace morvane
