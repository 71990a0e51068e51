/*
 * Turns one command line into one edit of a project page. The options are checked first, and
 * mistakes there end as usage errors before the project is read. Then the project is loaded into a
 * Document, element numbers become line positions of records, and a DocumentEditor selects those
 * records and runs the one action asked for. The lines are compared with a copy taken before the
 * edit to decide whether to write.
 */
#include "cli_arrange.h"

#include "cli.h"
#include "common/error.h"
#include "common/numbers.h"
#include "document/document.h"
#include "document/element_kinds.h"
#include "document/element_list.h"
#include "document/project_file.h"
#include "editing/document_editor.h"
#include "editing/hit_test.h"
#include "rendering/image_library.h"
#include "text/text_renderer.h"

#include <QDir>
#include <QHash>

namespace morvane::cli {

namespace {

using Alignment = DocumentEditor::Alignment;

const QHash<QString, Alignment>& alignments()
{
    static const QHash<QString, Alignment> table = {
        {QStringLiteral("left"), Alignment::Left},
        {QStringLiteral("right"), Alignment::Right},
        {QStringLiteral("top"), Alignment::Top},
        {QStringLiteral("bottom"), Alignment::Bottom},
        {QStringLiteral("centres"), Alignment::HorizontalCentres},
        {QStringLiteral("middles"), Alignment::VerticalCentres}};
    return table;
}

// The records of the page's block, in drawing order: element n of the page is entry n - 1.
QList<int> pageRecords(const ElementList& list, const QString& page)
{
    QList<int> records;
    const int start = list.findPageLine(page);
    // A page that is not there gives the same empty list as a page without elements; the caller
    // reports both alike.
    if (start < 0)
        return records;
    // Starts on the line after the page's own and stops at the block's end line or the end of the
    // list. With start at 1, a 5-line record followed by an 8-line one gives entries 2 and 7, and
    // the loop goes on at 15.
    for (int r = start + 1; r < list.count() && list.line(r) != kw::EOP;) {
        records.append(r);
        const int length = recordLengthIn(list.lines(), r);
        // A line with no known record length still counts as an entry and is stepped over alone,
        // which also guarantees that the loop advances.
        r += length > 0 ? length : 1;
    }
    return records;
}

// "1,3,5" as element numbers of the page; nothing for text that is not such a list.
std::optional<QList<int>> elementNumbers(const QString& text)
{
    QList<int> numbers;
    for (const QString& part : text.split(QLatin1Char(','))) {
        const auto n = tryToInt(part.trimmed());
        // Numbers start at 1, so 0 and negatives make the whole list invalid, as does one part
        // that is not a number. Order and repeats are kept as typed.
        if (!n || *n < 1)
            return std::nullopt;
        numbers.append(*n);
    }
    return numbers;
}

int runArrange(const Command& self, const QStringList& args, QIODevice& out, QIODevice& err)
{
    QHash<QString, QString> options;
    QString project;
    const QStringList known = {QStringLiteral("--page"),   QStringLiteral("--elements"),   QStringLiteral("--move"),
                               QStringLiteral("--align"),  QStringLiteral("--distribute"), QStringLiteral("--same"),
                               QStringLiteral("--output"), QStringLiteral("--base")};
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a.startsWith(QLatin1String("--"))) {
            if (!known.contains(a))
                return usageError(err, self, QStringLiteral("unknown option '%1'").arg(a));
            if (i + 1 >= args.size())
                return usageError(err, self, QStringLiteral("%1 needs a value").arg(a));
            if (options.contains(a))
                return usageError(err, self, QStringLiteral("%1 is given twice").arg(a));
            // Takes the next argument as the value whatever it looks like, so --move -5,0 works,
            // and steps past it so it is not read as the project.
            options.insert(a, args[++i]);
        } else if (project.isEmpty()) {
            project = a;
        } else {
            return usageError(err, self, QStringLiteral("unexpected argument '%1'").arg(a));
        }
    }
    if (project.isEmpty())
        return usageError(err, self, QStringLiteral("no project file given"));
    // Exactly one action is required, because the dispatch further down tests them in turn and
    // would silently run only the first.
    int actions = 0;
    for (const char* action : {"--move", "--align", "--distribute", "--same"})
        actions += options.contains(QString::fromLatin1(action)) ? 1 : 0;
    if (actions != 1)
        return usageError(err, self, QStringLiteral("give one of --move, --align, --distribute and --same"));
    const auto page = tryToInt(options.value(QStringLiteral("--page"), QStringLiteral("0")));
    if (!page || *page < 0)
        return usageError(err, self, QStringLiteral("--page takes a page number of 0 or more"));
    // Stays empty when --elements is absent, which later means the whole page.
    std::optional<QList<int>> numbers;
    if (options.contains(QStringLiteral("--elements"))) {
        numbers = elementNumbers(options.value(QStringLiteral("--elements")));
        if (!numbers)
            return usageError(err, self, QStringLiteral("--elements takes element numbers such as 1,3,5"));
    }
    std::optional<QPoint> move;
    if (options.contains(QStringLiteral("--move"))) {
        const QStringList parts = options.value(QStringLiteral("--move")).split(QLatin1Char(','));
        // The size is tested before indexing, so 5 or 1,2,3 ends in the usage error below; 0,40
        // gives dx 0 and dy 40.
        const auto dx = parts.size() == 2 ? tryToInt(parts[0].trimmed()) : std::nullopt;
        const auto dy = parts.size() == 2 ? tryToInt(parts[1].trimmed()) : std::nullopt;
        if (!dx || !dy)
            return usageError(err, self, QStringLiteral("--move takes DX,DY"));
        move = QPoint(*dx, *dy);
    }
    // An empty string here means the option was not given, since the check below refuses an empty
    // value. The dispatch relies on that.
    const QString align = options.value(QStringLiteral("--align")).toLower();
    if (options.contains(QStringLiteral("--align")) && !alignments().contains(align))
        return usageError(err, self, QStringLiteral("--align takes left, right, top, bottom, centres or middles"));
    const QString distribute = options.value(QStringLiteral("--distribute")).toLower();
    if (options.contains(QStringLiteral("--distribute")) && distribute != QLatin1String("across") &&
        distribute != QLatin1String("down"))
        return usageError(err, self, QStringLiteral("--distribute takes across or down"));
    const QString same = options.value(QStringLiteral("--same")).toLower();
    if (options.contains(QStringLiteral("--same")) && same != QLatin1String("width") &&
        same != QLatin1String("height"))
        return usageError(err, self, QStringLiteral("--same takes width or height"));

