// `morvane import`: reads one dialog from a Sphere script into a new project file.
#pragma once

#include "cli_commands.h"

namespace morvane::cli {

Command importCommand();

} // namespace morvane::cli
