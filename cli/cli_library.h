// `morvane add-button`, `add-gumppic` and `add-color`: grow the image library and the
// colour library from scripts, with the checks of the designer's own dialogs.
#pragma once

#include "cli_commands.h"

namespace morvane::cli {

Command addButtonCommand();
Command addGumppicCommand();
Command addColorCommand();

} // namespace morvane::cli
