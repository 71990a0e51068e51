// Sets a text element's hue and text.
#pragma once

#include "document/element_command.h"

namespace morvane {

class ChangeTextCommand : public ElementCommand {
public:
    ChangeTextCommand(Document& document, int record, const QString& hue, const QString& text);
};

} // namespace morvane
