/*
 * Exports dialogs given as flat record lists and compares the script lines, messages and errors
 * with literal expectations. Small builders put a list together record by record, ExportLibrary
 * supplies the button descriptions on disk, and SphereExport::run fills a memo that the tests
 * check by lines or as bytes. The expected memos keep one order: dialog header, location, flags,
 * pages with their elements, texts, then button events. Text and button numbers therefore run
 * across pages, as they point into the two later sections. An exporter can be run again and must
 * then start from nothing.
 */
#include "common/error.h"
#include "document/element_kinds.h"
#include "document/element_list.h"
#include "document/project_file.h"
#include "rendering/image_library.h"
#include "scripts/sphere_export.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace morvane;

namespace {

// A small library of button descriptions in a scratch folder; the base text ends in "/".
class ExportLibrary {
public:
    // A description holds two hexadecimal numbers, one a line, which the export writes in decimal
    // after the button's position: FA5 and FA7 become 4005 and 4007, d2 and D3 become 210 and 211.
    ExportLibrary()
    {
        describe("Blue dot.CS", "FA5\r\nFA7\r\n");
        describe("Red gem.cs", "1\r\n2\r\n"); // lower-case extension, found all the same
        describe("Small.CS", "d2\r\nD3\r\n");
    }
    void describe(const QString& fileName, const QByteArray& bytes)
    {
        // Tests also call this for a name that already exists, to change a description between two
        // exports, or to add broken ones. It has to run before the export that should see the
        // file.
        test::writeBytes(m_dir.filePath("DATA/buttons/" + fileName), bytes);
    }
    QString base() const { return m_dir.path() + "/"; }
    // Each call builds a new ImageLibrary on the same folder, so no two exports in these tests
    // share one.
    ImageLibrary library() const { return ImageLibrary(base()); }

private:
    // The folder is removed together with this object, so the ExportLibrary has to outlive the
    // exports that read from it.
    QTemporaryDir m_dir;
};

// clang-format off
const QStringList kWorkedExample = {
    "{BOP", "0",
    "resizepic", "0", "0", "5054.bmp", "300", "200",
    "gumppic", "20", "20", "13BE.bmp",
    "button", "100", "150", "Blue dot.bmp", "1", "0", "1", "say Hello",
    "text", "40", "60", "95", "Welcome",
    "}EOP",
    "LOCATION", "100", "100",
    "MISC", "1", "0"};
// clang-format on

QStringList exportLines(const QStringList& lines, const QString& version, const QString& name,
                        const ExportLibrary& lib)
{
    // A new exporter and an empty memo for each call keep the table cases independent of each
    // other. Tests about what one exporter carries from run to run create their own instead.
    SphereExport exporter;
    QStringList memo;
    exporter.run(ElementList(lines), version, name, lib.library(), memo);
    return memo;
}

QStringList button(const QString& picture, const QString& hasEvents, const QString& events)
{
    // The two fixed zeros are the closing flag and the page to switch to. The events field is
    // there even when hasEvents is "0", because a record has a fixed number of fields and the next
    // one is found by counting.
    return {"button", "1", "2", picture, "0", "0", hasEvents, events};
}

QStringList text(const QString& value)
{
    // The value comes last in the record. In the script it normally moves to the text section, and
    // the "text" line ends in its index there.
    return {"text", "3", "4", "95", value};
}

QStringList page(const QString& number, const QStringList& records)
{
    // The number must directly follow "{BOP", and records are read up to "}EOP". With no records
    // the result is three entries long, which the list indexes expected by the failure cases
    // depend on.
    return QStringList{"{BOP", number} + records + QStringList{"}EOP"};
}

// Both misc flags are "0", so cases using these settings expect neither "noclose" nor "nomove"
// after the "7, 8" line.
const QStringList kSettings = {"LOCATION", "7", "8", "MISC", "0", "0"};

} // namespace

