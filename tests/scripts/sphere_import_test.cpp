/*
 * Feeds small dialog scripts to SphereImport and compares the element list, the messages and the
 * result it gives with lists written out by hand. The first tests check the word, number and
 * layout readers on their own. The others build a script from lines with dialog() and script(),
 * run it through importText() against an ImportLibrary in a scratch folder, and compare flat lists
 * of lines, in which block() stands for one page. The later tests add failures that throw,
 * progress reports, and round trips in which SphereExport writes the imported list back as a
 * script. Line numbers are part of the expected messages, so adding or removing a line in a script
 * shifts them.
 */
#include "common/error.h"
#include "document/project_file.h"
#include "import_structure.h"
#include "rendering/image_library.h"
#include "scripts/script_layout.h"
#include "scripts/script_sections.h"
#include "scripts/script_words.h"
#include "scripts/sphere_export.h"
#include "scripts/sphere_import.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "same_lines.h"

#include <limits>

using namespace morvane;
using morvane::test::sameLines;

namespace {

// A button library in a scratch folder. "a" and "B" share their up art number (10), so
// the one that comes first without regard to case ("a") must win; byte order would pick
// "B". The base text ends in "/".
class ImportLibrary {
public:
    // The members are constructed before this body runs, so m_library is given its folder while
    // the folder is still empty. Tests also add pictures after construction, so they count on the
    // import seeing files written later.
    ImportLibrary()
    {
        // A description holds the up art and then the down art in hexadecimal, one per line: FA5
        // and FA7 are the 4005 and 4007 of the button commands in the scripts.
        button("Red gem.bmp", "Red gem.CS", "FA5\r\nFA7\r\n");
        // Art 10 and 11, the pair a script writes as "button x y 10 11".
        button("a.bmp", "a.cs", "A\r\nB\r\n");
        // Art 10 and 12. The lower-case "a" on the up line also shows that the hexadecimal digits
        // of a description are read in either case.
        button("B.BMP", "B.CS", "a\r\nC\r\n");
    }
    // Writes a picture and its description into the button folder. The picture is just the two
    // bytes "BM", which hold no pixels: finding a button by its art needs the file name and the
    // description, not the image.
    void button(const QString& picture, const QString& description, const QByteArray& lines)
    {
        test::writeBytes(m_dir.filePath("DATA/buttons/" + picture), "BM");
        // An empty description name leaves the picture without a description file, the state the
        // failure tests need. Empty lines with a name are another case: they give a description
        // file that exists but has no lines.
        if (!description.isEmpty())
            test::writeBytes(m_dir.filePath("DATA/buttons/" + description), lines);
    }
    // Ends in "/" like the text given to m_library, so a second ImageLibrary made from it works on
    // the same folder and messages that contain the path can be compared.
    QString base() const { return m_dir.path() + "/"; }
    const ImageLibrary& library() const { return m_library; }
    QString path(const QString& relative) const { return m_dir.filePath(relative); }

private:
    // Must stay declared before m_library, whose initialiser reads this path. Members are
    // destroyed in reverse order, so the folder also outlasts the library that points into it.
    QTemporaryDir m_dir;
    ImageLibrary m_library{m_dir.path() + "/"};
};

// Joins the lines into script bytes with a line end after each one, the last included. The text
// passes through Latin-1, one byte per character, so characters beyond that range cannot be tested
// this way; the wide character test hands over split lines instead.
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

// Gives one page as the list stores it: the opening keyword, the page number, the records one
// field per line, and the closing keyword. Without records it is the empty page that the importer
// writes for page 0 when a script puts nothing there.
QStringList block(const QString& page, const QStringList& records = {})
{
    return QStringList{"{BOP", page} + records + QStringList{"}EOP"};
}

// Copies of what one import left behind, so the checks can go on after the SphereImport itself is
// gone.
struct Outcome {
    ImportResult result;
    QStringList data;
    QStringList errors;
};

// Runs one import with an importer of its own, so no list or message of an earlier case can reach
// the next. An Error thrown by the import passes through to the caller.
Outcome importText(const QByteArray& bytes, const QString& name, const ImportLibrary& lib)
{
    SphereImport import(lib.library());
    const ImportResult result = import.runOnScript(bytes, name);
    return {result, import.importList().lines(), import.errors()};
}

// The dialog-wide records of a dialog read by dialog(): its position line and no flags.
const QStringList kRecords = {"LOCATION", "100", "100", "MISC", "0", "0"};
// Those of a dialog without a position line.
const QStringList kNoFlags = {"MISC", "0", "0"};

// The one message expected when no layout section has the asked name; the list stays empty then.
const QString kNoDialog = "I found no dialog in file with such name";

// Builds the message for a line that is dropped. Lines count from 1 here, unlike
// ScriptDialog::line and firstLine(), which count from 0. The last two values go in with a single
// arg() call, so a percent sign followed by a digit in the script text is not taken for a
// placeholder.
QString notImported(int line, const QString& why, const QString& text)
{
    return QStringLiteral("Line %1 not imported (%2): %3").arg(line).arg(why, text);
}
// Builds the message for a line that survives in the list, either in a verbatim record or in the
// EVENTBLOCKS record. The message shows the line without the blanks around it, while the record
// keeps them: "ON=2 " is reported as "ON=2" but stored with its blank.
QString kept(int line, const QString& why, const QString& text)
{
    return QStringLiteral("Line %1 kept as written (%2): %3").arg(line).arg(why, text);
}
// Also expected for a second position line: "70, 70" between the elements is no longer a position
// but a command nobody knows.
const QString kUnknown = "a command the designer has no element for";
// Applies to the position words of an element, such as "*10" or "+5". Elsewhere a plus sign is
// just a sign: "page +2" is page 2.
const QString kRelative = "a relative position";
const QString kExpression = "an expression";
// Wider than its words: it is also the reason for numbers that do not fit 32 bits, for a negative
// page and for negative button art.
const QString kNoNumber = "a word that is no number";
// The reason for a block of events whose marker names neither an id of a button in this dialog nor
// the close event, and for a block that comes after another one already used for the same id.
const QString kNoButton = "the events of no button";

} // namespace

TEST(ScriptWords, NumbersAsTheServerReadsThem)
{
    // The digits 2147483648 do not fit an int, so the smallest int cannot be written as a minus
    // sign before an int literal.
    const int kMin = std::numeric_limits<int>::min();
    // A word is read from its start as far as it makes a number. "12abc" gives 12 and "0x" gives
    // 0, but neither is whole; "x1" and "-" have nothing to read and give no value. Hexadecimal
    // example: "0480" is 4*256 + 8*16 = 1152. The limit of eight hexadecimal digits counts from
    // the first digit that is not 0, so "000000000000FF" is still 255.
    const struct {
        const char* word;
        // Empty both when the word does not begin with a number and when the number does not fit;
        // callers cannot tell the two apart.
        std::optional<int> value;
        // True where the whole word was used up by the number. It can be false although a value
        // was read, so the two functions have to be checked separately.
        bool whole;
    } cases[] = {{"100", 100, true},
                 {"0", 0, true},
                 {"0480", 1152, true}, // a leading 0 makes it hexadecimal
                 {"013be", 5054, true},
                 {"0x13BE", 5054, true},
                 {"0X13be", 5054, true},
                 {"007", 7, true},
                 {"010", 16, true},
                 {"0FFFFFFFF", -1, true}, // eight digits wrap into 32 bits
                 {"000000000000FF", 255, true},
                 {"0123456789", std::nullopt, false}, // nine hexadecimal digits
                 {"-0x10", -16, true},
                 {"0x", 0, false},
                 {"0xZZ", 0, false},
                 {"12abc", 12, false},
                 {"-5", -5, true},
                 {"+7", 7, true},
                 {"1//comment", 1, false},
                 {"2147483647", 2147483647, true},
                 {"-2147483648", kMin, true},
                 {"2147483648", std::nullopt, false},
                 {"-2147483649", std::nullopt, false},
                 {"99999999999999999999999999", std::nullopt, false},
                 {"", std::nullopt, false},
                 {"-", std::nullopt, false},
                 {"+", std::nullopt, false},
                 {"--5", std::nullopt, false},
                 {"x1", std::nullopt, false},
                 {"<eval 5>", std::nullopt, false},
                 {"\xb2", std::nullopt, false}}; // superscript two is no decimal digit
    for (const auto& c : cases) {
        // Read as Latin-1, so that the byte 0xB2 becomes the single character superscript two.
        // That character counts as a digit in Unicode, but must not start a number here.
        EXPECT_EQ(scriptNumber(QString::fromLatin1(c.word)), c.value) << c.word;
        EXPECT_EQ(isWholeScriptNumber(QString::fromLatin1(c.word)), c.whole) << c.word;
    }
    // Words of a million digits are read in one pass.
    EXPECT_EQ(scriptNumber(QString(1000000, QLatin1Char('9'))), std::nullopt);
    // A million zeros are leading zeros and do not count against the eight digits: what is left is
    // 42, read as hexadecimal because of the zeros, so the value is 66.
    EXPECT_EQ(scriptNumber(QString(1000000, QLatin1Char('0')) + "42"), 0x42);
}

