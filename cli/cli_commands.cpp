#include "cli_commands.h"

#include "cli_export.h"

namespace morvane::cli {

const std::vector<Command>& commands()
{
    static const std::vector<Command> table = {exportCommand()};
    return table;
}

} // namespace morvane::cli
