/*
 * Reads dialogs from a script and writes them as project files, or only lists them. runImport()
 * sorts the arguments into Options and refuses combinations that do not fit before a file is
 * touched, then sets up the base folder, the image library and the optional client, and hands over
 * to one of three modes. An Error normally ends the command, but in the mode for all dialogs one
 * raised while a dialog is imported refuses just that dialog. The library is passed on by
 * reference, so the dialogs of one run share it.
 */
#include "cli_import.h"

#include "cli.h"
#include "common/error.h"
#include "client/game_client.h"
#include "document/element_kinds.h"
#include "document/project_file.h"
#include "rendering/image_library.h"
#include "scripts/script_sections.h"
#include "scripts/sphere_import.h"

#include <QDir>
#include <QHash>

namespace morvane::cli {

namespace {

// The have flags record that an option was given, apart from its value, so a stray --output beside
// --list is noticed even when its value is empty. An empty base stands for the current directory,
// an empty client for no client.
struct Options {
    QString script, dialog, output, outputDir, base, client;
    bool haveScript = false, haveDialog = false, haveOutput = false, haveOutputDir = false;
    bool list = false, all = false, addButtons = false;
};

// A dialog name from a script becomes a file name only when it stays one file inside the
// output folder: no path separators, no drive, no "." or "..", nothing a file system
// refuses.
bool isPlainFileName(const QString& name)
{
    // These are compared as whole names because a dot inside a name is allowed: "shop.v2" passes,
    // ".." does not.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    // The same characters are refused on every platform, so a script gets the same answer
    // everywhere: "a/b" and "shop:1" are refused, "d_shop" is accepted. Below 0x20 lie control
    // characters such as tab and line feed.
    for (const QChar c : name)
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c))
            return false;
    return true;
}

// Buttons whose art no library button has keep their art numbers in the project; with
// --add-buttons each pair gets a library entry (drawn from the client when there is one).
void addButtons(SphereImport& import, ImageLibrary& library, const Options& o, QIODevice& err,
                const QString& prefix = QString())
{
    // Both import modes call this after a complete import and before the project is written. The
    // prefix names the dialog when messages of several dialogs share stderr.
    if (!o.addButtons)
        return;
    for (const QString& message : import.addNewButtonEntries(library))
        printLine(err, prefix + message);
}

// Messages are printed whatever the result, because a complete import can have them too; the
// result alone decides about success. With anything but Complete the function returns before a
// button entry is added or the project file is written.
int importOne(const Options& o, ImageLibrary& library, QIODevice& err)
{
    SphereImport import(library);
    const ImportResult result = import.run(o.script, o.dialog);
    for (const QString& message : import.errors())
        printLine(err, message);
    if (result != ImportResult::Complete)
        return Failure;
    addButtons(import, library, o, err);
    project_file::write(o.output, import.importList());
    return Ok;
}

// Works from the script text alone and needs neither the library nor a dialog name. A script
// without dialogs prints nothing and still gives Ok.
int listDialogs(const Options& o, QIODevice& out)
{
    for (const ScriptDialog& dialog : SphereImport::listDialogs(SphereImport::readScript(o.script)))
        printLine(out, dialog.name + QLatin1Char('\t') + QString::number(dialog.elements));
    return Ok;
}

