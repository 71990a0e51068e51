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

int run(const QStringList& args, QIODevice& out, QIODevice& err)
{
    if (args.isEmpty()) {
        printLine(err, QStringLiteral("morvane: no command given (try morvane --help)"));
        return Usage;
    }
    const QString& first = args.first();
    if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
        print(out, overviewHelp());
        return Ok;
    }
    if (first == QLatin1String("help")) {
        if (args.size() == 1) {
            print(out, overviewHelp());
            return Ok;
        }
        const Command* c = args.size() == 2 ? findCommand(args.at(1)) : nullptr;
        if (!c) {
            printLine(
                err,
                args.size() == 2
                    ? QStringLiteral("morvane: unknown command '%1' (try morvane --help)").arg(args.at(1))
                    : QStringLiteral("morvane help: one command expected"));
            return Usage;
        }
        print(out, commandHelp(*c));
        return Ok;
    }
    if (first == QLatin1String("--version")) {
        printLine(out, QStringLiteral("morvane %1").arg(kVersion));
        return Ok;
    }
    if (const Command* c = findCommand(first)) {
        const QStringList rest = args.mid(1);
        if (rest.contains(QLatin1String("--help"))) {
            print(out, commandHelp(*c));
            return Ok;
        }
        return c->run(rest, out, err);
    }
    printLine(err, QStringLiteral("morvane: unknown command '%1' (try morvane --help)").arg(first));
    return Usage;
}

} // namespace morvane::cli
