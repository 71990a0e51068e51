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
    // A transparent picture lets the background show through its white pixels, the
    // way text images are laid over a dialog.
    void setTransparentWhite(bool on) { m_transparentWhite = on; }

Q_SIGNALS:
    void mousePressed(QMouseEvent* event);
    void mouseMoved(QMouseEvent* event);
    void mouseReleased(QMouseEvent* event);
    // The second press of a double click: reported as a press, then as this.
    void mouseDoubleClicked(QMouseEvent* event);
    void resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage m_picture;
    QImage m_shown; // m_picture as painted
    bool m_transparentWhite = false;
};

} // namespace morvane