// Follows one line from left to right through a ScriptWords object. command() and nextWord() move
// past the word they return, while rest() only looks at what is left.
TEST(ScriptWords, WordsCommentsAndTheRestOfALine)
{
    // Tabs, carriage returns and the control character 0x01 all separate words just like a blank
    // does, so the third word is "20" and not the control character.
    ScriptWords words(QStringLiteral("\t dtext\t10 \x01 20\r  two  words \r"));
    EXPECT_EQ(words.command(), QStringLiteral("dtext"));
    EXPECT_EQ(words.nextWord(), QStringLiteral("10"));
    EXPECT_EQ(words.nextWord(), QStringLiteral("20"));
    // The blanks at both ends are gone, the two between the words remain. Texts that stand inline
    // in a command depend on this.
    EXPECT_EQ(words.rest(), QStringLiteral("two  words"));
    // Still "two", because rest() took nothing off the line.
    EXPECT_EQ(words.nextWord(), QStringLiteral("two"));
    EXPECT_EQ(words.nextWord(), QStringLiteral("words"));
    EXPECT_TRUE(words.nextWord().isEmpty()); // the line has run out
    EXPECT_TRUE(words.rest().isEmpty());

    for (const char* blank : {"", "   ", "\t\t", "\x1f"})
        EXPECT_TRUE(ScriptWords(QString::fromLatin1(blank)).command().isEmpty()) << blank;

    // Only the comment is cut; the blank before it stays. Callers that need a clean end have to
    // trim as well.
    EXPECT_EQ(withoutComment(QStringLiteral("ON=1 // travel")), QStringLiteral("ON=1 "));
    EXPECT_EQ(withoutComment(QStringLiteral("gumppic 1 2 3//x")), QStringLiteral("gumppic 1 2 3"));
    EXPECT_EQ(withoutComment(QStringLiteral("no comment / here")), QStringLiteral("no comment / here"));
    // Two slashes must stand side by side to start a comment, so the single ones in "a/b/" are
    // passed over and the cut comes at the "//" after the blank.
    EXPECT_EQ(withoutComment(QStringLiteral("a/b/ //c")), QStringLiteral("a/b/ "));
    EXPECT_EQ(withoutComment(QStringLiteral("ends in a slash/")), QStringLiteral("ends in a slash/"));
    EXPECT_EQ(withoutComment(QStringLiteral("//")), QString());
    // Trimming takes tabs and the carriage return off the ends but leaves blanks between words
    // alone.
    EXPECT_EQ(trimmedLine(QStringLiteral(" \t a b \r")), QStringLiteral("a b"));
}

// Two functions read the command of a line, one alone and one together with the rest of the line.
// The test holds them to each other and not to fixed words, so a change to how one of them treats
// comments, case or blanks has to be made in the other too.
TEST(ScriptLayout, CommandAloneIsTheCommandOfTheWholeLine)
{
    for (const char* line : {"button 1 2 4005 4007 1 0 3", "  BUTTON 1", "button//x 1 2", "// button 1", "",
                             "   ", "a//b", "textentrylimited 1 2", "tooltip 5 x y", "nodispose", "texts 1",
                             "dtext 1 2 3 hi // there", "ButtonTileArt 1 2", "70, 70", "\tpage 1"})
        EXPECT_EQ(layoutCommand(QString::fromLatin1(line)), readLayoutLine(QString::fromLatin1(line)).command)
            << line;
}

// The name is the art number in upper-case hexadecimal without leading zeros: 5054 is 13BE.
TEST(SphereImport, GumpPictureNames)
{
    // Two edges: 0 leaves no digits at all, so the name is just ".bmp", and -1 is written as its
    // 32 bits, FFFFFFFF.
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
    // What most cases below must give: art 100 is hexadecimal 64, and since these scripts have no
    // position line there is no LOCATION record, just the MISC record.
    const QStringList done = block("0", {"gumppic", "1", "2", "64.bmp"}) + kNoFlags;
    // Headers match without regard to case, to blanks around the name and to whatever follows the
    // closing bracket, but the whole name must match: d_test2 is not d_test. Only the layout
    // section is needed for a dialog to be found; its text and button sections may stand before it
    // or be absent, and then count as empty.
    const struct {
        const char* name;
        QStringList lines;
        // The name as a user would type it, possibly in other case or with blanks around it.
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
        {"blanks around the name and a comment after the header",
         {"[DIALOG   d_test ] // main menu", "gumppic 1 2 100", "  [DIALOG d_test   TEXT ]xyz",
          "[DIALOG d_test BUTTON]//x"},
         " d_test ",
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
        {"a text section alone is no dialog",
         {"[DIALOG d_test TEXT]", "Hi"},
         "d_test",
         ImportResult::NoDialog,
         {},
         {kNoDialog}},
        // Overturned: a missing text or button section used to refuse the dialog.
        {"no text and no button section: both are empty",
         {"[DIALOG d_test]", "gumppic 1 2 100"},
         "d_test",
         ImportResult::Complete,
         done,
         {}},
        {"the sections in any order and anywhere in the file",
         {"[DIALOG d_test BUTTON]", "ON=1", "say hi", "[DIALOG d_test TEXT]", "Hi", "[DIALOG d_test]",
          "button 1 2 4005 4007 1 0 1", "text 3 4 5 0"},
         "d_test",
         ImportResult::Complete,
         block("0",
               {"button", "1", "2", "Red gem.BMP", "1", "0", "1 1", "say hi", "text", "3", "4", "5", "Hi"}) +
             kNoFlags,
         {}},
        {"an empty name",
         {"[DIALOG ]", "[DIALOG  TEXT]", "[DIALOG  BUTTON]", "[EOF]"},
         "",
         ImportResult::Complete,
         block("0") + kNoFlags,
         {}},
        // Overturned: only a [DIALOG or [EOF] line used to end the dialog, so the
        // commands after [FUNCTION x] became elements.
        {"the layout ends at the next line beginning with [",
         {"[DIALOG d_test]", "gumppic 1 2 100", "[FUNCTION x]", "gumppic 3 4 100", "[dialogue]",
          "gumppic 5 6 100"},
         "d_test",
         ImportResult::Complete,
         done,
         {}},
    };
    for (const auto& c : cases) {
        // Comparing the messages as well as the list matters here: a dialog found with a section
        // overlooked could still give the right elements.
        const Outcome o = importText(script(c.lines), c.dialogName, lib);
        EXPECT_EQ(o.result, c.result) << c.name;
        EXPECT_TRUE(sameLines(o.data, c.data)) << c.name;
        EXPECT_TRUE(sameLines(o.errors, c.errors)) << c.name;
    }
}

// The sections of one dialog are gathered by name, wherever they stand. The button section of
// d_test comes after the header of d_other and still belongs to d_test.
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
                               "gumppic 5 5 3", // a line of the function, not of d_test
                               "[DIALOG d_test TEXT]",
                               "Second",
                               "[DIALOG d_other]",
                               "[DIALOG d_test BUTTON]",
                               "ON=1",
                               "say second",
                               "[DIALOG d_third]",
                               "gumppic 9 9 9",
                               "[DIALOG d_third TEXT]",
                               "[DIALOG d_third BUTTON]",
                               "[EOF]"};
    // Other dialogs with their own text 0 and ON=1 surround d_test, so "First" or "say first" in
    // the result would mean that sections got mixed up.
    const Outcome o = importText(script(lines), "d_test", lib);
    ASSERT_EQ(o.result, ImportResult::Complete) << o.errors.join('|').toStdString();
    EXPECT_TRUE(sameLines(
        o.data, block("0", {"gumppic", "0", "0", "2.bmp", "text", "1", "1", "0", "Second"}) + kNoFlags +
                    QStringList{"EVENTBLOCKS", "ON=1\nsay second"}));
    // The marker has index 19 in the list above and messages count from 1, hence 20. It belongs to
    // no button because d_test has none, and its block moves to the EVENTBLOCKS record.
    EXPECT_TRUE(sameLines(o.errors, {kept(20, kNoButton, "ON=1")}));

    SphereImport import(lib.library());
    ASSERT_EQ(import.runOnScript(script(lines), "D_THIRD"), ImportResult::Complete);
    // Counted from 0: the index of the layout header.
    EXPECT_EQ(import.firstLine(), 21);
    // The index of the line after the layout, here the header of the text section, so the layout
    // is the lines from firstLine() up to but not including endLine().
    EXPECT_EQ(import.endLine(), 23);

    // Lists the layouts of a file without importing them, so it needs no image library. Text and
    // button sections are not listed as dialogs of their own.
    const std::vector<ScriptDialog> dialogs = SphereImport::listDialogs(script(lines));
    // Has to stop the test on failure, since the loop below uses the index of a dialog to read
    // from the four expected entries.
    ASSERT_EQ(dialogs.size(), 4u);
    const struct {
        const char* name;
        int line;
        // Counts the elements of the layout alone. d_test has 2, without the gumppic that stands
        // in the function after it, and d_other has none.
        int elements;
    } expected[] = {{"d_first", 1, 1}, {"d_test", 10, 2}, {"d_other", 17, 0}, {"d_third", 21, 1}};
    for (std::size_t k = 0; k < dialogs.size(); ++k) {
        EXPECT_EQ(dialogs[k].name, QString(expected[k].name));
        EXPECT_EQ(dialogs[k].line, expected[k].line);
        EXPECT_EQ(dialogs[k].elements, expected[k].elements) << expected[k].name;
    }
}

