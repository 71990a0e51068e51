// The table of `morvane` subcommands; each subcommand registers itself here. The help
// texts (`morvane help COMMAND`, `morvane COMMAND --help`) and the manual page are
// written from the same entries, so they always say the same.
#pragma once

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace morvane::cli {

// One option as the usage line spells it ("--page P") and what it does.
struct CommandOption {
    QString spelling;
    QString text;
};

// One example: the arguments after "morvane" and what they do.
struct CommandExample {
    QString line;
    QString text;
};

struct Command {
    QString name;
    QString usage;   // one line: the arguments after the name
    QString summary; // what it does, one paragraph
    std::function<int(const QStringList& args, QIODevice& out, QIODevice& err)> run;
    std::vector<CommandOption> options; // every option the usage line names, in its order
    std::vector<CommandExample> examples;
};

// Every subcommand the tool knows, in the order --help lists them.
const std::vector<Command>& commands();
// The command of that name, or nullptr.
const Command* findCommand(const QString& name);

// The full help of one command: usage, what it does, options, examples, exit status.
QString commandHelp(const Command& command);
// The overview `morvane --help` prints.
QString overviewHelp();
// The exit status paragraph every help text ends with.
QString exitStatusText();

// Helpers shared by the subcommands.
void print(QIODevice& device, const QString& text); // Latin-1 bytes, as given
void printLine(QIODevice& device, const QString& text);
// A usage error: prints the message and the command's usage line, returns 2.
int usageError(QIODevice& err, const Command& command, const QString& message);

} // namespace morvane::cli
