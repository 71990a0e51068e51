// The table of `morvane` subcommands; each subcommand registers itself here.
#pragma once

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace morvane::cli {

struct Command {
    QString name;
    QString usage;   // one line: the arguments after the name
    QString summary; // one line: what it does
    std::function<int(const QStringList& args, QIODevice& out, QIODevice& err)> run;
};

// Every subcommand the tool knows, in the order --help lists them.
const std::vector<Command>& commands();

// Helpers shared by the subcommands.
void print(QIODevice& device, const QString& text); // Latin-1 bytes, as given
void printLine(QIODevice& device, const QString& text);
// A usage error: prints the message and the command's usage line, returns 2.
int usageError(QIODevice& err, const Command& command, const QString& message);

} // namespace morvane::cli
