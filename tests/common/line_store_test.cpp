#include "common/line_store.h"
#include "common/text_lines.h"

#include <gtest/gtest.h>

using namespace morvane;

namespace {

QByteArray repeated(char c, int n)
{
    return QByteArray(n, c);
}

// Many lines of one kind, to cross the store's blocks.
QByteArray manyLines(const QByteArray& line, const QByteArray& lineBreak, int n)
{
    QByteArray bytes;
    for (int k = 0; k < n; ++k)
        bytes += line + QByteArray::number(k % 10) + lineBreak;
    return bytes;
}

} // namespace

TEST(LineStore, SplitsAsSplitLinesAndReadsEveryLineBack)
{
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", ""},
        {"one line without a break", "{BOP"},
        {"every kind of break", "a\r\nb\nc\rd\n\re\r\n\r\n\n\r\rf"},
        {"a break at the very end adds no line", "a\r\n\r\n"},
        {"single-byte characters", "caf\xe9\r\n\xff\x01\r\n"},
        {"blank lines over many blocks", repeated('\n', 1000)},
        {"short lines over many blocks", manyLines("gumppic", "\r\n", 1000)},
        // Lines of 40 000 bytes: a block whose characters pass 64 KiB keeps its ends whole
        // from that line on; the next blocks start narrow again.
        {"long lines", manyLines(repeated('x', 40000), "\r\n", 70) + manyLines("y", "\n", 100)},
        {"one line longer than 64 KiB", "a\r\n" + repeated('z', 70000) + "\r\nb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList expected = splitLines(c.bytes);
        const LineStore store = LineStore::fromBytes(c.bytes);
        ASSERT_EQ(store.size(), expected.size());
        for (int i = 0; i < store.size(); ++i) {
            EXPECT_EQ(store.line(i), expected[i]) << i;
            EXPECT_TRUE(store.view(i) == expected[i]) << i;
        }
        EXPECT_EQ(store.toStringList(), expected);
        EXPECT_EQ(store.isEmpty(), expected.isEmpty());
    }
}

TEST(LineStore, AppendsSingleByteLinesOnly)
{
    LineStore store = LineStore::fromBytes("{BOP\r\n0\r\n");
    QStringList expected{"{BOP", "0"};
    // Appends fill the last block, make it wide past 64 KiB and start new blocks.
    const QStringList added = {QString::fromLatin1("caf\xe9"), QString(), QString(70000, 'w'), "1", "}EOP"};
    for (int round = 0; round < 20; ++round)
        for (const QString& line : added) {
            ASSERT_TRUE(store.append(line));
            expected.append(line);
        }
    EXPECT_FALSE(store.append(QStringLiteral("\u20ac 5")));
    EXPECT_EQ(store.toStringList(), expected);
    EXPECT_TRUE(store.contains("}EOP"));
    EXPECT_FALSE(store.contains("}EO"));
    // A copy shares the lines and stays as it was when the original grows.
    const LineStore copy = store;
    store.append(QStringLiteral("more"));
    EXPECT_EQ(copy.toStringList(), expected);
    store.replaceByte('w', 'v');
    EXPECT_EQ(store.line(4), QString(70000, 'v'));
    EXPECT_EQ(copy.line(4), QString(70000, 'w'));
}

TEST(LineStore, AppendingAStoreOrLatin1TextKeepsEveryLine)
{
    // Stores that end in the middle of a block, in a wide block, or are empty, each
    // appended to each: the lines are those of both lists one after the other.
    const QByteArray wideLine(40000, 'w');
    const QByteArray sources[] = {"", "{BOP\r\n0\r\n}EOP\r\n", manyLines("button", "\r\n", 45),
                                  manyLines(wideLine, "\n", 5), manyLines("x", "\n", 64)};
    for (const QByteArray& first : sources)
        for (const QByteArray& second : sources) {
            LineStore store = LineStore::fromBytes(first);
            const LineStore other = LineStore::fromBytes(second);
            ASSERT_TRUE(store.append(other));
            const QStringList expected = LineStore::fromBytes(first).toStringList() + other.toStringList();
            ASSERT_EQ(store.toStringList(), expected) << first.size() << " + " << second.size();
            for (int i = 0; i < store.size(); ++i)
                ASSERT_EQ(store.view(i), expected.at(i)) << i;
        }
    // A store appended to itself, and text given as single bytes, reserved for or not.
    LineStore store = LineStore::fromBytes(manyLines("text", "\r\n", 40));
    QStringList expected = store.toStringList();
    ASSERT_TRUE(store.append(store));
    expected += expected;
    store.reserve(200, 4000);
    for (const char* line : {"caf\xe9", "", "}EOP"}) {
        ASSERT_TRUE(store.append(QLatin1StringView(line)));
        expected.append(QString::fromLatin1(line));
    }
    EXPECT_EQ(store.toStringList(), expected);
}