// The points where the designer once read scripts otherwise than the server does, one
// case each; the elements below dialog() start on line 3 of the script.
TEST(SphereImport, ReadsWhatTheServerReads)
{
    // Button art 4005 and 4007 in these scripts is FA5 and FA7, so it comes back as the "Red gem"
    // entry.
    ImportLibrary lib;
    // The second to last field of a button record tells about its events. It starts with 1 or 0
    // for a block found or not, followed by the id: "1 1" or "0 10". If the block serves more than
    // one id, its marker follows after a line break, as in "1 5\nON=4 9", so that buttons 5 and 9
    // can be seen to share it. ON=0 belongs to closing the dialog and becomes the ONCLOSE record.
    const struct {
        const char* name;
        QStringList lines;
        // Frames of resizepic are named in decimal and pictures of gumppic in hexadecimal, so the
        // same 013be gives "5054.bmp" in one and "13BE.bmp" in the other. A verbatim record holds
        // a position, the line as written and an empty field. The position is the element's own
        // where it can be read, 1 1 for "text 1 1 x 0", and 0 0 otherwise. Lists with verbatim
        // records begin with the format line.
        QStringList data;
        QStringList errors;
    } cases[] = {
        {"sections end at any header and at the end of the file",
         {"[DIALOG d_test]", "button 1 1 4005 4007 1 0 1", "[DIALOG d_test BUTTON]", "ON=1", "say hi",
          "[FUNCTION f_x]", "gumppic 2 2 2"},
         block("0", {"button", "1", "1", "Red gem.BMP", "1", "0", "1 1", "say hi"}) + kNoFlags,
         {}},
        {"a byte order mark, blanks and case in the headers",
         {"\xEF\xBB\xBF[dialog  D_TEST ] // main", "gumppic 1 1 1", "[Dialog d_test   Text]", "Hi",
          "[DIALOG d_test BUTTON ]//x"},
         block("0", {"gumppic", "1", "1", "1.bmp"}) + kNoFlags,
         {}},
        {"keywords in any case",
         dialog({"PAGE 1", "GumpPic 1 1 1", "Resizepic 0 0 1 2 3", "TEXT 1 1 1 0",
                 "Button 1 1 4005 4007 0 0 0", "NoClose"},
                {"Hi"}),
         block("0") + block("1", {"gumppic", "1", "1",           "1.bmp", "resizepic", "0", "0",  "1.bmp",
                                  "2",       "3", "text",        "1",     "1",         "1", "Hi", "button",
                                  "1",       "1", "Red gem.BMP", "0",     "0",         "0 0", ""}) +
             QStringList{"LOCATION", "100", "100", "MISC", "1", "0"},
         {}},
        {"numbers with a leading 0 are hexadecimal",
         dialog(
             {"text 1 1 0480 0", "gumppic 0 0 013be", "gumppic 0 0 0x13BE", "resizepic 010 0 013be 0100 0C8"},
             {"Hi"}),
         block("0", {"text", "1", "1", "1152", "Hi", "gumppic", "0", "0", "13BE.bmp", "gumppic", "0", "0",
                     "13BE.bmp", "resizepic", "16", "0", "5054.bmp", "256", "200"}) +
             kRecords,
         {}},
        {"dtext holds its text inline",
         dialog({"dtext 10 20 0480 Hello  world // greeting", "dtext 1 1 1", "text 2 2 2 0"},
                {"From the section"}),
         block("0", {"text", "10", "20", "1152", "Hello  world", "text", "1", "1", "1", "", "text", "2", "2",
                     "2", "From the section"}) +
             kRecords,
         {}},
        {"blank lines and comments are no texts",
         dialog({"text 1 1 1 0", "text 2 2 2 1", "text 3 3 3 2"},
                {"", "// a note", "first", "  ", "\t// x", "second"}),
         block("0", {"text", "1", "1", "1", "first", "text", "2", "2", "2", "second", "text", "3", "3", "3",
                     "2"}) +
             kRecords,
         {"NO SUCH TEXT (2)"}},
        {"event markers with comments and blanks, ranges, and the close event",
         dialog({"button 1 1 4005 4007 1 0 1", "button 1 1 4005 4007 1 0 5", "button 1 1 4005 4007 1 0 9",
                 "button 1 1 4005 4007 1 0 10"},
                {},
                {"ON=0", "say closed", "ON=1 // travel", "go", "ON=2 ", "unused", "ON=4 9 ", "ranged", ""}),
         block("0", {"button", "1", "1", "Red gem.BMP", "1", "0", "1 1", "go",
                     "button", "1", "1", "Red gem.BMP", "1", "0", "1 5\nON=4 9", "ranged",
                     "button", "1", "1", "Red gem.BMP", "1", "0", "1 9\nON=4 9", "ranged",
                     "button", "1", "1", "Red gem.BMP", "1", "0", "0 10", ""}) +
             kRecords + QStringList{"ONCLOSE", "say closed", "EVENTBLOCKS", "ON=2 \nunused"},
         {kept(14, kNoButton, "ON=2")}},
        {"the position line and the flags fill the location and misc records",
         {"[DIALOG d_test]", "  70,70 // centre", "nomove", "noclose"},
         block("0") + QStringList{"LOCATION", "70", "70", "MISC", "1", "1"},
         {}},
        {"the position line after blanks and comments, in hexadecimal",
         {"[DIALOG d_test]", "", "// first", "010 20"},
         block("0") + QStringList{"LOCATION", "16", "20", "MISC", "0", "0"},
         {}},
        // Overturned: tilepic, gumppic hues, checkertrans and htmlgump used to be listed;
        // the lines the designer cannot hold used to be left out.
        {"every line the designer cannot hold is kept as written and listed, the rest imports",
         dialog({"tilepic 1 1 1", "gumppic <SRC.X> 1 1", "gumppic *10 1 1", "gumppic 1 +5 1",
                 "gumppic 1 2 3 0480", "checkertrans 0 0 10 10", "htmlgump 0 0 100 20 1 0 0", "nodispose",
                 "text 1 1 x 0", "70, 70", "gumppic 2 2 2"}),
         QStringList{"MORVANE FORMAT 2"} +
             block("0", {"tilepic", "1", "1", "1",
                         "verbatim", "0", "0", "gumppic <SRC.X> 1 1", "",
                         "verbatim", "0", "0", "gumppic *10 1 1", "",
                         "verbatim", "0", "0", "gumppic 1 +5 1", "",
                         "gumppichue", "1", "2", "3.bmp", "1152", "checkertrans", "0", "0",
                         "10", "10", "htmlgump", "0", "0", "100", "20", "0", "0", "1",
                         "verbatim", "0", "0", "nodispose", "",
                         "verbatim", "1", "1", "text 1 1 x 0", "",
                         "verbatim", "0", "0", "70, 70", "",
                         "gumppic", "2", "2", "2.bmp"}) +
             kRecords,
         {kept(4, kExpression, "gumppic <SRC.X> 1 1"), kept(5, kRelative, "gumppic *10 1 1"),
          kept(6, kRelative, "gumppic 1 +5 1"), "NO SUCH TEXT (1)", kept(10, kUnknown, "nodispose"),
          kept(11, kNoNumber, "text 1 1 x 0"), kept(12, kUnknown, "70, 70")}},
    };
    for (const auto& c : cases) {
        const Outcome o = importText(script(c.lines), "d_test", lib);
        ASSERT_EQ(o.result, ImportResult::Complete) << c.name;
        EXPECT_TRUE(sameLines(o.data, c.data)) << c.name;
        EXPECT_TRUE(sameLines(o.errors, c.errors)) << c.name;
        // A second check that does not depend on the lists above: an empty answer means that the
        // lines form blocks and records correctly. It would catch an expected list that was itself
        // written with a field too many.
        EXPECT_EQ(test::importStructureProblem(o.data).toStdString(), "") << c.name;
    }
}

