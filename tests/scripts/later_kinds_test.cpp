// Export and import of the element kinds that need the format line: the script lines each
// kind writes in each dialect, the records each command reads back, and the refusal of a
// dialect that lacks a command.
#include "common/error.h"
#include "document/element_kinds.h"
#include "document/element_list.h"
#include "rendering/image_library.h"
#include "scripts/sphere_export.h"
#include "scripts/sphere_import.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "same_lines.h"

using namespace morvane;
using morvane::test::sameLines;

namespace {

// Drives the script export and import over tables of element lists and compares the lines that
// come out. laterList wraps bare records into a full list; exportList turns a list into script
// lines or an error message, and layoutOf and textsOf cut out the parts the cases state.
// importDialog goes the other way, from layout and text lines to records and messages, and the
// last two tests chain both directions. These settings close the lists: 7 and 8 match the position
// line importDialog writes, and MISC stays 0 0 because no script here has a flag line.
const QStringList kSettings = {"LOCATION", "7", "8", "MISC", "0", "0"};

// Puts the records into a single block for page 0. The format line has to come first: without it a
// word such as "checkbox" is read as a value and not as the start of a record.
QStringList laterList(const QStringList& records)
{
    return QStringList{kw::FORMAT2, "{BOP", "0"} + records + QStringList{"}EOP"} + kSettings;
}

// What one export gave. The error stays empty on success; after a refusal the memo still holds
// whatever was written before the throw, so a test can check that this was nothing.
struct Exported {
    QStringList memo;
    QString error;
};

Exported exportList(const QStringList& lines, const QString& version)
{
    // Declared before the library, so it is destroyed after it and the folder exists as long as
    // the library does.
    QTemporaryDir dir;
    ImageLibrary library(dir.path() + "/");
    SphereExport exporter;
    Exported out;
    try {
        exporter.run(ElementList(lines), version, "d_k", library, out.memo);
    } catch (const Error& e) {
        // A refusal becomes data here, so that a table can state the expected message beside its
        // records. Exceptions of other types still leave the function and fail the test.
        out.error = e.message();
    }
    return out;
}

// The layout lines of an exported dialog: from "PAGE 0" to the blank line before the text
// section.
QStringList layoutOf(const QStringList& memo)
{
    // The line after the marker is the first layout line. indexOf gives -1 for a missing marker,
    // which makes this 0, so the comparison then shows the head of the script.
    const int first = int(memo.indexOf("PAGE 0")) + 1;
    // A null QString equals an empty one, so this finds the first blank line from there on. Later
    // "PAGE" lines stay in the result, as no blank line stands before them in the expected
    // layouts.
    const int end = int(memo.indexOf(QString(), first));
    return memo.mid(first, end - first);
}

// The text section's lines of an exported "55i - 99g" dialog.
QStringList textsOf(const QStringList& memo)
{
    // The header itself is skipped, so position 0 in the result is the text that index 0 in a
    // layout line refers to.
    const int first = int(memo.indexOf("[DIALOG d_k TEXT]")) + 1;
    const int end = int(memo.indexOf("[DIALOG d_k BUTTON]"));
    QStringList texts = memo.mid(first, end - first);
    // Blank lines before the next header are dropped from the tail alone, so a dialog without
    // texts gives an empty list, while a blank line between two texts would still show up in the
    // comparison.
    while (!texts.isEmpty() && texts.last().isEmpty())
        texts.removeLast();
    return texts;
}

} // namespace

