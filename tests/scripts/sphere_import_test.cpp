#include "common/error.h"
#include "document/project_file.h"
#include "import_structure.h"
#include "rendering/image_library.h"
#include "scripts/script_words.h"
#include "scripts/sphere_export.h"
#include "scripts/sphere_import.h"
#include "test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>

using namespace morvane;

namespace {

// Line lists compared with a readable message: the lines of both, one per row.
::testing::AssertionResult sameLines(const QStringList& actual, const QStringList& expected)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();
    const auto show = [](const QStringList& lines) {
        QString out;
        for (const QString& line : lines)
            out += "\n    [" + QString(line).replace('\n', "\\n") + "]";
        return out.toStdString();
    };
    return ::testing::AssertionFailure() << "actual:" << show(actual) << "\n  expected:" << show(expected);
}

// A button library in a scratch folder. "a" and "B" share their up art number (10), so
// the one that comes first without regard to case ("a") must win; byte order would pick
// "B". The base text ends in "/".
class ImportLibrary {
public:
    ImportLibrary()
    {
        button("Red gem.bmp", "Red gem.CS", "FA5\r\nFA7\r\n");
        button("a.bmp", "a.cs", "A\r\nB\r\n");
        button("B.BMP", "B.CS", "a\r\nC\r\n");
    }
    void button(const QString& picture, const QString& description, const QByteArray& lines)
    {
        test::writeBytes(m_dir.filePath("DATA/buttons/" + picture), "BM");
        if (!description.isEmpty())
            test::writeBytes(m_dir.filePath("DATA/buttons/" + description), lines);
    }
    QString base() const { return m_dir.path() + "/"; }
    const ImageLibrary& library() const { return m_library; }
    QString path(const QString& relative) const { return m_dir.filePath(relative); }

private:
    QTemporaryDir m_dir;
    ImageLibrary m_library{m_dir.path() + "/"};
};

QByteArray script(const QStringList& lines, const char* eol = "\r\n")
{
    QByteArray out;
    for (const QString& line : lines)
        out += line.toLatin1() + eol;
    return out;
}

// The three sections of dialog d_test around the given lines, ended by [EOF].
QStringList dialog(const QStringList& elements, const QStringList& texts = {},
                   const QStringList& buttons = {}, const QString& end = "[EOF]")
{
    return QStringList{"[DIALOG d_test]", "100, 100"} + elements + QStringList{"", "[DIALOG d_test TEXT]"} +
           texts + QStringList{"[DIALOG d_test BUTTON]"} + buttons + QStringList{end};
}

QStringList block(const QString& page, const QStringList& records = {})
{
    return QStringList{"{BOP", page} + records + QStringList{"}EOP"};
}

struct Outcome {
    ImportResult result;
    QStringList data;
    QStringList errors;
};

Outcome importText(const QByteArray& bytes, const QString& name, const ImportLibrary& lib)
{
    SphereImport import(lib.library());
    const ImportResult result = import.runOnScript(bytes, name);
    return {result, import.importList().lines(), import.errors()};
}

const QString kNoDialog = "I found no dialog in file with such name";

} // namespace

TEST(ScriptWords, NumbersEndAtTheFirstNonDigit)
{
    const int kMin = std::numeric_limits<int>::min();
    const struct {
        const char* word;
        std::optional<int> value;
    } cases[] = {{"100", 100},
                 {"0x13BE", 0},
                 {"12abc", 12},
                 {"-5", -5},
                 {"+7", 7},
                 {"007", 7},
                 {"1//comment", 1},
                 {"2147483647", 2147483647},
                 {"-2147483648", kMin},
                 {"2147483648", std::nullopt},
                 {"-2147483649", std::nullopt},
                 {"99999999999999999999999999", std::nullopt},
                 {"", std::nullopt},
                 {"-", std::nullopt},
                 {"+", std::nullopt},
                 {"--5", std::nullopt},
                 {"x1", std::nullopt},
                 {"\xb2", std::nullopt}}; // superscript two is no decimal digit
    for (const auto& c : cases)
        EXPECT_EQ(leadingDecimal(QString::fromLatin1(c.word)), c.value) << c.word;
    // A word of a million digits is read in one pass and is no number.
    EXPECT_EQ(leadingDecimal(QString(1000000, QLatin1Char('9'))), std::nullopt);
    EXPECT_EQ(leadingDecimal(QString(1000000, QLatin1Char('0')) + "42"), 42);
}