// Covers how page lines sort elements into blocks and how each command turns its words into
// fields.
TEST(SphereImport, ElementCommands)
{
    ImportLibrary lib;
    // Blocks appear in the order in which their pages are first named, after a block for page 0
    // that is there even when empty. Pages compare by value: "2", "02" and "+2" are one page, and
    // returning to it adds to the block that exists. Numbers left out at the end of a command
    // count as 0, so "gumppic 5 7" shows art 0, whose name is ".bmp".
    const struct {
        const char* name;
        QStringList elements;
        // Just the blocks; the loop adds the dialog-wide records, which are the same for all cases
        // because dialog() writes the same position line.
        QStringList data;
        QStringList errors;
    } cases[] = {
        {"a page line opens a block after the initial one",
         {"page 2", "gumppic 10 20 100"},
         block("0") + block("2", {"gumppic", "10", "20", "64.bmp"}),
         {}},
        {"a page named twice has one block; pages compare as numbers",
         {"page 2", "gumppic 1 1 1", "PAGE 02", "gumppic 2 2 2", "Page +2", "gumppic 3 3 3"},
         block("0") + block("2", {"gumppic", "1", "1", "1.bmp", "gumppic", "2", "2", "2.bmp", "gumppic", "3",
                                  "3", "3.bmp"}),
         {}},
        {"elements before any page line go to page 0, and back to it later",
         {"gumppic 1 1 1", "page 3", "gumppic 3 3 3", "page 0", "gumppic 0 0 0"},
         block("0", {"gumppic", "1", "1", "1.bmp", "gumppic", "0", "0", ".bmp"}) +
             block("3", {"gumppic", "3", "3", "3.bmp"}),
         {}},
        {"a page line without a number is page 0; an unreadable one is kept as written",
         {"page", "gumppic 1 1 1", "page x", "gumppic 2 2 2", "page -1"},
         QStringList{"MORVANE FORMAT 2"} +
             block("0", {"gumppic", "1", "1", "1.bmp", "verbatim", "0", "0", "page x", "", "gumppic", "2", "2",
                         "2.bmp", "verbatim", "0", "0", "page -1", ""}),
         {kept(5, kNoNumber, "page x"), kept(7, kNoNumber, "page -1")}},
        {"resizepic names its frame by decimal number",
         {"resizepic 0 0 5054 300 200"},
         block("0", {"resizepic", "0", "0", "5054.bmp", "300", "200"}),
         {}},
        {"gumppic names the picture in upper-case hexadecimal",
         {"gumppic 20 20 5054", "gumppic 1 2 0"},
         block("0", {"gumppic", "20", "20", "13BE.bmp", "gumppic", "1", "2", ".bmp"}),
         {}},
        {"numbers are written back in decimal; missing ones are 0",
         {"gumppic 5 7", "resizepic 1 2 3", "text 1 2 -3 0"},
         block("0", {"gumppic", "5", "7", ".bmp", "resizepic", "1", "2", "3.bmp", "0", "0", "text", "1", "2",
                     "-3", "0"}),
         {"NO SUCH TEXT (0)"}},
        // Overturned: an unreadable number used to read as 0 without a word.
        {"a number too large for 32 bits is listed",
         {"gumppic 99999999999 1 10", "gumppic 1 2 3"},
         QStringList{"MORVANE FORMAT 2"} +
             block("0", {"verbatim", "0", "0", "gumppic 99999999999 1 10", "", "gumppic", "1", "2", "3.bmp"}),
         {kept(3, kNoNumber, "gumppic 99999999999 1 10")}},
        {"tabs and comments after //",
         {"\tgumppic\t10\t20\t100 // backdrop", "gumppic 1 2 3//x", "// gumppic 7 7 7", "   // indented"},
         block("0", {"gumppic", "10", "20", "64.bmp", "gumppic", "1", "2", "3.bmp"}),
         {}},
    };
    for (const auto& c : cases) {
        // No texts and no button section contents are given, so a text element in these cases
        // keeps its index as its text and is reported.
        const Outcome o = importText(script(dialog(c.elements)), "d_test", lib);
        ASSERT_EQ(o.result, ImportResult::Complete) << c.name;
        EXPECT_TRUE(sameLines(o.data, c.data + kRecords)) << c.name;
        EXPECT_TRUE(sameLines(o.errors, c.errors)) << c.name;
    }
}

// Checks one CRLF import against a written list, then compares the other line ends with that
// result, so that the import itself and its independence of line ends fail separately.
TEST(SphereImport, LineEndsDoNotMatter)
{
    ImportLibrary lib;
    // The events end in a blank line on purpose: it must not become part of the events, whichever
    // line end is used.
    const QStringList lines = dialog({"page 1", "text 40 60 95 1", "button 1 2 4005 4007 1 0 3"},
                                     {"Hello", "World"}, {"ON=3", "say hi", ""});
    const Outcome crlf = importText(script(lines, "\r\n"), "d_test", lib);
    ASSERT_EQ(crlf.result, ImportResult::Complete);
    EXPECT_TRUE(sameLines(crlf.data, block("0") +
                                         block("1", {"text", "40", "60", "95", "World", "button", "1", "2",
                                                     "Red gem.BMP", "1", "0", "1 3", "say hi"}) +
                                         kRecords));
    // A lone carriage return has to end a line too, although it counts as a blank inside one.
    for (const char* eol : {"\n", "\r"})
        EXPECT_EQ(importText(script(lines, eol), "d_test", lib).data, crlf.data) << eol;
    // A file whose last line has no line break reads the same.
    QByteArray unterminated = script(lines, "\n");
    // One byte is the whole line end here because the script was made with "\n"; with CRLF this
    // would leave a carriage return behind.
    unterminated.chop(1);
    EXPECT_EQ(importText(unterminated, "d_test", lib).data, crlf.data);
}

// A text element names its text by an index into the text section, counted from 0. If there is no
// such text, the index itself is put where the text would be and a message is added, so the
// element is not lost.
TEST(SphereImport, TextsComeFromTheTextSection)
{
    ImportLibrary lib;
    // The index counts texts and not lines: in "", "first", "// note", "", "second" the index 1 is
    // "second". Unlike the words of a command, a text keeps the blanks at both of its ends.
    const struct {
        const char* name;
        QStringList elements;
        QStringList texts;
        // The content of page 0 alone; the loop wraps it in a block and adds the dialog-wide
        // records.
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
        // Overturned: blank lines used to count for the indexes.
        {"blank lines and comments do not count for the indexes",
         {"text 1 1 1 1", "text 2 2 2 0"},
         {"", "first", "// note", "", "second", ""},
         {"text", "1", "1", "1", "second", "text", "2", "2", "2", "first"},
         {}},
        {"texts keep their blanks",
         {"text 1 1 1 0"},
         {"  two  words "},
         {"text", "1", "1", "1", "  two  words "},
         {}},
        {"a text section ends at the next header",
         {"text 1 1 1 1"},
         {"Hello", "[FUNCTION f]", "not a text"},
         {"text", "1", "1", "1", "1"},
         {"NO SUCH TEXT (1)"}},
        {"no texts at all: every missing text is listed, in list order",
         {"text 1 1 1 7", "text 2 2 2 0"},
         {},
         {"text", "1", "1", "1", "7", "text", "2", "2", "2", "0"},
         {"NO SUCH TEXT (7)", "NO SUCH TEXT (0)"}},
    };
    for (const auto& c : cases) {
        // One case puts a header of its own among the texts. The text section ends there, and the
        // lines up to the next header belong to no section of the dialog.
        const Outcome o = importText(script(dialog(c.elements, c.texts)), "d_test", lib);
        ASSERT_EQ(o.result, ImportResult::Complete) << c.name;
        EXPECT_TRUE(sameLines(o.data, block("0", c.records) + kRecords)) << c.name;
        EXPECT_TRUE(sameLines(o.errors, c.errors)) << c.name;
    }
}

