/*
 * Reduces a whole replacement list to one splice against the present lines and keeps the given
 * selection for redo.
 */
#include "document/edit_records_command.h"

namespace morvane {

EditRecordsCommand::EditRecordsCommand(Document& document, const QString& text, const QStringList& after,
                                       const QList<int>& selectionAfter)
    : ElementCommand(document, text)
{
    addDifference(after);
    setSelectionAfter(selectionAfter);
    markObsoleteWhenIdle();
}

} // namespace morvane
