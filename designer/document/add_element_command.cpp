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
    : AddElementCommand(document, page, record, 0)
{
}

AddElementCommand::AddElementCommand(Document& document, const QString& page, const QStringList& record,
                                     int after)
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
    const int span = after > 0 ? elementSpanIn(list().lines(), after) : 0;
    if (span > 0) {
        const int at = after + span + shift;
        for (int k = 0; k < record.size(); ++k)
            lines.insert(at + k, record[k]);
        addDifference(lines);
        setSelectionAfter(at);
        markObsoleteWhenIdle();
        return;
    }
    ElementList added(lines);
    added.addToPage(page, record);
    addDifference(added.lines());
    // The new record ends where the block's "}EOP" stood before it.
    const int end = list().findBlockEnd(page);
    setSelectionAfter((end >= 0 ? end : list().count() + 2) + shift);
    markObsoleteWhenIdle();
}

} // namespace morvane
