// The two rulers beside the canvas and their corner. Ticks count canvas pixels: the
// top ruler's x = 18 stands for the canvas's x = 0, the left ruler's y = 0 for its y = 0.
#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

namespace morvane {

struct RulerStyle {
    int skip = 9;   // pixels between ticks
    int marked = 7; // every this many ticks a large one
    QColor smallTicks = Qt::gray;
    QColor largeTicks = Qt::black;
    QColor background = Qt::white;

    bool operator==(const RulerStyle& o) const
    {
        return skip == o.skip && marked == o.marked && smallTicks == o.smallTicks && largeTicks == o.largeTicks &&
               background == o.background;
    }
    bool operator!=(const RulerStyle& o) const { return !(*this == o); }
};

// Where the canvas begins on the top ruler, and the ruler's breadth.
inline constexpr int kRulerBreadth = 18;

QImage drawTopRuler(int width, const RulerStyle& style);
QImage drawLeftRuler(int height, const RulerStyle& style);
QImage drawRulerCorner(const RulerStyle& style);

// The offsets (top ruler x, or left ruler y) at which ticks stand, and whether each is
// large, for a ruler of the given length.
struct Tick {
    int at;
    bool large;
};
std::vector<Tick> topRulerTicks(int width, const RulerStyle& style);
std::vector<Tick> leftRulerTicks(int height, const RulerStyle& style);

} // namespace morvane
