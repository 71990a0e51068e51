// Replaces the whole element list (an import); the one step that keeps both lists.
// Nothing is selected afterwards.
#pragma once

#include "document/element_command.h"

namespace morvane {

class ReplaceListCommand : public ElementCommand {
public:
    ReplaceListCommand(Document& document, const QStringList& lines, const QString& text);
};

} // namespace morvane
