// Writes the two values of a dialog-wide settings record ("LOCATION" or "MISC"),
// appending the record when the list has none.
#pragma once

#include "document/element_command.h"

namespace morvane {

class SetSettingsRecordCommand : public ElementCommand {
public:
    SetSettingsRecordCommand(Document& document, const QString& keyword, const QString& first,
                             const QString& second);
};

} // namespace morvane