TEST(SphereExport, WorkedExampleIn55iByteForByte)
{
    ExportLibrary lib;
    // The two pictures differ in how their names are read: "5054.bmp" of the resizepic is copied
    // as 5054, while "13BE.bmp" of the gumppic is hexadecimal and also gives 5054. MISC 1 0 sets
    // only the first flag, hence "noclose" without "nomove". The final 0 of the text line is the
    // index of "Welcome", and the final 1 of the button line matches "on=1".
    const QByteArray expected = "[DIALOG d_test]\r\n"
                                "100, 100\r\n"
                                "noclose\r\n"
                                "PAGE 0\r\n"
                                "resizepic 0 0 5054 300 200\r\n"
                                "gumppic 20 20 5054\r\n"
                                "button 100 150 4005 4007 1 0 1\r\n"
                                "text 40 60 95 0\r\n"
                                "\r\n"
                                "[DIALOG d_test TEXT]\r\n"
                                "Welcome\r\n"
                                "\r\n"
                                "\r\n"
                                "[DIALOG d_test BUTTON]\r\n"
                                "on=1\r\n"
                                "say Hello\r\n"
                                "\r\n";
    const QStringList memo = exportLines(kWorkedExample, sphere::kDialect55i, "d_test", lib);
    // Seventeen lines include the empty ones: one before the text header, two after the texts and
    // one at the end.
    EXPECT_EQ(memo.size(), 17);
    EXPECT_EQ(scriptBytes(memo), expected);
    EXPECT_EQ(scriptText(memo), QString::fromLatin1(expected));
}

TEST(SphereExport, WorkedExampleIn48eByteForByte)
{
    ExportLibrary lib;
    // The same records in the older dialect differ in three places: the headers say GUMP, the
    // event marker is "ONBUTTON=" and the "noclose" line is absent although the flag is set.
    const QByteArray expected = "[GUMP d_test]\r\n"
                                "100, 100\r\n"
                                "PAGE 0\r\n"
                                "resizepic 0 0 5054 300 200\r\n"
                                "gumppic 20 20 5054\r\n"
                                "button 100 150 4005 4007 1 0 1\r\n"
                                "text 40 60 95 0\r\n"
                                "\r\n"
                                "[GUMP d_test TEXT]\r\n"
                                "Welcome\r\n"
                                "\r\n"
                                "\r\n"
                                "[GUMP d_test BUTTON]\r\n"
                                "ONBUTTON=1\r\n"
                                "say Hello\r\n"
                                "\r\n";
    EXPECT_EQ(scriptBytes(exportLines(kWorkedExample, sphere::kDialect48e, "d_test", lib)),
              expected);
}