// Each case is exported by itself, so text indexes start at 0 every time. Layout and text section
// are checked together because they depend on each other: an index in the one is a position in the
// other.
TEST(LaterKinds, ExportLinesPerKindIn55i)
{
    const struct {
        const char* name;
        // Values in the order the project stores them, which is not always that of the command. A
        // textentrylimited record ends with limit 12 and then its text, while the script line ends
        // with index 0 and then limit 12.
        QStringList records;
        // May hold more lines than there are records: radio buttons of groups 0, 3 and 3 give one
        // extra line, "group 3", ahead of the second button, and none ahead of the third.
        QStringList layout;
        // Holds just the texts that were given an index. Of the five texts in the case about
        // uncounted lines, four move onto their layout lines and "kept" gets index 0, not 4.
        QStringList texts;
    } cases[] = {
        {"a hued picture writes its hue",
         {"gumppichue", "1", "2", "13BE.bmp", "33"},
         {"gumppic 1 2 5054 hue=33"},
         {}},
        {"a tiled picture",
         {"gumppictiled", "1", "2", "30", "40", "A3C.bmp"},
         {"gumppictiled 1 2 30 40 2620"},
         {}},
        {"a see-through area", {"checkertrans", "1", "2", "30", "40"}, {"checkertrans 1 2 30 40"}, {}},
        {"htmlgump puts its text in the text section",
         {"htmlgump", "1", "2", "30", "40", "1", "0", "<b>Hi</b>"},
         {"htmlgump 1 2 30 40 0 1 0"},
         {"<b>Hi</b>"}},
        {"dhtmlgump keeps its text on the line",
         {"dhtmlgump", "1", "2", "30", "40", "0", "1", "<i>x</i> y"},
         {"dhtmlgump 1 2 30 40 0 1 <i>x</i> y"},
         {}},
        {"croppedtext and its index after a text",
         {"text", "0", "0", "5", "first", "croppedtext", "1", "2", "30", "40", "95", "cut"},
         {"text 0 0 5 0", "croppedtext 1 2 30 40 95 1"},
         {"first", "cut"}},
        {"dcroppedtext",
         {"dcroppedtext", "1", "2", "30", "40", "95", "cut"},
         {"dcroppedtext 1 2 30 40 95 cut"},
         {}},
        {"textentry",
         {"textentry", "1", "2", "30", "40", "0", "7", "name"},
         {"textentry 1 2 30 40 0 7 0"},
         {"name"}},
        {"dtextentry with an empty text",
         {"dtextentry", "1", "2", "30", "40", "0", "7", ""},
         {"dtextentry 1 2 30 40 0 7"},
         {}},
        {"textentrylimited writes the index before the limit",
         {"textentrylimited", "1", "2", "30", "40", "0", "7", "12", "name"},
         {"textentrylimited 1 2 30 40 0 7 0 12"},
         {"name"}},
        {"dtextentrylimited",
         {"dtextentrylimited", "1", "2", "30", "40", "0", "7", "12", "name"},
         {"dtextentrylimited 1 2 30 40 0 7 12 name"},
         {}},
        {"checkbox", {"checkbox", "1", "2", "210", "211", "1", "4"}, {"checkbox 1 2 210 211 1 4"}, {}},
        {"radio buttons of group 0 need no group line; a change of group writes one",
         {"radio", "1", "2", "208", "209",   "0", "1",  "0",   "radio", "1", "22", "208",
          "209",   "1", "2", "3",   "radio", "1", "42", "208", "209",   "0", "3",  "3"},
         {"radio 1 2 208 209 0 1", "group 3", "radio 1 22 208 209 1 2", "radio 1 42 208 209 0 3"},
         {}},
        // The server skips blank lines and comments when it counts the text section's
        // lines, and "[" begins a section: such texts take the inline forms and no index.
        {"texts the server would not count switch to the inline forms",
         {"htmlgump",    "1", "2",  "30", "40", "1",  "0",   "// note",
          "croppedtext", "1", "2",  "30", "40", "95", " ",   "textentry",
          "1",           "2", "30", "40", "0",  "7",  "",    "textentrylimited",
          "1",           "2", "30", "40", "0",  "8",  "12",  " [Back]",
          "croppedtext", "5", "6",  "7",  "8",  "95", "kept"},
         {"dhtmlgump 1 2 30 40 1 0 // note", "dcroppedtext 1 2 30 40 95", "dtextentry 1 2 30 40 0 7",
          "dtextentrylimited 1 2 30 40 0 8 12 [Back]", "croppedtext 5 6 7 8 95 0"},
         {"kept"}},
        {"tilepic and tilepichue",
         {"tilepic", "1", "2", "3821", "tilepichue", "3", "4", "3821", "1161"},
         {"tilepic 1 2 3821", "tilepichue 3 4 3821 1161"},
         {}},
        {"the client's texts are named by number and take no line of the text section",
         {"xmfhtmlgump", "1", "2",  "30", "40",     "500000", "1",  "0",      "xmfhtmlgumpcolor",
          "1",           "2", "30", "40", "500001", "0",      "1",  "32767",  "xmfhtmltok",
          "1",           "2", "30", "40", "1",      "0",      "31", "500006", "@25@"},
         {"xmfhtmlgump 1 2 30 40 500000 1 0", "xmfhtmlgumpcolor 1 2 30 40 500001 0 1 32767",
          "xmfhtmltok 1 2 30 40 1 0 31 500006 @25@"},
         {}},
        {"xmfhtmltok without arguments ends with its number",
         {"xmfhtmltok", "1", "2", "30", "40", "0", "0", "0", "500000", ""},
         {"xmfhtmltok 1 2 30 40 0 0 0 500000"},
         {}},
        {"a tooltip follows its element, with or without arguments",
         {"tilepic", "1", "2", "3821", "tooltip", "500012", "", "tooltip", "500006", "@3@"},
         {"tilepic 1 2 3821", "tooltip 500012", "tooltip 500006 @3@"},
         {}},
        {"a button with an item picture keeps its id",
         {"buttontileart", "1", "2", "2328", "2329", "1", "0", "77", "3821", "0", "10", "12", ""},
         {"buttontileart 1 2 2328 2329 1 0 77 3821 0 10 12"},
         {}},
    };
    for (const auto& c : cases) {
        const Exported e = exportList(laterList(c.records), sphere::kDialect55i);
        // Ends the whole test at an unexpected refusal, since there is no layout to compare. The
        // mismatches checked below let the remaining cases run.
        ASSERT_TRUE(e.error.isEmpty()) << c.name << ": " << e.error.toStdString();
        EXPECT_TRUE(sameLines(layoutOf(e.memo), c.layout)) << c.name;
        EXPECT_TRUE(sameLines(textsOf(e.memo), c.texts)) << c.name;
    }
}

