/*
 * Checks whether the dialogs of a script survive an import followed by an export, and prints the
 * differences. The arguments are read by hand, the script is split into lines and sections once,
 * and these are shared by the round trip of each chosen dialog. Differences go to the output and
 * errors to err, so the two can be separated. Finding a difference counts as Failure, which lets a
 * calling script test the exit status alone.
 */
#include "cli_roundtrip.h"

#include "cli.h"
#include "common/error.h"
#include "rendering/image_library.h"
#include "scripts/round_trip.h"
#include "scripts/script_sections.h"
#include "scripts/sphere_import.h"

#include <QDir>

namespace morvane::cli {

namespace {

// Takes its own command as a parameter so that usage errors can show it; roundtripCommand() binds
// that argument.
int runRoundtrip(const Command& self, const QStringList& args, QIODevice& out, QIODevice& err)
{
    QString script, dialog, base;
    bool haveScript = false, haveDialog = false;
    // An option's value is the argument after it, so "--dialog=d_shop" is refused as an unknown
    // option. Repeating an option replaces the earlier value.
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--dialog") || a == QLatin1String("--base")) {
            // An option in last place has no value to take. Otherwise the value is stored in the
            // matching variable and ++i steps over it, so that it isn't read again as the script
            // name.
            if (i + 1 >= args.size())
                return usageError(err, self, QStringLiteral("%1 needs a value").arg(a));
            (a == QLatin1String("--dialog") ? dialog : base) = args[++i];
            // Recorded apart from the text, so that an empty name still counts as a request for
            // one dialog and doesn't turn into a check of them all.
            haveDialog = haveDialog || a == QLatin1String("--dialog");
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
    // An empty --base is treated like a missing one. The slash added below gives the library its
    // folder in the form the render command also uses.
    if (base.isEmpty())
        base = QDir::currentPath();
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');

    try {
        const ImageLibrary library(base);
        const QStringList lines = scriptLines(SphereImport::readScript(script));
        const ScriptSections sections(lines);
        QStringList names;
        if (haveDialog) {
            names.append(dialog);
        } else {
            // The first dialog of a name is the one the server and the import read.
            QStringList seen;
            // Names are compared in lower case but kept as first written: "D_Shop" followed by
            // "d_shop" yields the single entry "D_Shop".
            for (const ScriptDialog& d : SphereImport::listDialogs(ScriptText(lines), sections))
                if (!seen.contains(d.name.toLower())) {
                    seen.append(d.name.toLower());
                    names.append(d.name);
                }
        }
        bool changed = false;
        for (const QString& name : names) {
            const RoundTrip trip = roundTrip(lines, sections, name, library);
            // A dialog that can't be imported ends the run at once: later names are not checked,
            // while differences already printed remain.
            if (!trip.imported) {
                printLine(err, name + QStringLiteral(": ") + trip.messages.join(QStringLiteral("; ")));
                return Failure;
            }
            // A dialog without differences prints nothing, not even its heading, so empty output
            // means that no difference was found.
            if (trip.differences.isEmpty())
                continue;
            changed = true;
            printLine(out, QStringLiteral("[%1]").arg(name));
            for (const QString& line : trip.differences)
                printLine(out, line);
        }
        // A difference in one dialog doesn't stop the loop; it only decides the status after the
        // last one.
        return changed ? Failure : Ok;
    } catch (const Error& e) {
        printLine(err, e.message());
        return Failure;
    }
}

} // namespace

Command roundtripCommand()
{
    Command c;
    c.name = QStringLiteral("roundtrip");
    c.usage = QStringLiteral("SCRIPT [--dialog NAME] [--base DIR]");
    c.summary = QStringLiteral(
        "Imports each dialog of a Sphere script (or only NAME) and exports it again, without writing any file, "
        "and prints what would change as the server reads the dialog: a line \"[NAME]\", then \"- \" for what "
        "only the script has and \"+ \" for what only the export has. A faithful round trip prints nothing. "
        "Compared are the position, the flags, every layout line with its page (numbers by value, texts in "
        "place of their indexes) and the events each button id runs. The exit status is 0 when every dialog "
        "comes back the same, 1 when one does not or on an error.");
    c.options = {{QStringLiteral("--dialog NAME"), QStringLiteral("Only this dialog, in any letter case.")},
                 {QStringLiteral("--base DIR"),
                  QStringLiteral("The library folder whose button pictures the script's art numbers are "
                                 "matched with; default the current directory.")}};
    c.examples = {{QStringLiteral("roundtrip shop.scp"),
                   QStringLiteral("Checks every dialog of shop.scp.")},
                  {QStringLiteral("roundtrip shop.scp --dialog d_shop"),
                   QStringLiteral("Checks the dialog d_shop only.")}};
    // The lambda keeps its own copy of c, because the local one is gone when the command runs. It
    // must be assigned last: the copy holds only the fields filled by then, and usage errors read
    // them from it. The copy's own run is still empty.
    c.run = [c](const QStringList& args, QIODevice& out, QIODevice& err) {
        return runRoundtrip(c, args, out, err);
    };
    return c;
}

} // namespace morvane::cli
