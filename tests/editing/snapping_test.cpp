// Snapping a dragged rectangle to the grid and to other elements' edges and centres.
#include "editing/snapping.h"

#include <gtest/gtest.h>
#include <vector>

using namespace morvane;

namespace {

// Lists compared as vectors: Qt's own comparison of an empty list that once held
// values with one that never did passes a null pointer to memcmp.
std::vector<int> values(const QList<int>& list)
{
    return std::vector<int>(list.begin(), list.end());
}

} // namespace

TEST(Snapping, EachAxisTakesTheNearestLineWithinReach)
{
    const QRect other(100, 100, 40, 20); // lines x 100 120 140, y 100 110 120
    const struct {
        const char* what;
        QRect moving;
        int grid;
        QPoint by;
        QList<int> vertical;
        QList<int> horizontal;
    } cases[] = {
        {"nothing near, no grid", QRect(300, 300, 10, 10), 0, {0, 0}, {}, {}},
        {"grid draws the top left corner", QRect(23, 48, 10, 10), 10, {-3, 2}, {}, {}},
        {"half way between grid lines goes to the next", QRect(25, 35, 10, 10), 10, {5, 5}, {}, {}},
        {"left edge to the other's left edge", QRect(103, 300, 10, 10), 0, {-3, 0}, {100}, {}},
        {"right edge meets the other's left edge", QRect(60, 300, 38, 10), 0, {2, 0}, {100}, {}},
        {"centre to the other's centre", QRect(111, 300, 20, 10), 0, {-1, 0}, {120}, {}},
        {"top to the other's bottom", QRect(300, 118, 10, 10), 0, {0, 2}, {}, {120}},
        {"an element line wins a tie with the grid", QRect(98, 300, 10, 10), 10, {2, 0}, {100}, {}},
        {"a nearer grid line beats an element line", QRect(104, 304, 12, 12), 8, {0, 0}, {}, {}},
        {"six away is out of reach", QRect(106, 306, 4, 4), 0, {0, 0}, {}, {}},
        {"negative places snap to the grid", QRect(-7, -12, 4, 4), 5, {2, 2}, {}, {}},
    };
    for (const auto& c : cases) {
        SnapTargets targets;
        targets.gridSize = c.grid;
        targets.others = {other};
        const Snapped s = snapRectangle(c.moving, targets);
        EXPECT_EQ(s.by, c.by) << c.what;
        EXPECT_EQ(values(s.verticalGuides), values(c.vertical)) << c.what;
        EXPECT_EQ(values(s.horizontalGuides), values(c.horizontal)) << c.what;
    }
}

TEST(Snapping, LinesThatOneMoveReachesAreAllGuided)
{
    SnapTargets targets;
    // Two elements whose left edges the moving one's left and right edges reach by the
    // same move.
    targets.others = {QRect(100, 0, 10, 10), QRect(150, 40, 10, 10)};
    const Snapped s = snapRectangle(QRect(102, 300, 50, 10), targets);
    EXPECT_EQ(s.by, QPoint(-2, 0));
    EXPECT_EQ(values(s.verticalGuides), (std::vector<int>{100, 150}));
}

TEST(Snapping, PointsRoundToTheNearestGridCrossing)
{
    EXPECT_EQ(snapPointToGrid(QPoint(14, 16), 10), QPoint(10, 20));
    EXPECT_EQ(snapPointToGrid(QPoint(-14, -16), 10), QPoint(-10, -20));
    EXPECT_EQ(snapPointToGrid(QPoint(7, 7), 0), QPoint(7, 7));
}