// A refused dialog is counted and the next one is tried, so project files already written stay
// even when the status ends up as Failure. An Error from reading the script or making the folder
// is not caught here and ends the whole command in runImport().
int importAll(const Options& o, ImageLibrary& library, QIODevice& out, QIODevice& err)
{
    // The script is read and split into sections once for all its dialogs.
    const ScriptText lines = ScriptText::fromBytes(SphereImport::readScript(o.script));
    const ScriptSections sections(lines);
    // mkpath() also creates missing parent folders and succeeds when the folder is already there.
    if (!QDir().mkpath(o.outputDir))
        throw Error(cannotCreateFile(o.outputDir));
    const QDir dir(o.outputDir);
    QHash<QString, int> firstOfName;
    int refused = 0;
    for (const ScriptDialog& dialog : SphereImport::listDialogs(lines, sections)) {
        // Each path through the loop body prints exactly one summary line, either here directly or
        // by way of refuse(), which also raises the count that decides the exit status.
        const auto summary = [&](const QString& text) {
            printLine(out, dialog.name + QStringLiteral(": ") + text);
        };
        const auto refuse = [&](const QString& why) {
            summary(QStringLiteral("refused: ") + why);
            ++refused;
        };
        // The import reads the first dialog of a name, in any letter case.
        const QString key = dialog.name.toLower();
        if (firstOfName.contains(key)) {
            refuse(QStringLiteral("the dialog of line %1 has the same name").arg(firstOfName.value(key) + 1));
            continue;
        }
        // Recorded before the remaining checks, so a later namesake is refused even when this
        // first dialog is itself turned down.
        firstOfName.insert(key, dialog.line);
        if (!isPlainFileName(dialog.name)) {
            refuse(QStringLiteral("the name is no file name"));
            continue;
        }
        try {
            SphereImport import(library);
            // On a refusal the messages are joined into the summary line on stdout; only those of
            // a complete import go to stderr.
            if (import.runOnSections(lines, sections, dialog.name) != ImportResult::Complete) {
                refuse(import.errors().join(QStringLiteral("; ")));
                continue;
            }
            for (const QString& message : import.errors())
                printLine(err, dialog.name + QStringLiteral(": ") + message);
            addButtons(import, library, o, err, dialog.name + QStringLiteral(": "));
            // The file keeps the letter case the name has in the script. filePath() merely joins
            // folder and name and would take "../x" as it stands, which is why isPlainFileName()
            // has to come first.
            const QString path = dir.filePath(dialog.name + project_file::kDefaultExtension);
            const ElementList& imported = import.importList();
            project_file::write(path, imported);
            // Counts the positions isKindAt() accepts and does not take count() itself: a list of
            // 10 entries with 3 such positions is reported as 3 elements.
            int elements = 0;
            for (int i = 0; i < imported.count(); ++i)
                elements += isKindAt(imported, i) ? 1 : 0;
            summary(QStringLiteral("imported into %1, %2 elements, %3 messages")
                        .arg(path)
                        .arg(elements)
                        .arg(import.errors().size()));
        } catch (const Error& e) {
            refuse(e.message());
        }
    }
    return refused == 0 ? Ok : Failure;
}

