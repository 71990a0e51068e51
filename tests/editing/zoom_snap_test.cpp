// The canvas zoomed (100 to 800 %, pixel-exact, mouse tools in document points) and
// dragging with snapping to the grid and to the other elements.
#include "designer_fixture.h"

#include "rendering/zoomed_view.h"
#include "widgets/picture_widget.h"

#include <QMouseEvent>
#include <QTabWidget>

using namespace morvane;
using morvane::test::child;
using morvane::test::Designer;

namespace {

constexpr QRgb kGrey = 0xFF808080;
// Two 20 by 20 pictures.
const QStringList kTwo = {"{BOP", "0", "gumppic", "20", "20", "0A01.bmp", "gumppic", "100", "60", "0A01.bmp", "}EOP"};
// Indexes of the two gumppic records in kTwo; x and y follow in the next two lines, which place()
// relies on.
constexpr int kFirst = 2, kSecond = 6;

// The size matters to the numbers below: the elements cover 20 to 39 in both directions, and 100
// to 119 by 60 to 79.
void writeRed(Designer& d)
{
    d.writePicture("DATA/0A01.bmp", QSize(20, 20), 0xFFC00000);
}

PictureWidget* canvas(Designer& d)
{
    return child<PictureWidget>(d.w, "Image1");
}

// Takes widget coordinates, that is screen pixels, not document points. As in real Qt events, a
// move names no button but reports the left one as held, and a release names the button but
// reports none held.
void mouse(Designer& d, QEvent::Type type, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, canvas(d)->mapToGlobal(at), button, held, modifiers);
    QApplication::sendEvent(canvas(d), &event);
}

void drag(Designer& d, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    mouse(d, QEvent::MouseButtonPress, from, modifiers);
    mouse(d, QEvent::MouseMove, to, modifiers);
    mouse(d, QEvent::MouseButtonRelease, to, modifiers);
}

// Qt reports 120 for one wheel notch. Positive notches turn the wheel away from the user, negative
// ones towards them.
void wheel(Designer& d, QPoint at, int notches, Qt::KeyboardModifiers modifiers)
{
    QWheelEvent event(at, canvas(d)->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas(d), &event);
}

void zoomTo(Designer& d, int percent)
{
    auto* box = child<QComboBox>(d.w, "ZoomBox");
    const int index = box->findData(percent);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_GE(index, 0) << percent;
    box->setCurrentIndex(index);
    // Setting the index from code does not send activated(), which Qt keeps for the user's own
    // choice, so it is sent by hand.
    Q_EMIT box->activated(index);
}

// Reads the position from the document's lines, so it shows what was stored and not what is drawn.
QPoint place(Designer& d, int record)
{
    return QPoint(d.lines()[record + 1].toInt(), d.lines()[record + 2].toInt());
}

QPoint scroll(Designer& d)
{
    return QPoint(child<QScrollBar>(d.w, "ScrollBar1")->value(), child<QScrollBar>(d.w, "ScrollBar2")->value());
}

} // namespace

TEST(Zoom, PicksTheElementUnderThePointerAtEveryZoom)
{
    Designer d(writeRed);
    d.load(kTwo);
    for (int percent : {100, 300, 800}) {
        zoomTo(d, percent);
        const int z = percent / 100;
        EXPECT_EQ(d.w->canvas().zoomPercent(), percent);
        // The page is composed for the view in document pixels and enlarged exactly.
        const QSize widget = canvas(d)->size();
        // Rounded up, so that a document pixel only partly in view is composed too: a width of 500
        // at 300 % gives (500 + 2) / 3 = 167.
        EXPECT_EQ(d.w->canvas().pageSize(), QSize((widget.width() + z - 1) / z, (widget.height() + z - 1) / z));
        EXPECT_EQ(canvas(d)->picture(), enlargedByWholeFactor(d.w->canvas().shownPage(), z)) << percent;
        // The last screen pixel before the element's corner picks nothing; the first on
        // it picks the element.
        d.w->selectNone();
        // At 300 % this is screen pixel 59, still document pixel 19; pixel 60 below is document
        // pixel 20, the element's corner.
        mouse(d, QEvent::MouseButtonPress, QPoint(20 * z - 1, 20 * z - 1));
        mouse(d, QEvent::MouseButtonRelease, QPoint(20 * z - 1, 20 * z - 1));
        EXPECT_EQ(d.w->document().selection(), 0) << percent;
        mouse(d, QEvent::MouseButtonPress, QPoint(20 * z, 20 * z));
        mouse(d, QEvent::MouseButtonRelease, QPoint(20 * z, 20 * z));
        EXPECT_EQ(d.w->document().selection(), kFirst) << percent;
        // A drag moves it by document pixels: 4 screen pixels at 400 % are one.
        drag(d, QPoint(25 * z, 25 * z), QPoint(25 * z + 2 * z + z - 1, 25 * z + 3 * z));
        // At 300 % the pointer goes from 75,75 to 83,84, which is document 25,25 to 27,28. The two
        // screen pixels left over in x are dropped.
        EXPECT_EQ(place(d, kFirst), QPoint(22, 23)) << percent;
        // Puts the element back at 20,20, where the next zoom level expects it.
        d.w->undo();
        EXPECT_EQ(place(d, kFirst), QPoint(20, 20));
    }
}

