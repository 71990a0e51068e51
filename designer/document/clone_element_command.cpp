#include "document/clone_element_command.h"

#include "document/document.h"

namespace morvane {

CloneElementCommand::CloneElementCommand(Document& document, int record, const QString& page, bool offset)
    : ElementCommand(document, QStringLiteral("Clone"))
{
    ElementList after = list();
    after.copyToPage(record, page, offset);
    addDifference(after.lines());
    // A copy inserted before the original moves it down by the copy's length.
    const int end = list().findBlockEnd(page);
    const int grown = after.count() - list().count();
    setSelectionAfter(end >= 0 && end <= record && grown > 0 ? record + grown : record);
    markObsoleteWhenIdle();
}

} // namespace morvane
