/*
 * Adds entries to the image library and the colour library from the command line. The three
 * commands share one shape: parse() splits the arguments and reports usage errors, the command
 * returns at once when the status is not Ok, and the rest runs inside guarded(), which turns an
 * Error into a printed message and a Failure status. In there the library is opened from the base
 * folder, a clash with an existing entry is refused unless --replace was given, and only then is
 * the new entry added.
 */
#include "cli_library.h"

#include "cli.h"
#include "common/error.h"
#include "hues/colour_library.h"
#include "library/library_entry.h"

#include <QDir>
#include <QHash>

namespace morvane::cli {

namespace {

// Options with one value each ("--name VALUE") and exactly `positionals` plain
// arguments; a status other than Ok comes after a usage error was printed.
struct Parsed {
    // Keyed by the option with its dashes, such as "--name". A repeated option keeps its last
    // value.
    QHash<QString, QString> options;
    bool replace = false; // --replace, the one option without a value
    QStringList positionals;
    // Callers must test this before they use the other fields, which after an error are filled
    // only as far as the parsing got.
    int status = Ok;
};

// known has to list --replace as well, because the first pass checks against it before the loop
// below handles that option. Only one error is reported, in this order: an unknown option, a
// missing value or surplus argument, too few plain arguments, a missing required option.
Parsed parse(const Command& self, const QStringList& args, const QStringList& known, int positionals,
             const QStringList& required, QIODevice& err)
{
    Parsed p;
    // An unknown option is named first, wherever it stands among the arguments.
    for (const QString& a : args)
        if (a.startsWith(QLatin1String("--")) && !known.contains(a)) {
            p.status = usageError(err, self, QStringLiteral("unknown option '%1'").arg(a));
            return p;
        }
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--replace")) {
            p.replace = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            if (!known.contains(a)) {
                p.status = usageError(err, self, QStringLiteral("unknown option '%1'").arg(a));
                return p;
            }
            if (i + 1 >= args.size()) {
                p.status = usageError(err, self, QStringLiteral("%1 needs a value").arg(a));
                return p;
            }
            // Stepping over the value keeps it from being taken for a plain argument: in "pic.bmp
            // --name Shop" only pic.bmp is one.
            p.options.insert(a, args[++i]);
        } else if (p.positionals.size() < positionals) {
            p.positionals.append(a);
        } else {
            p.status = usageError(err, self, QStringLiteral("unexpected argument '%1'").arg(a));
            return p;
        }
    }
    // With positionals at 0, as add-color has it, this cannot be true, so the message about a
    // picture appears only for commands that take one.
    if (p.positionals.size() < positionals) {
        p.status = usageError(err, self, QStringLiteral("no picture file given"));
        return p;
    }
    // Tests presence, not content: --name "" counts as given here. When several are missing, the
    // first in the order of required is named.
    for (const QString& option : required)
        if (!p.options.contains(option)) {
            p.status = usageError(err, self, QStringLiteral("%1 is required").arg(option));
            return p;
        }
    return p;
}

// The base folder as the designer captures it: a folder path ending in "/".
QString baseOf(const Parsed& p)
{
    // value() gives an empty text for an absent option, so leaving out --base and giving --base ""
    // both lead to the current directory. "lib" becomes "lib/".
    QString base = p.options.value(QStringLiteral("--base"));
    if (base.isEmpty())
        base = QDir::currentPath();
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base;
}

// An entry the library already has is only replaced when asked for.
void refuseExisting(const Parsed& p, const QStringList& existing)
{
    // Throws instead of returning a status, so it has to be called inside guarded() and ahead of
    // the call that adds the entry. An empty list means there is no clash.
    if (!p.replace && !existing.isEmpty())
        throw Error(entryExistsMessage(existing) + QStringLiteral(" (give --replace to replace it)"));
}

// Shared by the two picture commands. add-color words its own, because there an equal hue number
// counts as a clash too.
const CommandOption kReplaceOption{
    QStringLiteral("--replace"),
    QStringLiteral("Replaces an entry of the same name (in any letter case) that the library already has; "
                   "without it such an entry is refused.")};

// The action runs before this function returns, which is why the callers' lambdas may capture
// their locals by reference. Only Error is caught; an exception of another type passes through.
// Usage errors are settled before this call and do not come this way.
int guarded(QIODevice& err, const std::function<void()>& action)
{
    try {
        action();
        return Ok;
    } catch (const Error& e) {
        printLine(err, e.message());
        return Failure;
    }
}

} // namespace

