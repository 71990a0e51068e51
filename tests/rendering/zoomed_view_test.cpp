// The canvas's enlargement and its overlays: every document pixel a square, grid dots
// at the grid's crossings whatever the scroll, guide lines across the view.
#include "rendering/zoomed_view.h"

#include <gtest/gtest.h>

using namespace morvane;

namespace {

// Gives the same picture on every run, since the seed is fixed and the unsigned arithmetic wraps.
// Varied neighbours make a shifted or smoothed enlargement show up.
QImage noise(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            image.setPixel(x, y, 0xFF000000u | (seed >> 8));
        }
    return image;
}

} // namespace

TEST(ZoomedView, EveryPixelBecomesASquare)
{
    const QImage view = noise(13, 7);
    for (int factor : {1, 2, 3, 8}) {
        const QImage big = enlargedByWholeFactor(view, factor);
        ASSERT_EQ(big.size(), view.size() * factor) << factor;
        bool same = true;
        for (int y = 0; y < big.height() && same; ++y)
            for (int x = 0; x < big.width() && same; ++x)
                same = big.pixel(x, y) == view.pixel(x / factor, y / factor);
        EXPECT_TRUE(same) << factor;
    }
    // A picture of another depth is enlarged all the same.
    const QImage indexed = view.convertToFormat(QImage::Format_Indexed8);
    const QImage big = enlargedByWholeFactor(indexed, 2);
    // Integer division leads back to the source: (5, 3) / 2 is (2, 1).
    EXPECT_EQ(big.pixel(5, 3), indexed.pixel(2, 1));
}

TEST(ZoomedView, GridDotsStandOnDocumentMultiplesWhateverTheScroll)
{
    for (const QPoint scroll : {QPoint(0, 0), QPoint(7, 13), QPoint(20, 30)}) {
        QImage view(40, 40, QImage::Format_RGB32);
        view.fill(Qt::black);
        drawGridDots(view, scroll, 10, Qt::white);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                // The scroll is added to turn view pixels into document pixels. With a scroll of
                // (7, 13) the first dot is at (3, 7), document point (10, 20). Comparing both ways
                // also catches stray dots.
                const bool onGrid = (x + scroll.x()) % 10 == 0 && (y + scroll.y()) % 10 == 0;
                ASSERT_EQ(view.pixel(x, y) == qRgb(255, 255, 255), onGrid)
                    << x << "," << y << " scroll " << scroll.x() << "," << scroll.y();
            }
    }
}

TEST(ZoomedView, GuidesCrossTheViewAndLinesOutsideAreLeftOut)
{
    QImage view(30, 20, QImage::Format_RGB32);
    view.fill(Qt::black);
    // Guides are given in document positions and the scroll is subtracted: 105 - 100 is column 5
    // and 69 - 50 is row 19. The others fall outside the 30 x 20 view, at columns 300 and -1 and
    // row -53.
    drawGuideLines(view, QPoint(100, 50), {105, 400, 99}, {69, -3}, Qt::red);
    for (int y = 0; y < 20; ++y)
        EXPECT_EQ(view.pixel(5, y), qRgb(255, 0, 0));
    for (int x = 0; x < 30; ++x)
        EXPECT_EQ(view.pixel(x, 19), qRgb(255, 0, 0));
    EXPECT_EQ(view.pixel(0, 0), qRgb(0, 0, 0));
    // The guide at column -1 must not reappear at the right edge.
    EXPECT_EQ(view.pixel(29, 0), qRgb(0, 0, 0));
}
