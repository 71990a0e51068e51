#include "document/change_button_options_command.h"

#include "document/button_record.h"
#include "document/document.h"

namespace morvane {

ChangeButtonOptionsCommand::ChangeButtonOptionsCommand(Document& document, int record,
                                                       const QString& closeOnClick,
                                                       const QString& pageToSwitchTo, const QString& events)
    : ElementCommand(document, QStringLiteral("Button Options"))
{
    checkValueIsNoKeyword(events);
    // The button keeps its id; once its events differ from those of the block it shared,
    // it gets a block of its own.
    const ElementList& list = document.list();
    ButtonNumber number = readButtonNumber(list.line(record + 6));
    if (events != list.line(record + 7))
        number.markers.clear();
    number.hasEvents = !events.isEmpty();
    addLineChange(record + 4, {closeOnClick, pageToSwitchTo, buttonNumberLine(number), events});
    markObsoleteWhenIdle();
}

} // namespace morvane
