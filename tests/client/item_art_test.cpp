// The item art readers over both file forms: pictures decode to their pixels, absent
// items are null, damaged entries are null with one note each.
#include "client/game_client.h"
#include "client/gump_rows.h"
#include "client/item_art.h"
#include "client_fixture.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace morvane;

namespace {

enum class Form { Pair, Packed, PackedDeflated, PackedChained };

const char* formName(Form f)
{
    switch (f) {
    case Form::Pair:
        return "pair";
    case Form::Packed:
        return "packed";
    case Form::PackedDeflated:
        return "packed deflated";
    case Form::PackedChained:
        return "packed over a chain of tables";
    }
    return "";
}

void writeForm(const QString& folder, Form form, const QMap<int, QByteArray>& items)
{
    test::PackedOptions o;
    switch (form) {
    case Form::Pair:
        test::writeItemPair(folder, items);
        return;
    case Form::Packed:
        break;
    case Form::PackedDeflated:
        o.deflate = true;
        break;
    case Form::PackedChained:
        // One entry per table spreads the items over linked tables, so reading them all means
        // following the chain.
        o.tableCapacity = 1;
        break;
    }
    test::writePackedItems(folder, items, o);
}

const Form kForms[] = {Form::Pair, Form::Packed, Form::PackedDeflated, Form::PackedChained};

// Entry bytes put together by hand: header, line table, then the lines.
QByteArray entry(int width, int height, const QVector<QVector<quint16>>& lines)
{
    // A line's table entry is its start in 16-bit words, counted from the end of the table, which
    // is why the body is kept apart until all lines are placed. Two lines of nine and two words
    // give the table 0 and 9.
    QByteArray b;
    auto put16 = [&](QByteArray& to, int v) {
        to.append(char(v & 0xFF));
        to.append(char((v >> 8) & 0xFF));
    };
    // Two zero words, the width and the height make up the 8-byte header. The width is therefore
    // at byte 4 and the height at byte 6, where the damage test below patches them.
    put16(b, 0);
    put16(b, 0);
    put16(b, width);
    put16(b, height);
    QByteArray body;
    for (const auto& line : lines) {
        put16(b, body.size() / 2);
        for (quint16 word : line)
            put16(body, word);
    }
    return b + body;
}

} // namespace

TEST(ItemArt, DecodesRunsRelativeToThePreviousRunsEnd)
{
    // One line of 6: skip 1, two pixels, skip 1, one pixel, end; then an empty line.
    const QByteArray bytes = entry(6, 2, {{1, 2, 0x7C00, 0x03E0, 1, 1, 0x001F, 0, 0}, {0, 0}});
    QString problem;
    const QImage image =
        decodeItemArt(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size(), &problem);
    ASSERT_FALSE(image.isNull()) << problem.toStdString();
    ASSERT_EQ(image.size(), QSize(6, 2));
    // The first run covers x 1 and 2 and ends at 3. The second skip of 1 counts from there, so
    // blue lands at x 4; counted from the start of the line it would overwrite x 1. Pixels that no
    // run covers are opaque black.
    const QRgb expected[6] = {0xFF000000, qRgb(255, 0, 0), qRgb(0, 255, 0),
                              0xFF000000, qRgb(0, 0, 255), 0xFF000000};
    for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(image.pixel(x, 0), expected[x]) << "x " << x;
        EXPECT_EQ(image.pixel(x, 1), 0xFF000000u) << "x " << x;
    }
}