// A refusal covers the whole dialog: one element without a command is enough, and the message
// names all such elements in list order. In the third case checkertrans is left out of the message
// because the dialect has it.
TEST(LaterKinds, OlderDialectWritesWhatItHasAndRefusesTheRest)
{
    const struct {
        const char* name;
        QStringList records;
        QStringList layout; // empty: refused
        // Empty where the export must succeed. Otherwise the full message, so wording, order and
        // page count too; an element showing one of the client's texts is named by number, as in
        // "Saying #5".
        QString error;
    } cases[] = {
        {"checkertrans, checkbox, radio, tilepic are written",
         {"checkertrans", "1", "2", "3",   "4",   "checkbox", "1", "2", "210",     "211", "0", "4",
          "radio",        "1", "2", "208", "209", "1",        "5", "2", "tilepic", "1",   "2", "3821"},
         {"checkertrans 1 2 3 4", "checkbox 1 2 210 211 0 4", "group 2", "radio 1 2 208 209 1 5",
          "tilepic 1 2 3821"},
         {}},
        {"htmlgump, croppedtext and textentry use the text section",
         {"htmlgump", "1", "2", "3",         "4", "0", "0", "a", "croppedtext", "1", "2", "3",
          "4",        "5", "b", "textentry", "1", "2", "3", "4", "5",           "6", "c"},
         {"htmlgump 1 2 3 4 0 0 0", "croppedtext 1 2 3 4 5 1", "textentry 1 2 3 4 5 6 2"},
         {}},
        {"every element the dialect lacks is named",
         {"checkertrans", "1", "2", "3",     "4", "dhtmlgump",  "1", "2", "3", "4", "0", "0", "a",
          "gumppichue",   "1", "2", "1.bmp", "5", "tilepichue", "1", "2", "3", "4"},
         {},
         "The \"48e - 51a\" dialect has no command for these elements: Dhtmlgump at 1 2 Saying a on page 0, "
         "Gumppichue at 1 2 on page 0, Tilepichue at 1 2 on page 0"},
        {"gumppictiled, textentrylimited and the d forms are refused",
         {"gumppictiled",
          "1",
          "2",
          "3",
          "4",
          "1.bmp",
          "textentrylimited",
          "1",
          "2",
          "3",
          "4",
          "5",
          "6",
          "7",
          "x",
          "dcroppedtext",
          "1",
          "2",
          "3",
          "4",
          "5",
          "x",
          "dtextentry",
          "1",
          "2",
          "3",
          "4",
          "5",
          "6",
          "x",
          "dtextentrylimited",
          "1",
          "2",
          "3",
          "4",
          "5",
          "6",
          "7",
          "x"},
         {},
         "The \"48e - 51a\" dialect has no command for these elements: Gumppictiled at 1 2 on page 0, "
         "Textentrylimited at 1 2 Saying x on page 0, Dcroppedtext at 1 2 Saying x on page 0, Dtextentry at "
         "1 2 "
         "Saying x on page 0, Dtextentrylimited at 1 2 Saying x on page 0"},
        {"the client's texts, buttons with an item picture and tooltips are refused",
         {"xmfhtmlgump",
          "1",
          "2",
          "3",
          "4",
          "5",
          "0",
          "0",
          "xmfhtmlgumpcolor",
          "1",
          "2",
          "3",
          "4",
          "5",
          "0",
          "0",
          "6",
          "xmfhtmltok",
          "1",
          "2",
          "3",
          "4",
          "0",
          "0",
          "6",
          "5",
          "",
          "buttontileart",
          "1",
          "2",
          "3",
          "4",
          "1",
          "0",
          "1",
          "5",
          "0",
          "0",
          "0",
          "",
          "tooltip",
          "5",
          ""},
         {},
         "The \"48e - 51a\" dialect has no command for these elements: Xmfhtmlgump at 1 2 Saying #5 on page 0, "
         "Xmfhtmlgumpcolor at 1 2 Saying #5 on page 0, Xmfhtmltok at 1 2 Saying #5 on page 0, Buttontileart at 1 2 "
         "on page 0, Tooltip 5 on page 0"},
    };
    for (const auto& c : cases) {
        const Exported e = exportList(laterList(c.records), sphere::kDialect48e);
        // Compared in both directions: a case that should be written fails on any message, and a
        // case that should be refused fails when there is none.
        EXPECT_EQ(e.error, c.error) << c.name << ": " << e.error.toStdString();
        // The expected error chooses the check, not the one that came out. The indexes 0, 1 and 2
        // within the layout lines show how texts are numbered in this dialect.
        if (c.error.isEmpty())
            EXPECT_TRUE(sameLines(layoutOf(e.memo), c.layout)) << c.name;
        else
            EXPECT_TRUE(e.memo.isEmpty()) << c.name << ": nothing is written before the refusal";
    }
}