    try {
        QString base = QDir(options.value(QStringLiteral("--base"), QDir::currentPath())).absolutePath();
        // The font path is made by plain joining, so the folder must end in a slash.
        base += QLatin1Char('/');
        Document document;
        document.reset(project_file::readProject(project), project);
        const QString pageText = QString::number(*page);
        const QList<int> records = pageRecords(document.list(), pageText);
        if (records.isEmpty())
            throw Error(QStringLiteral("Page %1 of %2 has no elements").arg(pageText, project));
        QList<int> chosen;
        if (numbers) {
            // Only the upper limit is tested here, as elementNumbers has refused anything below 1.
            // Number 3 picks records[2], and chosen keeps the typed order: 5,3,4 puts element 5
            // first.
            for (int n : *numbers) {
                if (n > records.size())
                    throw Error(QStringLiteral("Page %1 has %2 elements; there is no element %3")
                                    .arg(pageText)
                                    .arg(records.size())
                                    .arg(n));
                chosen.append(records[n - 1]);
            }
        } else {
            chosen = records;
        }
        document.setCurrentPage(pageText);

        // Bounds as the designer measures them: pictures from the library, texts in the font.
        const ImageLibrary library(base);
        TextRenderer renderer;
        renderer.font().load(base + QStringLiteral("UO0.CORE"));
        DocumentEditor editor(document);
        // Captures by reference: document, library and renderer are declared before editor, so
        // they outlive it. The lines are looked up at each call, so bounds measured after a change
        // use the new values.
        editor.boundsOf = [&](int record) {
            HitTestInputs in;
            in.lines = &document.lines();
            in.library = &library;
            in.textSize = [&renderer](const QString& text) { return renderer.measure(text, false); };
            return elementBounds(in, record);
        };
        editor.selectRecords(chosen);
        // A value copy, which Qt shares until the document's list changes, so it still holds the
        // old lines for the comparison.
        const QStringList before = document.lines();
        // Relies on exactly one action having been given and its value checked. That is why the
        // last branch can take same height without a test.
        if (move)
            editor.moveSelectedBy(move->x(), move->y(), MoveElementCommand::Origin::Nudge);
        else if (!align.isEmpty())
            editor.alignSelected(alignments().value(align));
        else if (distribute == QLatin1String("across"))
            editor.distributeHorizontally();
        else if (distribute == QLatin1String("down"))
            editor.distributeVertically();
        else if (same == QLatin1String("width"))
            editor.sameWidth();
        else
            editor.sameHeight();
        const QString output = options.value(QStringLiteral("--output"), project);
        // An edit without effect leaves the project file untouched. With another --output the file
        // is still written, so the caller finds it there. The names are compared as text: another
        // spelling of the project's path counts as a different file.
        if (document.lines() == before) {
            printLine(out, QStringLiteral("Nothing to change"));
            if (output == project)
                return Ok;
        }
        project_file::write(output, document.lines());
        return Ok;
    } catch (const Error& e) {
        printLine(err, e.message());
        return Failure;
    }
}

} // namespace

