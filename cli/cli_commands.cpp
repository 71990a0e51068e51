/*
 * Holds the command table and finds entries in it by exact, case-sensitive name.
 */
#include "cli_commands.h"

#include "cli_arrange.h"
#include "cli_export.h"
#include "cli_import.h"
#include "cli_library.h"
#include "cli_render.h"
#include "cli_roundtrip.h"

namespace morvane::cli {

const std::vector<Command>& commands()
{
    // Built on the first call and kept to the end of the program, so the pointers findCommand
    // hands out stay valid.
    static const std::vector<Command> table = {exportCommand(),      importCommand(),      renderCommand(),
                                               roundtripCommand(),   arrangeCommand(),     addButtonCommand(),   addGumppicCommand(),
                                               addColorCommand()};
    return table;
}

const Command* findCommand(const QString& name)
{
    for (const Command& c : commands())
        if (c.name == name)
            return &c;
    return nullptr;
}

} // namespace morvane::cli