// The same words mean different things depending on the first line of the list, so record lengths
// must be asked of the list and position, not of the word alone. The texts here are chosen to
// equal later keywords.
TEST(LaterKinds, KeywordsAreValuesWithoutTheFormatLine)
{
    // A project written before the later kinds: texts that equal their keywords.
    // clang-format off
    const QStringList old = {
        "{BOP", "0",
        "text", "1", "2", "95", "checkbox",
        "text", "1", "2", "95", "radio",
        "gumppic", "3", "4", "1.bmp",
        "}EOP",
        "{BOP", "1",
        "text", "5", "6", "0", "tilepic",
        "}EOP",
        "LOCATION", "7", "8", "MISC", "0", "0"};
    // clang-format on
    for (int i = 0; i < old.size(); ++i)
        EXPECT_EQ(recordLengthIn(old, i), recordLength(old[i])) << "line " << i;
    // The three keyword texts come out as ordinary text lines. Their indexes are 0, 1 and 2, with
    // the last one on page 1, so the count runs on across pages.
    const Exported e = exportList(old, sphere::kDialect48e);
    ASSERT_TRUE(e.error.isEmpty()) << e.error.toStdString();
    EXPECT_TRUE(sameLines(layoutOf(e.memo),
                          {"text 1 2 95 0", "text 1 2 95 1", "gumppic 3 4 1", "PAGE 1", "text 5 6 0 2"}));

    // The same lines below the format line are records.
    const QStringList later = QStringList{kw::FORMAT2} + old;
    // The format line moves everything down by one: "checkbox" stood at index 6 and is now at 7.
    // Its length is the keyword and six values; a radio record has one more value, the group.
    EXPECT_EQ(recordLengthIn(later, 7), 7);  // "checkbox"
    EXPECT_EQ(recordLengthIn(later, 12), 8); // "radio"

    // Switching the format on would turn those texts into records: refused, list kept.
    QStringList lines = old;
    // A list that could be switched despite the clash would reach the failure line; the throw is
    // what has to skip it.
    try {
        switchOnLaterFormat(lines);
        ADD_FAILURE() << "the clash was not refused";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains("line 7 'checkbox'")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("line 12 'radio'")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("line 24 'tilepic'")) << e.message().toStdString();
    }
    // The list is passed by reference and changed in place on success, so a refusal must leave it
    // without the format line or any partial edit.
    EXPECT_EQ(lines, old);
    // The counterpart without a clash: "ok" is no keyword, so the switch goes through and the
    // format line becomes the first entry.
    QStringList clean = {"{BOP", "0", "text", "1", "2", "95", "ok", "}EOP"};
    switchOnLaterFormat(clean);
    EXPECT_EQ(clean.first(), kw::FORMAT2);
}

