// A control that shows one picture at its top-left corner, the way the designer's
// canvas, rulers and previews show theirs; it reports mouse events for the tools.
#pragma once

#include <QImage>
#include <QWidget>

namespace morvane {

class PictureWidget : public QWidget {
    Q_OBJECT
public:
    explicit PictureWidget(const QString& objectName, QWidget* parent = nullptr);

    const QImage& picture() const { return m_picture; }
    void setPicture(const QImage& picture);

Q_SIGNALS:
    void mousePressed(QMouseEvent* event);
    void mouseMoved(QMouseEvent* event);
    void mouseReleased(QMouseEvent* event);
    void resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage m_picture;
};

} // namespace morvane
