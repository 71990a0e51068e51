// The status line's draw meter. A composition reports every line it scans; the meter
// moves on the screen only where a person can follow it, at most every few hundredths
// of a second once a drawing has lasted that long. A short drawing repaints nothing
// while it runs (a repaint in the middle of a drawing paints every waiting part of the
// window): the meter shows where the drawing stopped with the window's next paint.
#pragma once

#include <QElapsedTimer>
#include <QProgressBar>

namespace morvane {

class DrawMeterWidget : public QProgressBar {
    Q_OBJECT
public:
    explicit DrawMeterWidget(QWidget* parent = nullptr);

    // A drawing of positions 0 to maximum starts at 0.
    void begin(int maximum);
    // The drawing has reached this position.
    void advance(int position);
    // The drawing is over (or was given up): the meter keeps the last position reached.
    void end();

private:
    // Sets the meter without painting it now; it is painted with the window.
    template <typename Change>
    void setQuietly(Change change);

    QElapsedTimer m_clock;
    qint64 m_shownAt = 0; // milliseconds into the drawing of the last visible move
    int m_step = 1;       // positions between two looks at the clock
    int m_position = 0;
};

} // namespace morvane