namespace {

// Gives the bytes of a script file: one Latin-1 byte for each character and a line break after
// each line, the last one included.
QByteArray script(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines)
        out += line.toLatin1() + "\r\n";
    return out;
}

// What one import gave. An entry in errors does not mean that the import failed: a line kept as
// written or a text stored with a blank after it is reported there too, while the result is still
// Complete.
struct Imported {
    QStringList data;
    QStringList errors;
};

Imported importDialog(const QStringList& layout, const QStringList& texts = {})
{
    QTemporaryDir dir;
    ImageLibrary library(dir.path() + "/");
    SphereImport import(library);
    const QStringList lines = QStringList{"[DIALOG d_k]", "7, 8"} + layout +
                              QStringList{"", "[DIALOG d_k TEXT]"} + texts +
                              QStringList{"[DIALOG d_k BUTTON]", "[EOF]"};
    // A non-fatal check, since the fatal kind cannot be used in a function that returns a value.
    // After a failure here the caller still compares what was read.
    EXPECT_EQ(import.runOnScript(script(lines), "d_k"), ImportResult::Complete);
    // Both lists are copied into the result, because the import object and its library end with
    // this function.
    return {import.importList().lines(), import.errors()};
}

} // namespace

// Covers spellings the export does not write as well: command names in mixed or upper case, and
// numbers in hexadecimal, where 0x918 is stored as 2328 and 0x7FFF as 32767.
TEST(LaterKinds, ImportOfEachCommand)
{
    const struct {
        const char* name;
        // Order matters within a case: a radio button takes the group of the last group line above
        // it, or 0 when there is none yet, and a tooltip stays behind the element it follows.
        QStringList layout;
        // Found by index, counted from 0: index 1 picks "<b>one</b>" as the second line. Index 9
        // with one line present stores "9" as the text and reports it.
        QStringList texts;
        // An absent last value is stored as an empty line, which keeps the record at its full
        // length. A line kept as written becomes a verbatim record with its position where that
        // reads as plain numbers, here 1 2, and with 0 0 where it is relative, as in "+1 2".
        QStringList records;
        // Compared in full, so an empty list demands that the import reports nothing for the case.
        QStringList errors;
    } cases[] = {
        {"a gumppic hue makes a hued picture",
         {"gumppic 1 2 5054 hue=33", "gumppic 1 2 5054 0"},
         {},
         {"gumppichue", "1", "2", "13BE.bmp", "33", "gumppic", "1", "2", "13BE.bmp"},
         {}},
        {"gumppictiled",
         {"GumpPicTiled 1 2 30 40 0xA3C"},
         {},
         {"gumppictiled", "1", "2", "30", "40", "A3C.bmp"},
         {}},
        {"checkertrans", {"checkertrans 1 2 30 40"}, {}, {"checkertrans", "1", "2", "30", "40"}, {}},
        {"htmlgump takes its text from the text section",
         {"htmlgump 1 2 30 40 1 1 0"},
         {"zero", "<b>one</b>"},
         {"htmlgump", "1", "2", "30", "40", "1", "0", "<b>one</b>"},
         {}},
        {"dhtmlgump",
         {"dhtmlgump 1 2 30 40 0 1 <i>x</i>  y"},
         {},
         {"dhtmlgump", "1", "2", "30", "40", "0", "1", "<i>x</i>  y"},
         {}},
        {"croppedtext and a missing text",
         {"croppedtext 1 2 30 40 95 0", "croppedtext 1 2 3 4 5 9"},
         {"cut"},
         {"croppedtext", "1", "2", "30", "40", "95", "cut", "croppedtext", "1", "2", "3", "4", "5", "9"},
         {"NO SUCH TEXT (9)"}},
        {"dcroppedtext",
         {"dcroppedtext 1 2 30 40 95 cut short"},
         {},
         {"dcroppedtext", "1", "2", "30", "40", "95", "cut short"},
         {}},
        {"textentry",
         {"textentry 1 2 30 40 0 7 0"},
         {"name"},
         {"textentry", "1", "2", "30", "40", "0", "7", "name"},
         {}},
        {"dtextentry",
         {"dtextentry 1 2 30 40 0 7 name"},
         {},
         {"dtextentry", "1", "2", "30", "40", "0", "7", "name"},
         {}},
        {"textentrylimited",
         {"textentrylimited 1 2 30 40 0 7 0 12"},
         {"name"},
         {"textentrylimited", "1", "2", "30", "40", "0", "7", "12", "name"},
         {}},
        {"dtextentrylimited",
         {"dtextentrylimited 1 2 30 40 0 7 12 name"},
         {},
         {"dtextentrylimited", "1", "2", "30", "40", "0", "7", "12", "name"},
         {}},
        {"checkbox", {"checkbox 1 2 210 211 1 4"}, {}, {"checkbox", "1", "2", "210", "211", "1", "4"}, {}},
        {"radio buttons take the group named last",
         {"radio 1 2 208 209 0 1", "group 3", "radio 1 22 208 209 1 2"},
         {},
         {"radio", "1", "2", "208", "209", "0", "1", "0", "radio", "1", "22", "208", "209", "1", "2", "3"},
         {}},
        {"tilepic and tilepichue",
         {"tilepic 1 2 3821", "tilepichue 3 4 3821 1161"},
         {},
         {"tilepic", "1", "2", "3821", "tilepichue", "3", "4", "3821", "1161"},
         {}},
        {"the client's texts; a colour in hexadecimal is kept as its value",
         {"XMFHTMLGUMP 1 2 30 40 500000 1 0", "xmfhtmlgumpcolor 1 2 30 40 500001 0 1 0x7FFF",
          "xmfhtmltok 1 2 30 40 1 0 31 500006 @25\t7@", "xmfhtmltok 1 2 30 40 0 0 0 500000"},
         {},
         {"xmfhtmlgump",
          "1",
          "2",
          "30",
          "40",
          "500000",
          "1",
          "0",
          "xmfhtmlgumpcolor",
          "1",
          "2",
          "30",
          "40",
          "500001",
          "0",
          "1",
          "32767",
          "xmfhtmltok",
          "1",
          "2",
          "30",
          "40",
          "1",
          "0",
          "31",
          "500006",
          "@25\t7@",
          "xmfhtmltok",
          "1",
          "2",
          "30",
          "40",
          "0",
          "0",
          "0",
          "500000",
          ""},
         {}},
        {"a tooltip stays after the element before it",
         {"tilepic 1 2 3821", "tooltip 500012", "checkertrans 1 2 3 4", "Tooltip 500006 @3@"},
         {},
         {"tilepic", "1", "2", "3821", "tooltip", "500012", "", "checkertrans", "1", "2", "3", "4", "tooltip",
          "500006", "@3@"},
         {}},
        {"a button with an item picture, without events",
         {"buttontileart 1 2 0x918 0x919 1 0 77 3821 5 10 12"},
         {},
         {"buttontileart", "1", "2", "2328", "2329", "1", "0", "77", "3821", "5", "10", "12", ""},
         {}},
        {"a relative position or a negative art number is kept as written",
         {"tilepic 1 2 3821", "xmfhtmlgump +1 2 30 40 500000 1 0",
          "buttontileart 1 2 -1 0x919 1 0 77 3821 5 10 12"},
         {},
         {"tilepic", "1", "2", "3821", "verbatim", "0", "0", "xmfhtmlgump +1 2 30 40 500000 1 0", "", "verbatim",
          "1", "2", "buttontileart 1 2 -1 0x919 1 0 77 3821 5 10 12", ""},
         {"Line 4 kept as written (a relative position): xmfhtmlgump +1 2 30 40 500000 1 0",
          "Line 5 kept as written (a word that is no number): buttontileart 1 2 -1 0x919 1 0 77 3821 5 10 12"}},
        {"a text equal to a keyword is kept apart",
         {"dcroppedtext 1 2 3 4 5 radio"},
         {},
         {"dcroppedtext", "1", "2", "3", "4", "5", "radio "},
         {"TEXT (line 3): the project file keyword radio, stored with a blank after it"}},
    };
    for (const auto& c : cases) {
        const Imported o = importDialog(c.layout, c.texts);
        // laterList supplies the frame, so each case also checks that the import sets the format
        // line and puts the commands on page 0 although the script has no page line.
        EXPECT_TRUE(sameLines(o.data, laterList(c.records))) << c.name;
        EXPECT_TRUE(sameLines(o.errors, c.errors)) << c.name;
    }
}

