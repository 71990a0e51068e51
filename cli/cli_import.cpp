#include "cli_import.h"

#include "cli.h"
#include "common/error.h"
#include "document/project_file.h"
#include "client/game_client.h"
#include "rendering/image_library.h"
#include "scripts/sphere_import.h"

#include <QDir>

namespace morvane::cli {

namespace {

int runImport(const Command& self, const QStringList& args, QIODevice& err)
{
    QString script, dialog, output, base, client;
    bool haveScript = false, haveDialog = false, haveOutput = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--dialog") || a == QLatin1String("--output") ||
            a == QLatin1String("--base") || a == QLatin1String("--client")) {
            if (i + 1 >= args.size())
                return usageError(err, self, QStringLiteral("%1 needs a value").arg(a));
            const QString& value = args[++i];
            if (a == QLatin1String("--dialog")) {
                dialog = value;
                haveDialog = true;
            } else if (a == QLatin1String("--output")) {
                output = value;
                haveOutput = true;
            } else if (a == QLatin1String("--base")) {
                base = value;
            } else {
                client = value;
            }
        } else if (a.startsWith(QLatin1String("--"))) {
            return usageError(err, self, QStringLiteral("unknown option '%1'").arg(a));
        } else if (!haveScript) {
            script = a;
            haveScript = true;
        } else {
            return usageError(err, self, QStringLiteral("unexpected argument '%1'").arg(a));
        }
    }
    if (!haveScript)
        return usageError(err, self, QStringLiteral("no script file given"));
    if (!haveDialog)
        return usageError(err, self, QStringLiteral("--dialog is required"));
    if (!haveOutput || output.isEmpty())
        return usageError(err, self, QStringLiteral("--output is required"));

    // The base folder is a folder path ending in "/", as the designer captures it.
    if (base.isEmpty())
        base = QDir::currentPath();
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');

    try {
        ImageLibrary library(base);
        SphereImport import(library);
        // With a client, a button whose art no library button has gets an entry of its
        // own drawn from the client, so it exports with its own art numbers.
        if (!client.isEmpty()) {
            library.setClient(openGameClient(client));
            import.setNewButton([&library](int up, int down) { return library.addClientButton(up, down); });
        }
        const ImportResult result = import.run(script, dialog);
        for (const QString& message : import.errors())
            printLine(err, message);
        if (result != ImportResult::Complete)
            return Failure;
        project_file::write(output, import.importList().lines());
        return Ok;
    } catch (const Error& e) {
        printLine(err, e.message());
        return Failure;
    }
}

} // namespace

Command importCommand()
{
    Command c;
    c.name = QStringLiteral("import");
    c.usage = QStringLiteral("SCRIPT --dialog NAME --output PROJECT.MVN [--base DIR] [--client DIR]");
    c.summary = QStringLiteral("reads the dialog NAME from a Sphere script (55i - 99g) into a new "
                               "project file; missing texts and other messages go to stderr. With --client, a button whose "
                               "art no library button has gets a library entry drawn from the game client's art");
    c.run = [c](const QStringList& args, QIODevice&, QIODevice& err) { return runImport(c, args, err); };
    return c;
}

} // namespace morvane::cli
