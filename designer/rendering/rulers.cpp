/*
 * Works out tick positions in ticks() and paints each as a one-pixel line on a blank image. Both
 * rulers share that loop and differ in the limit and shift they pass. The line helpers clip to the
 * image, so a position past its edge is dropped rather than written.
 */
#include "rendering/rulers.h"

#include <vector>

namespace morvane {

namespace {

// The first tick is large, and so is every marked-th after it. A step below 1 would
// never reach the end, so it counts as 1.
std::vector<Tick> ticks(int limit, int shift, const RulerStyle& style)
{
    std::vector<Tick> out;
    const int skip = qMax(1, style.skip);
    // Starting at marked makes the first tick large. With marked 7, ticks 0, 7 and 14 are large;
    // with 0 or less, just the first is.
    int counter = style.marked;
    for (int offset = 0; offset <= limit; offset += skip) {
        const bool large = counter == style.marked;
        if (large)
            counter = 0;
        out.push_back({offset + shift, large});
        ++counter;
    }
    return out;
}

QImage blank(int w, int h, const QColor& background)
{
    QImage image(qMax(0, w), qMax(0, h), QImage::Format_RGB32);
    image.fill(background.rgb());
    return image;
}

// A one-pixel line that ends one pixel before its end point.
void verticalLine(QImage& image, int x, int fromY, int toY, QRgb colour)
{
    if (x < 0 || x >= image.width())
        return;
    for (int y = qMax(0, fromY); y < qMin(toY, image.height()); ++y)
        reinterpret_cast<QRgb*>(image.scanLine(y))[x] = colour;
}

void horizontalLine(QImage& image, int y, int fromX, int toX, QRgb colour)
{
    // The left ruler's ticks run up to and including its height, so a tick at 90 on a ruler 90
    // high is dropped here.
    if (y < 0 || y >= image.height())
        return;
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = qMax(0, fromX); x < qMin(toX, image.width()); ++x)
        row[x] = colour;
}

} // namespace

std::vector<Tick> topRulerTicks(int width, const RulerStyle& style)
{
    // A breadth is taken off at both ends: width 100 gives limit 64, so with a step of 9 ticks
    // stand at 18, 27 and on to 81.
    return ticks(width - 2 * kRulerBreadth, kRulerBreadth, style);
}

std::vector<Tick> leftRulerTicks(int height, const RulerStyle& style) { return ticks(height, 0, style); }

QImage drawTopRuler(int width, const RulerStyle& style)
{
    QImage image = blank(width, kRulerBreadth, style.background);
    for (const Tick& t : topRulerTicks(width, style))
        verticalLine(image, t.at, t.large ? 2 : 13, kRulerBreadth,
                     (t.large ? style.largeTicks : style.smallTicks).rgb());
    return image;
}

QImage drawLeftRuler(int height, const RulerStyle& style)
{
    QImage image = blank(kRulerBreadth, height, style.background);
    for (const Tick& t : leftRulerTicks(height, style))
        horizontalLine(image, t.at, t.large ? 2 : 13, kRulerBreadth,
                       (t.large ? style.largeTicks : style.smallTicks).rgb());
    return image;
}

QImage drawRulerCorner(const RulerStyle& style) { return blank(kRulerBreadth, kRulerBreadth, style.background); }

} // namespace morvane
