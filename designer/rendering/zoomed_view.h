// What the canvas lays over the composed view and how it enlarges it: grid dots, snap
// guide lines, and the enlargement by a whole factor in which every document pixel
// becomes a square of factor by factor screen pixels.
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>

namespace morvane {

// Each pixel repeated factor times across and down (nearest neighbour, exact).
QImage enlargedByWholeFactor(const QImage& view, int factor);

// A dot at every grid crossing of the view, whose top left corner is document point
// `scroll`.
void drawGridDots(QImage& view, QPoint scroll, int gridSize, QColor colour);

// Guide lines across the whole view at document x (vertical) and y (horizontal).
void drawGuideLines(QImage& view, QPoint scroll, const QList<int>& xs, const QList<int>& ys, QColor colour);

} // namespace morvane
