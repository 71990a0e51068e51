#include "document/clone_element_command.h"

#include "document/document.h"
#include "document/element_kinds.h"

namespace morvane {

CloneElementCommand::CloneElementCommand(Document& document, int record, const QString& page, bool offset)
    : ElementCommand(document, QStringLiteral("Clone"))
{
    ElementList after = list();
    after.copyToPage(record, page, offset);
    const int end = list().findBlockEnd(page);
    const int grown = after.count() - list().count();
    if (end < 0 || grown <= 0) {
        setSelectionAfter(record);
        markObsoleteWhenIdle();
        return;
    }
    // The copy stands where the block's end stood.
    QStringList lines = after.lines();
    const QString kind = lines[end];
    if (const int id = fieldOffset(kind, QStringLiteral("id")); id > 0 && end + id < lines.size())
        lines[end + id] = QString::number(nextFreeId(list().lines()));
    // Its original is in the same group, so a checked copy would make two checked radio
    // buttons where the game allows one.
    if (const int checked = fieldOffset(kind, QStringLiteral("checked")); kind == kw::RADIO && checked > 0)
        lines[end + checked] = QStringLiteral("0");
    addDifference(lines);
    setSelectionAfter(end);
    markObsoleteWhenIdle();
}

} // namespace morvane
