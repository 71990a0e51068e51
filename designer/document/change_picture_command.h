// Gives a picture, button or frame element another picture from the library.
#pragma once

#include "document/element_command.h"

namespace morvane {

class ChangePictureCommand : public ElementCommand {
public:
    ChangePictureCommand(Document& document, int record, const QString& picture);
};

} // namespace morvane
