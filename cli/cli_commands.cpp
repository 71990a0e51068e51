#include "cli_commands.h"

#include "cli_export.h"
#include "cli_render.h"

namespace morvane::cli {

const std::vector<Command>& commands()
{
    static const std::vector<Command> table = {exportCommand(), renderCommand()};
    return table;
}

} // namespace morvane::cli
