#include "editing/snapping.h"

#include <cstdlib>
#include <limits>

namespace morvane {

namespace {

int nearestMultiple(int value, int step)
{
    // Rounds half away from the lower multiple, for negative values too.
    const int low = value >= 0 ? value / step * step : -((-value + step - 1) / step * step);
    return value - low < low + step - value ? low : low + step;
}

struct AxisSnap {
    int by = 0;
    int distance = std::numeric_limits<int>::max();
    QList<int> guides;
};

// Offers the line `target` to the rectangle's lines `own` (edges and centre). Lines
// that an equal move reaches are all guided.
void offer(AxisSnap& best, const int (&own)[3], int target, int reach)
{
    for (int line : own) {
        const int by = target - line;
        const int distance = std::abs(by);
        if (distance > reach || distance > best.distance)
            continue;
        if (distance < best.distance || by != best.by) {
            if (distance == best.distance)
                continue; // the same distance the other way: the first found stays
            best.by = by;
            best.distance = distance;
            best.guides.clear();
        }
        if (!best.guides.contains(target))
            best.guides.append(target);
    }
}

void offerGrid(AxisSnap& best, int edge, int gridSize, int reach)
{
    if (gridSize <= 0)
        return;
    const int by = nearestMultiple(edge, gridSize) - edge;
    if (std::abs(by) <= reach && std::abs(by) < best.distance) {
        best.by = by;
        best.distance = std::abs(by);
        best.guides.clear();
    }
}

} // namespace

QPoint snapPointToGrid(QPoint point, int gridSize)
{
    if (gridSize <= 0)
        return point;
    return {nearestMultiple(point.x(), gridSize), nearestMultiple(point.y(), gridSize)};
}

Snapped snapRectangle(const QRect& moving, const SnapTargets& targets)
{
    // The right and bottom lines stand just past the last pixel, as an element's edge
    // meets its neighbour's.
    const int xs[3] = {moving.left(), moving.left() + moving.width() / 2, moving.left() + moving.width()};
    const int ys[3] = {moving.top(), moving.top() + moving.height() / 2, moving.top() + moving.height()};
    AxisSnap x;
    AxisSnap y;
    for (const QRect& other : targets.others) {
        for (int line : {other.left(), other.left() + other.width() / 2, other.left() + other.width()})
            offer(x, xs, line, targets.reach);
        for (int line : {other.top(), other.top() + other.height() / 2, other.top() + other.height()})
            offer(y, ys, line, targets.reach);
    }
    // A grid line wins only when strictly nearer than every element line.
    offerGrid(x, moving.left(), targets.gridSize, targets.reach);
    offerGrid(y, moving.top(), targets.gridSize, targets.reach);
    Snapped result;
    result.by = QPoint(x.distance == std::numeric_limits<int>::max() ? 0 : x.by,
                       y.distance == std::numeric_limits<int>::max() ? 0 : y.by);
    result.verticalGuides = x.guides;
    result.horizontalGuides = y.guides;
    return result;
}

} // namespace morvane