// Neither command needs a later kind, so the expected list starts directly with the page block.
// The text "checkbox" still gets a blank after it, which keeps it from equalling a keyword if the
// format is switched on afterwards.
TEST(LaterKinds, OldCommandsImportWithoutTheFormatLine)
{
    const Imported o = importDialog({"gumppic 1 2 5054", "dtext 1 2 3 checkbox"});
    EXPECT_TRUE(sameLines(o.data, QStringList{"{BOP", "0", "gumppic", "1", "2", "13BE.bmp", "text", "1", "2",
                                              "3", "checkbox ", "}EOP"} +
                                      kSettings));
}

// The texts are ones the server counts; one such as "// note" would be exported in its inline form
// and come back as a different record. The second radio button returns to group 0 after group 2,
// which survives only if the export names group 0 again.
TEST(LaterKinds, ExportThenImportGivesTheSameRecords)
{
    // clang-format off
    const QStringList records = {
        "gumppichue", "1", "2", "13BE.bmp", "33",
        "gumppictiled", "1", "2", "30", "40", "A3C.bmp",
        "checkertrans", "1", "2", "30", "40",
        "htmlgump", "1", "2", "30", "40", "1", "0", "<b>Hi</b>",
        "dhtmlgump", "1", "2", "30", "40", "0", "1", "<i>x</i> y",
        "croppedtext", "1", "2", "30", "40", "95", "cut",
        "dcroppedtext", "1", "2", "30", "40", "95", "cut",
        "textentry", "1", "2", "30", "40", "0", "7", "name",
        "dtextentry", "1", "2", "30", "40", "0", "7", "name",
        "textentrylimited", "1", "2", "30", "40", "0", "7", "12", "name",
        "dtextentrylimited", "1", "2", "30", "40", "0", "7", "12", "name",
        "checkbox", "1", "2", "210", "211", "1", "4",
        "radio", "1", "2", "208", "209", "0", "1", "2",
        "radio", "1", "22", "208", "209", "1", "2", "0",
        "tilepic", "1", "2", "3821",
        "tilepichue", "3", "4", "3821", "1161",
        "tooltip", "500012", "",
        "xmfhtmlgump", "1", "2", "30", "40", "500000", "1", "0",
        "xmfhtmlgumpcolor", "1", "2", "30", "40", "500001", "0", "1", "32767",
        "xmfhtmltok", "1", "2", "30", "40", "1", "0", "31", "500006", "@25\t7@",
        "tooltip", "500006", "@3@",
        "buttontileart", "1", "2", "2328", "2329", "1", "0", "3", "3821", "5", "10", "12", "SAY one\nSAY two",
        "buttontileart", "1", "2", "2328", "2329", "0", "1", "4", "3821", "0", "0", "0", ""};
    // clang-format on
    const Exported e = exportList(laterList(records), sphere::kDialect55i);
    // Stops here on a refusal, since the import below would have no script to read.
    ASSERT_TRUE(e.error.isEmpty()) << e.error.toStdString();
    QTemporaryDir dir;
    ImageLibrary library(dir.path() + "/");
    SphereImport import(library);
    ASSERT_EQ(import.runOnScript(scriptBytes(e.memo), "d_k"), ImportResult::Complete);
    // The records avoid whatever the import reports, such as texts equal to keywords or relative
    // positions, so a message here means that the export wrote a line the import cannot take back
    // as it is.
    EXPECT_TRUE(import.errors().isEmpty()) << import.errors().join('|').toStdString();
    // Compares the whole list, so order, format line and settings count as well, and the two event
    // lines of the first item-picture button must come back as one value joined by a line feed.
    EXPECT_TRUE(sameLines(import.importList().lines(), laterList(records)));
}

