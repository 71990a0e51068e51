// `morvane roundtrip`: what importing and exporting a script's dialogs would change.
#pragma once

#include "cli_commands.h"

namespace morvane::cli {

Command roundtripCommand();

} // namespace morvane::cli
