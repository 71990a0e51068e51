// Hit testing of the later element kinds: boxes, pictures from art numbers, item squares
// and the items a game client has.
#include "client/game_client.h"
#include "client_files.h"
#include "document/element_kinds.h"
#include "editing/hit_test.h"
#include "rendering/image_library.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace morvane;

TEST(LaterKindsHitTest, EachKindIsHitWhereItIsDrawn)
{
    QTemporaryDir dir;
    ImageLibrary library(dir.path() + "/");
    test::writeBytes(dir.path() + "/DATA/D2.bmp", test::bmpBytes(test::solidImage(0xFFFF0000, 5, 5)));
    test::writeBytes(dir.path() + "/DATA/D3.bmp", test::bmpBytes(test::solidImage(0xFF00FF00, 20, 20)));
    // clang-format off
    const QStringList lines = {kw::FORMAT2, "{BOP", "0",
        "checkertrans", "100", "100", "50", "10",                   // 3
        "checkbox", "0", "0", "210", "211", "0", "1",               // 8: unchecked art 5 x 5
        "radio", "30", "0", "210", "211", "1", "2", "0",            // 15: selected art 20 x 20
        "tilepic", "0", "60", "3821",                               // 23: a 44 square
        "dcroppedtext", "200", "0", "30", "8", "95", "text",        // 27
        "xmfhtmltok", "300", "0", "40", "20", "0", "0", "0", "500000", "", // 34
        "tooltip", "500012", "",                                    // 44: no place at all
        "buttontileart", "0", "200", "2328", "2329", "1", "0", "1", "3821", "0", "50", "0", "", // 47
        "}EOP"};
    // clang-format on
    // The plate of the button: 30 x 30; its item, which no client has, a 44 square 50 to the right.
    test::writeBytes(dir.path() + "/DATA/918.bmp", test::bmpBytes(test::solidImage(0xFF0000FF, 30, 30)));
    const QStringList candidates = {"3", "8", "15", "23", "27", "34", "47", "44"};
    HitTestInputs in;
    in.lines = &lines;
    in.candidates = &candidates;
    in.library = &library;
    const struct {
        int px, py, expected;
    } cases[] = {
        {120, 105, 3}, {151, 105, 0}, {2, 2, 8},    {10, 10, 0},   {45, 15, 15}, {52, 5, 0},
        {40, 100, 23}, {45, 105, 0},  {225, 5, 27}, {225, 9, 0},   {231, 5, 0},  {310, 10, 34},
        {341, 10, 0},  {10, 210, 47}, {40, 210, 0}, {60, 210, 47}, {60, 250, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hitTest(in, c.px, c.py), c.expected) << c.px << "," << c.py;

    // Without the format line the same words are values: nothing is hit.
    const QStringList old = lines.mid(1);
    const QStringList oldCandidates = {"2"};
    in.lines = &old;
    in.candidates = &oldCandidates;
    EXPECT_EQ(hitTest(in, 120, 105), 0);
}

TEST(LaterKindsHitTest, AnItemTheClientHasIsHitWhereItsArtIs)
{
    QTemporaryDir dir;
    QTemporaryDir clientDir;
    ImageLibrary library(dir.path() + "/");
    // Item 0xE75: 10 wide and 60 tall (taller than the marker), its left column see-through.
    QImage item = test::solidImage(0xFF808080, 10, 60);
    for (int y = 0; y < 60; ++y)
        item.setPixel(0, y, 0xFF000000);
    test::writePackedItems(clientDir.path(), test::itemArtEntries({{0xE75, item}}));
    auto client = std::make_shared<GameClient>();
    ASSERT_TRUE(client->open(clientDir.path()));
    library.setClient(client);
    const QStringList lines = {kw::FORMAT2, "{BOP", "0", "tilepic", "0", "0", "0xE75",
                               "tilepichue", "100", "0", "0xE76", "5", "}EOP"};
    const QStringList candidates = {"3", "7"};
    HitTestInputs in;
    in.lines = &lines;
    in.candidates = &candidates;
    in.library = &library;
    const struct {
        int px, py, expected;
    } cases[] = {
        {5, 55, 3},    // below the marker's reach, on the art
        {0, 10, 0},    // a see-through pixel
        {20, 10, 0},   // right of the art, inside where the marker would be
        {140, 40, 7},  // the client lacks 0xE76: its marker square
        {150, 50, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hitTest(in, c.px, c.py), c.expected) << c.px << "," << c.py;
    in.transparent = false;
    EXPECT_EQ(hitTest(in, 0, 10), 3) << "see-through pixels count when transparency is off";
}
