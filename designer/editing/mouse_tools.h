// What the mouse does on the canvas, apart from the widgets: the tool a button runs,
// where a dragged element lands, the rubber-band rectangle of a new frame and the
// pointer and edge markers on the rulers.
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

namespace morvane {

// The actions a mouse button can be given ("Left" and "Right" of the Options dialog).
enum class MouseAction { SelectDrag, Menu, Select, Remove, AutoSave, None };

// The action of a setting text; a text that names none of them does nothing.
MouseAction mouseActionOf(const QString& setting);

// The document point under a canvas point: the view is scrolled by `scroll`.
inline QPoint documentPosition(QPoint view, QPoint scroll)
{
    return view + scroll;
}

// "X = " px ", Y = " py, the pointer read-out of the status line.
QString pointerText(QPoint document);

// Where a dragged element stands after the pointer moved to `view`: the grab offset
// keeps the pointer on the same spot of the element, and the element never leaves the
// document's top or left edge.
struct DragPlace {
    QPoint view;     // where its picture is drawn on the canvas
    QPoint document; // what its record's x and y become
};
DragPlace dragPlace(QPoint view, QPoint grabOffset, QPoint scroll);

// The rubber band of a new frame, in view coordinates, from its start to the pointer
// (both document points); none while the pointer is above or left of the start.
std::optional<QRect> rubberBandRect(QPoint start, QPoint pointer, QPoint scroll);

// Draws the rubber band over the canvas snapshot: a one-pixel black outline whose
// right and bottom lines stand just inside the pointer.
void drawRubberBand(QImage& canvas, const QRect& band);

// Marker lines on the rulers: x offsets on the top ruler, y offsets on the left one.
struct RulerMarks {
    QList<int> top;
    QList<int> left;
};

// The pointer at canvas point `view`; the top ruler shows it only over its ticks.
RulerMarks pointerMarks(QPoint view, int topRulerWidth);
// The edges of a dragged element whose picture stands at `view` with `size`.
RulerMarks edgeMarks(QPoint view, QSize size, int topRulerWidth);
// Draws the marks, each a line across the ruler's breadth, in `colour`.
void drawRulerMarks(QImage& topRuler, QImage& leftRuler, const RulerMarks& marks, QColor colour);

} // namespace morvane
