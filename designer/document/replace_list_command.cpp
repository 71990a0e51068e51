/*
 * Builds one splice at index 0 that swaps all current lines for the new ones.
 */
#include "document/replace_list_command.h"

#include "document/document.h"

namespace morvane {

ReplaceListCommand::ReplaceListCommand(Document& document, const QStringList& lines, const QString& text)
    : ElementCommand(document, text)
{
    addSplice(0, list().lines(), lines);
    setSelectionAfter(0);
    markObsoleteWhenIdle();
}

} // namespace morvane