// The button section of dialog() starts on line 7 when there are no texts.
TEST(SphereImport, EventsComeFromTheButtonSection)
{
    // A marker starts a block that runs to the next marker or the end of the section. The cases
    // try ways of writing markers and check which block a button gets.
    ImportLibrary lib;
    // The button keeps its id (3); a block that serves several ids carries its markers.
    const auto buttonRecord = [](const QString& number, const QString& events) {
        // The number field is "1 3" for button 3 with a block and "0 3" without one, with the
        // markers added on lines of their own when the block serves several ids.
        return QStringList{"button", "10", "10", "Red gem.BMP", "1", "0", number, events};
    };
    // The first block whose marker names the id wins. With "ON=4 9" before "ON=1 5", id 3 lies
    // outside the first range and gets the second. "ON=5 1" holds no id at all, although 3 lies
    // between its numbers. Markers with nothing but blank lines between them act as one marker for
    // the block that follows, which is why "ON=3" and "ON=4" both appear in the number field of
    // the button.
    const struct {
        const char* name;
        QStringList buttons;
        // What dialog() puts after the buttons. One case ends in another section header, to show
        // that the last block stops there as it does at [EOF].
        QString end;
        QStringList record;
        // The dialog has one element and no texts, so the first button line is 7 and the third is
        // 9.
        QStringList errors;
        QString kept; // the blocks of no button, as the EVENTBLOCKS record keeps them
    } cases[] = {
        {"the block between ON=3 and ON=4",
         {"ON=3", "say Hello", "ON=4", "say Bye"},
         "[EOF]",
         buttonRecord("1 3", "say Hello"),
         {kept(9, kNoButton, "ON=4")},
         "ON=4\nsay Bye"},
        {"ONBUTTON=3 starts a block too",
         {"ONBUTTON=3", "say Hello", "ONBUTTON=4"},
         "[EOF]",
         buttonRecord("1 3", "say Hello"),
         {kept(9, kNoButton, "ONBUTTON=4")},
         "ONBUTTON=4"},
        {"ONBUTTON with a blank for the \"=\", and ON with a comma range",
         {"ONBUTTON 3", "say Hello", "ON=1, 2", "say One"},
         "[EOF]",
         buttonRecord("1 3", "say Hello"),
         {kept(9, kNoButton, "ON=1, 2")},
         "ON=1, 2\nsay One"},
        // Overturned: the number used to stand in the events field.
        {"without a block the button keeps its id and no events",
         {"ON=4", "say Bye"},
         "[EOF]",
         buttonRecord("0 3", ""),
         {kept(7, kNoButton, "ON=4")},
         "ON=4\nsay Bye"},
        // Overturned: "ON=3 " and " ON=3" used to be no markers of button 3.
        {"blanks and a comment around a marker",
         {"ON=30", "x", "  ON=3 // travel", "y"},
         "[EOF]",
         buttonRecord("1 3", "y"),
         {kept(7, kNoButton, "ON=30")},
         "ON=30\nx"},
        {"the first matching block is used",
         {"ON=3", "first", "ON=1 5", "second"},
         "[EOF]",
         buttonRecord("1 3", "first"),
         {kept(9, kNoButton, "ON=1 5")},
         "ON=1 5\nsecond"},
        {"of overlapping ranges, the first block that names the id",
         {"ON=4 9", "late", "ON=1 5", "early"},
         "[EOF]",
         buttonRecord("1 3\nON=1 5", "early"),
         {kept(7, kNoButton, "ON=4 9")},
         "ON=4 9\nlate"},
        {"a range written high to low names no id",
         {"ON=5 1", "backwards", "ON=3", "x"},
         "[EOF]",
         buttonRecord("1 3", "x"),
         {kept(7, kNoButton, "ON=5 1")},
         "ON=5 1\nbackwards"},
        {"a range gives its block to the buttons in it",
         {"ON=2 4", "ranged"},
         "[EOF]",
         buttonRecord("1 3\nON=2 4", "ranged"),
         {},
         ""},
        {"a comma range too",
         {"ON=2, 4", "ranged"},
         "[EOF]",
         buttonRecord("1 3\nON=2, 4", "ranged"),
         {},
         ""},
        {"a marker number with a leading 0 is hexadecimal",
         {"ON=03", "hex"},
         "[EOF]",
         buttonRecord("1 3", "hex"),
         {},
         ""},
        {"the last block stops before the next section, not collecting it",
         {"ON=3", "say a", "say b"},
         "[FUNCTION f_next]",
         buttonRecord("1 3", "say a\nsay b"),
         {},
         ""},
        {"blank lines inside are kept, blank lines at the end are not",
         {"ON=3", "", "say a", "", "say b", "", "\t", ""},
         "[EOF]",
         buttonRecord("1 3", "\nsay a\n\nsay b"),
         {},
         ""},
        {"any line beginning with a marker ends the block",
         {"ON=3", "say a", "ON=foo", "x"},
         "[EOF]",
         buttonRecord("1 3", "say a"),
         {kept(9, "an event marker the designer cannot read", "ON=foo")},
         "ON=foo\nx"},
        // Overturned: ON=3 used to get an empty block.
        {"markers with nothing but blank lines between them share the block after them",
         {"ON=3", "", "ON=4", "x"},
         "[EOF]",
         buttonRecord("1 3\nON=3\nON=4", "x"),
         {},
         ""},
        {"markers in lower or mixed case",
         {"on=3", "say Hello", "On=4", "say Bye"},
         "[EOF]",
         buttonRecord("1 3", "say Hello"),
         {kept(9, kNoButton, "On=4")},
         "On=4\nsay Bye"},
        {"onbutton= in any case",
         {"OnButton=3", "say Hello", "onbutton=4"},
         "[EOF]",
         buttonRecord("1 3", "say Hello"),
         {kept(9, kNoButton, "onbutton=4")},
         "onbutton=4"},
        {"lines before the first marker are listed",
         {"say stray", "// a comment", "", "ON=3", "x"},
         "[EOF]",
         buttonRecord("1 3", "x"),
         {notImported(7, "no event marker before it", "say stray")},
         ""},
    };
    for (const auto& c : cases) {
        // One button with the id 3 is enough: a block that does not serve 3 ends up among the kept
        // ones, which shows what happens to both kinds.
        const Outcome o =
            importText(script(dialog({"button 10 10 4005 4007 1 0 3"}, {}, c.buttons, c.end)), "d_test", lib);
        ASSERT_EQ(o.result, ImportResult::Complete) << c.name;
        // The record is written only if some block was left over. All such blocks share one
        // record, after the dialog-wide ones.
        const QStringList keptRecord = c.kept.isEmpty() ? QStringList() : QStringList{"EVENTBLOCKS", c.kept};
        EXPECT_TRUE(sameLines(o.data, block("0", c.record) + kRecords + keptRecord)) << c.name;
        EXPECT_TRUE(sameLines(o.errors, c.errors)) << c.name;
    }

    // Markers are looked for in the dialog's own button section only, and buttons
    // sharing a number share its events (from a block of one id as from a range); a
    // button numbered 0 closes the dialog and leaves ON=0 to the close events.
    const QStringList lines = {"[DIALOG d_x]",
                               "[DIALOG d_x TEXT]",
                               "[DIALOG d_x BUTTON]",
                               "ON=1",
                               "not ours",
                               "[DIALOG d_test]",
                               "button 0 0 4005 4007 0 0 1",
                               "page 1",
                               "button 0 0 4005 4007 0 0 1",
                               "button 0 0 4005 4007 0 0 2",
                               "button 0 0 4005 4007 0 0 0",
                               "button 5 5 4005 4007 0 0 2",
                               "[DIALOG d_test TEXT]",
                               "[DIALOG d_test BUTTON]",
                               "ON=2",
                               "two",
                               "ON=0 1",
                               "one",
                               "[EOF]"};
    const Outcome shared = importText(script(lines), "d_test", lib);
    ASSERT_EQ(shared.result, ImportResult::Complete);
    // The block "ON=0 1" is used twice: buttons numbered 1 get it together with its marker, since
    // it serves two ids, and the close event gets its lines as the ONCLOSE record. The button
    // numbered 0 has "0 0" and no events. Both blocks found a use, so there is no EVENTBLOCKS
    // record, and "not ours" from d_x appears nowhere.
    EXPECT_TRUE(
        sameLines(shared.data, block("0", {"button", "0", "0", "Red gem.BMP", "0", "0", "1 1\nON=0 1", "one"}) +
                                   block("1", {"button", "0", "0", "Red gem.BMP", "0", "0", "1 1\nON=0 1", "one",
                                               "button", "0", "0", "Red gem.BMP", "0", "0", "1 2", "two",
                                               "button", "0", "0", "Red gem.BMP", "0", "0", "0 0", "",
                                               "button", "5", "5", "Red gem.BMP", "0", "0", "1 2", "two"}) +
                                   kNoFlags + QStringList{"ONCLOSE", "one"}));
    EXPECT_TRUE(shared.errors.isEmpty()) << shared.errors.join('|').toStdString();
}

