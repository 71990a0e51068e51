// Adds an element record as the last record of a page's block (the block is made
// when the page has none); the new element becomes the selection.
#pragma once

#include "document/element_command.h"

namespace morvane {

class AddElementCommand : public ElementCommand {
public:
    AddElementCommand(Document& document, const QString& page, const QStringList& record);
};

} // namespace morvane