TEST(ScriptWords, WordsAreSeparatedByBlanksTabsAndControlCharacters)
{
    ScriptWords words(QStringLiteral("\t gumppic\t10 \x01 20\r"));
    EXPECT_EQ(words.command(), QStringLiteral("gumppic"));
    EXPECT_EQ(words.nextNumber(), 10);
    EXPECT_EQ(words.nextNumber(), 20);
    EXPECT_EQ(words.nextNumber(), 0); // the line has run out
    EXPECT_EQ(words.nextNumber(), 0);

    // An unreadable word reads as 0 and is consumed, so the numbers after it stay in place.
    ScriptWords bad(QStringLiteral("button x 5 - 6"));
    EXPECT_EQ(bad.nextNumber(), 0);
    EXPECT_EQ(bad.nextNumber(), 5);
    EXPECT_EQ(bad.nextNumber(), 0);
    EXPECT_EQ(bad.nextNumber(), 6);

    for (const char* blank : {"", "   ", "\t\t", "\x1f"})
        EXPECT_TRUE(ScriptWords(QString::fromLatin1(blank)).command().isEmpty()) << blank;
}

TEST(SphereImport, GumpPictureNames)
{
    const struct {
        int art;
        const char* name;
    } cases[] = {{100, "64.bmp"},    {5054, "13BE.bmp"},     {0, ".bmp"},         {10, "A.bmp"},
                 {4096, "1000.bmp"}, {0x10000, "10000.bmp"}, {-1, "FFFFFFFF.bmp"}};
    for (const auto& c : cases)
        EXPECT_EQ(SphereImport::gumpPictureName(c.art), QString(c.name)) << c.art;
}

TEST(SphereImport, FindsTheDialogAndItsSections)
{
    ImportLibrary lib;
    const QStringList done = block("0", {"gumppic", "1", "2", "64.bmp"});
    const struct {
        const char* name;
        QStringList lines;
        QString dialogName;
        ImportResult result;
        QStringList data;
        QStringList errors;
    } cases[] = {
        {"header in any case, name typed in other case",
         {"[Dialog D_Test]", "gumppic 1 2 100", "[dialog D_TEST text]", "[DiAlOg d_test BuTtOn]", "[eof]"},
         "d_test",
         ImportResult::Complete,
         done,
         {}},
        {"whatever follows a header does not matter",
         {"[DIALOG d_test] // main menu", "gumppic 1 2 100", "[DIALOG d_test TEXT]xyz",
          "[DIALOG d_test BUTTON] ", "[EOF]"},
         "d_test",
         ImportResult::Complete,
         done,
         {}},
        {"a longer name is another dialog",
         {"[DIALOG d_test2]", "[DIALOG d_test2 TEXT]", "[DIALOG d_test2 BUTTON]", "[EOF]"},
         "d_test",
         ImportResult::NoDialog,
         {},
         {kNoDialog}},
        {"an empty file", {}, "d_test", ImportResult::NoDialog, {}, {kNoDialog}},
        {"no text section",
         {"[DIALOG d_test]", "[DIALOG d_test BUTTON]", "[EOF]"},
         "d_test",
         ImportResult::Incomplete,
         {},
         {"Unable to find the text section"}},
        {"no button section",
         {"[DIALOG d_test]", "[DIALOG d_test TEXT]", "[DIALOG other]", "[EOF]"},
         "d_test",
         ImportResult::Incomplete,
         {},
         {"Unable to find the buttons section"}},
        {"nothing ends the dialog",
         {"[DIALOG d_test]", "[DIALOG d_test TEXT]", "[DIALOG d_test BUTTON]", "[FUNCTION f]"},
         "d_test",
         ImportResult::Incomplete,
         {},
         {"Unable to find the next dialog or [EOF] section"}},
        {"sections out of order",
         {"[DIALOG d_test]", "[DIALOG d_test BUTTON]", "[DIALOG d_test TEXT]", "[EOF]"},
         "d_test",
         ImportResult::Incomplete,
         {},
         {"Unable to find the buttons section"}},
        {"an empty name",
         {"[DIALOG ]", "[DIALOG  TEXT]", "[DIALOG  BUTTON]", "[EOF]"},
         "",
         ImportResult::Complete,
         block("0"),
         {}},
        // Only a [DIALOG or [EOF] line after the button section ends the dialog, so the
        // command after [FUNCTION x] still belongs to it.
        {"the end line is the next dialog or [EOF], in any case",
         {"[DIALOG d_test]", "[DIALOG d_test TEXT]", "[DIALOG d_test BUTTON]", "[FUNCTION x]",
          "gumppic 1 2 100", "[dialogue]", "gumppic 3 4 100"},
         "d_test",
         ImportResult::Complete,
         block("0", {"gumppic", "1", "2", "64.bmp"}),
         {}},
    };
    for (const auto& c : cases) {
        const Outcome o = importText(script(c.lines), c.dialogName, lib);
        EXPECT_EQ(o.result, c.result) << c.name;
        EXPECT_TRUE(sameLines(o.data, c.data)) << c.name;
        EXPECT_TRUE(sameLines(o.errors, c.errors)) << c.name;
    }
}