Command addButtonCommand()
{
    Command c;
    c.name = QStringLiteral("add-button");
    c.usage = QStringLiteral("PICTURE --name NAME --up HEX --down HEX [--replace] [--base DIR]");
    c.summary = QStringLiteral("adds a button to the image library: the picture as DATA/buttons/NAME.Bmp and "
                               "its two art numbers as NAME.CS (as \"Create New Button\" does)");
    c.options = {
        {QStringLiteral("--name NAME"), QStringLiteral("The entry's name. Required.")},
        {QStringLiteral("--up HEX"), QStringLiteral("The art number of the button's picture, hexadecimal. Required.")},
        {QStringLiteral("--down HEX"),
         QStringLiteral("The art number of the pressed button's picture, hexadecimal. Required.")},
        kReplaceOption,
        {QStringLiteral("--base DIR"),
         QStringLiteral("The library folder holding DATA/ and ColorLibary.INI; default the current directory.")}};
    // c is copied into the lambda before run is assigned, so the fields parse() needs for its
    // usage errors have to be filled in above. The output device has no name because the command
    // writes nothing to it.
    c.run = [c](const QStringList& args, QIODevice&, QIODevice& err) {
        const Parsed p =
            parse(c, args, {"--name", "--up", "--down", "--replace", "--base"}, 1, {"--name", "--up", "--down"}, err);
        if (p.status != Ok)
            return p.status;
        return guarded(err, [&] {
            ImageLibrary library(baseOf(p));
            // Without --replace a clash ends the action here, and addButtonEntry() is not reached.
            // With it the check lets everything pass, and the flag is handed on to
            // addButtonEntry().
            refuseExisting(p, library.existingEntry(LibraryKind::Button, p.options.value("--name")));
            addButtonEntry(library, p.positionals[0], p.options.value("--name"), p.options.value("--up"),
                           p.options.value("--down"), p.replace);
        });
    };
    return c;
}

Command addGumppicCommand()
{
    Command c;
    c.name = QStringLiteral("add-gumppic");
    c.usage = QStringLiteral("PICTURE --art HEX [--replace] [--base DIR]");
    c.summary = QStringLiteral("adds a gump picture to the image library as DATA/HEX.Bmp (as \"Create New "
                               "GumpPic\" does)");
    c.options = {
        {QStringLiteral("--art HEX"), QStringLiteral("The gump's art number, hexadecimal. Required.")},
        kReplaceOption,
        {QStringLiteral("--base DIR"),
         QStringLiteral("The library folder holding DATA/ and ColorLibary.INI; default the current directory.")}};
    c.run = [c](const QStringList& args, QIODevice&, QIODevice& err) {
        const Parsed p = parse(c, args, {"--art", "--replace", "--base"}, 1, {"--art"}, err);
        if (p.status != Ok)
            return p.status;
        return guarded(err, [&] {
            ImageLibrary library(baseOf(p));
            // The art number serves as the entry's name, so the lookup and the call that adds the
            // picture must get the same text.
            refuseExisting(p, library.existingEntry(LibraryKind::Gumppic, p.options.value("--art")));
            addGumpEntry(library, p.positionals[0], p.options.value("--art"), p.replace);
        });
    };
    return c;
}

Command addColorCommand()
{
    Command c;
    c.name = QStringLiteral("add-color");
    c.usage = QStringLiteral("--name NAME --sphere HUE --color COLOR [--replace] [--base DIR]");
    c.summary = QStringLiteral("appends a hue to ColorLibary.INI; COLOR is a colour name such as clNavy or "
                               "\"$\" and eight hexadecimal digits 00BBGGRR (as \"Add Text Color\" does)");
    c.options = {
        {QStringLiteral("--name NAME"), QStringLiteral("The colour's name. Required.")},
        {QStringLiteral("--sphere HUE"), QStringLiteral("The Sphere hue number, decimal. Required.")},
        {QStringLiteral("--color COLOR"),
         QStringLiteral("The colour: a name such as clNavy, or \"$\" and eight hexadecimal digits. Required.")},
        {QStringLiteral("--replace"),
         QStringLiteral("Writes over the entry that has the same hue number or the same name (in any letter "
                        "case); without it such a colour is refused.")},
        {QStringLiteral("--base DIR"),
         QStringLiteral("The library folder holding DATA/ and ColorLibary.INI; default the current directory.")}};
    c.run = [c](const QStringList& args, QIODevice&, QIODevice& err) {
        // The 0 turns a plain argument into a usage error, as this command takes no picture.
        const Parsed p = parse(c, args, {"--name", "--sphere", "--color", "--replace", "--base"}, 0,
                               {"--name", "--sphere", "--color"}, err);
        if (p.status != Ok)
            return p.status;
        return guarded(err, [&] {
            // In the "$" form the bytes run blue, green, red: $00FF0000 is pure blue and $000000FF
            // pure red.
            const ColourValue colour = colourFromText(p.options.value("--color"));
            ColourLibrary library(baseOf(p));
            const QString name = p.options.value("--name");
            const QString hue = p.options.value("--sphere");
            // Has to come before the search and the append, since appendCheckedEntry() expects a
            // name and hue that have been checked. No result is looked at, so a refusal can only
            // arrive as an exception.
            ColourLibrary::checkTypedEntry(name, hue);
            // 0 stands for no match; another value is passed to sameEntryMessage() to describe the
            // entry found. With --replace the search is skipped, and the clash is left to
            // appendCheckedEntry(), which receives the flag.
            if (const int same = p.replace ? 0 : library.sameEntry(name, hue))
                throw Error(library.sameEntryMessage(same) + QStringLiteral(" (give --replace to replace it)"));
            library.appendCheckedEntry(name, colour, hue, p.replace);
        });
    };
    return c;
}

} // namespace morvane::cli
