// `morvane export`: writes a project's Sphere dialog script to stdout.
#pragma once

#include "cli_commands.h"

namespace morvane::cli {

Command exportCommand();

} // namespace morvane::cli
