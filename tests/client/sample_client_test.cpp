/*
 * Opens the sample client in its packed form and in its pair form through GameClient and checks
 * that both decode to the same content. Each test first asserts that the two forms really differ,
 * so that a reader is not compared with itself, then compares the lists of ids and only then the
 * pictures. Problems are asked for after the pictures have been read.
 */
#include "client/game_client.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace morvane;

// The sample client the build draws into the app folder, in both forms.
TEST(SampleClient, BothFormsHoldTheSameArtAndHues)
{
    const QString samples = QStringLiteral(MORVANE_APP_DIR "/samples/");
    GameClient packed;
    GameClient pair;
    ASSERT_TRUE(packed.open(samples + "client"));
    ASSERT_TRUE(pair.open(samples + "client-mul"));
    EXPECT_EQ(packed.art().form(), GumpArt::Form::Packed);
    EXPECT_EQ(pair.art().form(), GumpArt::Form::Pair);
    EXPECT_EQ(packed.hues().count(), 3000);
    EXPECT_TRUE(packed.summary().contains("hues.mul 3,000 hues")) << packed.summary().toStdString();
    // The loop below walks the packed ids alone, so an id found only in the pair has to be caught
    // here.
    ASSERT_EQ(packed.art().ids(), pair.art().ids());
    EXPECT_GE(packed.art().ids().size(), 36u);
    for (int id : packed.art().ids()) {
        const QImage a = packed.art().picture(id);
        // Two null images compare equal, so without this check a picture that fails in both forms
        // would pass.
        ASSERT_FALSE(a.isNull()) << id;
        EXPECT_EQ(a, pair.art().picture(id)) << id;
    }
    // The sample project's art: two frames and two pictures found in no library.
    for (int id : {9300, 9308, 9350, 9358, 0x1F4, 0x1F5})
        EXPECT_TRUE(packed.art().contains(id)) << id;
    EXPECT_TRUE(packed.art().takeProblems().isEmpty());
    // 1 and 3000 are the first and last of the 3,000 hues counted above.
    for (int n : {1, 1200, 3000})
        EXPECT_EQ(packed.hues().textColour(n), pair.hues().textColour(n)) << n;
}

// Its item art: the four items named in data/client/items.txt, the same in both forms,
// each with see-through and visible pixels.
TEST(SampleClient, BothFormsHoldTheSameItems)
{
    const QString samples = QStringLiteral(MORVANE_APP_DIR "/samples/");
    GameClient packed;
    GameClient pair;
    ASSERT_TRUE(packed.open(samples + "client"));
    ASSERT_TRUE(pair.open(samples + "client-mul"));
    EXPECT_EQ(packed.items().form(), ItemArt::Form::Packed);
    EXPECT_EQ(pair.items().form(), ItemArt::Form::Pair);
    EXPECT_EQ(packed.items().items(), (std::vector<int>{0xE75, 0xEFA, 0xF0F, 0x1BF2}));
    EXPECT_EQ(pair.items().items(), packed.items().items());
    EXPECT_TRUE(packed.summary().contains("artLegacyMUL.uop, 4 items")) << packed.summary().toStdString();
    EXPECT_TRUE(pair.summary().contains("art.mul, 4 items")) << pair.summary().toStdString();
    for (int item : packed.items().items()) {
        const QImage a = packed.items().picture(item);
        ASSERT_FALSE(a.isNull()) << item;
        EXPECT_EQ(a, pair.items().picture(item)) << item;
        // The mask drops the alpha byte, so a pixel counts as see-through when its red, green and
        // blue are all zero.
        int seeThrough = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                seeThrough += (a.pixel(x, y) & 0xFFFFFF) == 0;
        EXPECT_GT(seeThrough, 0) << item;
        EXPECT_LT(seeThrough, a.width() * a.height()) << item;
    }
    EXPECT_TRUE(packed.items().takeProblems().isEmpty());
    EXPECT_TRUE(pair.items().takeProblems().isEmpty());
}
