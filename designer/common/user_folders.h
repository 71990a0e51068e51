// The per-user folders of the XDG base directory rules, where an installed designer
// keeps what each user changes: their library and their settings.
#pragma once

#include <QString>

namespace morvane {

// $XDG_DATA_HOME, or ~/.local/share when it is unset, empty or not an absolute path.
QString userDataHome();
// $XDG_CONFIG_HOME, or ~/.config likewise.
QString userConfigHome();

} // namespace morvane
