/*
 * Holds the canvas mouse arithmetic and the drawing that goes with it, with scroll, grab offset
 * and ruler width passed in by the caller. Document points are view points plus the scroll, and
 * dragPlace and rubberBandRect convert between the two. pointerMarks and edgeMarks work out ruler
 * positions, which drawRulerMarks then paints.
 */
#include "editing/mouse_tools.h"

#include "settings/settings.h"
#include "rendering/rulers.h"

#include <QPainter>

namespace morvane {

MouseAction mouseActionOf(const QString& setting)
{
    // The entries must stand in the order of kMouseActions, since a text's index there picks the
    // action here.
    static const MouseAction actions[] = {MouseAction::SelectDrag, MouseAction::Menu,     MouseAction::Select,
                                          MouseAction::Remove,     MouseAction::AutoSave, MouseAction::None};
    const int at = kMouseActions.indexOf(setting);
    return at < 0 ? MouseAction::None : actions[at];
}

QString pointerText(QPoint document)
{
    return QStringLiteral("X = ") + QString::number(document.x()) + QStringLiteral(", Y = ") +
           QString::number(document.y());
}

DragPlace dragPlace(QPoint view, QPoint grabOffset, QPoint scroll)
{
    DragPlace place;
    place.view = view - grabOffset;
    place.document = documentPosition(place.view, scroll);
    // An element dragged past the top or left edge stops there.
    if (place.document.x() < 0) {
        place.document.setX(0);
        // The view point is moved along so that document = view + scroll still holds. With scroll
        // 3, pointer 5 and grab offset 10, view -5 and document -2 become -3 and 0.
        place.view.setX(-scroll.x());
    }
    if (place.document.y() < 0) {
        place.document.setY(0);
        place.view.setY(-scroll.y());
    }
    return place;
}

std::optional<QRect> rubberBandRect(QPoint start, QPoint pointer, QPoint scroll)
{
    if (pointer.x() < start.x() || pointer.y() < start.y())
        return std::nullopt;
    // The pointer is the exclusive corner: from (10, 10) to (15, 12) the band is 5 by 2.
    return QRect(start - scroll, QSize(pointer.x() - start.x(), pointer.y() - start.y()));
}

void drawRubberBand(QImage& canvas, const QRect& band)
{
    // Nothing shows until the band is at least one pixel wide and high, as with any
    // rectangle whose far corner is exclusive.
    if (band.width() <= 0 || band.height() <= 0)
        return;
    QPainter p(&canvas);
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::NoBrush);
    // A one-pixel outline covers one pixel more than its rectangle each way, so a 5 by 2 band is
    // drawn as 4 by 1.
    p.drawRect(band.adjusted(0, 0, -1, -1));
}

namespace {

// The top ruler carries ticks, and so markers, only over its first width - 36 pixels.
bool overTopRuler(int viewX, int topRulerWidth)
{
    return viewX >= 0 && viewX < topRulerWidth - 2 * kRulerBreadth;
}

} // namespace

RulerMarks pointerMarks(QPoint view, int topRulerWidth)
{
    RulerMarks marks;
    if (overTopRuler(view.x(), topRulerWidth))
        marks.top.append(view.x() + kRulerBreadth);
    marks.left.append(view.y());
    return marks;
}

RulerMarks edgeMarks(QPoint view, QSize size, int topRulerWidth)
{
    RulerMarks marks;
    // Each edge is tested on its own, so an element partly beyond the ticks still gets one marker.
    for (const int x : {view.x(), view.x() + size.width()})
        if (overTopRuler(x, topRulerWidth))
            marks.top.append(x + kRulerBreadth);
    marks.left = {view.y(), view.y() + size.height()};
    return marks;
}

void drawRulerMarks(QImage& topRuler, QImage& leftRuler, const RulerMarks& marks, QColor colour)
{
    if (!topRuler.isNull()) {
        QPainter p(&topRuler);
        for (const int x : marks.top)
            p.fillRect(x, 0, 1, kRulerBreadth, colour);
    }
    if (!leftRuler.isNull()) {
        QPainter p(&leftRuler);
        for (const int y : marks.left)
            p.fillRect(0, y, kRulerBreadth, 1, colour);
    }
}

} // namespace morvane
