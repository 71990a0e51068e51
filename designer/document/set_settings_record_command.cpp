/*
 * Edits a copy of the list and hands the result to addDifference, so the document's own list is
 * untouched here.
 */
#include "document/set_settings_record_command.h"

#include "document/document.h"

namespace morvane {

// Any keyword other than LOCATION gets the "Misc Dialog" text.
SetSettingsRecordCommand::SetSettingsRecordCommand(Document& document, const QString& keyword,
                                                   const QString& first, const QString& second)
    : ElementCommand(document, keyword == kw::LOCATION ? QStringLiteral("Location on Screen")
                                                       : QStringLiteral("Misc Dialog"))
{
    ElementList after = list();
    after.setSettingsRecord(keyword, first, second);
    addDifference(after.lines());
    markObsoleteWhenIdle();
}

} // namespace morvane