Command arrangeCommand()
{
    Command c;
    c.name = QStringLiteral("arrange");
    c.usage = QStringLiteral("PROJECT.MVN [--page P] [--elements N,M,...] (--move DX,DY | --align SIDE | "
                             "--distribute across|down | --same width|height) [--output FILE] [--base DIR]");
    c.summary = QStringLiteral(
        "Moves, aligns, spreads or sizes elements of one page of a project, as the designer's arrow keys and "
        "Arrange menu do, and saves the project (or writes FILE). Elements are numbered from 1 in the page's "
        "drawing order; the first one named is the one the others line up on. The project is written whole "
        "or not at all.");
    c.options = {
        {QStringLiteral("--page P"), QStringLiteral("The page whose elements are arranged; default 0.")},
        {QStringLiteral("--elements N,M,..."),
         QStringLiteral("The elements, by number on the page, the first being the one the others follow; "
                        "default every element of the page.")},
        {QStringLiteral("--move DX,DY"), QStringLiteral("Moves the elements by DX across and DY down.")},
        {QStringLiteral("--align SIDE"),
         QStringLiteral("Lines the elements up on the first one's left, right, top or bottom edge, or on its "
                        "centres (across) or middles (down).")},
        {QStringLiteral("--distribute across|down"),
         QStringLiteral("Spreads three or more elements so the gaps between them are equal; the outermost "
                        "two stay.")},
        {QStringLiteral("--same width|height"),
         QStringLiteral("Gives the sized elements (frames, boxes) the first one's width or height.")},
        {QStringLiteral("--output FILE"), QStringLiteral("Writes the result here instead of over the project.")},
        {QStringLiteral("--base DIR"),
         QStringLiteral("The library folder whose pictures and font measure the elements; default the "
                        "current directory.")}};
    c.examples = {{QStringLiteral("arrange Shop.MVN --page 1 --move 0,40"),
                   QStringLiteral("Moves everything on page 1 down by 40 pixels.")},
                  {QStringLiteral("arrange Shop.MVN --page 1 --elements 3,4,5 --align left"),
                   QStringLiteral("Lines elements 4 and 5 of page 1 up on element 3's left edge.")}};
    // The lambda keeps its own copy of c, since the local ends with this function. It is set last,
    // so that the copy already has the name and usage that usage errors print; the copy's own run
    // is empty.
    c.run = [c](const QStringList& args, QIODevice& out, QIODevice& err) { return runArrange(c, args, out, err); };
    return c;
}

} // namespace morvane::cli
