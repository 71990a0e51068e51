/*
 * Holds the two forms of a script text, raw bytes and a list of lines, to the same answers. One
 * helper compares the reading methods line by line with a plain list, and the first tests feed it
 * byte strings and lists. The last test goes one step up and compares the sections found in both
 * forms.
 */
#include "scripts/script_sections.h"
#include "scripts/script_text.h"

#include <gtest/gtest.h>

using namespace morvane;

namespace {

// Every way of reading a line agrees with the line of the plain list.
void expectSameLines(const ScriptText& text, const QStringList& expected, const char* what)
{
    // A wrong size ends only this helper, before expected[i] could run past its list; the caller's
    // loop goes on with its next case.
    ASSERT_EQ(text.size(), expected.size()) << what;
    EXPECT_EQ(text.toStringList(), expected) << what;
    // Shared by the whole loop, so what view leaves here from one line must not show up in the
    // next.
    QString buffer;
    for (int i = 0; i < text.size(); ++i) {
        const QString& line = expected[i];
        EXPECT_EQ(text.line(i), line) << what << " line " << i;
        EXPECT_EQ(text.view(i, buffer), line) << what << " line " << i;
        EXPECT_EQ(text.lineLength(i), line.size()) << what << " line " << i;
        // The ">" shows that appendLineTo adds to the string instead of replacing it.
        QString appended = QStringLiteral(">");
        text.appendLineTo(i, appended);
        EXPECT_EQ(appended, QStringLiteral(">") + line) << what << " line " << i;
        EXPECT_EQ(text.startsSection(i), ScriptSections::isHeader(line)) << what << " line " << i;
    }
}

TEST(ScriptText, SplitsBytesAsEveryReaderDoes)
{
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", ""},
        {"one line without a break", "[DIALOG d]"},
        {"CR LF", "[DIALOG d]\r\npage 0\r\n"},
        {"LF", "a\nb\n"},
        {"lone CR", "a\rb\r"},
        {"LF CR is one break", "a\n\rb"},
        {"CR CR LF", "a\r\r\nb"},
        {"LF LF", "a\n\n\nb"},
        {"empty lines only", "\r\n\r\n"},
        {"a break alone", "\n"},
        {"byte order mark", "\xEF\xBB\xBF[DIALOG d]\r\n  [DIALOG d TEXT]\r\nHello\r\n"},
        {"a byte order mark alone", "\xEF\xBB\xBF"},
        {"high bytes", "dtext 1 2 3 caf\xE9\r\n\t[x]\r\n //[no]\r\n"},
    };
    // The expected lines come from scriptLines, so the two splitters are held to each other.
    for (const auto& c : cases)
        expectSameLines(ScriptText::fromBytes(c.bytes), scriptLines(c.bytes), c.what);
}

TEST(ScriptText, ListsAreUsedAsTheyAre)
{
    const QStringList lines{"[DIALOG d]", "", "dtext 1 2 3 \u0100\u20AC", "  [DIALOG d BUTTON]", "ON=1"};
    expectSameLines(ScriptText(lines), lines, "list");
    expectSameLines(ScriptText(), {}, "nothing");
}

TEST(ScriptText, SectionsAreFoundAlikeInBothForms)
{
    const QByteArray bytes = "; a comment\r\n[DIALOG d_one]\r\npage 0\r\n [DIALOG d_one TEXT]\r\nHi\r\n"
                             "[DIALOG d_one BUTTON]\nON=1\n[EOF]\n[DIALOG after]\n";
    const ScriptSections fromBytes(ScriptText::fromBytes(bytes));
    const ScriptSections fromList(scriptLines(bytes));
    ASSERT_EQ(fromBytes.sections().size(), 3u);
    ASSERT_EQ(fromList.sections().size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(fromBytes.sections()[k].header, fromList.sections()[k].header);
        EXPECT_EQ(fromBytes.sections()[k].end, fromList.sections()[k].end);
        EXPECT_EQ(fromBytes.sections()[k].words, fromList.sections()[k].words);
    }
    EXPECT_EQ(fromBytes.find("D_ONE", DialogPart::Button)->header, 5);
}

} // namespace
