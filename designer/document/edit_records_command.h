// An edit of several records at once (remove, clone, reorder of a selection), given as
// the list it leaves and the selection after it: one step, kept as the lines between
// the first and the last line that changed.
#pragma once

#include "document/element_command.h"

namespace morvane {

class EditRecordsCommand : public ElementCommand {
public:
    EditRecordsCommand(Document& document, const QString& text, const QStringList& after,
                       const QList<int>& selectionAfter);
};

} // namespace morvane
