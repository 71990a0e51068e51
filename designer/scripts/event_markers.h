// The marker lines of a dialog's button section, read as the server reads them:
// "ON=3", "ON=4 9" and "ON=600, 699" (a range), "ONBUTTON=3" and "ONBUTTON 3" (a blank
// for the "="), in any letter case, with "//" comments.
#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace morvane {

struct EventMarker {
    int low = 0;
    int high = 0;
    bool readable = false; // both numbers could be read
    QStringView names;     // what follows the marker, for messages (a view into the line)
};

// The marker a line holds, or nothing when the line is no marker.
std::optional<EventMarker> readEventMarker(QStringView line);

} // namespace morvane