TEST(ItemArt, VisibleBlackStaysVisible)
{
    // 0x8000 has no colour bits but is no see-through pixel.
    const QByteArray bytes = entry(2, 1, {{0, 2, 0x8000, 0, 0, 0}});
    // The problem argument can be left out when the reason for a failure is not needed.
    const QImage image = decodeItemArt(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size());
    ASSERT_FALSE(image.isNull());
    // Pure black is what an uncovered pixel such as x 1 decodes to, so a drawn black pixel has to
    // come out as some other colour to be told from it.
    EXPECT_NE(image.pixel(0, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(image.pixel(1, 0) & 0xFFFFFF, 0u);
}

TEST(ItemArt, EveryFormGivesTheItemsPixels)
{
    // Items 0 and kMaxItem are the ends of the valid range, so a shift in the numbering would lose
    // one of them.
    const QMap<int, QImage> pictures{{0, test::gumpPicture(3, 2, 11)},
                                     {0x0E75, test::gumpPicture(44, 30, 12)},
                                     {ItemArt::kMaxItem, test::gumpPicture(1, 1, 13)}};
    for (Form form : kForms) {
        SCOPED_TRACE(formName(form));
        QTemporaryDir dir;
        writeForm(dir.path(), form, test::itemArtEntries(pictures));
        ItemArt art;
        ASSERT_TRUE(art.open(dir.path()));
        EXPECT_EQ(art.form(), form == Form::Pair ? ItemArt::Form::Pair : ItemArt::Form::Packed);
        EXPECT_EQ(art.fileName(), form == Form::Pair ? "art.mul" : "artLegacyMUL.uop");
        EXPECT_EQ(art.items(), (std::vector<int>{0, 0x0E75, ItemArt::kMaxItem}));
        for (auto it = pictures.begin(); it != pictures.end(); ++it) {
            const QImage got = art.picture(it.key());
            ASSERT_EQ(got.size(), it.value().size()) << "item " << it.key();
            for (int y = 0; y < got.height(); ++y)
                for (int x = 0; x < got.width(); ++x)
                    ASSERT_EQ(got.pixel(x, y) & 0xFFFFFF, it.value().pixel(x, y) & 0xFFFFFF)
                        << "item " << it.key() << " at " << x << "," << y;
        }
        EXPECT_TRUE(art.picture(5).isNull()) << "an absent item";
        EXPECT_TRUE(art.picture(-1).isNull());
        EXPECT_TRUE(art.picture(ItemArt::kMaxItem + 1).isNull());
        EXPECT_TRUE(art.takeProblems().isEmpty()) << "absent items are no damage";
    }
}

TEST(ItemArt, DamagedEntriesAreNullWithOneNoteEach)
{
    const QByteArray good = test::itemArtEntry(test::gumpPicture(8, 8, 21));
    QByteArray cut = good;
    // Without its last three words the entry ends inside its last line, while the header and the
    // line table are intact.
    cut.chop(6);
    QByteArray wide = good;
    wide[4] = char(0xD0); // width 2000
    wide[5] = char(0x07);
    QByteArray flat = good;
    flat[6] = 0; // height 0
    flat[7] = 0;
    // A skip of 3 and a run of 2 would cover x 3 and 4, but the last pixel of a line of 4 is x 3.
    const QByteArray pastWidth = entry(4, 1, {{3, 2, 0x7C00, 0x7C00, 0, 0}});
    // The line has a single word, so the run length that should follow the skip lies past the end
    // of the entry.
    const QByteArray lineOutside = entry(4, 1, {{0x7FFF}});
    // The last field is text the note must contain, so each case has to fail for its own reason
    // and not just fail.
    const struct {
        int item;
        QByteArray bytes;
        const char* what;
    } cases[] = {{10, cut, "past the entry's end"},
                 {11, wide, "size 2000 x 8"},
                 {12, flat, "size 8 x 0"},
                 {13, pastWidth, "past its width"},
                 {14, lineOutside, "past the entry's end"},
                 {15, QByteArray("abc"), "too short"}};
    // Item 1 is sound and must stay readable among the damaged ones.
    QMap<int, QByteArray> entries{{1, good}};
    for (const auto& c : cases)
        entries.insert(c.item, c.bytes);
    for (Form form : kForms) {
        SCOPED_TRACE(formName(form));
        QTemporaryDir dir;
        writeForm(dir.path(), form, entries);
        ItemArt art;
        ASSERT_TRUE(art.open(dir.path()));
        EXPECT_FALSE(art.picture(1).isNull());
        for (const auto& c : cases) {
            // A damaged item still counts as present: contains goes by the index, and only
            // decoding finds the damage.
            EXPECT_TRUE(art.contains(c.item));
            EXPECT_TRUE(art.picture(c.item).isNull()) << c.what;
            EXPECT_TRUE(art.picture(c.item).isNull()) << c.what; // again, from the cache
        }
        // Two requests per item leave one note each. The notes are in the order in which the
        // pictures were first asked for, so the loop can match them to the cases by position.
        const QStringList problems = art.takeProblems();
        ASSERT_EQ(problems.size(), int(std::size(cases))) << problems.join("\n").toStdString();
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const QString& note = problems[int(i)];
            // The note gives the item number in upper-case hex, so item 10 appears as 0xA, and
            // names the file that was opened.
            EXPECT_TRUE(
                note.startsWith(QStringLiteral("Item 0x%1 in %2 is damaged (")
                                    .arg(QString::number(cases[i].item, 16).toUpper(), art.fileName())))
                << note.toStdString();
            EXPECT_TRUE(note.contains(cases[i].what)) << note.toStdString();
        }
        EXPECT_TRUE(art.takeProblems().isEmpty());
    }
}

TEST(ItemArt, ThePairsIndexDecidesWhichEntriesAreItems)
{
    QTemporaryDir dir;
    // An index that stops before the items: the art opens with no items.
    test::writeItemPair(dir.path(), {}, 0x3000);
    // Items begin at index entry 0x4000, so an index of 0x3000 entries has none of them, yet
    // opening succeeds.
    ItemArt art;
    ASSERT_TRUE(art.open(dir.path()));
    EXPECT_EQ(art.itemCount(), 0);

    // Land tiles below 0x4000 are no items; an index entry past its art is damage.
    QByteArray index(12 * (0x4000 + 3), char(0xFF));
    // The index is filled with 0xFF, which marks an entry as absent, so only the entries set below
    // exist. Its 0x4000 + 3 records leave room for items 0, 1 and 2.
    const QByteArray good = test::itemArtEntry(test::gumpPicture(2, 2, 5));
    // Writes the offset and the length low byte first into the first 8 bytes of a 12-byte record;
    // the last 4 keep their 0xFF.
    auto set = [&](int entryNumber, quint32 offset, quint32 length) {
        for (int k = 0; k < 4; ++k) {
            index[12 * entryNumber + k] = char((offset >> (8 * k)) & 0xFF);
            index[12 * entryNumber + 4 + k] = char((length >> (8 * k)) & 0xFF);
        }
    };
    set(7, 0, quint32(good.size()));
    set(0x4000 + 1, 0, quint32(good.size()));
    set(0x4000 + 2, quint32(good.size()) - 4, 1000);
    test::writeBytes(dir.path() + "/artidx.mul", index);
    test::writeBytes(dir.path() + "/art.mul", good);
    ASSERT_TRUE(art.open(dir.path()));
    // Entry 7 points at good bytes but is a land tile, so it is not listed. Item 2 is listed
    // although its 1000 bytes start 4 before the end of the art; that shows only when its picture
    // is read.
    EXPECT_EQ(art.items(), (std::vector<int>{1, 2}));
    EXPECT_EQ(art.picture(1).size(), QSize(2, 2));
    EXPECT_TRUE(art.picture(2).isNull());
    EXPECT_EQ(art.takeProblems().size(), 1);
}

TEST(ItemArt, ThePackedFormTakesPrecedenceAndTheClientCountsItems)
{
    QTemporaryDir dir;
    const QMap<int, QImage> packed{{1, test::gumpPicture(2, 2, 1)}, {2, test::gumpPicture(2, 2, 2)}};
    test::writePackedItems(dir.path(), test::itemArtEntries(packed));
    // Both forms are in the folder with different items, so the count of 2 can only come from the
    // packed file.
    test::writeItemPair(dir.path(), test::itemArtEntries({{3, test::gumpPicture(2, 2, 3)}}));
    GameClient client;
    ASSERT_TRUE(client.open(dir.path())) << "a folder with only item art opens";
    EXPECT_EQ(client.items().form(), ItemArt::Form::Packed);
    EXPECT_EQ(client.summary(), "artLegacyMUL.uop, 2 items");

    QFile::remove(dir.path() + "/artLegacyMUL.uop");
    test::writeGumpPair(dir.path(), {{4, test::gumpPicture(2, 2, 4)}});
    ASSERT_TRUE(client.open(dir.path()));
    // The two counts differ in kind: the gump pair reports the size of its index, 5 for ids 0 to
    // 4, while item art reports the items present.
    EXPECT_EQ(client.summary(), "gumpart.mul, 5 entries, art.mul, 1 item");
}

TEST(ItemArt, NotAPackedFileFallsBackToThePair)
{
    QTemporaryDir dir;
    test::writeBytes(dir.path() + "/ARTlegacymul.UOP", "not a packed file at all, no header");
    ItemArt art;
    // At this point there is no pair to fall back to, so open fails. Once the pair is written the
    // bad packed file is still in the folder and must not stand in its way.
    EXPECT_FALSE(art.open(dir.path()));
    test::writeItemPair(dir.path(), test::itemArtEntries({{9, test::gumpPicture(3, 3, 9)}}));
    ASSERT_TRUE(art.open(dir.path()));
    EXPECT_EQ(art.form(), ItemArt::Form::Pair);
    EXPECT_FALSE(art.picture(9).isNull());
}