// A button with an item picture is written under its own id, which the buttons the export
// numbers leave free; its events block stands under that id, and the import finds it.
TEST(LaterKinds, AButtonWithAnItemPictureKeepsItsIdAndItsEvents)
{
    QTemporaryDir dir;
    // Opening a file for writing does not create missing folders, so the path has to exist first.
    QDir().mkpath(dir.filePath("DATA/buttons"));
    QFile description(dir.filePath("DATA/buttons/B.CS"));
    ASSERT_TRUE(description.open(QIODevice::WriteOnly));
    // The two art numbers of the button picture B, in hexadecimal: F7 is 247 and F8 is 248, the
    // pair expected in the exported button lines.
    description.write("F7\r\nF8\r\n");
    // Closing writes out the buffered bytes, so the description is complete on disk before the
    // library is built on this folder.
    description.close();
    ImageLibrary library(dir.path() + "/");
    // clang-format off
    const QStringList records = {
        "button", "1", "2", "B.bmp", "1", "0", "1", "SAY a",
        "buttontileart", "5", "6", "2328", "2329", "1", "0", "1", "3821", "0", "10", "10", "SAY t",
        "button", "1", "2", "B.bmp", "1", "0", "1", "SAY b",
        "buttontileart", "5", "6", "2328", "2329", "1", "0", "3", "3821", "0", "10", "10", ""};
    // clang-format on
    SphereExport exporter;
    QStringList memo;
    // In list order the two plain buttons would be numbered 1 and 2. Ids 1 and 3 belong to the
    // item-picture buttons, so the plain ones take the next free numbers, 2 and 4.
    exporter.run(ElementList(laterList(records)), sphere::kDialect55i, "d_k", library, memo);
    EXPECT_TRUE(sameLines(layoutOf(memo),
                          {"button 1 2 247 248 1 0 2", "buttontileart 5 6 2328 2329 1 0 1 3821 0 10 10",
                           "button 1 2 247 248 1 0 4", "buttontileart 5 6 2328 2329 1 0 3 3821 0 10 10"}));
    const int buttons = int(memo.indexOf("[DIALOG d_k BUTTON]"));
    // Without the header the slice below would start at the top of the script and compare
    // unrelated lines.
    ASSERT_GE(buttons, 0);
    // Three blocks of two lines, in the order of the list and not of the ids: 2, 1, 4. "SAY t"
    // must stand under 1, the id its layout line carries, or the server would run it for another
    // button.
    EXPECT_TRUE(sameLines(memo.mid(buttons + 1, 6), {"on=2", "SAY a", "on=1", "SAY t", "on=4", "SAY b"}));

    SphereImport import(library);
    ASSERT_EQ(import.runOnScript(scriptBytes(memo), "d_k"), ImportResult::Complete);
    const QStringList& lines = import.importList().lines();
    const int tileArt = int(lines.indexOf("buttontileart"));
    // A missing record gives -1, and the comparison below would then say little about the cause.
    ASSERT_GE(tileArt, 0);
    // The record is the keyword and 12 values, 13 lines in all. In the input it starts at 8, after
    // one plain button of 8 lines.
    EXPECT_EQ(lines.mid(tileArt, 13), records.mid(8, 13));
    // The second one starts at 29, which is 8 + 13 + 8. It has no events, so its last line must
    // come back empty and not pick up the block of a neighbour.
    EXPECT_EQ(lines.mid(int(lines.lastIndexOf("buttontileart")), 13), records.mid(29, 13));
}
