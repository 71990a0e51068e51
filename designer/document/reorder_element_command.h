// Sends an element to the back (first record of its page's block, drawn under all
// others) or to the front (last record, drawn over all others). Nothing is selected
// afterwards; undo selects the element again where it was.
#pragma once

#include "document/element_command.h"

namespace morvane {

class ReorderElementCommand : public ElementCommand {
public:
    enum class Placement { Back, Front };

    ReorderElementCommand(Document& document, int record, const QString& page, Placement placement);
};

} // namespace morvane
