#include "document/add_element_command.h"

#include "document/document.h"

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
    return QStringLiteral("Add Resizepic");
}

} // namespace

AddElementCommand::AddElementCommand(Document& document, const QString& page, const QStringList& record)
    : ElementCommand(document, addText(record))
{
    ElementList after = list();
    after.addToPage(page, record);
    addDifference(after.lines());
    // The new record ends where the block's "}EOP" stood before it.
    const int end = list().findBlockEnd(page);
    setSelectionAfter(end >= 0 ? end : list().count() + 2);
    markObsoleteWhenIdle();
}

} // namespace morvane
