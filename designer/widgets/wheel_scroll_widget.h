// The mouse wheel over a view that scrolls through a scroll bar of its own: a notch
// moves the bar as far as the desktop's lines per notch in the view's own unit, never
// more than a page.
#pragma once

#include <QApplication>
#include <QScrollBar>

namespace morvane {

// angle: the wheel's turn in eighths of a degree (120 to a notch), positive away from
// the user, which moves the view back towards the start.
inline void scrollByWheel(QScrollBar& bar, int angle, int unit)
{
    const qint64 notch = qMin(QApplication::wheelScrollLines() * unit, bar.pageStep());
    const qint64 to = bar.value() - qint64(angle) * notch / 120;
    bar.setValue(int(qBound(qint64(bar.minimum()), to, qint64(bar.maximum()))));
}

} // namespace morvane
