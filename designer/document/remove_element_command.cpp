/*
 * Removes the element with its tooltips as one splice, or nothing when elementAt gives no lines;
 * the selection becomes 0 either way.
 */
#include "document/remove_element_command.h"

#include "document/document.h"

namespace morvane {

RemoveElementCommand::RemoveElementCommand(Document& document, int record)
    : ElementCommand(document, QStringLiteral("Remove"))
{
    const QStringList lines = list().elementAt(record);
    if (!lines.isEmpty())
        addSplice(record, lines, {});
    setSelectionAfter(0);
    markObsoleteWhenIdle();
}

} // namespace morvane
