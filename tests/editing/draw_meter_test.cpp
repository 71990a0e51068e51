// The draw meter in the status line: where it ends after a drawing, and when it is
// painted while one runs.
#include "designer_fixture.h"
#include "widgets/draw_meter_widget.h"

#include <QEvent>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

using namespace morvane;
using morvane::test::child;
using morvane::test::Designer;

namespace {

// Counts the paints a control receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* watched) { watched->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

TEST(DrawMeter, AShortDrawingPaintsTheMeterOnlyWhenItIsOver)
{
    Designer d;
    QStringList lines = {"{BOP", "0"};
    for (int i = 0; i < 300; ++i)
        lines << "gumppic" << QString::number(i % 40 * 10) << QString::number(i / 40 * 10) << "100.bmp";
    lines << "}EOP";
    auto* meter = child<QProgressBar>(d.w, "DrawMeter");
    ASSERT_TRUE(meter->isVisible());
    QApplication::processEvents();
    PaintCounter counter(meter);
    d.load(lines);
    // A repaint of the meter in the middle of a drawing paints every waiting part of
    // the window; a drawing this short shows nothing a person could follow.
    EXPECT_EQ(counter.paints, 0);
    EXPECT_EQ(meter->maximum(), lines.size() - 1);
    EXPECT_EQ(meter->value(), lines.size() - 1); // the last line scanned
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }, 2000)) << "the end is never shown";
}

TEST(DrawMeter, ALongDrawingMovesTheMeterAsItGoes)
{
    QWidget window;
    auto* meter = new DrawMeterWidget(&window);
    meter->resize(200, 13);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    PaintCounter counter(meter);
    meter->begin(100);
    meter->advance(0);
    meter->advance(2);
    EXPECT_EQ(counter.paints, 0) << "moved before a person could see it";
    QThread::msleep(60);
    meter->advance(3); // between two looks at the clock
    EXPECT_EQ(counter.paints, 0);
    meter->advance(4);
    EXPECT_EQ(counter.paints, 1);
    EXPECT_EQ(meter->value(), 4);
    meter->advance(6); // too soon after the last move
    EXPECT_EQ(counter.paints, 1);
    meter->advance(7);
    meter->end();
    EXPECT_EQ(counter.paints, 1);
    EXPECT_EQ(meter->value(), 7);
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > 1; }, 2000)) << "the end is never shown";
}
