/*
 * Keeps one image and paints it unscaled at the top-left corner, passing mouse and resize events
 * on as signals for others to act on.
 */
#include "editing/picture_widget.h"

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
    update();
}

void PictureWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!m_picture.isNull())
        p.drawImage(0, 0, m_picture);
}

// Qt owns the event and it is valid only while the signal is delivered, so a slot must not keep
// the pointer.
void PictureWidget::mousePressEvent(QMouseEvent* event) { Q_EMIT mousePressed(event); }
void PictureWidget::mouseMoveEvent(QMouseEvent* event) { Q_EMIT mouseMoved(event); }
void PictureWidget::mouseReleaseEvent(QMouseEvent* event) { Q_EMIT mouseReleased(event); }
void PictureWidget::resizeEvent(QResizeEvent*) { Q_EMIT resized(); }

} // namespace morvane