// Follows button art that the library does not have, through the import, the writing of new
// library entries, a second import and an export, and checks that the two numbers are the same at
// each step.
TEST(SphereImport, ButtonArtIsKept)
{
    ImportLibrary lib;
    // A picture named like the entry the import would make, holding other art.
    lib.button("FA5 1.bmp", "FA5 1.cs", "FA5\r\nFA6\r\n");
    // Kept as an object, not run through importText(), because the new entries are asked for and
    // added after the import.
    SphereImport import(lib.library());
    // Both numbers must match an entry. Art 10 with 12 is "B", although "a" comes first and has
    // the same up art, and 10 with 13 matches neither.
    ASSERT_EQ(import.runOnScript(script(dialog({"button 1 1 4005 4007 0 0 0", // FA5 FA7: Red gem
                                                "button 2 2 10 11 0 0 0",     // A B: a
                                                "button 3 3 10 12 0 0 0",     // A C: B, though a has the up
                                                "button 4 4 10 13 0 0 0",     // A D: none
                                                "button 5 5 4005 1 0 0 0",    // the name is taken
                                                "button 6 6 10 13 0 0 0",     // the same new entry again
                                                "button 7 7 -1 0 0 0 0"})),   // no negative art
                                 "d_test"),
              ImportResult::Complete);
    // Art without an entry is written as its two hexadecimal numbers with the ending ".art", which
    // keeps the pair in the list without a picture. "FA5 1.art" is used even though a picture "FA5
    // 1.bmp" exists, because the ending tells them apart. The negative art of the last button
    // makes the whole line a verbatim record.
    EXPECT_TRUE(sameLines(import.importList().lines(),
                          QStringList{"MORVANE FORMAT 2"} +
                          block("0", {"button", "1", "1", "Red gem.BMP",    "0", "0", "0 0", "",
                                      "button", "2", "2", "a.BMP",          "0", "0", "0 0", "",
                                      "button", "3", "3", "B.BMP",          "0", "0", "0 0", "",
                                      "button", "4", "4", "A D.art",        "0", "0", "0 0", "",
                                      "button", "5", "5", "FA5 1.art",      "0", "0", "0 0", "",
                                      "button", "6", "6", "A D.art",        "0", "0", "0 0", "",
                                      "verbatim", "7", "7", "button 7 7 -1 0 0 0 0", "",
                                      }) +
                              kRecords));
    EXPECT_TRUE(sameLines(import.errors(),
                          {"Button art A D is in no library entry: kept as art numbers",
                           "Button art FA5 1 is in no library entry: kept as art numbers",
                           kept(9, kNoNumber, "button 7 7 -1 0 0 0 0")}));
    // Two pairs and not three, as buttons 4 and 6 want the same entry.
    ASSERT_EQ(import.newButtonEntries().size(), 2u);
    // Nothing was written: the library holds what it held.
    EXPECT_FALSE(QFile::exists(lib.path("DATA/buttons/A D.CS")));

    // The entries are written on request, with a placeholder picture and the two numbers,
    // and the buttons name them; the next import finds them, and the export writes the
    // same numbers back.
    ImageLibrary library(lib.base());
    // Adding entries needs a library that may be changed, hence the second ImageLibrary on the
    // same folder. "FA5 1.BMP" would clash with the picture of other art, so that entry gets the
    // next number and becomes "FA5 1 2.BMP".
    EXPECT_TRUE(sameLines(import.addNewButtonEntries(library),
                          {"Button art A D added to the library as A D.BMP",
                           "Button art FA5 1 added to the library as FA5 1 2.BMP"}));
    EXPECT_EQ(import.importList().line(30), "A D.BMP");
    EXPECT_EQ(import.importList().line(38), "FA5 1 2.BMP");
    EXPECT_EQ(import.importList().line(46), "A D.BMP");
    // The same form as the descriptions made by hand above: up and down art in hexadecimal, 10 as
    // A and 13 as D, each on its own line.
    EXPECT_EQ(test::readBytes(lib.path("DATA/buttons/A D.CS")), QByteArray("A\r\nD\r\n"));
    EXPECT_EQ(test::readBytes(lib.path("DATA/buttons/FA5 1 2.CS")), QByteArray("FA5\r\n1\r\n"));
    const QImage picture = library.load(LibraryKind::Button, "A D.BMP");
    ASSERT_FALSE(picture.isNull());
    // Two QImages in different pixel formats do not compare equal, and loading from a file may
    // give another format than drawing, so the drawn picture is converted first.
    EXPECT_EQ(picture, SphereImport::buttonPlaceholder(10, 13).convertToFormat(picture.format()));
    // A new importer on the extended library finds the art like that of any other entry, so no
    // message is left.
    SphereImport again(library);
    ASSERT_EQ(again.runOnScript(script(dialog({"button 3 3 10 13 0 0 0"})), "d_test"),
              ImportResult::Complete);
    EXPECT_EQ(again.importList().line(5), QString("A D.BMP"));
    EXPECT_TRUE(again.errors().isEmpty());
    SphereExport exporter;
    QStringList memo;
    exporter.run(again.importList(), sphere::kDialect55i, "d", library, memo);
    // The exporter gets its numbers from the entry that was just written, so 10 and 13 return as
    // they stood in the script.
    EXPECT_TRUE(memo.contains("button 3 3 10 13 0 0 0")) << memo.join('|').toStdString();
}

// A button picture named with characters beyond single bytes (the one kind of value of
// the import that does not come from the script's bytes) gives the list the same lines
// as any other name, on whichever page it is, with and without the format line; so does
// a text of such characters in a script already split into lines.
TEST(SphereImport, WideCharactersGiveTheSameListAsAnyOther)
{
    // The euro sign has no place in Latin-1, so a string holding it cannot be stored with one byte
    // per character.
    const QString wide = QStringLiteral("Gem \u20ac");
    ImportLibrary plainLib;
    // Same art and same name length as the wide entry below. The name is the one difference
    // between the two libraries, and any other difference in the lists is an error.
    plainLib.button("Gem e.bmp", "Gem e.CS", "1\r\n2\r\n");
    ImportLibrary wideLib;
    wideLib.button(wide + ".bmp", wide + ".CS", "1\r\n2\r\n");
    // Art 1 and 2 belong to the added entry, and the id 5 has events in each script, so the wide
    // name stands next to fields that are filled.
    const QString button = "button 3 4 1 2 1 0 5";
    // Put the button on the starting page, on a page opened later, on a page returned to after
    // another, and before a return to page 0. The last layout has an element that brings in the
    // format line.
    const QStringList layouts[] = {
        {button},
        {"gumppic 1 1 5", "page 1", button, "page 2", "text 1 1 0 0"},
        {button, "page 2", "gumppic 3 3 7", "page 1", "dtext 1 1 0 x"},
        {"page 3", "checkertrans 1 1 5 5", button, "page 0", "gumppic 1 1 5"},
    };
    for (const QStringList& layout : layouts) {
        SCOPED_TRACE(layout.join('|').toStdString());
        // The bytes are the same for both imports; the wide characters can only come from the
        // library.
        const QByteArray bytes = script(dialog(layout, {"first"}, {"ON=5", "say hi"}));
        const Outcome plain = importText(bytes, "d_test", plainLib);
        const Outcome withWide = importText(bytes, "d_test", wideLib);
        ASSERT_EQ(plain.result, ImportResult::Complete);
        ASSERT_EQ(withWide.result, ImportResult::Complete);
        // Makes sure that the search two lines below finds an entry, since replacing at index -1
        // would be out of range.
        ASSERT_TRUE(plain.data.contains("Gem e.BMP"));
        QStringList expected = plain.data;
        // The expected list is the plain one with a single line changed, so the test needs no
        // written list for each layout.
        expected.replace(expected.indexOf("Gem e.BMP"), wide + ".BMP");
        EXPECT_TRUE(sameLines(withWide.data, expected));
    }
    const QStringList lines = dialog({"text 1 1 0 0", "page 1", "dtext 2 2 0 caf\u00e9"}, {wide});
    SphereImport import(plainLib.library());
    // Starts from lines that are already split, bypassing the bytes. script() would have to turn
    // the euro sign into Latin-1 and lose it. Both arguments are made from the same lines, so that
    // the sections found fit the text they refer to.
    ASSERT_EQ(import.runOnSections(ScriptText(lines), ScriptSections(lines), "d_test"), ImportResult::Complete);
    EXPECT_TRUE(sameLines(import.importList().lines(),
                          block("0", {"text", "1", "1", "0", wide}) +
                              block("1", {"text", "2", "2", "0", QStringLiteral("caf\u00e9")}) + kRecords));
}

// The placeholder has to be the same for the same numbers and different for others; the test of
// kept button art compares a loaded picture with one drawn anew and relies on this.
TEST(SphereImport, ButtonPlaceholderShowsTheNumbers)
{
    // The two pictures differ in the down art alone, so the second number must be visible and not
    // just the first.
    const QImage a = SphereImport::buttonPlaceholder(0xFA5, 0xFA7);
    const QImage b = SphereImport::buttonPlaceholder(0xFA5, 0xFA6);
    EXPECT_NE(a, b); // the digits differ
    EXPECT_EQ(a, SphereImport::buttonPlaceholder(0xFA5, 0xFA7));
    // Nothing is black, which the canvas would draw as transparent.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            ASSERT_NE(a.pixel(x, y) & 0xFFFFFF, 0u) << x << "," << y;
    // Wider for longer numbers.
    EXPECT_GT(SphereImport::buttonPlaceholder(-1, 0).width(), a.width());
}

