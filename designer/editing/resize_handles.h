// The eight resize handles of a sized element (a frame, an HTML box, a tiled picture,
// a see-through area, cropped text, a text entry): where they stand, which one a point
// grabs, the rectangle a handle drag makes and how they are drawn on the canvas.
#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>

#include <limits>

namespace morvane {

// Handles by number, clockwise from the top-left corner: 0 top-left, 1 top, 2 top-right,
// 3 right, 4 bottom-right, 5 bottom, 6 bottom-left, 7 left.
inline constexpr int kHandleSide = 7;

// The handles' squares around an element's rectangle (same coordinates as it).
QList<QRect> handleRects(const QRect& element);

// The handle under point p, or -1.
int handleAt(const QRect& element, QPoint p);

// The element's rectangle once handle `handle` moved by `delta` from where it was when
// the drag began on `start`: the opposite edges stay; no side becomes less than 1. With
// keepRatio the width and height keep start's proportion (a corner follows the larger
// change; an edge takes the other side along). A moving left or top edge stops at
// `edge` (the document's top-left corner on the canvas), the ratio still kept.
QRect resizedByHandle(const QRect& start, int handle, QPoint delta, bool keepRatio,
                      QPoint edge = QPoint(std::numeric_limits<int>::min(), std::numeric_limits<int>::min()));

// Draws the handles: white squares with a black edge.
void drawHandles(QImage& canvas, const QRect& elementInView);

} // namespace morvane
