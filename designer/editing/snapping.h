// Snapping while dragging: a moved rectangle's edges and centre are drawn to the lines
// of a grid and to the edges and centres of the other elements when they come close,
// and guide lines show what each axis snapped to.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

namespace morvane {

struct SnapTargets {
    int gridSize = 0;     // 0: no grid
    QList<QRect> others;  // the other elements' rectangles, in document points
    int reach = 5;        // how near (document points) a line must be to draw the rectangle
};

struct Snapped {
    QPoint by;               // what to add to the rectangle's place
    QList<int> verticalGuides;   // x of each element line an edge or centre snapped to
    QList<int> horizontalGuides; // y likewise
};

// Where `moving` snaps to among the targets. Each axis snaps on its own, to the nearest
// line within reach; a grid line draws the rectangle's left (top) edge, an element's
// line any of its edges or its centre. Ties go to elements, whose lines are guided.
Snapped snapRectangle(const QRect& moving, const SnapTargets& targets);

// A point on the grid: each coordinate rounded to the nearest multiple of the grid size.
QPoint snapPointToGrid(QPoint point, int gridSize);

} // namespace morvane
