/*
 * Paints one colour inside a black outline; setColour stores the value and asks for a repaint,
 * which paintEvent then draws from.
 */
#include "hues/colour_swatch_widget.h"

#include <QPainter>

namespace morvane {

ColourSwatchWidget::ColourSwatchWidget(const QString& objectName, QWidget* parent) : QWidget(parent)
{
    setObjectName(objectName);
}

void ColourSwatchWidget::setColour(ColourValue colour)
{
    m_colour = colour;
    update();
}

void ColourSwatchWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(colourToQColor(m_colour));
    // The outline falls one pixel beyond the given size, so a 40 by 20 widget needs a 39 by 19
    // rectangle to show its right and bottom edges.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace morvane