TEST(SphereExport, EdgeCases)
{
    ExportLibrary lib;
    // Texts are indexed from 0 and buttons with events are numbered from 1, both in the order of
    // the list and not by page number. With page 1 stored before page 0, "one" gets 0 and "zero"
    // gets 1. A button without events is written with 0 and uses up no number, so of three buttons
    // where the last two have events, those get 1 and 2.
    const struct {
        const char* name;
        // Location and misc records are found wherever they stand outside a page block, before,
        // between or after the pages. The same holds for ONCLOSE, whose events go under "on=0";
        // with an empty value it adds nothing, and inside a block the word is just a text.
        QStringList lines;
        // Compared exactly: "55i - 99G" with a capital G is an unknown dialect. Such an export
        // loses the headers, flags and "on=" markers but keeps the other lines, so its memo still
        // has the empty lines around the texts.
        QString version;
        // Goes into the headers untrimmed. An empty name leaves one blank in "[DIALOG ]" and two
        // in "[DIALOG  TEXT]".
        QString dialogName;
        // Number conversion shows here too: gumppic "A3C.bmp" gives 2620, that is 10*256 + 3*16 +
        // 12, while resizepic "dir\2600.bmp" keeps 2600 and loses only folder and extension.
        // Positions, hues and page numbers are copied as strings, so "+4", "0x10" and "07" come
        // out unchanged.
        QStringList memo;
    } cases[] = {
        {"no texts: header, two empty lines, button header",
         page("0", {}) + kSettings,
         sphere::kDialect55i,
         "d",
         {"[DIALOG d]", "7, 8", "PAGE 0", "", "[DIALOG d TEXT]", "", "", "[DIALOG d BUTTON]", ""}},
        {"no button with events: button header and one empty line",
         page("0", button("Blue dot.bmp", "0", "") + text("Hi")) + kSettings,
         sphere::kDialect55i,
         "d",
         {"[DIALOG d]", "7, 8", "PAGE 0", "button 1 2 4005 4007 0 0 0", "text 3 4 95 0", "",
          "[DIALOG d TEXT]", "Hi", "", "", "[DIALOG d BUTTON]", ""}},
        {"only the 2nd and 3rd of three buttons have events",
         page("0", button("Blue dot.bmp", "0", "ignored") + button("Red gem.bmp", "1", "a") +
                       button("Small.bmp", "1", "b")) +
             kSettings,
         sphere::kDialect55i,
         "d",
         {"[DIALOG d]", "7, 8", "PAGE 0", "button 1 2 4005 4007 0 0 0", "button 1 2 1 2 0 0 1",
          "button 1 2 210 211 0 0 2", "", "[DIALOG d TEXT]", "", "", "[DIALOG d BUTTON]", "on=1",
          "a", "on=2", "b", ""}},
        {"has-events other than \"1\" counts as none",
         page("0", button("Blue dot.bmp", "01", "x")) + kSettings,
         sphere::kDialect55i,
         "d",
         {"[DIALOG d]", "7, 8", "PAGE 0", "button 1 2 4005 4007 0 0 0", "", "[DIALOG d TEXT]", "",
          "", "[DIALOG d BUTTON]", ""}},
        {"page 1 created before page 0 numbers first, across pages",
         page("1", text("one") + button("Blue dot.bmp", "1", "p1")) + kSettings +
             page("0", text("zero") + button("Blue dot.bmp", "1", "p0")),
         sphere::kDialect55i,
         "d",
         {"[DIALOG d]",
          "7, 8",
          "PAGE 1",
          "text 3 4 95 0",
          "button 1 2 4005 4007 0 0 1",
          "PAGE 0",
          "text 3 4 95 1",
          "button 1 2 4005 4007 0 0 2",
          "",
          "[DIALOG d TEXT]",
          "one",
          "zero",
          "",
          "",
          "[DIALOG d BUTTON]",
          "on=1",
          "p1",
          "on=2",
          "p0",
          ""}},
        {"empty name",
         page("0", {}) + kSettings,
         sphere::kDialect55i,
         "",
         {"[DIALOG ]", "7, 8", "PAGE 0", "", "[DIALOG  TEXT]", "", "", "[DIALOG  BUTTON]", ""}},
        {"name with blanks, as typed",
         page("0", {}) + kSettings,
         sphere::kDialect48e,
         " my gump ",
         {"[GUMP  my gump ]", "7, 8", "PAGE 0", "", "[GUMP  my gump  TEXT]", "", "",
          "[GUMP  my gump  BUTTON]", ""}},
        {"events of two lines, and every kind of line break",
         page("0", button("Blue dot.bmp", "1", "say a\r\nsay b") +
                       button("Blue dot.bmp", "1", "x\ny\rz")) +
             kSettings,
         sphere::kDialect48e,
         "d",
         {"[GUMP d]", "7, 8", "PAGE 0", "button 1 2 4005 4007 0 0 1", "button 1 2 4005 4007 0 0 2",
          "", "[GUMP d TEXT]", "", "", "[GUMP d BUTTON]", "ONBUTTON=1", "say a", "say b",
          "ONBUTTON=2", "x", "y", "z", ""}},
        {"unknown dialect: no headers, flags or markers, all other lines",
         page("0", text("t") + button("Blue dot.bmp", "1", "ev")) +
             QStringList{"LOCATION", "1", "2", "MISC", "1", "1"},
         "55i - 99G",
         "d",
         {"1, 2", "PAGE 0", "text 3 4 95 0", "button 1 2 4005 4007 0 0 1", "", "t", "", "", "ev",
          ""}},
        {"unknown dialect needs no misc record",
         page("0", {}) + QStringList{"LOCATION", "1", "2"},
         "",
         "d",
         {"1, 2", "PAGE 0", "", "", "", ""}},
        {"gump art number in decimal; frame name unconverted, last path component",
         page("0",
              QStringList{"gumppic", "0", "0", "A3C.bmp", "gumppic", "5", "6", "C:\\art\\1.BMP",
                          "resizepic", "1", "2", "dir\\2600.bmp", "3", "4"}) +
             kSettings,
         sphere::kDialect55i,
         "d",
         {"[DIALOG d]", "7, 8", "PAGE 0", "gumppic 0 0 2620", "gumppic 5 6 1",
          "resizepic 1 2 2600 3 4", "", "[DIALOG d TEXT]", "", "", "[DIALOG d BUTTON]", ""}},
        {"values are copied as stored",
         page("07", QStringList{"resizepic", "-3", "+4", "x.bmp", "0100", "abc"} +
                        QStringList{"text", "01", "2", "hue", "t"}) +
             QStringList{"LOCATION", "0x10", " 5", "MISC", "0", "0"},
         sphere::kDialect55i,
         "d",
         {"[DIALOG d]", "0x10,  5", "PAGE 07", "resizepic -3 +4 x 0100 abc", "text 01 2 hue 0", "",
          "[DIALOG d TEXT]", "t", "", "", "[DIALOG d BUTTON]", ""}},
        // The server skips blank lines and comments when it counts the text section's
        // lines, and "[" begins a section: such texts go inline and take no index.
        {"texts the server would not count are written inline",
         page("0", text("") + text("  ") + text("// note") + text(" [Back] ") + text("after")) + kSettings,
         sphere::kDialect55i,
         "d",
         {"[DIALOG d]", "7, 8", "PAGE 0", "dtext 3 4 95", "dtext 3 4 95", "dtext 3 4 95 // note",
          "dtext 3 4 95 [Back]", "text 3 4 95 0", "", "[DIALOG d TEXT]", "after", "", "", "[DIALOG d BUTTON]",
          ""}},
        {"the other dialects keep every text in the text section",
         page("0", text("") + text("after")) + kSettings,
         sphere::kDialect48e,
         "d",
         {"[GUMP d]", "7, 8", "PAGE 0", "text 3 4 95 0", "text 3 4 95 1", "", "[GUMP d TEXT]", "", "after", "",
          "", "[GUMP d BUTTON]", ""}},
        {"the close events come first, as button 0's",
         page("0", button("Blue dot.bmp", "1", "a")) + kSettings + QStringList{"ONCLOSE", "bye\nagain"},
         sphere::kDialect55i,
         "d",
         {"[DIALOG d]", "7, 8", "PAGE 0", "button 1 2 4005 4007 0 0 1", "", "[DIALOG d TEXT]", "", "",
          "[DIALOG d BUTTON]", "on=0", "bye", "again", "on=1", "a", ""}},
        {"a text reading ONCLOSE in a block is no close events record",
         page("0", text("ONCLOSE") + text("x")) + kSettings + QStringList{"ONCLOSE", ""},
         sphere::kDialect48e,
         "d",
         {"[GUMP d]", "7, 8", "PAGE 0", "text 3 4 95 0", "text 3 4 95 1", "", "[GUMP d TEXT]", "ONCLOSE", "x",
          "", "", "[GUMP d BUTTON]", ""}},
        {"lines outside blocks and settings records between blocks are passed over",
         QStringList{"stray", "LOCATION", "5", "6"} + page("2", {}) +
             QStringList{"MISC", "0", "1"} + page("3", text("x")),
         sphere::kDialect55i,
         "d",
         {"[DIALOG d]", "5, 6", "nomove", "PAGE 2", "PAGE 3", "text 3 4 95 0", "",
          "[DIALOG d TEXT]", "x", "", "", "[DIALOG d BUTTON]", ""}},
    };
    // The trace adds the case name to a failure, as the expectation alone would not tell which row
    // it came from.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(exportLines(c.lines, c.version, c.dialogName, lib), c.memo);
    }
}

