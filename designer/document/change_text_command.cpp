/*
 * Refuses a text equal to a structure word, then records the hue and text lines as one undo step.
 */
#include "document/change_text_command.h"

#include "document/document.h"

namespace morvane {

ChangeTextCommand::ChangeTextCommand(Document& document, int record, const QString& hue, const QString& text)
    : ElementCommand(document, QStringLiteral("Change Text"))
{
    checkValueIsNoKeyword(text);
    addLineChange(record + 3, {hue, text});
    markObsoleteWhenIdle();
}

} // namespace morvane