TEST(Zoom, CtrlWheelZoomsAboutThePointerAndTheZoomIsKept)
{
    // Declared outside the inner block so that the settings outlive the first designer and can be
    // given to the second.
    QByteArray kept;
    {
    Designer d(writeRed);
    d.load(kTwo);
    const QPoint scrollBefore = scroll(d);
    wheel(d, QPoint(100, 80), 1, Qt::ControlModifier);
    EXPECT_EQ(d.w->canvas().zoomPercent(), 200);
    EXPECT_EQ(child<QComboBox>(d.w, "ZoomBox")->currentText(), "200 %");
    // The document point under the pointer stays there.
    EXPECT_EQ(scroll(d), scrollBefore + QPoint(50, 40));
    wheel(d, QPoint(100, 80), 1, Qt::ControlModifier);
    d.action("ZoomIn1")->trigger();
    EXPECT_EQ(d.w->canvas().zoomPercent(), 400);
    // The zoom is in the settings file as soon as it changes, without waiting for the window to
    // close.
    EXPECT_EQ(ProfileFile(d.w->settingsPath()).read("Zoom", "Percent"), "400");
    // Steps stop at the ends.
    for (int k = 0; k < 6; ++k)
        d.action("ZoomIn1")->trigger();
    // More steps than the range has room for: the zoom stays at 800 once it gets there.
    EXPECT_EQ(d.w->canvas().zoomPercent(), 800);
    d.action("ZoomReset1")->trigger();
    EXPECT_EQ(d.w->canvas().zoomPercent(), 100);
    d.action("ZoomOut1")->trigger();
    EXPECT_EQ(d.w->canvas().zoomPercent(), 100);
    wheel(d, QPoint(10, 10), -1, Qt::ControlModifier);
    EXPECT_EQ(d.w->canvas().zoomPercent(), 100);
    // The wheel alone still scrolls.
    const QPoint before = scroll(d);
    // Without Ctrl a notch towards the user moves the view down and leaves the zoom alone.
    wheel(d, QPoint(10, 10), -1, Qt::NoModifier);
    EXPECT_GT(scroll(d).y(), before.y());
    EXPECT_EQ(d.w->canvas().zoomPercent(), 100);

    // Two steps up from 100 give 300, a value other than the default, so the next start can only
    // have it from the file.
    d.action("ZoomIn1")->trigger();
    d.action("ZoomIn1")->trigger();
    QFile file(d.w->settingsPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    kept = file.readAll();
    }
    // The next start shows the zoom kept.
    Designer again([&kept](Designer& e) { test::writeBytes(e.dir.filePath("Kestrin.INI"), kept); });
    EXPECT_EQ(again.w->canvas().zoomPercent(), 300);
    EXPECT_EQ(child<QComboBox>(again.w, "ZoomBox")->currentText(), "300 %");
}

TEST(Snap, ADragSnapsToTheGridAndToTheOtherElementsAndAltDoesNot)
{
    Designer d(writeRed);
    d.load(kTwo);
    // Both coordinates are multiples of the grid size 10, so a dot falls here, and neither element
    // covers the point.
    const QPoint empty(200, 150);
    // Taken before the grid is switched on, to check later that the dot goes away again.
    const QRgb background = d.w->canvas().shownPage().pixel(empty);
    d.action("SnapToGrid1")->setChecked(true);
    EXPECT_EQ(canvas(d)->picture().pixel(empty), qRgb(128, 128, 128)) << "a grid dot shows";
    EXPECT_EQ(ProfileFile(d.w->settingsPath()).read("Grid", "Snap"), "1");

    // To the grid (size 10): the element would stand at 43,32.
    drag(d, QPoint(25, 25), QPoint(48, 37));
    // 43 is 3 from the grid line at 40, and 32 is 2 from the one at 30.
    EXPECT_EQ(place(d, kFirst), QPoint(40, 30));
    // Alt leaves it where the pointer puts it.
    drag(d, QPoint(45, 35), QPoint(48, 38), Qt::AltModifier);
    EXPECT_EQ(place(d, kFirst), QPoint(43, 33));

    // To the other element: its right edge 2 short of the other's left edge, its top 3
    // below the other's top; guides show while dragging.
    mouse(d, QEvent::MouseButtonPress, QPoint(50, 40));
    // The move of 35,30 would put the element at 78,63, its right edge at 98. The grid line at 80
    // is just as near as the edge at 100, and the element's line wins such a tie.
    mouse(d, QEvent::MouseMove, QPoint(85, 70));
    EXPECT_EQ(d.w->canvas().verticalGuides(), QList<int>{100});
    // The same move up by 3 also brings the centre to 70 and the bottom to 80, so 60 is not the
    // only guide.
    EXPECT_TRUE(d.w->canvas().horizontalGuides().contains(60));
    // A point on the guide far above both elements, so the colour can only come from the guide.
    EXPECT_EQ(canvas(d)->picture().pixel(100, 5), qRgb(255, 0, 255));
    mouse(d, QEvent::MouseButtonRelease, QPoint(85, 70));
    EXPECT_EQ(place(d, kFirst), QPoint(80, 60));
    // Guides belong to the running drag and go with the release, from the lists and from the
    // picture.
    EXPECT_TRUE(d.w->canvas().verticalGuides().isEmpty());
    EXPECT_NE(canvas(d)->picture().pixel(100, 5), qRgb(255, 0, 255));

    // Several selected elements snap by their bounds: 88,67 goes to 90,70.
    d.action("SelectAll1")->trigger();
    // The bounds start at 80,60 and the drag adds 8,7. The correction of 2,3 is applied to both
    // elements, which keeps their distance.
    drag(d, QPoint(85, 65), QPoint(93, 72));
    EXPECT_EQ(place(d, kFirst), QPoint(90, 70));
    EXPECT_EQ(place(d, kSecond), QPoint(110, 70));

    d.action("SnapToGrid1")->setChecked(false);
    EXPECT_EQ(canvas(d)->picture().pixel(empty), background);
    drag(d, QPoint(95, 75), QPoint(98, 79));
    // With snapping off the pointer's move of 3,4 is added unchanged to 90,70.
    EXPECT_EQ(place(d, kFirst), QPoint(93, 74));
}

TEST(Snap, TheGridSizeIsSetInOptionsAndKeptByOk)
{
    Designer d(writeRed);
    d.load(kTwo);
    d.action("SnapToGrid1")->setChecked(true);
    // Returns a handler that runs later, when the dialog opens, so size and button are captured by
    // value.
    const auto setGrid = [](int size, const char* button) {
        return [size, button](QDialog* dialog) {
            auto* tabs = dialog->findChild<QTabWidget*>();
            bool found = false;
            for (int i = 0; i < tabs->count(); ++i)
                found = found || tabs->tabText(i) == "Grid";
            EXPECT_TRUE(found);
            dialog->findChild<QSpinBox*>("GridSize")->setValue(size);
            // The click closes the dialog through its own button, and the result this sets is
            // handed back as the dialog's answer.
            dialog->findChild<QPushButton*>(button)->click();
            return int(dialog->result());
        };
    };
    d.questions.dialogs["TForm12"] = setGrid(25, "Button2");
    d.button("OPTIONSBUT")->click();
    EXPECT_EQ(ProfileFile(d.w->settingsPath()).read("Grid", "Size"), "25");
    drag(d, QPoint(25, 25), QPoint(58, 56)); // to 53,51
    // From 53,51 the nearest lines of a grid of 25 are at 50 in both directions.
    EXPECT_EQ(place(d, kFirst), QPoint(50, 50));
    // Cancel puts the kept size back.
    d.questions.dialogs["TForm12"] = setGrid(7, "Button3");
    d.button("OPTIONSBUT")->click();
    EXPECT_EQ(ProfileFile(d.w->settingsPath()).read("Grid", "Size"), "25");
    drag(d, QPoint(55, 55), QPoint(59, 59)); // to 54,54
    // 54 is 4 away from 50 and snaps back. Had the cancelled size 7 stayed in use, the line at 56
    // would have been nearer.
    EXPECT_EQ(place(d, kFirst), QPoint(50, 50));
}
