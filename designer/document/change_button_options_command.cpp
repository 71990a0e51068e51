#include "document/change_button_options_command.h"

#include "document/document.h"

namespace morvane {

ChangeButtonOptionsCommand::ChangeButtonOptionsCommand(Document& document, int record,
                                                       const QString& closeOnClick,
                                                       const QString& pageToSwitchTo, const QString& events)
    : ElementCommand(document, QStringLiteral("Button Options"))
{
    checkValueIsNoKeyword(events);
    addLineChange(record + 4, {closeOnClick, pageToSwitchTo,
                               events.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"), events});
    markObsoleteWhenIdle();
}

} // namespace morvane
