/*
 * Turns one project file into script text on stdout. The arguments are checked first, and a bad
 * one ends the run with a usage error before the project is read. Then the project's lines are
 * loaded into a list in memory, settings records it lacks are filled in from the options, and the
 * exporter turns the list into bytes. Those bytes go out once the exporter has finished, followed
 * by its messages on stderr. One Command object describes the command, holds the function that
 * runs it and is handed to usageError() for bad arguments.
 */
#include "cli_export.h"

#include "cli.h"
#include "common/error.h"
#include "common/numbers.h"
#include "document/element_list.h"
#include "document/project_file.h"
#include "rendering/image_library.h"
#include "scripts/sphere_export.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <optional>

namespace morvane::cli {

namespace {

// Declared ahead because command() stores this function, while the function itself calls command()
// for its usage errors.
int runExport(const QStringList& args, QIODevice& out, QIODevice& err);

const Command& command()
{
    // Built on the first call; later calls return the same object. The braces fill the fields of
    // Command by position (name, usage, summary, function, options, examples), so a new order of
    // those fields has to be repeated here.
    static const Command c = {
        QStringLiteral("export"),
        QStringLiteral("PROJECT.MVN [--name NAME] [--dialect \"55i - 99g\"|\"48e - 51a\"] "
                       "[--location X,Y] [--noclose] [--nomove] [--base DIR]"),
        QStringLiteral(
            "Writes the project's Sphere dialog script to stdout, CR LF after every line. NAME "
            "defaults to the project file's name without its extension (--name \"\" gives an "
            "empty name); the dialect defaults to \"55i - 99g\" (any other text writes no "
            "headers, flags or event markers); a missing location or misc record is taken from "
            "--location (default 0,0), --noclose and --nomove (default neither); DIR, where DATA/ "
            "is found, defaults to the current directory. The project file is not changed. What the "
            "script leaves out or cannot make work (a flag the dialect has no word for, a button that "
            "switches pages and has events) is said on stderr, one line each."),
        runExport,
        {{QStringLiteral("--name NAME"),
          QStringLiteral("The dialog's name in the script; default the project file's name without its "
                         "extension.")},
         {QStringLiteral("--dialect \"55i - 99g\"|\"48e - 51a\""),
          QStringLiteral("The server version the script is written for; default \"55i - 99g\".")},
         {QStringLiteral("--location X,Y"),
          QStringLiteral("Where the dialog opens on the screen when the project holds no location record; "
                         "default 0,0.")},
         {QStringLiteral("--noclose"),
          QStringLiteral("The dialog cannot be closed with the right mouse button, when the project holds no "
                         "misc record.")},
         {QStringLiteral("--nomove"),
          QStringLiteral("The dialog cannot be moved, when the project holds no misc record.")},
         {QStringLiteral("--base DIR"),
          QStringLiteral("The library folder holding DATA/; default the current directory.")}},
        {{QStringLiteral("export Shop.MVN > shop.scp"),
          QStringLiteral(
              "Writes the dialog of Shop.MVN, named Shop, as \"55i - 99g\" script into shop.scp.")},
         {QStringLiteral(
              "export Shop.MVN --name d_shop --dialect \"48e - 51a\" --base ~/.local/share/morvane"),
          QStringLiteral(
              "Writes the dialog as d_shop for an older server, with the button art numbers from the "
              "user's own library.")}}};
    return c;
}

// "X,Y" with two whole numbers of 0 or more, as the "Location on Screen" dialog allows.
std::optional<std::pair<int, int>> parseLocation(const QString& text)
{
    // An empty text still splits into one part and "1,2,3" into three, so the count turns both
    // away. Blanks around a number are dropped: "10, 20" gives 10 and 20.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2)
        return std::nullopt;
    const auto x = tryToInt(parts[0].trimmed());
    const auto y = tryToInt(parts[1].trimmed());
    // The tests for a missing number stand first, since an empty optional must not be
    // dereferenced. 0 is accepted, "-1,0" is not.
    if (!x || !y || *x < 0 || *y < 0)
        return std::nullopt;
    return std::make_pair(*x, *y);
}

int runExport(const QStringList& args, QIODevice& out, QIODevice& err)
{
    QCommandLineParser parser;
    const QCommandLineOption nameOption(QStringLiteral("name"), QString(), QStringLiteral("NAME"));
    // value() returns the default given here when the option is absent, so dialect and location
    // need no further test. --name and --base have no default, and isSet() decides about them
    // below.
    const QCommandLineOption dialectOption(QStringLiteral("dialect"), QString(),
                                           QStringLiteral("DIALECT"), sphere::kDialect55i);
    const QCommandLineOption locationOption(QStringLiteral("location"), QString(),
                                            QStringLiteral("X,Y"), QStringLiteral("0,0"));
    const QCommandLineOption noCloseOption(QStringLiteral("noclose"));
    const QCommandLineOption noMoveOption(QStringLiteral("nomove"));
    const QCommandLineOption baseOption(QStringLiteral("base"), QString(), QStringLiteral("DIR"));
    parser.addOptions(
        {nameOption, dialectOption, locationOption, noCloseOption, noMoveOption, baseOption});
    // The parser expects the program name first.
    if (!parser.parse(QStringList{QStringLiteral("morvane")} + args))
        return usageError(err, command(), parser.errorText());
    if (parser.positionalArguments().size() != 1)
        return usageError(err, command(), QStringLiteral("exactly one project file is needed"));
    // Parsed whether or not the project turns out to hold a location record, so a malformed
    // --location is a usage error in both cases. The default "0,0" goes through the same check.
    const auto location = parseLocation(parser.value(locationOption));
    if (!location)
        return usageError(err, command(),
                          QStringLiteral("--location wants X,Y with whole numbers of 0 or more"));

    const QString projectPath = parser.positionalArguments().first();
    // isSet(), not a test for empty text, is what lets --name "" give an empty name.
    // completeBaseName() cuts off the last extension only: Shop.v2.MVN becomes Shop.v2.
    const QString name = parser.isSet(nameOption) ? parser.value(nameOption)
                                                  : QFileInfo(projectPath).completeBaseName();
    const QString dialect = parser.value(dialectOption);
    const QString baseDir =
        parser.isSet(baseOption) ? parser.value(baseOption) : QDir::currentPath();
    // cleanPath() drops a trailing slash except for the root folder. With /home/u as the current
    // directory, "lib/" becomes /home/u/lib and then /home/u/lib/, while "/" is left alone and
    // does not turn into "//".
    QString base = QDir::cleanPath(QDir(baseDir).absolutePath());
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');

    try {
        // The records the designer would ask for go into a copy; the file is only read.
        ElementList DATA(project_file::readProjectLines(projectPath));
        // A negative index means there is no such record. The project's own location therefore
        // wins, and --location only fills the gap.
        if (DATA.findSettingsRecord(kw::LOCATION) < 0)
            DATA.setSettingsRecord(kw::LOCATION, QString::number(location->first),
                                   QString::number(location->second));
        // The other dialects write no flags; a flag given for them is still recorded, so the
        // export can say it was left out.
        const bool flagGiven = parser.isSet(noCloseOption) || parser.isSet(noMoveOption);
        // For the default dialect the record is added even without flags, as 0 and 0; --noclose
        // alone gives 1 and 0. A misc record the project already holds stays as it is, whatever
        // flags were given.
        if ((dialect == sphere::kDialect55i || flagGiven) && DATA.findSettingsRecord(kw::MISC) < 0)
            DATA.setSettingsRecord(
                kw::MISC, parser.isSet(noCloseOption) ? QStringLiteral("1") : QStringLiteral("0"),
                parser.isSet(noMoveOption) ? QStringLiteral("1") : QStringLiteral("0"));
        const ImageLibrary library(base);
        SphereExport exporter;
        ScriptBytes script;
        exporter.run(DATA, dialect, name, library, script);
        // Nothing reaches stdout before run() has returned, so an Error thrown during the export
        // leaves the output empty instead of cut off in the middle. The messages printed
        // afterwards do not change the status, which stays Ok.
        out.write(script.bytes);
        for (const QString& message : exporter.messages)
            printLine(err, message);
    } catch (const Error& e) {
        printLine(err, e.message());
        return Failure;
    }
    return Ok;
}

} // namespace

Command exportCommand()
{
    return command();
}

} // namespace morvane::cli
