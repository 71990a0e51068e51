// Sets every field of an element record at once (the lines after its kind line), as
// the property dialog of the later kinds writes them: one step for all that changed.
#pragma once

#include "document/element_command.h"

namespace morvane {

class ChangeFieldsCommand : public ElementCommand {
public:
    // values: one per field, in the record's order. A value equal to a structure word is
    // refused with the message of checkValueIsNoKeyword.
    ChangeFieldsCommand(Document& document, int record, const QStringList& values);
};

} // namespace morvane
