/*
 * Turns a page of a project file into a PNG or BMP picture without opening a window. Option values
 * are checked first and a bad one ends the run as a usage error; after that, project, settings,
 * library, optional client and font are loaded and gathered into one CompositionInputs that
 * compose() draws from. Without a given size the page is composed twice, once on a one-pixel
 * canvas to learn how far it reaches and once for the picture itself. The result is encoded in
 * memory and only then written. Failures in the working part travel as Error to a single handler,
 * which prints the message and returns Failure.
 */
#include "cli_render.h"

#include "rendering/drawing_settings.h"
#include "common/profile_file.h"
#include "settings/settings.h"
#include "cli.h"
#include "common/atomic_file.h"
#include "common/error.h"
#include "common/numbers.h"
#include "document/element_list.h"
#include "document/project_file.h"
#include "hues/colour_library.h"
#include "rendering/compositor.h"
#include "rendering/image_cache.h"
#include "rendering/image_library.h"
#include "rendering/picture_limits.h"
#include "rendering/text_hues.h"
#include "client/game_client.h"
#include "text/text_renderer.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <optional>

namespace morvane::cli {

namespace {

// Declared ahead because the two functions need each other: the command table stores runRender as
// its handler, and runRender hands command() to usageError.
int runRender(const QStringList& args, QIODevice& out, QIODevice& err);

// Holds the one description of the command, shared by renderCommand() and by the usage errors
// below, so both show the same texts.
const Command& command()
{
    // Static, so the table is built on the first call and the returned reference stays valid
    // afterwards.
    static const Command c = {
        QStringLiteral("render"),
        QStringLiteral("PROJECT.MVN --output IMAGE [--page P] [--size WxH] [--scroll X,Y] [--select INDEX] "
                       "[--no-page0] [--settings INI] [--base DIR] [--client DIR]"),
        QStringLiteral("Composes page P (default 0) as the designer's canvas shows it and writes the picture "
                       "as PNG or BMP by IMAGE's extension. The size defaults to the smallest picture that holds "
                       "every drawn element; --select highlights the element whose record starts at INDEX; "
                       "--no-page0 leaves page 0 from beneath other pages; the settings come from INI (default: "
                       "every setting at its default); DIR, where DATA/, ColorLibary.INI and UO0.CORE are found, "
                       "defaults to the current directory. With --client, pictures and hues that DATA/ and "
                       "ColorLibary.INI lack come from the game client's files in that folder, item pictures "
                       "(tilepic) are drawn from its item art and hued pictures take its hues."),
        runRender,
        {{QStringLiteral("--output IMAGE"),
          QStringLiteral("The picture to write; its extension, .png or .bmp, names the format. Required.")},
         {QStringLiteral("--page P"), QStringLiteral("The page to draw; default 0.")},
         {QStringLiteral("--size WxH"),
          QStringLiteral("The picture's size in pixels; default the smallest that holds every drawn "
                         "element.")},
         {QStringLiteral("--scroll X,Y"),
          QStringLiteral("The document point drawn at the picture's top left corner, as the view's scroll "
                         "bars set it; default 0,0.")},
         {QStringLiteral("--select INDEX"),
          QStringLiteral("Highlights the element whose record starts at line INDEX of the project, as the "
                         "designer shows a selection; default none.")},
         {QStringLiteral("--no-page0"),
          QStringLiteral("Leaves out page 0, which is otherwise drawn beneath every other page.")},
         {QStringLiteral("--settings INI"),
          QStringLiteral("The designer's settings file to draw with (colours, transparency, Perfect Text); "
                         "default every setting at its default.")},
         {QStringLiteral("--base DIR"),
          QStringLiteral("The library folder holding DATA/, ColorLibary.INI and UO0.CORE; default the "
                         "current directory.")},
         {QStringLiteral("--client DIR"),
          QStringLiteral("The game client's folder: gump art and hues that the library lacks come from its "
                         "files, item pictures from its item art, and hued pictures are coloured by its "
                         "hues.")}},
        {{QStringLiteral("render samples/Welcome.MVN --output welcome.png"),
          QStringLiteral("Draws page 0 of the sample project, with the library in the current directory, "
                         "into welcome.png.")},
         {QStringLiteral("render Shop.MVN --output page2.bmp --page 2 --size 640x480 --base "
                         "~/.local/share/morvane"),
          QStringLiteral("Draws page 2 over page 0 into a 640 by 480 BMP picture, with the user's own "
                         "library.")}}};
    return c;
}

// Two whole numbers of 0 or more joined by sep ("WxH", "X,Y").
std::optional<QPair<int, int>> parsePair(const QString& text, QChar sep, int minimum)
{
    // Exactly two parts are required: "640" gives one and "640x480x2" gives three, and both are
    // refused.
    const QStringList parts = text.split(sep);
    if (parts.size() != 2)
        return std::nullopt;
    bool okA = false;
    bool okB = false;
    const int a = parts[0].trimmed().toInt(&okA);
    const int b = parts[1].trimmed().toInt(&okB);
    // An empty part, as in "x480", fails the number conversion and is caught here too. The minimum
    // applies to both numbers: 0 for a scroll position, 1 for a size, so "0x480" is no valid size.
    if (!okA || !okB || a < minimum || b < minimum)
        return std::nullopt;
    return QPair<int, int>(a, b);
}

// Picks the encoder from what follows the last dot, in any letter case: "page.v2.PNG" gives PNG.
// Anything else throws Error, so the call has to stay inside the try block of runRender. The
// message quotes the extension as it was typed.
QByteArray formatOf(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    const QString lower = suffix.toLower();
    if (lower == QLatin1String("png"))
        return "PNG";
    if (lower == QLatin1String("bmp"))
        return "BMP";
    throw Error(QStringLiteral("Unknown picture file extension (.%1)").arg(suffix));
}

// Carries out the command in two stages. Up to the try block only the arguments are looked at, and
// a mistake returns through usageError; inside it files are read and the picture is made, and a
// failure returns Failure. The output device is left unnamed because the picture goes to a file
// and messages go to err.
int runRender(const QStringList& args, QIODevice&, QIODevice& err)
{
    QCommandLineParser parser;
    const QCommandLineOption outputOption(QStringLiteral("output"), QString(), QStringLiteral("IMAGE"));
    const QCommandLineOption pageOption(QStringLiteral("page"), QString(), QStringLiteral("P"), QStringLiteral("0"));
    const QCommandLineOption sizeOption(QStringLiteral("size"), QString(), QStringLiteral("WxH"));
    const QCommandLineOption scrollOption(QStringLiteral("scroll"), QString(), QStringLiteral("X,Y"), QStringLiteral("0,0"));
    const QCommandLineOption selectOption(QStringLiteral("select"), QString(), QStringLiteral("INDEX"), QStringLiteral("0"));
    const QCommandLineOption noPage0Option(QStringLiteral("no-page0"));
    const QCommandLineOption settingsOption(QStringLiteral("settings"), QString(), QStringLiteral("INI"));
    const QCommandLineOption baseOption(QStringLiteral("base"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption clientOption(QStringLiteral("client"), QString(), QStringLiteral("DIR"));
    parser.addOptions({outputOption, pageOption, sizeOption, scrollOption, selectOption, noPage0Option,
                       settingsOption, baseOption, clientOption});
    // parse() reports a bad option by returning false, where process() would end the program
    // itself. It takes the first entry for the program's name, so one is put in front; otherwise
    // the first real argument would be swallowed.
    if (!parser.parse(QStringList{QStringLiteral("morvane")} + args))
        return usageError(err, command(), parser.errorText());
    if (parser.positionalArguments().size() != 1)
        return usageError(err, command(), QStringLiteral("one project file expected"));
    if (!parser.isSet(outputOption))
        return usageError(err, command(), QStringLiteral("--output IMAGE is required"));
    // The option's default of "0" goes through the same check as a typed value, so page holds a
    // number from here on.
    const auto page = tryToInt(parser.value(pageOption));
    if (!page || *page < 0)
        return usageError(err, command(), QStringLiteral("--page takes a page number of 0 or more"));
    // With a minimum of 0, a negative scroll such as "-5,0" is refused.
    const auto scroll = parsePair(parser.value(scrollOption), QLatin1Char(','), 0);
    if (!scroll)
        return usageError(err, command(), QStringLiteral("--scroll takes X,Y"));
    // Stays empty when --size is absent, which later selects the measuring pass.
    std::optional<QPair<int, int>> size;
    if (parser.isSet(sizeOption)) {
        // Lower-casing first lets "640X480" pass as well, since the separator is compared as a
        // small x.
        size = parsePair(parser.value(sizeOption).toLower(), QLatin1Char('x'), 1);
        if (!size)
            return usageError(err, command(), QStringLiteral("--size takes WxH, both at least 1"));
    }
    const auto select = tryToInt(parser.value(selectOption));
    if (!select || *select < 0)
        return usageError(err, command(), QStringLiteral("--select takes a record index"));

    try {
        const QString output = parser.value(outputOption);
        // Done before anything is loaded, so an unsupported extension fails without the work of
        // composing.
        const QByteArray format = formatOf(output);
        // absolutePath() gives no trailing slash for an ordinary folder, so one is added: the font
        // below is found by plain joining, as in "/data/lib/" + "UO0.CORE". A relative --base is
        // resolved against the current directory.
        const QString base = QDir(parser.isSet(baseOption) ? parser.value(baseOption) : QDir::currentPath())
                                 .absolutePath() + QLatin1Char('/');
        const ElementList list(project_file::readProjectLines(parser.positionalArguments().first()));
        const Settings settings = parser.isSet(settingsOption)
                                      ? Settings::read(ProfileFile(parser.value(settingsOption)))
                                      : Settings::defaults();
        ImageLibrary library(base);
        // Kept here as well as given to the library, because the hue lookup and the problem report
        // further down need it. It stays null without --client, and both places test for that.
        std::shared_ptr<GameClient> client;
        if (parser.isSet(clientOption))
            library.setClient(client = openGameClient(parser.value(clientOption)));
        ImageCache cache;
        const ColourLibrary colours(base);
        const QStringList hues = colours.loadHueList();
        TextRenderer renderer;
        // The font is loaded before the first compose(), since the measuring pass may already ask
        // for rendered text.
        renderer.font().load(base + QStringLiteral("UO0.CORE"));

        CompositionInputs in;
        // Applied before the assignments below, so that the values chosen on the command line are
        // the last ones set.
        applySettings(in, settings);
        // The inputs hold plain pointers to the locals of this block, and the callbacks below
        // capture locals by reference. These objects must therefore outlive both compose() calls.
        in.list = &list;
        in.listElements = false;
        in.currentPage = QString::number(*page);
        in.alwaysDrawPage0 = !parser.isSet(noPage0Option);
        in.selection = *select;
        in.scrollX = scroll->first;
        in.scrollY = scroll->second;
        in.library = &library;
        in.cache = &cache;
        // Resolves a hue with the library's colours and the hue list loaded once above. The
        // client's hues are passed only when there is a client, otherwise a null pointer.
        in.colourOfHue = [&](const QString& hue) {
            return textColourOfHue(colours, hues, client ? &client->hues() : nullptr, hue);
        };
        in.renderText = [&](const QString& text, QRgb colour, bool perfect) {
            return renderer.render(text, colour, perfect);
        };
        if (size) {
            in.canvasSize = QSize(size->first, size->second);
        } else {
            // Measure first: the picture then just holds every drawn element, with the
            // page's outline beyond its right and bottom edges. The reach is measured in
            // 64 bits, and a size past the limits is refused naming the element that
            // reaches that far, before anything is allocated for it.
            in.canvasSize = QSize(1, 1);
            // The picture of this pass is discarded; only the reach and the elements that cause it
            // are used. The remaining inputs must stay the same for the second pass, or the
            // measured size would not match what is drawn.
            const CompositionResult measured = compose(in);
            // The reach is the last document column used, so one is added to make it a width, and
            // the scrolled-off part is taken away. A reach of 299 with scroll 100 gives 299 + 1 -
            // 100 = 200 pixels. With scroll 400 the result would be -100, and the lower bound of 1
            // keeps a valid size. A page with nothing to measure gives 1 by 1.
            const qint64 w = measured.hasReach ? qMax<qint64>(1, measured.reachRight + 1 - in.scrollX) : 1;
            const qint64 h = measured.hasReach ? qMax<qint64>(1, measured.reachBottom + 1 - in.scrollY) : 1;
            if (!fitsPictureLimits(w, h)) {
                // h is at least 1 here, so this tests the width with a height of 1. If that alone
                // is refused, the width is to blame and the rightmost element is named; otherwise
                // the bottommost one is.
                const bool tooWide = !fitsPictureLimits(w, qMin<qint64>(h, 1));
                const int r = tooWide ? measured.rightmostElement : measured.bottommostElement;
                throw Error(pictureTooLarge(selectionLabel(list, r), w, h) +
                            QStringLiteral("; give a smaller --size"));
            }
            // Narrowed to int only after the limit check has passed on the 64-bit values.
            in.canvasSize = QSize(int(w), int(h));
        }
        // The picture that is written. With --size this is the only composition, and the limit
        // check above is not run for it.
        const QImage picture = compose(in).page;
        // Damaged client art draws as nothing; say once which.
        if (client)
            for (const QString& problem : client->art().takeProblems() + client->items().takeProblems() +
                                              client->texts().takeProblems())
                printLine(err, problem);

        // The picture is encoded in memory first: a picture that cannot be made or
        // encoded leaves no file behind, not even an empty one.
        QByteArray bytes;
        // The buffer writes straight into bytes, so bytes holds the encoded file once save() has
        // returned.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The order matters: a null picture is caught before save() is tried, and the empty check
        // comes last to catch an encoder that reports success without producing data.
        if (picture.isNull() || !picture.save(&buffer, format.constData()) || bytes.isEmpty())
            throw Error(QStringLiteral("The picture of %1 x %2 pixels could not be made as %3 for %4")
                            .arg(in.canvasSize.width())
                            .arg(in.canvasSize.height())
                            .arg(QString::fromLatin1(format))
                            .arg(output));
        // Reached only with a complete encoded picture in memory, so no earlier failure touches
        // the output path.
        if (!writeFileAtomically(output, bytes))
            throw Error(cannotCreateFile(output));
        return Ok;
    } catch (const Error& e) {
        // Handles what the block throws as Error, from an unknown extension to a file that cannot
        // be created, so these all end with one message and the same status.
        printLine(err, e.message());
        return Failure;
    }
}

} // namespace

// Returns a copy of the table, so a caller can't alter the one used for usage errors.
Command renderCommand() { return command(); }

} // namespace morvane::cli
