/*
 * Checks the rulers in two stages: first the tick positions worked out from a length and a style,
 * then the images drawn with them. The style's skip is the distance between ticks, and marked says
 * that every so many ticks one is large. The top ruler begins 18 pixels in, past the corner, while
 * the left one begins at 0.
 */
#include "rendering/rulers.h"

#include <gtest/gtest.h>

using namespace morvane;

namespace {

std::vector<int> positions(const std::vector<Tick>& ticks, bool largeOnly)
{
    std::vector<int> out;
    for (const Tick& t : ticks)
        if (!largeOnly || t.large)
            out.push_back(t.at);
    return out;
}

} // namespace

TEST(Rulers, TickArithmetic)
{
    RulerStyle style; // Skip 9, marked 7
    const auto top = topRulerTicks(548, style);
    ASSERT_EQ(top.size(), 57u); // offsets 0 to 504, the limit being 512
    // With a skip of 9, the last offset below 512 is 56 * 9 = 504, at 18 + 504 = 522. Large ticks
    // are 7 * 9 = 63 apart.
    EXPECT_EQ(top.front().at, 18);
    EXPECT_EQ(top.back().at, 522);
    EXPECT_EQ(positions(top, true), (std::vector<int>{18, 81, 144, 207, 270, 333, 396, 459, 522}));

    const auto left = leftRulerTicks(373, style);
    EXPECT_EQ(left.front().at, 0);
    EXPECT_TRUE(left.front().large);
    EXPECT_EQ(left.back().at, 369);

    style.skip = 30;
    style.marked = 2;
    const auto every = topRulerTicks(200, style);
    for (size_t i = 0; i < every.size(); ++i)
        EXPECT_EQ(every[i].large, i % 2 == 0) << i;
}

TEST(Rulers, PixelsOfTicksAndBackground)
{
    RulerStyle style;
    style.background = QColor(10, 20, 30);
    style.largeTicks = QColor(200, 0, 0);
    style.smallTicks = QColor(0, 200, 0);
    const QImage top = drawTopRuler(100, style);
    ASSERT_EQ(top.size(), QSize(100, 18));
    // Large tick at x 18 covers rows 2 to 17; small tick at x 27 rows 13 to 17.
    EXPECT_EQ(top.pixelColor(18, 1), style.background);
    EXPECT_EQ(top.pixelColor(18, 2), style.largeTicks);
    EXPECT_EQ(top.pixelColor(18, 17), style.largeTicks);
    EXPECT_EQ(top.pixelColor(27, 12), style.background);
    EXPECT_EQ(top.pixelColor(27, 13), style.smallTicks);
    EXPECT_EQ(top.pixelColor(0, 17), style.background);
    EXPECT_EQ(top.pixelColor(99, 17), style.background);
    const QImage left = drawLeftRuler(50, style);
    // The left ruler is the top one turned: large ticks begin at x 2, small ones at x 13.
    EXPECT_EQ(left.pixelColor(2, 0), style.largeTicks);
    EXPECT_EQ(left.pixelColor(1, 0), style.background);
    EXPECT_EQ(left.pixelColor(13, 9), style.smallTicks);
    EXPECT_EQ(drawRulerCorner(style).pixelColor(17, 17), style.background);
}
