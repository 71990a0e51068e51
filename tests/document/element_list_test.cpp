/*
 * Checks how an ElementList keeps its records in a flat run of text lines, where a keyword line
 * opens a record and its kind fixes how many lines belong to it. The tests build a list from
 * literal lines, edit it at line indexes worked out by hand and compare the result line for line.
 * An edit shifts the lines behind it, so later calls in a test use the indexes left by the earlier
 * ones. The last tests run the same edits on a plain list and on one read from bytes through
 * LineStore, and then check how much room a cleared list keeps.
 */
#include "string_lists.h"
#include "common/error.h"
#include "document/element_list.h"

#include <functional>
#include <gtest/gtest.h>

using namespace morvane;

namespace {

using morvane::test::L;

// Four lines: keyword, x, y and image. The tests below count on the lengths of these records when
// they name indexes, so a line added here moves their numbers.
const QStringList kGump = L({"gumppic", "5", "0", "13BE.bmp"});
const QStringList kText = L({"text", "40", "60", "95", "Welcome"});
const QStringList kButton = L({"button", "100", "150", "Blue dot.bmp", "1", "0", "1", "say Hello"});

} // namespace

TEST(ElementList, InitialContentAndRecordLengths)
{
    EXPECT_EQ(ElementList::initialLines(), L({"{BOP", "0", "}EOP"}));
    // The length counts the keyword line too: gumppic, x, y and image make 4. A line that is no
    // kind keyword gives 0.
    EXPECT_EQ(recordLength("gumppic"), 4);
    EXPECT_EQ(recordLength("button"), 8);
    EXPECT_EQ(recordLength("text"), 5);
    EXPECT_EQ(recordLength("resizepic"), 6);
    // Keywords are whole lines, case-sensitive.
    EXPECT_EQ(recordLength("Button"), 0);
    EXPECT_EQ(recordLength(" text"), 0);
    // Page marks and settings words are keywords as well, although they are no element kinds.
    EXPECT_FALSE(isKeyword("{bop"));
    EXPECT_TRUE(isKeyword("MISC"));
}