TEST(SphereImport, ManyDialogsPerFileWithOtherSectionsBetween)
{
    ImportLibrary lib;
    const QStringList lines = {"// dialogs of the shard",
                               "[DIALOG d_first]",
                               "gumppic 0 0 1",
                               "[DIALOG d_first TEXT]",
                               "First",
                               "[DIALOG d_first BUTTON]",
                               "ON=1",
                               "say first",
                               "[ITEMDEF i_thing]",
                               "NAME=thing",
                               "[DIALOG d_test]",
                               "gumppic 0 0 2",
                               "text 1 1 0 0",
                               "[FUNCTION f_between]",
                               "gumppic 5 5 3", // still part of d_test's element section
                               "[DIALOG d_test TEXT]",
                               "Second",
                               "[DIALOG d_other]", // does not end d_test before its button section
                               "[DIALOG d_test BUTTON]",
                               "ON=1",
                               "say second",
                               "[DIALOG d_third]",
                               "gumppic 9 9 9",
                               "[DIALOG d_third TEXT]",
                               "[DIALOG d_third BUTTON]",
                               "[EOF]"};
    const Outcome o = importText(script(lines), "d_test", lib);
    ASSERT_EQ(o.result, ImportResult::Complete) << o.errors.join('|').toStdString();
    EXPECT_TRUE(sameLines(o.data, block("0", {"gumppic", "0", "0", "2.bmp", "text", "1", "1", "0", "Second",
                                              "gumppic", "5", "5", "3.bmp"})));
    EXPECT_TRUE(o.errors.isEmpty());

    SphereImport import(lib.library());
    ASSERT_EQ(import.runOnScript(script(lines), "D_THIRD"), ImportResult::Complete);
    EXPECT_EQ(import.firstLine(), 21);
    EXPECT_EQ(import.endLine(), 25);
}

TEST(SphereImport, ElementCommands)
{
    ImportLibrary lib;
    const struct {
        const char* name;
        QStringList elements;
        QStringList data;
    } cases[] = {
        {"a page line opens a block after the initial one",
         {"page 2", "gumppic 10 20 100"},
         block("0") + block("2", {"gumppic", "10", "20", "64.bmp"})},
        {"a page named twice has one block; pages compare as numbers",
         {"page 2", "gumppic 1 1 1", "PAGE 02", "gumppic 2 2 2", "Page +2", "gumppic 3 3 3"},
         block("0") + block("2", {"gumppic", "1", "1", "1.bmp", "gumppic", "2", "2", "2.bmp", "gumppic", "3",
                                  "3", "3.bmp"})},
        {"elements before any page line go to page 0, and back to it later",
         {"gumppic 1 1 1", "page 3", "gumppic 3 3 3", "page 0", "gumppic 0 0 0"},
         block("0", {"gumppic", "1", "1", "1.bmp", "gumppic", "0", "0", ".bmp"}) +
             block("3", {"gumppic", "3", "3", "3.bmp"})},
        {"a page line without a number is page 0",
         {"page", "gumppic 1 1 1", "page x", "gumppic 2 2 2"},
         block("0", {"gumppic", "1", "1", "1.bmp", "gumppic", "2", "2", "2.bmp"})},
        {"resizepic names its frame by decimal number",
         {"resizepic 0 0 5054 300 200"},
         block("0", {"resizepic", "0", "0", "5054.bmp", "300", "200"})},
        {"gumppic names the picture in upper-case hexadecimal; 0x13BE reads as 0",
         {"gumppic 20 20 5054", "gumppic 1 2 0x13BE"},
         block("0", {"gumppic", "20", "20", "13BE.bmp", "gumppic", "1", "2", ".bmp"})},
        {"numbers are written back in decimal; missing and unreadable ones are 0",
         {"gumppic +5 -007", "resizepic 1 2 3", "gumppic 99999999999 x 10"},
         block("0", {"gumppic", "5", "-7", ".bmp", "resizepic", "1", "2", "3.bmp", "0", "0", "gumppic", "0",
                     "0", "A.bmp"})},
        {"tabs and comments after //",
         {"\tgumppic\t10\t20\t100 // backdrop", "gumppic 1 2 3//x", "// gumppic 7 7 7"},
         block("0", {"gumppic", "10", "20", "64.bmp", "gumppic", "1", "2", "3.bmp"})},
        {"commands are exact lower case; other lines are passed over",
         {"GUMPPIC 1 1 1", "Text 1 1 1 0", "noclose", "nomove", "tilepic 1 1 1", "resizepic"},
         block("0", {"resizepic", "0", "0", "0.bmp", "0", "0"})},
    };
    for (const auto& c : cases) {
        const Outcome o = importText(script(dialog(c.elements)), "d_test", lib);
        ASSERT_EQ(o.result, ImportResult::Complete) << c.name;
        EXPECT_TRUE(sameLines(o.data, c.data)) << c.name;
        EXPECT_TRUE(o.errors.isEmpty()) << c.name << ": " << o.errors.join('|').toStdString();
    }
}

