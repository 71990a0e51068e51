// `morvane render`: composes a page of a project as the designer's canvas shows it.
#pragma once

#include "cli_commands.h"

namespace morvane::cli {

Command renderCommand();

} // namespace morvane::cli
