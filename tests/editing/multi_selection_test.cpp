// Several elements at once on the canvas: Ctrl+click toggles, Shift+click adds, the
// rubber band of the Select tool, Ctrl+A and Escape; every selected element outlined;
// Delete, Clone, Send to Back/Front, the arrows and a drag acting on all as one step.
#include "designer_fixture.h"

#include "widgets/picture_widget.h"

#include <QMouseEvent>

using namespace morvane;
using morvane::test::child;
using morvane::test::Designer;

namespace {

constexpr QRgb kGrey = 0xFF808080;

// Three 20 by 20 grey pictures in a row, apart, and a fourth far below.
const QStringList kRow = {"{BOP",    "0",  "gumppic", "20",  "20", "0A01.bmp", "gumppic", "60", "20", "0A01.bmp",
                          "gumppic", "100", "20",     "0A01.bmp", "gumppic", "20", "120", "0A01.bmp", "}EOP"};
constexpr int kFirst = 2, kSecond = 6, kThird = 10, kFourth = 14;

void writeGrey(Designer& d)
{
    d.writePicture("DATA/0A01.bmp", QSize(20, 20), kGrey);
}

PictureWidget* canvas(Designer& d)
{
    return child<PictureWidget>(d.w, "Image1");
}

void press(Designer& d, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::mousePress(canvas(d), Qt::LeftButton, modifiers, at);
}
void release(Designer& d, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::mouseRelease(canvas(d), Qt::LeftButton, modifiers, at);
}
void dragTo(Designer& d, QPoint at)
{
    QMouseEvent event(QEvent::MouseMove, at, canvas(d)->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(canvas(d), &event);
}
void click(Designer& d, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    press(d, at, modifiers);
    release(d, at, modifiers);
}

QList<int> selected(Designer& d)
{
    return d.w->document().selectedRecords();
}

// Whether the canvas shows an outline inside the element's top-left corner, where the
// grey picture is drawn otherwise.
bool outlined(Designer& d, QPoint elementTopLeft)
{
    return canvas(d)->picture().pixel(elementTopLeft + QPoint(1, 1)) != kGrey;
}

} // namespace

TEST(MultiSelection, CtrlClickTogglesShiftClickAddsAndEveryOneIsOutlined)
{
    Designer d(writeGrey);
    d.load(kRow);
    click(d, {25, 25});
    EXPECT_EQ(selected(d), QList<int>({kFirst}));
    click(d, {65, 25}, Qt::ControlModifier);
    click(d, {105, 25}, Qt::ShiftModifier);
    EXPECT_EQ(selected(d), QList<int>({kFirst, kSecond, kThird}));
    // The list and the Modify panel show the first one.
    EXPECT_EQ(child<QComboBox>(d.w, "ComboBox1")->currentIndex(), 0);
    EXPECT_EQ(child<QSpinBox>(d.w, "CSpinEdit1")->value(), 20);
    for (QPoint corner : {QPoint(20, 20), QPoint(60, 20), QPoint(100, 20)})
        EXPECT_TRUE(outlined(d, corner)) << corner.x();
    EXPECT_FALSE(outlined(d, {20, 120}));
    // Ctrl+click on a selected one takes it out; Shift+click on one keeps it.
    click(d, {25, 25}, Qt::ControlModifier);
    click(d, {65, 25}, Qt::ShiftModifier);
    EXPECT_EQ(selected(d), QList<int>({kSecond, kThird}));
    EXPECT_FALSE(outlined(d, {20, 20}));
    EXPECT_EQ(child<QComboBox>(d.w, "ComboBox1")->currentIndex(), 1);
    // A plain click on an element selects it alone, as before.
    click(d, {25, 125});
    EXPECT_EQ(selected(d), QList<int>({kFourth}));
    EXPECT_FALSE(outlined(d, {60, 20}));
}

TEST(MultiSelection, TheRubberBandSelectsWhatItTouchesAndEscapeAndCtrlAClearAndSelectAll)
{
    Designer d(writeGrey);
    d.load(kRow);
    // From empty canvas across the first two, touching the second's left edge only.
    press(d, {5, 5});
    dragTo(d, {30, 30});
    dragTo(d, {60, 40});
    release(d, {60, 40});
    EXPECT_EQ(selected(d), QList<int>({kFirst, kSecond}));
    // With Shift the band adds to the selection.
    press(d, {10, 110}, Qt::ShiftModifier);
    dragTo(d, {50, 150});
    release(d, {50, 150}, Qt::ShiftModifier);
    EXPECT_EQ(selected(d), QList<int>({kFirst, kSecond, kFourth}));
    // A click on empty canvas leaves the selection alone.
    click(d, {200, 200});
    EXPECT_EQ(selected(d), QList<int>({kFirst, kSecond, kFourth}));
    child<QAction>(d.w, "SelectNone1")->trigger();
    EXPECT_TRUE(selected(d).isEmpty());
    EXPECT_EQ(child<QComboBox>(d.w, "ComboBox1")->currentIndex(), -1);
    child<QAction>(d.w, "SelectAll1")->trigger();
    EXPECT_EQ(selected(d), QList<int>({kFirst, kSecond, kThird, kFourth}));
    // A band that touches nothing selects nothing.
    press(d, {200, 200});
    dragTo(d, {250, 250});
    release(d, {250, 250});
    EXPECT_TRUE(selected(d).isEmpty());
}

TEST(MultiSelection, DragArrowsCloneReorderAndDeleteActOnAllAsOneStep)
{
    Designer d(writeGrey);
    d.load(kRow);
    click(d, {25, 25});
    click(d, {105, 25}, Qt::ControlModifier);
    const int steps = d.w->document().history().count();
    // A drag of one of them moves both.
    press(d, {105, 25});
    dragTo(d, {108, 27});
    dragTo(d, {110, 30});
    release(d, {110, 30});
    QStringList moved = kRow;
    moved[3] = "25", moved[4] = "25", moved[11] = "105", moved[12] = "25";
    EXPECT_EQ(d.lines(), moved);
    EXPECT_EQ(d.w->document().history().count(), steps + 1);
    EXPECT_EQ(selected(d), QList<int>({kFirst, kThird}));
    // The arrows nudge both.
    d.activate();
    d.key(child<QComboBox>(d.w, "ComboBox1"), Qt::Key_Left);
    moved[3] = "24", moved[11] = "104";
    EXPECT_EQ(d.lines(), moved);
    EXPECT_EQ(d.w->document().history().count(), steps + 2);
    // Clone copies both; the copies become the selection, as a clone of one does.
    child<QAction>(d.w, "Clone1")->trigger();
    EXPECT_EQ(d.lines().size(), kRow.size() + 8);
    EXPECT_EQ(selected(d), QList<int>({18, 22}));
    d.w->undo();
    EXPECT_EQ(d.lines(), moved);
    EXPECT_EQ(selected(d), QList<int>({kFirst, kThird}));
    // Send to Front puts both last, in their order.
    child<QAction>(d.w, "SemdSelectedtoBack1")->trigger(); // "Send Selected to Front"
    EXPECT_EQ(d.lines(), QStringList({"{BOP", "0"}) + moved.mid(6, 4) + moved.mid(14, 4) + moved.mid(2, 4) +
                             moved.mid(10, 4) + QStringList({"}EOP"}));
    d.w->undo();
    EXPECT_EQ(d.lines(), moved);
    // Delete removes both as one step.
    child<QAction>(d.w, "DeleteKey")->trigger();
    EXPECT_EQ(d.lines(), QStringList({"{BOP", "0"}) + moved.mid(6, 4) + moved.mid(14, 4) + QStringList({"}EOP"}));
    d.w->undo();
    EXPECT_EQ(d.lines(), moved);
    EXPECT_TRUE(d.questions.errors.isEmpty());
}