TEST(ElementList, AddToPage)
{
    // Each case adds one record to a page and gives the full list expected afterwards. The record
    // goes in front of the block's own end marker, or into a new block at the very end when the
    // page has none.
    const struct {
        const char* name;
        QStringList before;
        QString page;
        QStringList record;
        QStringList after;
    } cases[] = {
        {"into an existing block, before its end marker",
         L({"{BOP", "0", "}EOP", "{BOP", "1", "}EOP"}), "0", kGump,
         L({"{BOP", "0", "gumppic", "5", "0", "13BE.bmp", "}EOP", "{BOP", "1", "}EOP"})},
        {"after the existing records of the block",
         L({"{BOP", "0", "text", "1", "2", "95", "A", "}EOP"}), "0", kGump,
         L({"{BOP", "0", "text", "1", "2", "95", "A", "gumppic", "5", "0", "13BE.bmp", "}EOP"})},
        {"a page without a block is appended after everything, settings records included",
         L({"{BOP", "0", "}EOP", "LOCATION", "1", "2"}), "1", kGump,
         L({"{BOP", "0", "}EOP", "LOCATION", "1", "2", "{BOP", "1", "gumppic", "5", "0", "13BE.bmp",
            "}EOP"})},
        {"page numbers are text: 01 is not 1", L({"{BOP", "01", "}EOP"}), "1", kGump,
         L({"{BOP", "01", "}EOP", "{BOP", "1", "gumppic", "5", "0", "13BE.bmp", "}EOP"})},
        {"the block of a later page", L({"{BOP", "0", "}EOP", "{BOP", "2", "}EOP"}), "2", kText,
         L({"{BOP", "0", "}EOP", "{BOP", "2", "text", "40", "60", "95", "Welcome", "}EOP"})},
        {"a {BOP on the last line does not read past the end", L({"{BOP"}), "0", kGump,
         L({"{BOP", "{BOP", "0", "gumppic", "5", "0", "13BE.bmp", "}EOP"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ElementList list(c.before);
        list.addToPage(c.page, c.record);
        EXPECT_EQ(list.lines(), c.after);
    }
}

TEST(ElementList, EnsurePageBlock)
{
    ElementList list(L({"{BOP", "0", "}EOP"}));
    list.ensurePageBlock("0");
    EXPECT_EQ(list.lines(), L({"{BOP", "0", "}EOP"}));
    list.ensurePageBlock("1");
    // The second call finds the block made by the first and must add nothing.
    list.ensurePageBlock("1");
    EXPECT_EQ(list.lines(), L({"{BOP", "0", "}EOP", "{BOP", "1", "}EOP"}));
    // A record value "1" does not count as a page line; only a line after "{BOP" does.
    ElementList other(L({"{BOP", "0", "gumppic", "1", "1", "A.bmp", "}EOP"}));
    // Seven lines at first, where both coordinates read "1". The missing block for page 1 adds
    // three lines, which makes 10.
    other.ensurePageBlock("1");
    EXPECT_EQ(other.count(), 10);
}

TEST(ElementList, RemoveRecordTakesExactlyTheRecordLength)
{
    // The text stands at 2 to 6, the button at 7 to 14 and the gumppic at 15 to 18. If a removal
    // took one line too many or too few, the next record would lose its keyword or start with a
    // leftover value.
    QStringList lines = L({"{BOP", "0"});
    lines << kText << kButton << kGump << L({"}EOP", "{BOP", "1", "}EOP"});
    ElementList list(lines);
    list.removeRecord(7); // the button
    QStringList expected = L({"{BOP", "0"});
    expected << kText << kGump << L({"}EOP", "{BOP", "1", "}EOP"});
    EXPECT_EQ(list.lines(), expected);
    list.removeRecord(2); // the text: 5 lines
    EXPECT_EQ(list.lines(), QStringList(L({"{BOP", "0"})) << kGump << L({"}EOP", "{BOP", "1", "}EOP"}));
    // A line that is no kind keyword removes nothing, nor does an index beyond the list.
    list.removeRecord(1);
    // Neither call may throw: index 1 holds the page number "0", and 99 lies far behind the end.
    // The 10 lines left are the block of page 0 with its gumppic (7) and the empty block of page 1
    // (3).
    list.removeRecord(99);
    EXPECT_EQ(list.count(), 10);
}

TEST(ElementList, MoveWithinBlockKeepsTheOthersInOrder)
{
    const QStringList a = L({"text", "1", "1", "95", "A"});
    const QStringList b = L({"text", "2", "2", "95", "B"});
    const QStringList c = L({"text", "3", "3", "95", "C"});
    // Builds page 1 around the given records. With the three lines of page 0 in front, the first
    // record stands at 5 and the others, five lines each, at 10 and 15. The LOCATION record behind
    // the block shows that a move to the end stops at the page's own end marker.
    auto block = [](std::initializer_list<QStringList> records) {
        QStringList out = L({"{BOP", "0", "}EOP", "{BOP", "1"});
        for (const auto& r : records)
            out << r;
        out << "}EOP" << "LOCATION" << "0" << "0";
        return out;
    };
    ElementList list(block({a, b, c}));
    list.moveToBlockStart(15, "1"); // c
    EXPECT_EQ(list.lines(), block({c, a, b}));
    // The move before put c at the start of the block, so c is now the record at 5. The next call
    // uses 5 again and takes a, which has moved up into that place.
    list.moveToBlockEnd(5, "1"); // c again
    EXPECT_EQ(list.lines(), block({a, b, c}));
    list.moveToBlockEnd(5, "1"); // a
    EXPECT_EQ(list.lines(), block({b, c, a}));
}

TEST(ElementList, CopyToPage)
{
    QStringList lines = L({"{BOP", "0"});
    lines << kGump << L({"}EOP"});
    ElementList list(lines);
    // With true the copy is set off by 10 in x and y, so 5, 0 becomes 15, 10. The copy goes to the
    // end of the block and the record at 2 stays as it was.
    list.copyToPage(2, "0", true);
    EXPECT_EQ(list.lines(), L({"{BOP", "0", "gumppic", "5", "0", "13BE.bmp", "gumppic", "15", "10",
                               "13BE.bmp", "}EOP"}));
    // With false the copy keeps its place. The first copy fills 6 to 9, so this one starts at 10.
    list.copyToPage(2, "0", false);
    EXPECT_EQ(list.recordAt(10), kGump);
    // No block for the page, or no kind at r: nothing happens.
    const QStringList before = list.lines();
    // Copying makes no block for a missing page, unlike addToPage.
    list.copyToPage(2, "7", false);
    list.copyToPage(1, "0", false);
    EXPECT_EQ(list.lines(), before);
}

// The offset of a copy stops at the integer limit instead of wrapping to the far side.
TEST(ElementList, CopyAtTheIntegerLimitStaysThere)
{
    // The offset is 10. From 2147483640 the sum would pass 2147483647 and is held there, while
    // -2147483648 has room and becomes -2147483638. "$7FFFFFFF" is the same upper limit written in
    // hexadecimal, and the copy writes it back in decimal.
    const struct {
        const char* x;
        const char* y;
        const char* copiedX;
        const char* copiedY;
    } cases[] = {
        {"2147483647", "2147483640", "2147483647", "2147483647"},
        {"-2147483648", "$7FFFFFFF", "-2147483638", "2147483647"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        ElementList list(L({"{BOP", "0", "gumppic", c.x, c.y, "13BE.bmp", "}EOP"}));
        list.copyToPage(2, "0", true);
        EXPECT_EQ(list.recordAt(6), L({"gumppic", c.copiedX, c.copiedY, "13BE.bmp"}));
    }
}

TEST(ElementList, CopyToPageWithBadNumberLeavesListUnchanged)
{
    // The x value ends in the letter O, not a zero. The shifted copy needs it as a number, so the
    // call throws, and not even part of the copy may stay in the list.
    const QStringList lines = L({"{BOP", "0", "resizepic", "1O", "0", "5054.bmp", "100", "100", "}EOP"});
    ElementList list(lines);
    try {
        list.copyToPage(2, "0", true);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("'1O' is not a valid integer value"));
    }
    EXPECT_EQ(list.lines(), lines);
}

TEST(ElementList, SettingsRecords)
{
    ElementList list(ElementList::initialLines());
    EXPECT_EQ(list.findSettingsRecord("LOCATION"), -1);
    // With no LOCATION record yet, this appends one at index 3, behind the three initial lines.
    list.setSettingsRecord("LOCATION", "100", "120");
    list.addToPage("1", kGump);
    // The record exists now, so its values change in place although page 1 stands behind it. The
    // count shows that no second record was made: 3 initial lines, 3 for LOCATION and 7 for page 1
    // with its gumppic make 13.
    list.setSettingsRecord("LOCATION", "5", "6");
    EXPECT_EQ(list.findSettingsRecord("LOCATION"), 3);
    EXPECT_EQ(list.lines().mid(3, 3), L({"LOCATION", "5", "6"}));
    EXPECT_EQ(list.count(), 13);
}

TEST(ElementList, LineAccessOutsideTheListThrows)
{
    ElementList list(ElementList::initialLines());
    EXPECT_EQ(list.line(2), QStringLiteral("}EOP"));
    try {
        // Three lines have the indexes 0 to 2, so 3 is the first one outside. The message names
        // the index asked for.
        list.line(3);
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("List index out of bounds (3)"));
    }
    EXPECT_THROW(list.setLine(-1, "x"), Error);
}

TEST(ElementList, KeywordValuesAreRefused)
{
    for (const char* word : {"{BOP", "}EOP", "gumppic", "button", "text", "resizepic", "LOCATION", "MISC"})
        EXPECT_THROW(checkValueIsNoKeyword(QString::fromLatin1(word)), Error) << word;
    EXPECT_NO_THROW(checkValueIsNoKeyword("Text"));
    // Only a value that is a keyword as a whole is refused. Here the keyword is just the first
    // line of a longer value, which passes.
    EXPECT_NO_THROW(checkValueIsNoKeyword("button\nsay hi"));
}

namespace {

// The same lines in the compact form a file is read into.
ElementList compactList(const QStringList& lines)
{
    // The bytes hold one Latin-1 byte per character and CR LF after each line. Lines given here
    // must fit into Latin-1 and hold no line breaks of their own, or the list would differ from
    // the plain one it is compared with.
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toLatin1() + "\r\n";
    return ElementList(LineStore::fromBytes(bytes));
}

} // namespace

TEST(ElementList, CompactListsReadAndEditAsPlainOnes)
{
    const QStringList lines = ElementList::initialLines() + L({"LOCATION", "1", "2"});
    const QStringList page1 = L({"{BOP", "1"}) + kButton + kText + L({"}EOP"});
    // Page 1 opens at 3, its button stands at 5 and its text at 13, and MISC follows at 19. The
    // edits below name these indexes.
    const QStringList project = ElementList::initialLines() + page1 + L({"MISC", "0", "1", "ONCLOSE", "say bye"});
    const struct {
        const char* name;
        QStringList lines;
        // Runs once on the plain list and once on the compact one, so an edit may use only what
        // both offer through ElementList. The cases include characters beyond one byte, a list
        // appended to itself and a LOCATION record that lacks its last value.
        std::function<void(ElementList&)> edit;
    } cases[] = {
        {"nothing", project, [](ElementList&) {}},
        {"single-byte lines appended", lines, [](ElementList& l) { l.append(QString::fromLatin1("caf\xe9")); }},
        {"a wider line appended", lines, [](ElementList& l) { l.append(QStringLiteral("\u20ac 5")); }},
        {"a compact list appended", lines,
         [](ElementList& l) {
             l.append(compactList(L({"{BOP", "1", "}EOP"})));
         }},
        {"a plain list appended", lines,
         [](ElementList& l) {
             l.append(ElementList(QStringList{"{BOP", "1", QStringLiteral("\u20ac 5"), "}EOP"}));
         }},
        {"a list appended to itself", project, [](ElementList& l) { l.append(l); }},
        {"single bytes appended", lines, [](ElementList& l) { l.append(QLatin1StringView("caf\xe9")); }},
        {"a missing record added", project, [](ElementList& l) { l.setSettingsRecord("LOCATION", "7", "8"); }},
        {"a record changed", lines, [](ElementList& l) { l.setSettingsRecord("LOCATION", "7", "8"); }},
        {"a record cut short completed", ElementList::initialLines() + L({"LOCATION", "1"}),
         [](ElementList& l) { l.setSettingsRecord("LOCATION", "7", "8"); }},
        {"a line set", project, [](ElementList& l) { l.setLine(1, "3"); }},
        {"a line inserted", project, [](ElementList& l) { l.insert(3, "x"); }},
        {"a record copied", project, [](ElementList& l) { l.copyToPage(5, "0", true); }},
        {"a record moved", project, [](ElementList& l) { l.moveToBlockStart(13, "1"); }},
        {"a record removed", project, [](ElementList& l) { l.removeRecord(5); }},
        {"a page block added", project, [](ElementList& l) { l.ensurePageBlock("2"); }},
        {"lines spliced", project, [](ElementList& l) { l.splice(1, 2, L({"4"})); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ElementList plain(c.lines);
        ElementList compact = compactList(c.lines);
        c.edit(plain);
        c.edit(compact);
        // Stops the test if the counts differ, because the loops below use the plain list's
        // indexes on the compact one.
        ASSERT_EQ(compact.count(), plain.count());
        for (int i = 0; i < plain.count(); ++i) {
            EXPECT_EQ(compact.line(i), plain.line(i)) << i;
            EXPECT_TRUE(compact.lineIs(i, plain.line(i))) << i;
        }
        for (const char* keyword : {"LOCATION", "MISC", "ONCLOSE"}) {
            EXPECT_EQ(compact.findSettingsRecord(keyword), plain.findSettingsRecord(keyword)) << keyword;
            EXPECT_EQ(compact.findDialogRecord(keyword), plain.findDialogRecord(keyword)) << keyword;
        }
        for (const char* page : {"0", "1", "2"}) {
            EXPECT_EQ(compact.findBlockEnd(page), plain.findBlockEnd(page)) << page;
            EXPECT_EQ(compact.findPageLine(page), plain.findPageLine(page)) << page;
        }
        // Asks at each line, not just at record starts, so the answers for values and marks must
        // agree too.
        for (int r = 0; r < plain.count(); ++r) {
            EXPECT_EQ(compact.recordAt(r), plain.recordAt(r)) << r;
            EXPECT_EQ(compact.elementAt(r), plain.elementAt(r)) << r;
        }
        EXPECT_EQ(compact.lines(), plain.lines());
        // An index one past the end must still throw after the edit.
        EXPECT_THROW(compact.line(plain.count()), Error);
    }
}

TEST(ElementList, ClearingGivesTheMemoryBackWhetherOrNotTheListIsShared)
{
    for (const bool shared : {false, true}) {
        ElementList list;
        {
            QStringList big;
            // Nine lines in room for 100000. The gap makes it plain below whether the room was
            // kept, as nine lines alone come nowhere near 1000.
            big.reserve(100000);
            big << kGump << kText;
            list.setLines(big);
        }
        // QStringList shares its data between copies until one of them changes. Holding this copy
        // makes the list's data shared during clear(), which must neither empty the copy nor set
        // aside new room of the old size.
        const QStringList copy = shared ? list.lines() : QStringList();
        list.clear();
        EXPECT_TRUE(list.lines().isEmpty()) << shared;
        // Neither the old room kept nor, for a shared list, an empty one of its size made.
        EXPECT_LT(list.lines().capacity(), 1000) << shared;
        if (shared)
            EXPECT_EQ(copy.size(), kGump.size() + kText.size());
    }
}
