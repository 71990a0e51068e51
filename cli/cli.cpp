#include "cli.h"

#include "common/app_info.h"
#include "cli_commands.h"

namespace morvane::cli {

void print(QIODevice& device, const QString& text) { device.write(text.toLatin1()); }

void printLine(QIODevice& device, const QString& text) { print(device, text + QLatin1Char('\n')); }

int usageError(QIODevice& err, const Command& command, const QString& message)
{
    printLine(err, QStringLiteral("morvane %1: %2").arg(command.name, message));
    printLine(err, QStringLiteral("usage: morvane %1 %2").arg(command.name, command.usage));
    return Usage;
}

namespace {

void printHelp(QIODevice& out)
{
    printLine(out, QStringLiteral("morvane %1 - the headless tool of the Morvane gump designer").arg(kVersion));
    printLine(out, QString());
    printLine(out, QStringLiteral("usage: morvane COMMAND [ARGUMENTS]"));
    printLine(out, QStringLiteral("       morvane --help | --version"));
    printLine(out, QString());
    printLine(out, QStringLiteral("commands:"));
    for (const Command& c : commands())
        printLine(out, QStringLiteral("  %1 %2\n      %3").arg(c.name, c.usage, c.summary));
    printLine(out, QString());
    printLine(out, QStringLiteral("Exit status: 0 success, 1 error, 2 usage error."));
}

} // namespace

int run(const QStringList& args, QIODevice& out, QIODevice& err)
{
    if (args.isEmpty()) {
        printLine(err, QStringLiteral("morvane: no command given (try morvane --help)"));
        return Usage;
    }
    const QString& first = args.first();
    if (first == QLatin1String("--help") || first == QLatin1String("-h") || first == QLatin1String("help")) {
        printHelp(out);
        return Ok;
    }
    if (first == QLatin1String("--version")) {
        printLine(out, QStringLiteral("morvane %1").arg(kVersion));
        return Ok;
    }
    for (const Command& c : commands()) {
        if (c.name == first) {
            const QStringList rest = args.mid(1);
            if (rest.contains(QLatin1String("--help"))) {
                printLine(out, QStringLiteral("usage: morvane %1 %2\n%3").arg(c.name, c.usage, c.summary));
                return Ok;
            }
            return c.run(rest, out, err);
        }
    }
    printLine(err, QStringLiteral("morvane: unknown command '%1' (try morvane --help)").arg(first));
    return Usage;
}

} // namespace morvane::cli
