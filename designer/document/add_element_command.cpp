#include "document/add_element_command.h"

#include "document/document.h"
#include "document/element_kinds.h"

namespace morvane {

namespace {

QString addText(const QStringList& record)
{
    const QString kind = record.value(0);
    if (kind == kw::TEXT)
        return QStringLiteral("Add Text");
    if (kind == kw::BUTTON)
        return QStringLiteral("Add Button");
    if (kind == kw::GUMPPIC)
        return QStringLiteral("Add Gumppic");
    if (kind == kw::RESIZEPIC)
        return QStringLiteral("Add Resizepic");
    return QStringLiteral("Add ") + kind;
}

} // namespace

AddElementCommand::AddElementCommand(Document& document, const QString& page, const QStringList& record)
    : ElementCommand(document, addText(record))
{
    // A later kind needs the format line first; it comes in the same step, or, when a
    // value of the list would change meaning with it, nothing is added.
    QStringList lines = list().lines();
    int shift = 0;
    if (laterKind(record.value(0)) && !hasLaterFormat(lines)) {
        switchOnLaterFormat(lines);
        shift = 1;
    }
    ElementList after(lines);
    after.addToPage(page, record);
    addDifference(after.lines());
    // The new record ends where the block's "}EOP" stood before it.
    const int end = list().findBlockEnd(page);
    setSelectionAfter((end >= 0 ? end : list().count() + 2) + shift);
    markObsoleteWhenIdle();
}

} // namespace morvane
