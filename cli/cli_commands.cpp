#include "cli_commands.h"

namespace morvane::cli {

const std::vector<Command>& commands()
{
    static const std::vector<Command> table = {};
    return table;
}

} // namespace morvane::cli
