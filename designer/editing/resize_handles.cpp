/*
 * Turns a rectangle into eight handle squares, finds the one under a point and computes the
 * rectangle a drag makes of it. Hit test and drawing both take their squares from handleRects(),
 * so what can be grabbed is what is seen. A handle's number is its position in that list, and the
 * drag code reads the moving edges from the same numbers.
 */
#include "editing/resize_handles.h"

#include "common/clamp_int.h"

#include <QPainter>
#include <cmath>
#include <limits>

namespace morvane {

QList<QRect> handleRects(const QRect& element)
{
    const int l = element.left();
    const int t = element.top();
    // Not QRect::right(), which is one less: these lines stand just past the last pixel.
    const int r = element.left() + element.width();
    const int b = element.top() + element.height();
    const int cx = l + element.width() / 2;
    const int cy = t + element.height() / 2;
    const QPoint centres[] = {{l, t}, {cx, t}, {r, t}, {r, cy}, {r, b}, {cx, b}, {l, b}, {l, cy}};
    QList<QRect> out;
    // Half of 7 is 3 in whole numbers, so a square reaches 3 to each side of its centre.
    for (const QPoint& c : centres)
        out.append(QRect(c.x() - kHandleSide / 2, c.y() - kHandleSide / 2, kHandleSide, kHandleSide));
    return out;
}

int handleAt(const QRect& element, QPoint p)
{
    const QList<QRect> handles = handleRects(element);
    // The corners first: on a small element they overlap the edges' handles.
    for (int h : {0, 2, 4, 6, 1, 3, 5, 7})
        if (handles[h].contains(p))
            return h;
    return -1;
}

QRect resizedByHandle(const QRect& start, int handle, QPoint delta, bool keepRatio, QPoint edge)
{
    // Worked in 64 bits, so that a large delta added to an edge cannot overflow; the result
    // returns to int only at the end.
    qint64 l = start.left();
    qint64 t = start.top();
    qint64 r = l + start.width();
    qint64 b = t + start.height();
    const bool left = handle == 0 || handle == 6 || handle == 7;
    const bool right = handle == 2 || handle == 3 || handle == 4;
    const bool top = handle == 0 || handle == 1 || handle == 2;
    const bool bottom = handle == 4 || handle == 5 || handle == 6;
    // An edge stops one short of its opposite, so the rectangle never flips: with l 10, r 30 and a
    // delta of 25, l becomes 29.
    if (left)
        l = qMin<qint64>(l + delta.x(), r - 1);
    if (right)
        r = qMax<qint64>(r + delta.x(), l + 1);
    if (top)
        t = qMin<qint64>(t + delta.y(), b - 1);
    if (bottom)
        b = qMax<qint64>(b + delta.y(), t + 1);
    // Start 100 x 50, bottom-right handle moved by (20, 30): the sides are now 120 and 80, grown
    // 1.2 and 1.6 times, so the height leads and the width becomes 160.
    if (keepRatio && start.width() > 0 && start.height() > 0) {
        const double ratio = double(start.width()) / start.height();
        qint64 w = r - l;
        qint64 h = b - t;
        const bool corner = (left || right) && (top || bottom);
        if (corner) {
            // The side that changed more leads.
            if (double(w) / start.width() >= double(h) / start.height())
                h = qMax<qint64>(1, std::llround(w / ratio));
            else
                w = qMax<qint64>(1, std::llround(h * ratio));
        } else if (left || right) {
            h = qMax<qint64>(1, std::llround(w / ratio));
        } else {
            // With an edge handle the other axis has no moving edge, so below it keeps its left or
            // top and changes on the right or bottom.
            w = qMax<qint64>(1, std::llround(h * ratio));
        }
        // The edges opposite the handle stay.
        if (left)
            l = r - w;
        else
            r = l + w;
        if (top)
            t = b - h;
        else
            b = t + h;
    }
    // A moving left or top edge stops at the document's edge; with the ratio kept, the
    // other side shrinks along.
    const double ratio = start.height() > 0 ? double(start.width()) / start.height() : 1.0;
    // Left 0 as the limit, top-left handle, ratio 2, right 110, bottom 60: an l of -10 becomes 0,
    // the height 55 and t 5.
    if (left && l < edge.x()) {
        l = edge.x();
        if (keepRatio) {
            const qint64 h = qMax<qint64>(1, std::llround((r - l) / ratio));
            if (top)
                t = b - h;
            else
                b = t + h;
        }
    }
    // Comes second because the step above may have moved t; raising t here narrows the width,
    // which moves a dragged left edge inward, not back over its limit.
    if (top && t < edge.y()) {
        t = edge.y();
        if (keepRatio) {
            const qint64 w = qMax<qint64>(1, std::llround((b - t) * ratio));
            if (left)
                l = r - w;
            else
                r = l + w;
        }
    }
    return QRect(clampToInt(l), clampToInt(t), clampToInt(r - l), clampToInt(b - t));
}

void drawHandles(QImage& canvas, const QRect& elementInView)
{
    QPainter painter(&canvas);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    // drawRect() with a one-pixel pen paints one pixel more than the width and height given, so
    // the square is made one smaller to cover its 7 pixels.
    for (const QRect& h : handleRects(elementInView))
        painter.drawRect(h.adjusted(0, 0, -1, -1));
}

} // namespace morvane