TEST(SphereImport, LineEndsDoNotMatter)
{
    ImportLibrary lib;
    const QStringList lines = dialog({"page 1", "text 40 60 95 1", "button 1 2 4005 4007 1 0 3"},
                                     {"Hello", "World"}, {"ON=3", "say hi", "", "ON=4"});
    const Outcome crlf = importText(script(lines, "\r\n"), "d_test", lib);
    ASSERT_EQ(crlf.result, ImportResult::Complete);
    EXPECT_TRUE(
        sameLines(crlf.data, block("0") + block("1", {"text", "40", "60", "95", "World", "button", "1", "2",
                                                      "Red gem.BMP", "1", "0", "1", "say hi"})));
    for (const char* eol : {"\n", "\r"})
        EXPECT_EQ(importText(script(lines, eol), "d_test", lib).data, crlf.data) << eol;
    // A file whose last line has no line break reads the same.
    QByteArray unterminated = script(lines, "\n");
    unterminated.chop(1);
    EXPECT_EQ(importText(unterminated, "d_test", lib).data, crlf.data);
}

TEST(SphereImport, TextsComeFromTheTextSection)
{
    ImportLibrary lib;
    const struct {
        const char* name;
        QStringList elements;
        QStringList texts;
        QStringList records;
        QStringList errors;
    } cases[] = {
        {"index 1 of two texts",
         {"text 40 60 95 1"},
         {"Hello", "World"},
         {"text", "40", "60", "95", "World"},
         {}},
        {"index past the last text keeps the index",
         {"text 40 60 95 1"},
         {"Hello"},
         {"text", "40", "60", "95", "1"},
         {"NO SUCH TEXT (1)"}},
        {"a negative index",
         {"text 1 1 1 -1"},
         {"Hello"},
         {"text", "1", "1", "1", "-1"},
         {"NO SUCH TEXT (-1)"}},
        {"a missing index reads as 0", {"text 1 1 1"}, {"Hello"}, {"text", "1", "1", "1", "Hello"}, {}},
        {"blank lines count for the indexes",
         {"text 1 1 1 1", "text 2 2 2 2"},
         {"", "after", ""},
         {"text", "1", "1", "1", "after", "text", "2", "2", "2", ""},
         {}},
        {"texts keep their blanks",
         {"text 1 1 1 0"},
         {"  two  words "},
         {"text", "1", "1", "1", "  two  words "},
         {}},
        {"no texts at all: every missing text is listed, in list order",
         {"text 1 1 1 7", "text 2 2 2 0"},
         {},
         {"text", "1", "1", "1", "7", "text", "2", "2", "2", "0"},
         {"NO SUCH TEXT (7)", "NO SUCH TEXT (0)"}},
    };
    for (const auto& c : cases) {
        const Outcome o = importText(script(dialog(c.elements, c.texts)), "d_test", lib);
        ASSERT_EQ(o.result, ImportResult::Complete) << c.name;
        EXPECT_TRUE(sameLines(o.data, block("0", c.records))) << c.name;
        EXPECT_TRUE(sameLines(o.errors, c.errors)) << c.name;
    }
}

