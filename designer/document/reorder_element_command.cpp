#include "document/reorder_element_command.h"

#include "document/document.h"

namespace morvane {

ReorderElementCommand::ReorderElementCommand(Document& document, int record, const QString& page,
                                             Placement placement)
    : ElementCommand(document, placement == Placement::Back ? QStringLiteral("Send to Back")
                                                            : QStringLiteral("Send to Front"))
{
    const QStringList lines = list().elementAt(record);
    setSelectionAfter(0);
    if (!lines.isEmpty()) {
        // Kept as taking the record out and putting it in again, so the step holds the
        // record alone however many elements lie between its two places.
        ElementList without = list();
        without.removeRecord(record);
        int at = record; // no block: it goes back where it was
        if (placement == Placement::Back) {
            const int pageLine = without.findPageLine(page);
            if (pageLine >= 0)
                at = pageLine + 1;
        } else {
            const int end = without.findBlockEnd(page);
            if (end >= 0)
                at = end;
        }
        if (at != record) {
            addSplice(record, lines, {});
            addSplice(at, {}, lines);
        }
    }
    markObsoleteWhenIdle();
}

} // namespace morvane
