// The resize handles: which handle a point grabs, the rectangle each handle makes (with
// and without Shift), and a handle dragged on the canvas for every sized kind as one
// step.
#include "designer_fixture.h"

#include "editing/resize_handles.h"
#include "widgets/picture_widget.h"

#include <QMouseEvent>

using namespace morvane;
using morvane::test::child;
using morvane::test::Designer;

TEST(ResizeHandles, EachHandleMovesItsOwnEdges)
{
    const QRect start(10, 20, 100, 50); // right edge 110, bottom 70
    const struct {
        int handle;
        QPoint delta;
        bool keepRatio;
        QRect expected;
        QPoint edge = {std::numeric_limits<int>::min(), std::numeric_limits<int>::min()};
    } cases[] = {
        {0, {5, 10}, false, QRect(15, 30, 95, 40)},
        {1, {5, 10}, false, QRect(10, 30, 100, 40)},
        {2, {5, 10}, false, QRect(10, 30, 105, 40)},
        {3, {5, 10}, false, QRect(10, 20, 105, 50)},
        {4, {5, 10}, false, QRect(10, 20, 105, 60)},
        {5, {5, 10}, false, QRect(10, 20, 100, 60)},
        {6, {5, 10}, false, QRect(15, 20, 95, 60)},
        {7, {5, 10}, false, QRect(15, 20, 95, 50)},
        // No side goes below 1, however far the handle goes.
        {4, {-500, -500}, false, QRect(10, 20, 1, 1)},
        {0, {500, 500}, false, QRect(109, 69, 1, 1)},
        // Shift: a corner follows the larger change, the opposite corner stays.
        {4, {100, 10}, true, QRect(10, 20, 200, 100)},
        {0, {-100, 0}, true, QRect(-90, -30, 200, 100)},
        // A left or top edge stops at the document's edge; the ratio still holds.
        {0, {-100, 0}, true, QRect(0, 15, 110, 55), {0, 0}},
        {1, {0, -50}, false, QRect(10, 0, 100, 70), {0, 0}},
        {4, {100, 100}, true, QRect(10, 20, 300, 150), {0, 0}},
        // An edge takes the other side along.
        {3, {100, 0}, true, QRect(10, 20, 200, 100)},
        {5, {0, 50}, true, QRect(10, 20, 200, 100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.handle);
        EXPECT_EQ(resizedByHandle(start, c.handle, c.delta, c.keepRatio, c.edge), c.expected);
    }
}

TEST(ResizeHandles, APointGrabsTheHandleItIsOn)
{
    const QRect element(10, 20, 100, 50);
    EXPECT_EQ(handleAt(element, {10, 20}), 0);
    EXPECT_EQ(handleAt(element, {60, 22}), 1);
    EXPECT_EQ(handleAt(element, {112, 18}), 2);
    EXPECT_EQ(handleAt(element, {110, 45}), 3);
    EXPECT_EQ(handleAt(element, {110, 70}), 4);
    EXPECT_EQ(handleAt(element, {60, 70}), 5);
    EXPECT_EQ(handleAt(element, {10, 70}), 6);
    EXPECT_EQ(handleAt(element, {10, 45}), 7);
    EXPECT_EQ(handleAt(element, {50, 40}), -1);
    EXPECT_EQ(handleAt(element, {0, 0}), -1);
}

namespace {

void mouse(Designer& d, QEvent::Type type, QPoint at, Qt::MouseButtons held, Qt::KeyboardModifiers modifiers = {})
{
    auto* canvas = child<PictureWidget>(d.w, "Image1");
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, canvas->mapToGlobal(at), button, held, modifiers);
    QApplication::sendEvent(canvas, &event);
}

} // namespace

TEST(ResizeHandles, DraggingACornerHandleResizesEverySizedKindAsOneStep)
{
    // Each kind at 20, 30, 60 by 40: where its width and height lines are.
    const struct {
        const char* name;
        QStringList record;
        int widthAt;
    } cases[] = {
        {"frame", {"resizepic", "20", "30", "F.bmp", "60", "40"}, 4},
        {"html box", {"htmlgump", "20", "30", "60", "40", "1", "0", "Hi"}, 3},
        {"tiled picture", {"gumppictiled", "20", "30", "60", "40", "0A01.bmp"}, 3},
        {"see-through area", {"checkertrans", "20", "30", "60", "40"}, 3},
        {"cropped text", {"croppedtext", "20", "30", "60", "40", "95", "Crop"}, 3},
        {"text entry", {"textentry", "20", "30", "60", "40", "0", "1", "Entry"}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Designer d([](Designer& d) {
            d.writePicture("DATA/0A01.bmp", QSize(8, 8));
            d.writePicture("DATA/resizepic/F.bmp", QSize(16, 16));
        });
        const QStringList lines = QStringList{"MORVANE FORMAT 2", "{BOP", "0"} + c.record + QStringList{"}EOP"};
        d.load(lines);
        ASSERT_TRUE(d.w->selectRecord(3));
        const int steps = d.w->document().history().count();
        // The bottom-right handle, at 80, 70, dragged by 15, 5; then with Shift.
        mouse(d, QEvent::MouseButtonPress, {80, 70}, Qt::LeftButton);
        mouse(d, QEvent::MouseMove, {90, 72}, Qt::LeftButton);
        mouse(d, QEvent::MouseMove, {95, 75}, Qt::LeftButton);
        mouse(d, QEvent::MouseButtonRelease, {95, 75}, Qt::NoButton);
        EXPECT_EQ(d.lines().mid(3 + c.widthAt, 2), QStringList({"75", "45"}));
        EXPECT_EQ(d.lines().mid(4, 2), QStringList({"20", "30"}));
        EXPECT_EQ(d.w->document().history().count(), steps + 1);
        EXPECT_EQ(d.w->document().history().undoText(), "Resize");
        // The top-left handle with Shift: 75 by 45 grows to 90 by 54, the far corner
        // staying at 95, 75.
        mouse(d, QEvent::MouseButtonPress, {20, 30}, Qt::LeftButton);
        mouse(d, QEvent::MouseMove, {5, 30}, Qt::LeftButton, Qt::ShiftModifier);
        mouse(d, QEvent::MouseButtonRelease, {5, 30}, Qt::NoButton, Qt::ShiftModifier);
        EXPECT_EQ(d.lines().mid(4, 2), QStringList({"5", "21"}));
        EXPECT_EQ(d.lines().mid(3 + c.widthAt, 2), QStringList({"90", "54"}));
        // Past the document's left edge the handle stops there: 95 by 57.
        mouse(d, QEvent::MouseButtonPress, {5, 21}, Qt::LeftButton);
        mouse(d, QEvent::MouseMove, {-55, 21}, Qt::LeftButton, Qt::ShiftModifier);
        mouse(d, QEvent::MouseButtonRelease, {-55, 21}, Qt::NoButton, Qt::ShiftModifier);
        EXPECT_EQ(d.lines().mid(4, 2), QStringList({"0", "18"}));
        EXPECT_EQ(d.lines().mid(3 + c.widthAt, 2), QStringList({"95", "57"}));
        d.w->undo();
        d.w->undo();
        d.w->undo();
        EXPECT_EQ(d.lines(), lines);
        EXPECT_TRUE(d.questions.errors.isEmpty());
    }
}
