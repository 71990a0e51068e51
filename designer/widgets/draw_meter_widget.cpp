#include "widgets/draw_meter_widget.h"

#include <QtGlobal>

namespace morvane {

namespace {

// A person sees no more than about 25 moves a second.
constexpr qint64 kMoveEveryMs = 40;
// The clock is read about this many times in a drawing, whatever its length.
constexpr int kLooks = 50;

} // namespace

DrawMeterWidget::DrawMeterWidget(QWidget* parent) : QProgressBar(parent) {}

template <typename Change>
void DrawMeterWidget::setQuietly(Change change)
{
    // A progress bar repaints itself at once when its value changes; with updates off it
    // only takes the value, and turning them on again asks for an ordinary paint.
    const bool enabled = updatesEnabled();
    setUpdatesEnabled(false);
    change();
    setUpdatesEnabled(enabled);
}

void DrawMeterWidget::begin(int maximum)
{
    setQuietly([&] {
        setRange(0, qMax(0, maximum));
        setValue(0);
    });
    m_step = qMax(1, maximum / kLooks);
    m_position = 0;
    m_shownAt = 0;
    m_clock.start();
}

void DrawMeterWidget::advance(int position)
{
    m_position = position;
    if (position % m_step != 0)
        return;
    const qint64 now = m_clock.elapsed();
    if (now - m_shownAt < kMoveEveryMs)
        return;
    m_shownAt = now;
    setValue(position); // painted now: the drawing holds the event loop
}

void DrawMeterWidget::end()
{
    setQuietly([&] { setValue(m_position); });
}

} // namespace morvane
