#include "cli_commands.h"

#include "cli_export.h"
#include "cli_import.h"
#include "cli_library.h"
#include "cli_render.h"

namespace morvane::cli {

const std::vector<Command>& commands()
{
    static const std::vector<Command> table = {exportCommand(),    importCommand(),      renderCommand(),
                                               addButtonCommand(), addGumppicCommand(), addColorCommand()};
    return table;
}

} // namespace morvane::cli