int runImport(const Command& self, const QStringList& args, QIODevice& out, QIODevice& err)
{
    Options o;
    // Options and the script name may come in any order. The known options are compared before the
    // general test for "--", so whatever reaches that test is unknown. The first other argument is
    // the script, and a second one is refused.
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--dialog") || a == QLatin1String("--output") ||
            a == QLatin1String("--output-dir") || a == QLatin1String("--base") ||
            a == QLatin1String("--client")) {
            if (i + 1 >= args.size())
                return usageError(err, self, QStringLiteral("%1 needs a value").arg(a));
            // Stepping i here keeps the loop from reading the value as an argument of its own; the
            // test above ensures there is one. A repeated option overwrites the earlier value.
            const QString& value = args[++i];
            if (a == QLatin1String("--dialog")) {
                o.dialog = value;
                o.haveDialog = true;
            } else if (a == QLatin1String("--output")) {
                o.output = value;
                o.haveOutput = true;
            } else if (a == QLatin1String("--output-dir")) {
                o.outputDir = value;
                o.haveOutputDir = true;
            } else if (a == QLatin1String("--base")) {
                o.base = value;
            } else {
                o.client = value;
            }
        } else if (a == QLatin1String("--list")) {
            o.list = true;
        } else if (a == QLatin1String("--all")) {
            o.all = true;
        } else if (a == QLatin1String("--add-buttons")) {
            o.addButtons = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            return usageError(err, self, QStringLiteral("unknown option '%1'").arg(a));
        } else if (!o.haveScript) {
            o.script = a;
            o.haveScript = true;
        } else {
            return usageError(err, self, QStringLiteral("unexpected argument '%1'").arg(a));
        }
    }
    if (!o.haveScript)
        return usageError(err, self, QStringLiteral("no script file given"));
    // Each mode given counts 1, so --list with --all makes 2 and is refused. A sum of 0 passes
    // here and is caught further down, where the missing --dialog is reported.
    if (int(o.list) + int(o.all) + int(o.haveDialog) > 1)
        return usageError(err, self, QStringLiteral("--dialog, --list and --all exclude each other"));
    if (o.list) {
        if (o.haveOutput || o.haveOutputDir || o.addButtons)
            return usageError(err, self, QStringLiteral("--list writes no files"));
    } else if (o.all) {
        if (o.haveOutput)
            return usageError(err, self, QStringLiteral("--all writes into --output-dir, not --output"));
        // An empty folder name is treated like a missing option; --output gets the same treatment
        // below.
        if (!o.haveOutputDir || o.outputDir.isEmpty())
            return usageError(err, self, QStringLiteral("--output-dir is required with --all"));
    } else {
        if (!o.haveDialog)
            return usageError(err, self, QStringLiteral("--dialog, --list or --all is required"));
        if (o.haveOutputDir)
            return usageError(err, self, QStringLiteral("--output-dir goes with --all"));
        if (!o.haveOutput || o.output.isEmpty())
            return usageError(err, self, QStringLiteral("--output is required"));
    }

    // The base folder is a folder path ending in "/", as the designer captures it.
    if (o.base.isEmpty())
        o.base = QDir::currentPath();
    // "lib" becomes "lib/", and "lib/" stays as it is. A relative path is not made absolute, so it
    // counts from the current directory.
    if (!o.base.endsWith(QLatin1Char('/')))
        o.base += QLatin1Char('/');

    try {
        ImageLibrary library(o.base);
        // The client has to be in place before a mode runs, because --add-buttons draws its new
        // entries from it.
        if (!o.client.isEmpty())
            library.setClient(openGameClient(o.client));
        if (o.list)
            return listDialogs(o, out);
        if (o.all)
            return importAll(o, library, out, err);
        return importOne(o, library, err);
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
    c.usage = QStringLiteral("SCRIPT (--dialog NAME --output PROJECT.MVN | --list | --all --output-dir DIR) "
                             "[--add-buttons] [--base DIR] [--client DIR]");
    c.summary = QStringLiteral("Reads the dialog NAME from a Sphere script (55i - 99g) into a new project file, "
                               "lists the script's dialogs with their element counts, or imports them all. "
                               "Missing texts, lines the designer cannot hold and other messages go to stderr, "
                               "one a line; the exit status is 0 when the dialog was imported, even with messages. "
                               "DIR, where DATA/ is found, defaults to the current directory.");
    c.options = {
        {QStringLiteral("--dialog NAME"),
         QStringLiteral("The dialog to read, named as in its [DIALOG NAME] section, in any letter case.")},
        {QStringLiteral("--output PROJECT.MVN"), QStringLiteral("The project file to write (with --dialog).")},
        {QStringLiteral("--list"),
         QStringLiteral("Prints the script's dialogs, one a line: the name, a tab and the element count.")},
        {QStringLiteral("--all"),
         QStringLiteral("Imports every dialog into DIR/NAME.MVN (with --output-dir) and prints one summary "
                        "line per dialog: imported, or refused and why.")},
        {QStringLiteral("--output-dir DIR"), QStringLiteral("The folder --all writes into.")},
        {QStringLiteral("--add-buttons"),
         QStringLiteral("Gives every button art pair that no library button has a library entry of its own "
                        "(drawn from the game client with --client, else a plate showing the two numbers). "
                        "Without it such a button keeps its art numbers in the project and the library "
                        "is not changed.")},
        {QStringLiteral("--base DIR"),
         QStringLiteral("The library folder whose button pictures the script's art numbers are "
                        "matched with; default the current directory.")},
        {QStringLiteral("--client DIR"),
         QStringLiteral("The game client's folder, whose gump art --add-buttons draws the entries it "
                        "makes with.")}};
    c.examples = {{QStringLiteral("import shop.scp --dialog d_shop --output Shop.MVN"),
                   QStringLiteral("Reads the dialog d_shop from shop.scp into Shop.MVN.")},
                  {QStringLiteral("import shop.scp --list"), QStringLiteral("Lists the dialogs of shop.scp.")}};
    // The lambda holds its own copy of c, since the local object is gone by the time the command
    // runs. The copy is made at this point, so the fields needed for usage errors must be set
    // above; run is still unset in it.
    c.run = [c](const QStringList& args, QIODevice& out, QIODevice& err) {
        return runImport(c, args, out, err);
    };
    return c;
}

} // namespace morvane::cli