TEST(SphereExport, MiscFlagsOnlyIn55i)
{
    ExportLibrary lib;
    const QStringList lines = page("0", {}) + QStringList{"LOCATION", "0", "0", "MISC", "1", "1"};
    const QStringList in55i = exportLines(lines, sphere::kDialect55i, "d", lib);
    // mid would quietly return a shorter list, so a memo that is too short is reported here first.
    ASSERT_GE(in55i.size(), 4);
    // The flags stand between the location and the first page, "noclose" before "nomove".
    EXPECT_EQ(in55i.mid(1, 3), (QStringList{"0, 0", "noclose", "nomove"}));
    const QStringList in48e = exportLines(lines, sphere::kDialect48e, "d", lib);
    EXPECT_FALSE(in48e.contains("noclose"));
    EXPECT_FALSE(in48e.contains("nomove"));
    EXPECT_EQ(in48e.mid(1, 2), (QStringList{"0, 0", "PAGE 0"}));
    // The misc record is not consulted at all outside "55i - 99g".
    EXPECT_NO_THROW(exportLines(page("0", {}) + QStringList{"LOCATION", "0", "0"},
                                sphere::kDialect48e, "d", lib));
}

TEST(SphereExport, MessagesSayWhatWillNotWorkAsDrawn)
{
    ExportLibrary lib;
    // A button that switches to a page and has events, closing or not.
    const auto pageButton = [](const QString& close, const QString& toPage) {
        // Only the closing flag and the target page vary; the has-events field stays "1". The case
        // without events therefore spells its record out.
        return QStringList{"button", "100", "150", "Blue dot.bmp", close, toPage, "1", "say Hello"};
    };
    // The values in the message come from the record and its block: position 100 150, the picture
    // name without extension, page 1 from the enclosing block and page 2 from the button itself.
    const QString warned =
        "Button at 100 150 Useing Blue dot on page 1 switches to page 2 and has events: a "
        "button that switches pages without closing the dialog never sends its click to the "
        "server, so the events will not run";
    // The button warning needs three things at once: closing flag "0", a target page other than
    // "0", and events. Three cases each take one of them away and expect silence. The flag
    // messages depend on the dialect instead, and come in the order "noclose", "nomove" when both
    // are set.
    const struct {
        const char* name;
        QStringList lines;
        QString version;
        QStringList messages;
    } cases[] = {
        {"nomove in the older dialect",
         page("0", {}) + QStringList{"LOCATION", "0", "0", "MISC", "0", "1"},
         sphere::kDialect48e,
         {"The \"48e - 51a\" dialect cannot hold \"nomove\": the dialog is written without it"}},
        {"both flags in the older dialect",
         page("0", {}) + QStringList{"LOCATION", "0", "0", "MISC", "1", "1"},
         sphere::kDialect48e,
         {"The \"48e - 51a\" dialect cannot hold \"noclose\": the dialog is written without it",
          "The \"48e - 51a\" dialect cannot hold \"nomove\": the dialog is written without it"}},
        {"flags the dialect writes",
         page("0", {}) + QStringList{"LOCATION", "0", "0", "MISC", "1", "1"},
         sphere::kDialect55i,
         {}},
        {"flags off",
         page("0", {}) + QStringList{"LOCATION", "0", "0", "MISC", "0", "0"},
         sphere::kDialect48e,
         {}},
        {"a page button with events",
         page("0", {}) + page("1", pageButton("0", "2")) + kSettings,
         sphere::kDialect55i,
         {warned}},
        {"the same in the older dialect",
         page("0", {}) + page("1", pageButton("0", "2")) + kSettings,
         sphere::kDialect48e,
         {warned}},
        {"a closing button with a page",
         page("1", pageButton("1", "2")) + kSettings,
         sphere::kDialect55i,
         {}},
        {"a button without a page", page("1", pageButton("0", "0")) + kSettings, sphere::kDialect55i, {}},
        {"a page button without events",
         page("1", {"button", "100", "150", "Blue dot.bmp", "0", "2", "0", ""}) + kSettings,
         sphere::kDialect55i,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SphereExport exporter;
        QStringList memo;
        exporter.run(ElementList(c.lines), c.version, "d", lib.library(), memo);
        // Messages are no errors: run returns normally and the memo is still filled.
        EXPECT_EQ(exporter.messages, c.messages);
        // The script itself is written as before.
        EXPECT_FALSE(memo.contains("nomove") && c.version == sphere::kDialect48e);
    }
    // Each export starts without the messages of the last.
    SphereExport exporter;
    QStringList memo;
    // The first run leaves a message about "nomove", which the older dialect cannot hold. The
    // second writes the same flag and has nothing to report, so a message found afterwards could
    // only be left over.
    exporter.run(ElementList(cases[0].lines), sphere::kDialect48e, "d", lib.library(), memo);
    exporter.run(ElementList(cases[0].lines), sphere::kDialect55i, "d", lib.library(), memo);
    EXPECT_TRUE(exporter.messages.isEmpty());
}

TEST(SphereExport, FailuresStopWithTheUsersMessageAndKeepTheLinesWrittenSoFar)
{
    ExportLibrary lib;
    // Each of these spoils one step of reading a description: too few lines for index 1, none for
    // index 0, then a first or a second line that does not convert.
    lib.describe("One.CS", "FA5\r\n");
    lib.describe("Empty.CS", "");
    lib.describe("Bad up.CS", "XY\r\nFA7\r\n");
    lib.describe("Bad down.CS", "FA5\r\n0x1\r\n");
    // Everything up to the record that fails. The gumppic "10.bmp" is hexadecimal 16 and proves
    // that elements before the bad one stay in the memo, while the bad one leaves no partial line.
    const QStringList before = {"[DIALOG d]", "7, 8", "PAGE 0", "gumppic 0 0 16"};
    const QStringList pic = {"gumppic", "0", "0", "10.bmp"};
    const struct {
        const char* name;
        QStringList lines;
        // The number in an index message is the first position past the end of the list. kSettings
        // fills 0 to 5, so in the cut button record "{BOP" is at 6, the picture at 11 and the
        // missing closing flag at 12. For numbers, "0x" is put before the stored text as it
        // stands, so a line "0x1" is reported as "0x0x1".
        QString message;
        // Shows how far the export came: a missing location stops it after the header, a missing
        // misc record after the location line, and a page without its number before any "PAGE"
        // line.
        QStringList memo;
    } cases[] = {
        {"missing description file, named by its full path",
         page("0", pic + button("Green leaf.bmp", "0", "")) + kSettings,
         "Cannot open file " + lib.base() + "DATA/buttons/Green leaf.CS", before},
        {"gump picture name that is no hexadecimal number",
         page("0", pic + QStringList{"gumppic", "0", "0", "ZZ.bmp"}) + kSettings,
         "'0xZZ' is not a valid integer value", before},
        {"description of one line misses index 1",
         page("0", pic + button("One.bmp", "0", "")) + kSettings, "List index out of bounds (1)",
         before},
        {"empty description misses index 0",
         page("0", pic + button("Empty.bmp", "0", "")) + kSettings, "List index out of bounds (0)",
         before},
        {"up line that is no hexadecimal number",
         page("0", pic + button("Bad up.bmp", "0", "")) + kSettings,
         "'0xXY' is not a valid integer value", before},
        {"down line that is no hexadecimal number",
         page("0", pic + button("Bad down.bmp", "0", "")) + kSettings,
         "'0x0x1' is not a valid integer value", before},
        {"record cut short at the end of the list",
         kSettings + QStringList{"{BOP", "0", "button", "1", "2", "Blue dot.bmp"},
         "List index out of bounds (12)",
         {"[DIALOG d]", "7, 8", "PAGE 0"}},
        {"page block opened on the last line",
         kSettings + QStringList{"{BOP"},
         "List index out of bounds (7)",
         {"[DIALOG d]", "7, 8"}},
        {"location record cut short",
         page("0", {}) + QStringList{"MISC", "0", "0", "LOCATION", "1"},
         "List index out of bounds (8)",
         {"[DIALOG d]"}},
        {"misc record cut short",
         page("0", {}) + QStringList{"LOCATION", "1", "2", "MISC"},
         "List index out of bounds (7)",
         {"[DIALOG d]", "1, 2"}},
        {"no location record",
         page("0", {}) + QStringList{"MISC", "0", "0"},
         "The dialog has no location record; set its \"Location on Screen\" first",
         {"[DIALOG d]"}},
        {"no misc record in 55i",
         page("0", {}) + QStringList{"LOCATION", "1", "2"},
         "The dialog has no misc record; set it in \"Misc\" first",
         {"[DIALOG d]", "1, 2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ElementList DATA(c.lines);
        SphereExport exporter;
        // Starts filled so that the comparison below also proves that run clears the memo when it
        // ends in an error.
        QStringList memo = {"left over from the last export"};
        try {
            exporter.run(DATA, sphere::kDialect55i, "d", lib.library(), memo);
            // Reached only if run returns; without it a case that no longer fails would pass the
            // message check unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), c.message);
        }
        // Checked after the catch, since the memo is filled through the reference while run is
        // working and keeps its lines when the error leaves it.
        EXPECT_EQ(memo, c.memo);
        // The export only reads the records, so the list must be the same after a failure.
        EXPECT_EQ(DATA.lines(), c.lines);
    }
}

TEST(SphereExport, HoldersAreNamedMembersClearedByEveryExport)
{
    ExportLibrary lib;
    SphereExport exporter;
    QStringList memo;
    exporter.run(ElementList(kWorkedExample), sphere::kDialect55i, "d", lib.library(), memo);
    // The holders keep the bare contents of the two later sections, without headers or the empty
    // lines around them. BUTTONDECODER holds the lines of the button's description as read, still
    // hexadecimal.
    EXPECT_EQ(exporter.TEXTHOLDER, QStringList{"Welcome"});
    EXPECT_EQ(exporter.BUTTONHOLDER, (QStringList{"on=1", "say Hello"}));
    EXPECT_EQ(exporter.BUTTONDECODER, (QStringList{"FA5", "FA7"}));
    const QStringList first = memo;

    // A second export on the same object starts again from nothing: holders, counters, memo.
    exporter.run(ElementList(kWorkedExample), sphere::kDialect55i, "d", lib.library(), memo);
    // Counters that were not reset would show here as "text 40 60 95 1" or "on=2", and an
    // uncleared memo as doubled lines.
    EXPECT_EQ(memo, first);
    // A dialog without texts or buttons puts nothing into the holders, so whatever they contained
    // would have to come from the runs before.
    exporter.run(ElementList(page("0", {}) + kSettings), sphere::kDialect55i, "d", lib.library(),
                 memo);
    EXPECT_TRUE(exporter.TEXTHOLDER.isEmpty());
    EXPECT_TRUE(exporter.BUTTONHOLDER.isEmpty());
    EXPECT_FALSE(memo.contains("Welcome"));
}

TEST(SphereExport, DescriptionsAreReadAfreshByEachExport)
{
    ExportLibrary lib;
    // Three buttons share one description, the second spelled in capitals, which must still find
    // "Blue dot.CS".
    const QStringList lines =
        page("0", button("Blue dot.bmp", "0", "") + button("BLUE DOT.BMP", "0", "") +
                      button("Blue dot.bmp", "0", "")) +
        kSettings;
    const QStringList memo = exportLines(lines, sphere::kDialect55i, "d", lib);
    // The first three lines are header, location and page, so the buttons start at index 3.
    EXPECT_EQ(memo.mid(3, 3), QStringList(3, "button 1 2 4005 4007 0 0 0"));

    // Same file name, new content: hexadecimal 10 and 11 have to appear as 16 and 17. exportLines
    // makes a new exporter and a new library each time, so this catches numbers kept anywhere that
    // outlives both.
    lib.describe("Blue dot.CS", "10\r\n11\r\n");
    EXPECT_EQ(exportLines(lines, sphere::kDialect55i, "d", lib).mid(3, 3),
              QStringList(3, "button 1 2 16 17 0 0 0"));
}

TEST(SphereExport, MemoLinesSplitAtEveryLineBreak)
{
    // CR LF counts as one break, a lone CR or LF as one each, and LF CR as two, so "a\n\rb" has an
    // empty line in the middle. A break at the end leaves an empty last line, and an empty value
    // is one empty line, not none.
    const struct {
        QString value;
        QStringList lines;
    } cases[] = {
        {"", {""}},
        {"one", {"one"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\n", {"a", ""}},
        {"\r\n\r\n", {"", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        EXPECT_EQ(memoLines(c.value), c.lines);
    }
    // Each line is followed by CR LF, even an empty one, while an empty list gives no bytes at
    // all. The accented letter is written as the single byte E9.
    EXPECT_EQ(scriptBytes({}), QByteArray());
    EXPECT_EQ(scriptBytes({"", QString::fromLatin1("caf\xe9")}), QByteArray("\r\ncaf\xe9\r\n"));
}

TEST(SphereExport, ACompactListWrittenAsBytesGivesTheScriptOfThePlainList)
{
    // Compares two routes to the same script: a plain list exported to a memo and then turned into
    // bytes, and a list read back from a project file and exported straight into ScriptBytes.
    const ExportLibrary lib;
    // Events with line breaks, a text of a character beyond single bytes (both ways a '?'),
    // a text the server would skip, a kept line and a radio group.
    const QStringList later = {kw::FORMAT2, "{BOP", "0", "radio", "1", "2", "3", "4", "0", "5", "1",
                               "verbatim", "3", "4", "resizepic 3 4 5 6 7", "", "}EOP", "LOCATION", "0", "0",
                               "MISC", "0", "1"};
    QTemporaryDir dir;
    const QString path = dir.filePath("p.MVN");
    const QStringList lists[] = {
        kWorkedExample,
        page("0", button("Blue dot.bmp", "1", "say a\nsay b") + text(QStringLiteral("caf\u00e9 \u20ac 5")) +
                      text("// aside")) + kSettings,
        later,
    };
    for (const QStringList& lines : lists) {
        // "other" matches neither dialect and so covers the export without headers and markers.
        for (const QString& version : {sphere::kDialect55i, sphere::kDialect48e, QStringLiteral("other")}) {
            SCOPED_TRACE((lines.first() + " " + version).toStdString());
            SphereExport plain;
            QStringList memo;
            plain.run(ElementList(lines), version, "d", lib.library(), memo);
            // The file has to be written before the compact export below reads it; each round
            // replaces the one before.
            project_file::write(path, lines);
            SphereExport compact;
            ScriptBytes script;
            compact.run(ElementList(project_file::readProjectLines(path)), version, "d", lib.library(), script);
            EXPECT_EQ(script.bytes, scriptBytes(memo));
            // Not just empty lists: the worked example has "noclose" set, which the older dialect
            // reports.
            EXPECT_EQ(compact.messages, plain.messages);
        }
    }
}
