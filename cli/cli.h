// The headless `morvane` tool: parses its arguments, calls the core and prints.
// Exit codes: 0 success, 1 an error (message on stderr), 2 a usage error.
#pragma once

#include <QIODevice>
#include <QStringList>

namespace morvane::cli {

enum ExitCode { Ok = 0, Failure = 1, Usage = 2 };

// args holds the arguments after the program name.
int run(const QStringList& args, QIODevice& out, QIODevice& err);

} // namespace morvane::cli
