// Sets a button's options: close on click, the page it switches to and its events
// text (the has-events flag follows the text: "0" when empty, else "1"; an imported
// button keeps its id, document/button_record.h).
#pragma once

#include "document/element_command.h"

namespace morvane {

class ChangeButtonOptionsCommand : public ElementCommand {
public:
    ChangeButtonOptionsCommand(Document& document, int record, const QString& closeOnClick,
                               const QString& pageToSwitchTo, const QString& events);
};

} // namespace morvane
