/*
 * Edits a copy of the element list and records its difference from the current one, then sets
 * selection 0 and the page.
 */
#include "document/add_page_block_command.h"

#include "document/document.h"

namespace morvane {

AddPageBlockCommand::AddPageBlockCommand(Document& document, const QString& page)
    : ElementCommand(document, QStringLiteral("Page %1").arg(page))
{
    ElementList after = list();
    after.ensurePageBlock(page);
    addDifference(after.lines());
    setSelectionAfter(0);
    setPageAfter(page);
    markObsoleteWhenIdle();
}

} // namespace morvane