TEST(SphereImport, EventsComeFromTheButtonSection)
{
    ImportLibrary lib;
    const auto buttonRecord = [](const QString& hasEvents, const QString& events) {
        return QStringList{"button", "10", "10", "Red gem.BMP", "1", "0", hasEvents, events};
    };
    const struct {
        const char* name;
        QStringList buttons;
        QString end;
        QStringList record;
    } cases[] = {
        {"the block between ON=3 and ON=4",
         {"ON=3", "say Hello", "ON=4", "say Bye"},
         "[EOF]",
         buttonRecord("1", "say Hello")},
        {"ONBUTTON=3 starts a block too",
         {"ONBUTTON=3", "say Hello", "ONBUTTON=4"},
         "[EOF]",
         buttonRecord("1", "say Hello")},
        {"without a marker the number stays in the events field",
         {"ON=4", "say Bye"},
         "[EOF]",
         buttonRecord("0", "3")},
        {"a marker must be the whole line",
         {"ON=30", "x", "ON=3 ", "y", " ON=3", "z"},
         "[EOF]",
         buttonRecord("0", "3")},
        {"the first matching block is used",
         {"ON=3", "first", "ON=3", "second"},
         "[EOF]",
         buttonRecord("1", "first")},
        {"the last block stops before the end line, not collecting it",
         {"ON=3", "say a", "say b"},
         "[DIALOG d_next]",
         buttonRecord("1", "say a\nsay b")},
        {"blank lines inside are kept, blank lines at the end are not",
         {"ON=3", "", "say a", "", "say b", "", "\t", ""},
         "[EOF]",
         buttonRecord("1", "\nsay a\n\nsay b")},
        {"any line beginning with a marker ends the block",
         {"ON=3", "say a", "ON=foo", "x"},
         "[EOF]",
         buttonRecord("1", "say a")},
        {"an empty block leaves the button without events",
         {"ON=3", "", "ON=4", "x"},
         "[EOF]",
         buttonRecord("0", "")},
        // The designer's own "55i - 99g" export writes "on=", and the server reads markers
        // in any case; so markers are found in any letter case.
        {"markers in lower or mixed case",
         {"on=3", "say Hello", "On=4", "say Bye"},
         "[EOF]",
         buttonRecord("1", "say Hello")},
        {"onbutton= in any case",
         {"OnButton=3", "say Hello", "onbutton=4"},
         "[EOF]",
         buttonRecord("1", "say Hello")},
    };
    for (const auto& c : cases) {
        const Outcome o =
            importText(script(dialog({"button 10 10 4005 4007 1 0 3"}, {}, c.buttons, c.end)), "d_test", lib);
        ASSERT_EQ(o.result, ImportResult::Complete) << c.name;
        EXPECT_TRUE(sameLines(o.data, block("0", c.record))) << c.name;
        EXPECT_TRUE(o.errors.isEmpty()) << c.name;
    }

    // Markers are looked for in the whole dialog, and buttons sharing a number share its
    // events; another dialog's markers are never seen.
    const QStringList lines = {"[DIALOG d_x]",
                               "[DIALOG d_x TEXT]",
                               "[DIALOG d_x BUTTON]",
                               "ON=1",
                               "not ours",
                               "[DIALOG d_test]",
                               "button 0 0 4005 0 0 0 1",
                               "page 1",
                               "button 0 0 4005 0 0 0 1",
                               "button 0 0 4005 0 0 0 2",
                               "[DIALOG d_test TEXT]",
                               "[DIALOG d_test BUTTON]",
                               "ON=2",
                               "two",
                               "ON=1",
                               "one",
                               "[EOF]"};
    const Outcome shared = importText(script(lines), "d_test", lib);
    ASSERT_EQ(shared.result, ImportResult::Complete);
    EXPECT_EQ(shared.data, block("0", {"button", "0", "0", "Red gem.BMP", "0", "0", "1", "one"}) +
                               block("1", {"button", "0", "0", "Red gem.BMP", "0", "0", "1", "one", "button",
                                           "0", "0", "Red gem.BMP", "0", "0", "1", "two"}));
}

