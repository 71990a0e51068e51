// `morvane arrange`: moves, aligns, spreads or sizes elements of a project's page
// through the same editing commands the designer runs.
#pragma once

#include "cli_commands.h"

namespace morvane::cli {

Command arrangeCommand();

} // namespace morvane::cli
