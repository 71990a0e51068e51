// "Capture" (TForm18): counts down while the user moves the pointer over the colour
// wanted, then reads the screen pixel under the pointer. It has no buttons and cannot
// be cancelled; it closes itself after the capture.
#pragma once

#include "hues/screen_pixel.h"

#include <QDialog>
#include <functional>

class QLabel;
class QTimer;

namespace morvane {

class CaptureDialog : public QDialog {
    Q_OBJECT
public:
    explicit CaptureDialog(QWidget* parent = nullptr);

    // Arms the countdown: "Capture in 3 Seconds", step 2, the timer running. The
    // caller then shows the dialog modally.
    void start();
    // One tick of Timer1: the countdown goes on ("Capture in 2 Seconds" ... "0"), and
    // the tick after "0" reads the pixel under the pointer and closes the dialog.
    void Timer1Timer();

    // The countdown step: 0 when idle, 2 to 5 while counting.
    int step() const { return m_step; }
    // What the last capture read.
    const ScreenPixel& lastCapture() const { return m_last; }

    // How the pixel under the pointer is read: the screen grab unless replaced.
    using PixelReader = std::function<ScreenPixel(const QPoint& globalPosition)>;
    void setPixelReader(PixelReader reader) { m_readPixel = std::move(reader); }

public Q_SLOTS:
    // Escape does not stop a capture once started.
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* m_countdown;
    QTimer* m_timer;
    int m_step = 0;
    ScreenPixel m_last;
    PixelReader m_readPixel = readScreenPixel;
};

} // namespace morvane
