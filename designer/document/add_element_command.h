// Adds an element record as the last record of a page's block (the block is made
// when the page has none); the new element becomes the selection.
#pragma once

#include "document/element_command.h"

namespace morvane {

class AddElementCommand : public ElementCommand {
public:
    AddElementCommand(Document& document, const QString& page, const QStringList& record);
    // A tooltip is added after the element at `after` and the tooltips it has already
    // (at the block's end when after is 0 or names no element).
    AddElementCommand(Document& document, const QString& page, const QStringList& record, int after);
};

} // namespace morvane