// A library entry that cannot be read is not reported as an ImportResult: the import throws an
// Error with the message given here and leaves an empty list.
TEST(SphereImport, LibraryFailuresStopTheImport)
{
    // An empty description fails at its first line, index 0, and one with a single line at its
    // second, index 1. In the messages for bad numbers the "0x" is put before the text of the line
    // by the reader; it is not in the file.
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
        {"a down line that is no hexadecimal number", "Bad.bmp", "Bad.CS", "1\r\nZZ\r\n",
         "'0xZZ' is not a valid integer value"},
        {"an empty description", "Empty.bmp", "Empty.cs", "", "List index out of bounds (0)"},
        {"a description of one line", "One.bmp", "One.cs", "1\r\n", "List index out of bounds (1)"},
    };
    for (const auto& c : cases) {
        // A new folder for each case, since a broken entry left from an earlier one could fail
        // first and give the wrong message.
        ImportLibrary lib;
        // Passing nullptr on would not do for a QString argument that means "no file", so it
        // becomes the empty name that button() checks for.
        lib.button(c.picture, c.description ? c.description : "", c.lines);
        SphereImport import(lib.library());
        try {
            import.runOnScript(script(dialog({"button 1 1 1 2 0 0 0"})), "d_test");
            // Reached only if the import did not throw. FAIL() records the failure and returns
            // from the test, so the later cases do not run.
            FAIL() << c.name;
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), QString(c.message).replace("%1", lib.base())) << c.name;
        }
        // The exception leaves no half-built list behind that a caller could take for a result.
        EXPECT_TRUE(import.importList().lines().isEmpty()) << c.name;
    }

    // The lookup stops at the first match: a broken description sorted after it is never read.
    ImportLibrary lib;
    // "zz lost" sorts after "Red gem", which has the wanted art FA5 and FA7. Without the early
    // stop this import would throw for the description that is not there.
    lib.button("zz lost.bmp", "", "");
    const Outcome o = importText(script(dialog({"button 1 1 4005 4007 0 0 0"})), "d_test", lib);
    EXPECT_EQ(o.result, ImportResult::Complete);
}

// Every line of the dialog is read as a command too, so the values here are keywords
// that are no element command.
TEST(SphereImport, KeywordValuesAreKeptApartFromTheStructure)
{
    // The list is a flat run of lines, so a text that reads "}EOP" would look like the end of its
    // page to whoever reads the list. The importer adds a blank to such a value, which makes it
    // differ from the keyword, and reports the change.
    ImportLibrary lib;
    const QStringList elements = {"text 1 1 1 0",
                                  "text 2 2 2 1",
                                  "text 3 3 3 2",
                                  "button 0 0 4005 4007 0 0 1",
                                  "button 0 0 4005 4007 0 0 2",
                                  "dtext 4 4 4 ONCLOSE",
                                  "button 0 0 4005 4007 0 0 5"};
    // Two values equal to keywords and one with the byte 0x1F, which has to become a blank because
    // project files give it a meaning of its own.
    const QStringList texts = {"}EOP", "MISC", "Text\x1fwith separator"};
    // A value can also reach the list through events and through a marker: "ON=5 6" serves two
    // ids, so its text, comment included, is stored in the button record. The messages put the
    // close event, ON=0, before the other blocks, although it is written third.
    const QStringList buttons = {"ON=1", "LOCATION", "ON=2", "{BOP", "ON=0", "ONCLOSE",
                                 "ON=5 6 // five\x1fsix", "five"};
    const Outcome o = importText(script(dialog(elements, texts, buttons)), "d_test", lib);
    ASSERT_EQ(o.result, ImportResult::Complete);
    // clang-format off
    EXPECT_TRUE(sameLines(
        o.data, block("0", {"text", "1", "1", "1", "}EOP ",
                            "text", "2", "2", "2", "MISC ",
                            "text", "3", "3", "3", "Text with separator",
                            "button", "0", "0", "Red gem.BMP", "0", "0", "1 1", "LOCATION ",
                            "button", "0", "0", "Red gem.BMP", "0", "0", "1 2", "{BOP ",
                            "text", "4", "4", "4", "ONCLOSE ",
                            "button", "0", "0", "Red gem.BMP", "0", "0", "1 5\nON=5 6 // five six", "five"}) +
                    kRecords + QStringList{"ONCLOSE", "ONCLOSE "}));
    // clang-format on
    EXPECT_TRUE(sameLines(
        o.errors, {"TEXT (0): the project file keyword }EOP, stored with a blank after it",
                   "TEXT (1): the project file keyword MISC, stored with a blank after it",
                   "TEXT (2): the byte 0x1F, which project files use for line breaks, stored as a blank",
                   "TEXT (line 8): the project file keyword ONCLOSE, stored with a blank after it",
                   "EVENTS (0): the project file keyword ONCLOSE, stored with a blank after it",
                   "EVENTS (1): the project file keyword LOCATION, stored with a blank after it",
                   "EVENTS (2): the project file keyword {BOP, stored with a blank after it",
                   "EVENTS (5 6) marker: the byte 0x1F, which project files use for line breaks, stored as a blank"}));
    EXPECT_EQ(test::importStructureProblem(o.data).toStdString(), "");
}

// run() reads the script from a file and returns NoFile if it cannot, whereas readScript() throws
// for the same reason with the same text.
TEST(SphereImport, ScriptFilesAndProgress)
{
    ImportLibrary lib;
    // One importer is used for all runs of this test, failed and successful, so each check also
    // shows that the run before it left nothing behind.
    SphereImport import(lib.library());
    // The Import dialog's path field starts with this text when nothing was browsed.
    EXPECT_EQ(import.run("Sphere Script to open", "d_test"), ImportResult::NoFile);
    EXPECT_TRUE(sameLines(import.errors(), QStringList{"No such file (Sphere Script to open)"}));
    // A folder exists under this path but is no file, and it gets the same answer as a path that
    // does not exist.
    EXPECT_EQ(import.run(lib.path("DATA"), "d_test"), ImportResult::NoFile);
    EXPECT_TRUE(sameLines(import.errors(), QStringList{"No such file (" + lib.path("DATA") + ")"}));
    try {
        SphereImport::readScript(lib.path("none.scp"));
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "No such file (" + lib.path("none.scp") + ")");
    }

    // A long file: the progress runs up to its last line in a bounded number of reports.
    QStringList lines;
    // Long enough that a report for each line would go far beyond the bound of 1000 checked below.
    for (int i = 0; i < 100000; ++i)
        lines << "// filler";
    lines += dialog({"gumppic 1 1 1"});
    test::writeBytes(lib.path("dialogs.scp"), script(lines));
    std::vector<std::pair<int, int>> reports;
    const auto progress = [&](int position, int maximum) { reports.emplace_back(position, maximum); };
    // The progress function is handed to this run alone and collects its reports in a local
    // vector.
    ASSERT_EQ(import.run(lib.path("dialogs.scp"), "d_test", progress), ImportResult::Complete);
    EXPECT_TRUE(
        sameLines(import.importList().lines(), block("0", {"gumppic", "1", "1", "1.bmp"}) + kRecords));
    // At least the start, something in between and the end. ASSERT is needed because front() and
    // back() must not be called on an empty vector.
    ASSERT_GE(reports.size(), 3u);
    EXPECT_LE(reports.size(), 1000u);
    EXPECT_EQ(reports.front().first, 0);
    // Positions count from 0. The 100000 filler lines and the 7 lines of dialog() make 100007
    // lines, so the last report is 100006 of 100006.
    EXPECT_EQ(reports.back(), std::make_pair(int(lines.size()) - 1, int(lines.size()) - 1));
    // The position may stand still between two reports but must not go back, and the maximum has
    // to be the same in all of them.
    for (std::size_t k = 1; k < reports.size(); ++k) {
        EXPECT_LE(reports[k - 1].first, reports[k].first);
        EXPECT_EQ(reports[k].second, int(lines.size()) - 1);
    }

    // A later run starts afresh: nothing of the previous dialog or its messages remains.
    EXPECT_EQ(import.runOnScript(script({"[DIALOG d_other]"}), "d_test"), ImportResult::NoDialog);
    EXPECT_TRUE(import.importList().lines().isEmpty());
    EXPECT_TRUE(sameLines(import.errors(), QStringList{kNoDialog}));
}

namespace {

// Exports a list in "55i - 99g" as the dialog d_round.
QByteArray exportRound(const QStringList& lines, const ImageLibrary& library)
{
    // The lines are collected in memo and then turned into script bytes. The dialog name and the
    // dialect are fixed here, so two exports differ only if their element lists do.
    SphereExport exporter;
    QStringList memo;
    exporter.run(ElementList(lines), sphere::kDialect55i, "d_round", library, memo);
    return scriptBytes(memo);
}

} // namespace