TEST(SphereImport, ButtonPicturesComeFromTheLibraryByUpNumber)
{
    ImportLibrary lib;
    const Outcome o = importText(script(dialog({"button 1 1 4005 9 0 0 0",      // FA5: Red gem
                                                "button 2 2 10 4007 0 0 0",     // a and B: a first
                                                "button 3 3 999 4007 0 0 0"})), // none: fallback
                                 "d_test", lib);
    ASSERT_EQ(o.result, ImportResult::Complete);
    EXPECT_TRUE(sameLines(o.data, block("0", {"button", "1", "1", "Red gem.BMP",  "0", "0", "0", "0",
                                              "button", "2", "2", "a.BMP",        "0", "0", "0", "0",
                                              "button", "3", "3", "Blue dot.bmp", "0", "0", "0", "0"})));

    // Without a button folder every button gets the fallback.
    QTemporaryDir empty;
    ImageLibrary none(empty.path() + "/");
    SphereImport import(none);
    ASSERT_EQ(import.runOnScript(script(dialog({"button 1 1 4005 0 0 0 0"})), "d_test"),
              ImportResult::Complete);
    EXPECT_EQ(import.importList().line(5), QString("Blue dot.bmp"));
}

TEST(SphereImport, LibraryFailuresStopTheImport)
{
    const struct {
        const char* name;
        const char* picture;
        const char* description; // nullptr: no description file
        QByteArray lines;
        QString message; // "%1" stands for the base folder
    } cases[] = {
        {"a picture without description", "Lost.bmp", nullptr, "", "Cannot open file %1DATA/buttons/Lost.cs"},
        {"a description that is no hexadecimal number", "Bad.bmp", "Bad.CS", "ZZ\r\n1\r\n",
         "'0xZZ' is not a valid integer value"},
        {"an empty description", "Empty.bmp", "Empty.cs", "", "List index out of bounds (0)"},
    };
    for (const auto& c : cases) {
        ImportLibrary lib;
        lib.button(c.picture, c.description ? c.description : "", c.lines);
        SphereImport import(lib.library());
        try {
            import.runOnScript(script(dialog({"button 1 1 1 2 0 0 0"})), "d_test");
            FAIL() << c.name;
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), QString(c.message).replace("%1", lib.base())) << c.name;
        }
    }

    // The lookup stops at the first match: a broken description sorted after it is never read.
    ImportLibrary lib;
    lib.button("zz lost.bmp", "", "");
    const Outcome o = importText(script(dialog({"button 1 1 4005 0 0 0 0"})), "d_test", lib);
    EXPECT_EQ(o.result, ImportResult::Complete);
}

// Every line of the dialog is read as a command too, so the values here are keywords
// that are no element command.
TEST(SphereImport, KeywordValuesAreKeptApartFromTheStructure)
{
    ImportLibrary lib;
    const QStringList elements = {"text 1 1 1 0", "text 2 2 2 1", "text 3 3 3 2", "button 0 0 4005 0 0 0 1",
                                  "button 0 0 4005 0 0 0 2"};
    const QStringList texts = {"}EOP", "MISC", "Text\x1fwith separator"};
    const QStringList buttons = {"ON=1", "LOCATION", "ON=2", "{BOP"};
    const Outcome o = importText(script(dialog(elements, texts, buttons)), "d_test", lib);
    ASSERT_EQ(o.result, ImportResult::Complete);
    EXPECT_TRUE(sameLines(
        o.data, block("0", {"text",   "1",           "1",         "1",           "}EOP ",
                            "text",   "2",           "2",         "2",           "MISC ",
                            "text",   "3",           "3",         "3",           "Text with separator",
                            "button", "0",           "0",         "Red gem.BMP", "0",
                            "0",      "1",           "LOCATION ", "button",      "0",
                            "0",      "Red gem.BMP", "0",         "0",           "1",
                            "{BOP "})));
    EXPECT_TRUE(sameLines(
        o.errors, {"EVENTS (1): the project file keyword LOCATION, stored with a blank after it",
                   "EVENTS (2): the project file keyword {BOP, stored with a blank after it",
                   "TEXT (0): the project file keyword }EOP, stored with a blank after it",
                   "TEXT (1): the project file keyword MISC, stored with a blank after it",
                   "TEXT (2): the byte 0x1F, which project files use for line breaks, stored as a blank"}));
    EXPECT_EQ(test::importStructureProblem(o.data).toStdString(), "");
}

