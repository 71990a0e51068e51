/*
 * Records a replacement for the one line three below the kind line; an unchanged picture leaves no
 * undo step.
 */
#include "document/change_picture_command.h"

#include "document/document.h"

namespace morvane {

ChangePictureCommand::ChangePictureCommand(Document& document, int record, const QString& picture)
    : ElementCommand(document, QStringLiteral("Change Image"))
{
    addLineChange(record + 3, {picture});
    markObsoleteWhenIdle();
}

} // namespace morvane
