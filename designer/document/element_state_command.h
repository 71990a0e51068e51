// Hides or shows, locks or unlocks elements, as one step. The state is kept in the
// project (document/element_state.h); a project without the format line gets it in the
// same step.
#pragma once

#include "document/element_command.h"

#include <QList>
#include <optional>

namespace morvane {

class ElementStateCommand : public ElementCommand {
public:
    // Each of the elements at `records` takes `hidden` and `locked` where they are
    // given and keeps its own value where not. Records that name no element (a tooltip,
    // a value line) are passed over. The selection keeps naming the same elements.
    ElementStateCommand(Document& document, const QList<int>& records, std::optional<bool> hidden,
                        std::optional<bool> locked);
};

} // namespace morvane