TEST(SphereImport, ScriptFilesAndProgress)
{
    ImportLibrary lib;
    SphereImport import(lib.library());
    // The Import dialog's path field starts with this text when nothing was browsed.
    EXPECT_EQ(import.run("Sphere Script to open", "d_test"), ImportResult::NoFile);
    EXPECT_TRUE(sameLines(import.errors(), QStringList{"No such file (Sphere Script to open)"}));
    EXPECT_EQ(import.run(lib.path("DATA"), "d_test"), ImportResult::NoFile);
    EXPECT_TRUE(sameLines(import.errors(), QStringList{"No such file (" + lib.path("DATA") + ")"}));

    // A long file: the progress runs up to its last line in a bounded number of reports.
    QStringList lines;
    for (int i = 0; i < 100000; ++i)
        lines << "// filler";
    lines += dialog({"gumppic 1 1 1"});
    test::writeBytes(lib.path("dialogs.scp"), script(lines));
    std::vector<std::pair<int, int>> reports;
    const auto progress = [&](int position, int maximum) { reports.emplace_back(position, maximum); };
    ASSERT_EQ(import.run(lib.path("dialogs.scp"), "d_test", progress), ImportResult::Complete);
    EXPECT_TRUE(sameLines(import.importList().lines(), block("0", {"gumppic", "1", "1", "1.bmp"})));
    ASSERT_GE(reports.size(), 3u);
    EXPECT_LE(reports.size(), 1000u);
    EXPECT_EQ(reports.front().first, 0);
    EXPECT_EQ(reports.back(), std::make_pair(int(lines.size()) - 1, int(lines.size()) - 1));
    for (std::size_t k = 1; k < reports.size(); ++k) {
        EXPECT_LE(reports[k - 1].first, reports[k].first);
        EXPECT_EQ(reports[k].second, int(lines.size()) - 1);
    }

    // A later run starts afresh: nothing of the previous dialog or its messages remains.
    EXPECT_EQ(import.runOnScript(script({"[DIALOG d_test]"}), "d_test"), ImportResult::Incomplete);
    EXPECT_EQ(import.sectionStage(), 0);
    EXPECT_TRUE(import.importList().lines().isEmpty());
    EXPECT_TRUE(sameLines(import.errors(), QStringList{"Unable to find the text section"}));
}

// Export a project in "55i - 99g" and import it again: the element records come back as
// they were, events included. Only what the script cannot carry differs: the button picture
// is whichever library button has the up number, and a button without events keeps the
// number it was written with (0) in its events field.
TEST(SphereImport, RoundTripThroughTheExport)
{
    ImportLibrary lib;
    lib.button("Blue dot.bmp", "Blue dot.CS", "1\r\n2\r\n");
    // clang-format off
    const QStringList project = {
        "{BOP", "0",
        "resizepic", "0", "0", "5054.bmp", "300", "200",
        "gumppic", "20", "20", "13BE.bmp",
        "button", "100", "150", "Blue dot.bmp", "1", "0", "1", "say Hello",
        "text", "40", "60", "95", "Welcome",
        "button", "5", "5", "Red gem.bmp", "0", "2", "0", "",
        "}EOP",
        "LOCATION", "100", "120",
        "MISC", "1", "1",
        "{BOP", "2",
        "text", "1", "2", "33", " spaced  text ",
        "button", "7", "8", "Red gem.bmp", "0", "0", "1", "line one\n\nline three",
        "gumppic", "0", "0", "A3C.bmp",
        "text", "0", "0", "0", "",
        "}EOP",
        "{BOP", "1", "}EOP"};
    const QStringList expected = {
        "{BOP", "0",
        "resizepic", "0", "0", "5054.bmp", "300", "200",
        "gumppic", "20", "20", "13BE.bmp",
        "button", "100", "150", "Blue dot.BMP", "1", "0", "1", "say Hello",
        "text", "40", "60", "95", "Welcome",
        "button", "5", "5", "Red gem.BMP", "0", "2", "0", "0",
        "}EOP",
        "{BOP", "2",
        "text", "1", "2", "33", " spaced  text ",
        "button", "7", "8", "Red gem.BMP", "0", "0", "1", "line one\n\nline three",
        "gumppic", "0", "0", "A3C.bmp",
        "text", "0", "0", "0", "",
        "}EOP",
        "{BOP", "1", "}EOP"};
    // clang-format on
    SphereExport exporter;
    QStringList memo;
    exporter.run(ElementList(project), sphere::kDialect55i, "d_round", lib.library(), memo);
    // The exported dialog pasted between two others of a script file.
    const QByteArray file =
        script(dialog({"gumppic 1 1 1"})) + scriptBytes(memo) + script({"[DIALOG d_after]", "[EOF]"});
    const Outcome o = importText(file, "d_round", lib);
    ASSERT_EQ(o.result, ImportResult::Complete) << o.errors.join('|').toStdString();
    EXPECT_TRUE(sameLines(o.data, expected));
    EXPECT_TRUE(o.errors.isEmpty()) << o.errors.join('|').toStdString();
}

