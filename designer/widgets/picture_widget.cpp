/*
 * Draws an image unscaled at its top left corner and passes mouse and resize events on as signals,
 * leaving their meaning to whoever is connected. setPicture prepares the shown copy once, so
 * painting only has to draw it.
 */
#include "widgets/picture_widget.h"

#include <QPainter>

namespace morvane {

PictureWidget::PictureWidget(const QString& objectName, QWidget* parent) : QWidget(parent)
{
    setObjectName(objectName);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void PictureWidget::setPicture(const QImage& picture)
{
    m_picture = picture;
    m_shown = picture;
    // Works on a 32-bit copy, so m_picture keeps its white. The test ignores alpha: 0xFFFFFFFF
    // becomes 0, fully transparent, while 0xFFFFFFFE stays.
    if (m_transparentWhite && !picture.isNull()) {
        m_shown = picture.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < m_shown.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(m_shown.scanLine(y));
            for (int x = 0; x < m_shown.width(); ++x)
                if ((row[x] & 0xFFFFFF) == 0xFFFFFF)
                    row[x] = 0;
        }
    }
    update();
}

void PictureWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!m_shown.isNull())
        p.drawImage(0, 0, m_shown);
}

void PictureWidget::mousePressEvent(QMouseEvent* event)
{
    Q_EMIT mousePressed(event);
}
void PictureWidget::mouseMoveEvent(QMouseEvent* event)
{
    Q_EMIT mouseMoved(event);
}
void PictureWidget::mouseReleaseEvent(QMouseEvent* event)
{
    Q_EMIT mouseReleased(event);
}

void PictureWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends a double click in place of the second press, so a press is reported too and the
    // release that follows has its partner.
    Q_EMIT mousePressed(event);
    Q_EMIT mouseDoubleClicked(event);
}
void PictureWidget::resizeEvent(QResizeEvent*)
{
    Q_EMIT resized();
}

} // namespace morvane
