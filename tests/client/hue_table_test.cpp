/*
 * Writes small hue files and checks how the table numbers hues, which colour text takes from them
 * and what is left of a file that was cut short. The hues are built as rising ramps, so a value
 * shows both which hue it came from and its place in it. The last test opens one client repeatedly
 * while files are added to its folder, so its steps depend on their order.
 */
#include "client/game_client.h"
#include "client/gump_rows.h"
#include "client/hue_table.h"
#include "client_fixture.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace morvane;

namespace {

// Gives 32 consecutive values: ramp(0x100) runs from 0x100 to 0x11F.
test::HueRamp ramp(quint16 base)
{
    test::HueRamp r{};
    for (int i = 0; i < 32; ++i)
        r[std::size_t(i)] = quint16(base + i);
    return r;
}

} // namespace

TEST(HueTable, HueNIsEntryNMinusOne)
{
    QTemporaryDir dir;
    QVector<test::HueRamp> ramps;
    for (int i = 0; i < 11; ++i)
        ramps.append(ramp(quint16(0x100 * (i + 1))));
    test::writeHues(dir.path(), ramps); // two groups: 16 hues, the last five black
    HueTable hues;
    ASSERT_TRUE(hues.open(dir.path()));
    EXPECT_EQ(hues.count(), 16);
    const struct {
        int n;
        bool present;
        quint16 first;
    } cases[] = {{0, false, 0},     {1, true, 0x100}, {8, true, 0x800}, {9, true, 0x900},
                 {11, true, 0xB00}, {16, true, 0},    {17, false, 0},   {-1, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        const auto h = hues.hue(c.n);
        ASSERT_EQ(h.has_value(), c.present);
        if (!c.present) {
            EXPECT_FALSE(hues.textColour(c.n).has_value());
            continue;
        }
        EXPECT_EQ(h->colours[0], c.first);
        // The hues that only fill up the second group are black throughout, so 31 is added only to
        // a ramp that was written.
        EXPECT_EQ(h->colours[31], quint16(c.first ? c.first + 31 : 0));
        EXPECT_EQ(h->tableStart, h->colours[0]);
        EXPECT_EQ(h->tableEnd, h->colours[31]);
        EXPECT_EQ(h->name, QStringLiteral("Hue %1").arg(c.n));
        // Text takes the ramp's last entry, widened.
        EXPECT_EQ(*hues.textColour(c.n), widen15(h->colours[31]));
    }
}

TEST(HueTable, ACutOffFileKeepsItsWholeHues)
{
    QTemporaryDir dir;
    test::writeHues(dir.path(), QVector<test::HueRamp>(8, ramp(0x2000)));
    const QString path = dir.filePath("hues.mul");
    QByteArray bytes = test::readBytes(path);
    // A group starts with 4 bytes, followed by hues of 88 bytes each.
    bytes.truncate(4 + 3 * 88 + 50); // three whole hues and part of a fourth
    test::writeBytes(path, bytes);
    HueTable hues;
    ASSERT_TRUE(hues.open(dir.path()));
    EXPECT_EQ(hues.count(), 3);
    EXPECT_TRUE(hues.textColour(3).has_value());
    EXPECT_FALSE(hues.textColour(4).has_value());

    // Three bytes do not even fill the start of a group; the file still opens, with no hues.
    test::writeBytes(path, QByteArray(3, '\x01'));
    ASSERT_TRUE(hues.open(dir.path()));
    EXPECT_EQ(hues.count(), 0);
    EXPECT_FALSE(hues.hue(1).has_value());
}

TEST(GameClient, SummarySaysWhatWasFound)
{
    QTemporaryDir dir;
    GameClient client;
    EXPECT_FALSE(client.open(dir.path()));
    EXPECT_EQ(client.summary(), "No game client files found");

    QMap<int, QImage> gumps{{1, test::gumpPicture(2, 2, 1)}};
    // The index is written with 65,535 entries, and the summary gives that size, not the one gump
    // present.
    test::writeGumpPair(dir.path(), gumps, 65535);
    ASSERT_TRUE(client.open(dir.path()));
    EXPECT_EQ(client.summary(), "gumpart.mul, 65,535 entries");

    test::writeHues(dir.path(), QVector<test::HueRamp>(3000, ramp(1)));
    // The pair stays in the folder, but the packed file goes first, so the count falls to its
    // single entry.
    test::writePackedGumps(dir.path(), gumps);
    ASSERT_TRUE(client.open(dir.path()));
    EXPECT_EQ(client.summary(), "gumpartLegacyMUL.uop, 1 entry, hues.mul 3,000 hues");
}