TEST(SphereImport, CommandLine)
{
    ImportLibrary lib;
    const QString scriptPath = lib.path("dialogs.scp");
    const QString output = lib.path("out/d_test.MVN");
    QDir().mkpath(lib.path("out"));
    test::writeBytes(scriptPath, script(dialog({"text 1 2 3 0", "text 4 5 6 9", "button 1 1 4005 0 1 0 1"},
                                               {"Hi"}, {"ON=1", "say Hi"})));
    QByteArray out, err;
    EXPECT_EQ(
        test::runCli({"import", scriptPath, "--dialog", "D_TEST", "--output", output, "--base", lib.base()},
                     &out, &err),
        0);
    EXPECT_EQ(err, QByteArray("NO SUCH TEXT (9)\n"));
    EXPECT_EQ(project_file::read(output),
              block("0", {"text", "1", "2", "3", "Hi", "text", "4", "5", "6", "9", "button", "1", "1",
                          "Red gem.BMP", "1", "0", "1", "say Hi"}));

    // A run that imports nothing lists why and leaves an existing project as it was.
    test::writeBytes(output, "kept\r\n");
    EXPECT_EQ(
        test::runCli({"import", scriptPath, "--dialog", "d_none", "--output", output, "--base", lib.base()},
                     &out, &err),
        1);
    EXPECT_EQ(err, (kNoDialog + "\n").toLatin1());
    EXPECT_EQ(test::readBytes(output), QByteArray("kept\r\n"));
    EXPECT_EQ(
        test::runCli({"import", lib.path("missing.scp"), "--dialog", "d", "--output", output}, &out, &err),
        1);
    EXPECT_EQ(err, ("No such file (" + lib.path("missing.scp") + ")\n").toLatin1());

    // Library failures are reported like every other error.
    lib.button("Lost.bmp", "", "");
    EXPECT_EQ(
        test::runCli({"import", scriptPath, "--dialog", "d_test", "--output", output, "--base", lib.base()},
                     &out, &err),
        1);
    EXPECT_EQ(err, ("Cannot open file " + lib.base() + "DATA/buttons/Lost.cs\n").toLatin1());
    EXPECT_EQ(test::readBytes(output), QByteArray("kept\r\n"));

    for (const QStringList& usage :
         {QStringList{"import"}, QStringList{"import", scriptPath, "--output", output},
          QStringList{"import", scriptPath, "--dialog", "d_test"},
          QStringList{"import", scriptPath, "--dialog"},
          QStringList{"import", scriptPath, "--dialog", "d", "--output", output, "--bogus"},
          QStringList{"import", scriptPath, "other", "--dialog", "d", "--output", output}})
        EXPECT_EQ(test::runCli(usage, &out, &err), 2) << usage.join(' ').toStdString();
}

// Inputs that break the line structure when values are not guarded, in the fuzzer's form:
// the first line is the dialog name, the rest the script. Each must import completely
// into a well-formed list.
TEST(SphereImport, RegressionFixtures)
{
    ImportLibrary lib;
    const QDir dir(QStringLiteral(MORVANE_FIXTURES_DIR) + "/import");
    const QStringList files = dir.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty()) << dir.path().toStdString();
    for (const QString& file : files) {
        const QByteArray bytes = test::readBytes(dir.filePath(file));
        const qsizetype nameEnd = bytes.indexOf('\n');
        ASSERT_GE(nameEnd, 0) << file.toStdString();
        SphereImport import(lib.library());
        ASSERT_EQ(import.runOnScript(bytes.mid(nameEnd + 1), QString::fromLatin1(bytes.left(nameEnd))),
                  ImportResult::Complete)
            << file.toStdString();
        EXPECT_EQ(test::importStructureProblem(import.importList().lines()).toStdString(), "")
            << file.toStdString();
    }
}