// Export, import, export again: the same script, for a dialog with every feature a script
// can carry. The element records come back as they were, except what the script cannot
// carry: a button's picture is whichever library entry has its art, and a button without
// events keeps the number it was written with (0) in its events field.
TEST(SphereImport, RoundTripThroughTheExport)
{
    // The project uses two pictures; "Red gem" is there from the start and "Blue dot" is added
    // with art of its own, so each can be found again from its two numbers.
    ImportLibrary lib;
    lib.button("Blue dot.bmp", "Blue dot.CS", "1\r\n2\r\n");
    // clang-format off
    const QStringList project = {
        "{BOP", "0",
        "resizepic", "0", "0", "5054.bmp", "300", "200",
        "gumppic", "20", "20", "13BE.bmp",
        "button", "100", "150", "Blue dot.bmp", "1", "0", "1", "say Hello",
        "text", "40", "60", "95", "Welcome",
        "text", "0", "0", "0", "",
        "text", "1", "1", "1", "[not a section]",
        "button", "5", "5", "Red gem.bmp", "0", "2", "0", "",
        "}EOP",
        "LOCATION", "100", "120",
        "MISC", "1", "1",
        "{BOP", "2",
        "text", "1", "2", "33", " spaced  text ",
        "button", "7", "8", "Red gem.bmp", "0", "0", "1", "line one\n\nline three",
        "gumppic", "0", "0", "A3C.bmp",
        "}EOP",
        "{BOP", "1", "}EOP",
        "ONCLOSE", "say bye\nsay again"};
    // Differs from the project where the script cannot say it. The dialog-wide records move behind
    // the last block, the picture names end in the ".BMP" of the import, and the number fields
    // hold ids given out by the export: the buttons with events become 1 and 2 in list order, the
    // one without stays 0. Page 2 still comes before page 1, as pages keep their order of
    // appearance.
    const QStringList expected = {
        "{BOP", "0",
        "resizepic", "0", "0", "5054.bmp", "300", "200",
        "gumppic", "20", "20", "13BE.bmp",
        "button", "100", "150", "Blue dot.BMP", "1", "0", "1 1", "say Hello",
        "text", "40", "60", "95", "Welcome",
        "text", "0", "0", "0", "",
        "text", "1", "1", "1", "[not a section]",
        "button", "5", "5", "Red gem.BMP", "0", "2", "0 0", "",
        "}EOP",
        "{BOP", "2",
        "text", "1", "2", "33", " spaced  text ",
        "button", "7", "8", "Red gem.BMP", "0", "0", "1 2", "line one\n\nline three",
        "gumppic", "0", "0", "A3C.bmp",
        "}EOP",
        "{BOP", "1", "}EOP",
        "LOCATION", "100", "120",
        "MISC", "1", "1",
        "ONCLOSE", "say bye\nsay again"};
    // clang-format on
    const QByteArray first = exportRound(project, lib.library());
    // An empty text cannot go into the text section, where blank lines are no texts and would
    // shift the indexes after it, so it is written inline. The line ends on both sides of the
    // pattern show that nothing follows the color.
    EXPECT_TRUE(first.contains("\r\ndtext 0 0 0\r\n")) << first.toStdString();
    // In the text section this line would begin with "[" and end the section; inline it is an
    // ordinary text.
    EXPECT_TRUE(first.contains("\r\ndtext 1 1 1 [not a section]\r\n")) << first.toStdString();
    // The exported dialog pasted between two others of a script file, without [EOF].
    const QByteArray file = script(dialog({"gumppic 1 1 1"}, {}, {}, QString())) + first + script({"[DIALOG d_after]"});
    // The script before it has its own sections and no [EOF], so the import must find d_round in
    // the middle of a file and stop its button section at the header of d_after.
    const Outcome o = importText(file, "d_round", lib);
    ASSERT_EQ(o.result, ImportResult::Complete) << o.errors.join('|').toStdString();
    EXPECT_TRUE(sameLines(o.data, expected));
    EXPECT_TRUE(o.errors.isEmpty()) << o.errors.join('|').toStdString();
    // Compared byte by byte: after one import the list and the script no longer change each other.
    EXPECT_EQ(exportRound(o.data, lib.library()), first);
}

// A script as shard packs write it: ranges, hexadecimal, dtext, comments, the close event.
// Its import exported and imported again gives the same script; a range stays one block
// with its marker as read.
TEST(SphereImport, RoundTripOfAShardScript)
{
    // Both buttons use art 4005 and 4007, which this library has, so no art needs a placeholder.
    ImportLibrary lib;
    // Values to follow through the test: 013be is 5054, 0100 is 256 and 0480 is 1152. The blank
    // line and the comment between the places are no texts, so Trinsic has index 1.
    const QByteArray pack = "\xEF\xBB\xBF// travel menu\r\n"
                            "[DIALOG d_travel] // moongates\r\n"
                            "70, 70\r\n"
                            "nomove\r\n"
                            "page 0\r\n"
                            "resizepic 0 0 013be 200 0100\r\n"
                            "dtext 20 20 0480 Where to?\r\n"
                            "page 1\r\n"
                            "button 20 60 4005 4007 1 0 1\r\n"
                            "text 40 60 0 0\r\n"
                            "button 20 80 4005 4007 1 0 2\r\n"
                            "text 40 80 0 1\r\n"
                            "\r\n"
                            "[DIALOG d_travel TEXT]\r\n"
                            "// places\r\n"
                            "Britain\r\n"
                            "\r\n"
                            "Trinsic\r\n"
                            "[DIALOG d_travel BUTTON]\r\n"
                            "ON=0\r\n"
                            "  src.sysmessage Farewell\r\n"
                            "ON=1 2 // both gates\r\n"
                            "  src.go <argv[0]>\r\n"
                            "\r\n"
                            "[FUNCTION f_after]\r\n"
                            "gumppic 0 0 1\r\n";
    const Outcome o = importText(pack, "d_travel", lib);
    ASSERT_EQ(o.result, ImportResult::Complete);
    // Nothing is left over: ON=0 serves the close event and the range 1 to 2 serves both buttons,
    // so no block is reported as belonging to no button.
    EXPECT_TRUE(o.errors.isEmpty()) << o.errors.join('|').toStdString();
    const QByteArray first = exportRound(o.data, lib.library());
    // The inline text moves into the text section and, being the first in the layout, takes index
    // 0, so Britain goes from 0 to 1 and Trinsic from 1 to 2. Numbers come out in decimal. The
    // range is written once although both buttons hold its events, with its marker and comment as
    // read, while the marker of the close event is written by the export as "on=0".
    const QByteArray expected = "[DIALOG d_round]\r\n"
                                "70, 70\r\n"
                                "nomove\r\n"
                                "PAGE 0\r\n"
                                "resizepic 0 0 5054 200 256\r\n"
                                "text 20 20 1152 0\r\n"
                                "PAGE 1\r\n"
                                "button 20 60 4005 4007 1 0 1\r\n"
                                "text 40 60 0 1\r\n"
                                "button 20 80 4005 4007 1 0 2\r\n"
                                "text 40 80 0 2\r\n"
                                "\r\n"
                                "[DIALOG d_round TEXT]\r\n"
                                "Where to?\r\n"
                                "Britain\r\n"
                                "Trinsic\r\n"
                                "\r\n"
                                "\r\n"
                                "[DIALOG d_round BUTTON]\r\n"
                                "on=0\r\n"
                                "  src.sysmessage Farewell\r\n"
                                "ON=1 2 // both gates\r\n"
                                "  src.go <argv[0]>\r\n"
                                "\r\n";
    EXPECT_EQ(first, expected);
    ImageLibrary library(lib.base());
    SphereImport import(library);
    ASSERT_EQ(import.runOnScript(first, "d_round"), ImportResult::Complete);
    // The two scripts differ in form, dtext against text and hexadecimal against decimal, but must
    // give the same list.
    EXPECT_EQ(import.importList().lines(), o.data);
    EXPECT_EQ(exportRound(import.importList().lines(), library), first);
}

// Inputs that break the line structure when values are not guarded, in the fuzzer's form:
// the first line is the dialog name, the rest the script. Each must import completely
// into a well-formed list.
TEST(SphereImport, RegressionFixtures)
{
    ImportLibrary lib;
    // The folder comes from a macro set outside this source; QStringLiteral needs it to be a
    // string literal.
    const QDir dir(QStringLiteral(MORVANE_FIXTURES_DIR) + "/import");
    const QStringList files = dir.entryList(QDir::Files, QDir::Name);
    // An empty or wrongly set folder would let the loop run zero times and the test pass without
    // testing anything.
    ASSERT_FALSE(files.isEmpty()) << dir.path().toStdString();
    for (const QString& file : files) {
        const QByteArray bytes = test::readBytes(dir.filePath(file));
        // The first line break separates the name from the script. For the bytes "d\n[DIALOG d]"
        // it is at 1, so the name is the one byte before it and the script starts at 2.
        const qsizetype nameEnd = bytes.indexOf('\n');
        // Without a line break the index would be -1, and the whole file would be taken for both
        // the name and the script.
        ASSERT_GE(nameEnd, 0) << file.toStdString();
        SphereImport import(lib.library());
        ASSERT_EQ(import.runOnScript(bytes.mid(nameEnd + 1), QString::fromLatin1(bytes.left(nameEnd))),
                  ImportResult::Complete)
            << file.toStdString();
        // Checks just the structure, since these files have no written lists: a value that passed
        // as a keyword or split a record would show up here. The file name is printed to tell
        // which input failed.
        EXPECT_EQ(test::importStructureProblem(import.importList().lines()).toStdString(), "")
            << file.toStdString();
    }
}
