// The mouse on the canvas: picking, dragging, the tools of the buttons, the brushes,
// the rubber band of a new frame and the pointer feedback.
#include "designer_fixture.h"

#include "editing/button_options_dialog.h"
#include "editing/picture_picker_dialog.h"
#include "editing/text_entry_dialog.h"
#include "hues/text_colour_dialog.h"
#include "widgets/picture_widget.h"

#include <QCheckBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>

using namespace morvane;
using morvane::test::answer;
using morvane::test::child;
using morvane::test::Designer;
using morvane::test::pick;
using morvane::test::turnWheel;

namespace {

// These carry an opaque alpha, so they compare equal only to pixels whose alpha is 0xFF as well.
constexpr QRgb kGrey = 0xFF808080;
constexpr QRgb kGreen = 0xFF20C020;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;

// A picture in the library: one colour, with black squares cut into it.
void writePicture(Designer& d, const QString& relativePath, QSize size, QRgb colour, QList<QRect> black = {})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    // QRect's right() and bottom() are the last pixels inside, hence the <= in the loops:
    // QRect(10, 10, 4, 4) blackens 10 to 13 on both axes.
    for (const QRect& r : black)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                image.setPixel(x, y, kBlack);
    // QImage::save does not create folders, so the picture's folder has to exist before the save.
    QDir().mkpath(QFileInfo(d.base() + relativePath).path());
    // A failed ASSERT returns from this helper only; the test that called it goes on.
    ASSERT_TRUE(image.save(d.base() + relativePath, "BMP"));
}

// Two 40 by 30 pictures: 100.bmp grey, 200.bmp green with black 4 by 4 squares at
// (10, 10) and (30, 20) of its own.
void writeTwoPictures(Designer& d)
{
    writePicture(d, "DATA/100.bmp", QSize(40, 30), kGrey);
    // With 200.bmp at (40, 30) the squares start at (50, 40) and (70, 50) on the canvas. The first
    // lies over 100.bmp and the second over the empty page, which gives the two kinds of
    // see-through pixel the picking test needs.
    writePicture(d, "DATA/200.bmp", QSize(40, 30), kGreen, {QRect(10, 10, 4, 4), QRect(30, 20, 4, 4)});
}

// 100.bmp at (20, 20) under 200.bmp at (40, 30): they overlap from (40, 30) to (60, 50).
const QStringList kOverlapping = {"{BOP",    "0",  "gumppic", "20",      "20",  "100.bmp",
                                  "gumppic", "40", "30",      "200.bmp", "}EOP"};
// A record is known by the index of its first line in the list, so these are the places of the two
// "gumppic" lines. Index 0 is the "{BOP" line, which leaves 0 free to mean that nothing is
// selected.
constexpr int kLower = 2, kUpper = 6;

void press(Designer& d, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mousePress(child<PictureWidget>(d.w, "Image1"), button, Qt::NoModifier, at);
}
void release(Designer& d, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseRelease(child<PictureWidget>(d.w, "Image1"), button, Qt::NoModifier, at);
}
// The pointer moves over the canvas with these buttons held.
void move(Designer& d, QPoint at, Qt::MouseButtons held = Qt::NoButton)
{
    // A move event has no button of its own, so that argument is NoButton and the pressed ones go
    // in as the held buttons. A drag needs them there, which is why the tests pass Qt::LeftButton
    // while dragging.
    QMouseEvent event(QEvent::MouseMove, at, child<PictureWidget>(d.w, "Image1")->mapToGlobal(at), Qt::NoButton, held,
                      Qt::NoModifier);
    // sendEvent returns after the event has been handled, so a test can check the canvas and the
    // labels straight away.
    QApplication::sendEvent(child<PictureWidget>(d.w, "Image1"), &event);
}
void click(Designer& d, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    press(d, at, button);
    release(d, at, button);
}

QPushButton* brush(Designer& d, const char* name)
{
    return d.button(name);
}

QRgb canvasPixel(Designer& d, QPoint at)
{
    // The alpha byte is forced to 0xFF to make the result comparable with the colour constants,
    // whatever the canvas image holds there.
    return child<PictureWidget>(d.w, "Image1")->picture().pixel(at) | 0xFF000000;
}

// Stands in for a user who dismisses a dialog; it is stored under a dialog's name in
// d.questions.dialogs.
int cancel(QDialog*)
{
    return QDialog::Rejected;
}

} // namespace

TEST(MouseTools, APressPicksTheTopmostElementUnderThePointer)
{
    // Both pictures are 40 wide, so the upper one covers columns 40 to 79. The last case presses
    // at x = 80, one past that, and still expects a hit: the hit area reaches one pixel further
    // than the drawn picture.
    const struct {
        const char* what;
        bool transparent;
        QPoint at;
        int selected; // 0: the earlier selection stays
    } cases[] = {
        {"overlap: the later one is on top", true, {45, 35}, kUpper},
        {"lower one alone", true, {25, 25}, kLower},
        {"black pixel of the top one falls through", true, {51, 41}, kLower},
        {"black pixel counts when black is not see-through", false, {51, 41}, kUpper},
        {"black pixel with nothing beneath", true, {71, 51}, 0},
        {"that pixel counts when black is not see-through", false, {71, 51}, kUpper},
        {"empty canvas keeps the selection", true, {200, 200}, 0},
        {"the line just right of a picture still hits it", true, {80, 45}, kUpper},
    };
    for (const auto& c : cases) {
        Designer d(writeTwoPictures);
        // The plain "Select" tool is set so that the press picks without starting a drag, which
        // the last check of the loop confirms.
        d.w->settings().mouseLeft = "Select";
        d.w->settings().transparent = c.transparent;
        d.load(kOverlapping);
        // Choosing row 0 and then row 1 ties the rows of the list to records 2 and 6, and leaves
        // the upper picture as the earlier selection. A case with selected 0 therefore expects
        // kUpper.
        d.choose(0);
        ASSERT_EQ(d.w->document().selection(), kLower);
        d.choose(1);
        click(d, c.at);
        const int expected = c.selected ? c.selected : kUpper;
        EXPECT_EQ(d.w->document().selection(), expected) << c.what;
        // The combo box has to follow the document's selection, so its text is compared with the
        // label of the expected record.
        EXPECT_EQ(child<QComboBox>(d.w, "ComboBox1")->currentText(), d.labels().value(expected == kLower ? 0 : 1)) << c.what;
        EXPECT_FALSE(d.w->session().isDragging()) << c.what;
    }
}

TEST(MouseTools, AScrolledViewPicksAndDragsInDocumentPoints)
{
    Designer d(writeTwoPictures);
    d.load({"{BOP", "0", "gumppic", "60", "5", "100.bmp", "}EOP"});
    // From here on a view x is 50 less than the document x: the element at document x 60 is drawn
    // at view x 10, right under the press.
    child<QScrollBar>(d.w, "ScrollBar1")->setValue(50);
    move(d, {10, 12});
    EXPECT_EQ(child<QLabel>(d.w, "Label8")->text(), "X = 60, Y = 12");
    press(d, {10, 12});
    EXPECT_EQ(d.w->document().selection(), 2);
    EXPECT_TRUE(d.w->session().isDragging());
    // The grab offset is the pressed document point minus the element's corner: (60, 12) - (60, 5)
    // = (0, 7).
    EXPECT_EQ(d.w->canvas().grabOffset(), QPoint(0, 7));
    move(d, {30, 22}, Qt::LeftButton);
    // The pointer at view (30, 22) less the grab offset is view (30, 15), and with the scroll
    // document (80, 15). The label below shows the pointer's own document point instead, so its Y
    // is 22 and not 15.
    EXPECT_EQ(d.lines().mid(2, 4), QStringList({"gumppic", "80", "15", "100.bmp"}));
    EXPECT_EQ(child<QLabel>(d.w, "Label8")->text(), "X = 80, Y = 22");
    // Drawn where the view shows document (80, 15): canvas (30, 15).
    EXPECT_EQ(canvasPixel(d, {30, 15}), kGrey);
    // The pixel just left of the element is page again, which pins its left edge to view x 30
    // exactly.
    EXPECT_EQ(canvasPixel(d, {29, 15}), kWhite);
    release(d, {30, 22});
    EXPECT_FALSE(d.w->session().isDragging());
    // The list text is compared after the release, when it has to show the place the drag ended
    // at.
    EXPECT_EQ(d.labels(), QStringList{"Gumppic at 80 15 Useing 256"});
}

TEST(MouseTools, TheWheelScrollsTheCanvasAndShiftTurnsItSideways)
{
    Designer d(writeTwoPictures);
    d.load({"{BOP", "0", "gumppic", "300", "300", "100.bmp", "}EOP"});
    auto* horizontal = child<QScrollBar>(d.w, "ScrollBar1");
    auto* vertical = child<QScrollBar>(d.w, "ScrollBar2");
    // A notch over the page moves the view as far as a notch over the scroll bar does.
    turnWheel(vertical, {0, -120});
    // The step of one notch is measured rather than written down, so the cases count in notches
    // and do not depend on the scroll bar's own step. One notch is 120 units of wheel angle, and a
    // negative angle scrolls down.
    const int notch = vertical->value();
    ASSERT_GT(notch, 0);
    vertical->setValue(0);
    // The rulers are included because a wheel turned over them has to scroll the page too. Shift
    // swaps the axis, while a wheel that is already sideways needs no modifier.
    const struct {
        const char* name;
        const char* over;
        QPoint angle;
        Qt::KeyboardModifiers modifiers;
        int notchesX, notchesY;
    } cases[] = {
        {"down over the page", "Image1", {0, -120}, Qt::NoModifier, 0, 1},
        {"down twice", "Image1", {0, -240}, Qt::NoModifier, 0, 2},
        {"up at the top stays there", "Image1", {0, 120}, Qt::NoModifier, 0, 0},
        {"shift turns it sideways", "Image1", {0, -120}, Qt::ShiftModifier, 1, 0},
        {"a sideways wheel", "Image1", {-120, 0}, Qt::NoModifier, 1, 0},
        {"over the left ruler", "Image6", {0, -120}, Qt::NoModifier, 0, 1},
        {"over the top ruler, sideways", "Image7", {0, -120}, Qt::ShiftModifier, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTest::mouseClick(child<QPushButton>(d.w, "Button22"), Qt::LeftButton); // back to the top left
        turnWheel(child<QWidget>(d.w, c.over), c.angle, c.modifiers);
        EXPECT_EQ(horizontal->value(), c.notchesX * notch);
        EXPECT_EQ(vertical->value(), c.notchesY * notch);
    }
    // The page is drawn for the new view at once: the picture at (300, 300) comes into it.
    QTest::mouseClick(child<QPushButton>(d.w, "Button22"), Qt::LeftButton);
    // The division rounds down, so the view stops at or less than one notch short of 300 on both
    // axes. With a notch of 9, for example, 33 notches reach 297.
    const int notches = 300 / notch;
    for (int n = 0; n < notches; ++n) {
        turnWheel(child<QWidget>(d.w, "Image1"), {0, -120});
        turnWheel(child<QWidget>(d.w, "Image1"), {0, -120}, Qt::ShiftModifier);
    }
    // This fails if the scroll range ends before the view gets there, in which case the point
    // computed next would be wrong.
    ASSERT_EQ(vertical->value(), notches * notch);
    // The document point minus the scroll is the picture's corner in the view; one pixel further
    // in lies inside the picture. With the notch of 9 that is 300 - 297 + 1 = 4.
    const QPoint shown = QPoint(300, 300) - QPoint(notches * notch, notches * notch) + QPoint(1, 1);
    EXPECT_EQ(canvasPixel(d, shown), kGrey);
    // While an element is dragged the view stays put, so the element stays under the pointer.
    const QPoint grab = shown + QPoint(5, 5);
    press(d, grab);
    ASSERT_TRUE(d.w->session().isDragging());
    turnWheel(child<QWidget>(d.w, "Image1"), {0, 120});
    EXPECT_EQ(vertical->value(), notches * notch);
    // Pressing and releasing at the same point, with the wheel turned in between, must leave the
    // record at (300, 300). Had the view moved, the same pointer position would have meant another
    // document point.
    release(d, grab);
    EXPECT_EQ(d.lines().mid(2, 4), QStringList({"gumppic", "300", "300", "100.bmp"}));
    EXPECT_TRUE(d.questions.errors.isEmpty());
}

TEST(MouseTools, ADragMovesTheRecordWithoutComposingAndStopsAtTheEdges)
{
    Designer d(writeTwoPictures);
    d.load(kOverlapping);
    // Compositions are counted relative to this value, because loading the page has already drawn
    // it.
    const int before = d.countCompositions();
    press(d, {25, 27});                    // 100.bmp, grabbed 5 right and 7 down of its corner
    EXPECT_EQ(d.compositions, before + 1); // the page without the element
    ASSERT_TRUE(d.w->session().isDragging());
    EXPECT_EQ(d.w->document().selection(), kLower);
    // Timer1 is stopped for the length of the drag and has to run again after the release.
    EXPECT_FALSE(child<QTimer>(d.w, "Timer1")->isActive());
    EXPECT_EQ(d.w->canvas().dragSnapshot().pixel(25, 27) | 0xFF000000, kWhite); // the snapshot lacks the element
    EXPECT_EQ(canvasPixel(d, {25, 27}), kGrey);                // the drag picture is over it

    // With the grab offset (5, 7), the pointer at (105, 67) gives (100, 60). At (3, 40) x would be
    // -2 and is held at 0 while y is 33, and the last two stop at the corner.
    const struct {
        QPoint to;
        QString x, y;
    } moves[] = {
        {{105, 67}, "100", "60"}, {{3, 40}, "0", "33"}, {{-30, 3}, "0", "0"}, {{-30, -50}, "0", "0"}};
    for (const auto& m : moves) {
        move(d, m.to, Qt::LeftButton);
        EXPECT_EQ(d.lines().mid(2, 4), QStringList({"gumppic", m.x, m.y, "100.bmp"})) << m.to.x();
        EXPECT_EQ(canvasPixel(d, {m.x.toInt(), m.y.toInt()}), kGrey) << m.to.x();
        EXPECT_TRUE(child<QLabel>(d.w, "Label9")->text().startsWith("DRAWTIME=")) << child<QLabel>(d.w, "Label9")->text().toStdString();
    }
    // None of the four moves composed the page: a move only puts the drag picture over the
    // snapshot taken at the press.
    EXPECT_EQ(d.compositions, before + 1);
    // The element now covers (0, 0) to (39, 29), so (25, 45) lies in its old place only and must
    // show the snapshot.
    EXPECT_EQ(canvasPixel(d, {25, 45}), kWhite); // the old place shows the page beneath
    // The upper picture was never part of the drag and stays where it was.
    EXPECT_EQ(d.lines().mid(6, 4), QStringList({"gumppic", "40", "30", "200.bmp"}));

    release(d, {-30, -50});
    EXPECT_FALSE(d.w->session().isDragging());
    EXPECT_TRUE(child<QTimer>(d.w, "Timer1")->isActive());
    // The release composes once more, now with the element at its new place, which makes two
    // compositions for the whole drag.
    EXPECT_EQ(d.compositions, before + 2);
    EXPECT_EQ(d.w->document().selection(), kLower);
    EXPECT_EQ(d.labels().value(0), "Gumppic at 0 0 Useing 256");
    // The cached picture must hold the element at (0, 0) as well; otherwise a later redraw from
    // the cache would bring back a page without it.
    EXPECT_EQ(d.w->session().drawCache().lastPicture.pixel(5, 5) | 0xFF000000, kGrey);
}

TEST(MouseTools, AReleaseComposesAnewOnlyWhenThePressChangedTheSelection)
{
    Designer d(writeTwoPictures);
    d.load(kOverlapping);
    int count = d.countCompositions();
    click(d, {45, 35}); // selects the upper picture: press and release both compose
    EXPECT_EQ(d.compositions, count + 2);
    EXPECT_EQ(d.w->document().selection(), kUpper);
    count = d.compositions;
    click(d, {45, 35}); // the same element, not moved: the last picture stands again
    EXPECT_EQ(d.compositions, count + 1);
    // Without a composition the release has to restore the cached picture, since the press had
    // replaced the page by one without the element.
    EXPECT_EQ(canvasPixel(d, {45, 35}), d.w->session().drawCache().lastPicture.pixel(45, 35) | 0xFF000000);
    EXPECT_EQ(d.lines(), kOverlapping);
    // The highlight of the selected element is back on the canvas.
    EXPECT_NE(canvasPixel(d, {40, 30}), kGreen);
}

TEST(MouseTools, TheResizepicBrushDrawsARubberBandAndMakesTheFrameOnRelease)
{
    // The start is (20, 30) throughout. A release at the start or one pixel up and left of it
    // counts as a click and gives the default size of 100 by 100. A release clearly left of the
    // start, or above it while far to the right, makes nothing.
    const struct {
        const char* what;
        QPoint to;
        QStringList record; // empty: nothing made, the brush stays down
    } cases[] = {
        {"down and right", {120, 80}, {"resizepic", "20", "30", "Stone.bmp", "100", "50"}},
        // A click makes the frame "Add Resizepic" makes, not an invisible one.
        {"at the start", {20, 30}, {"resizepic", "20", "30", "Stone.bmp", "100", "100"}},
        {"a click that slipped up and left", {19, 29}, {"resizepic", "20", "30", "Stone.bmp", "100", "100"}},
        {"left of the start", {10, 80}, {}},
        {"above the start", {120, 29}, {}},
    };
    for (const auto& c : cases) {
        Designer d([](Designer& d) { writePicture(d, "DATA/resizepic/Stone.bmp", QSize(16, 16), kGrey); });
        d.questions.dialogs["TForm2"] = pick("Stone.bmp");
        brush(d, "BrushResizepic")->click();
        press(d, {20, 30});
        EXPECT_TRUE(d.w->canvas().drawingRubberBand()) << c.what;
        move(d, c.to, Qt::LeftButton);
        // An outline is visible only when the pointer is both right of and below the start. In the
        // click cases nothing is drawn although a frame is made on release.
        const bool band = c.to.x() > 20 && c.to.y() > 30;
        // The outline runs from the start to just inside the pointer, hollow.
        EXPECT_EQ(canvasPixel(d, {20, 30}) == kBlack, band) << c.what;
        if (band) {
            EXPECT_EQ(canvasPixel(d, {119, 79}), kBlack) << c.what;
            EXPECT_EQ(canvasPixel(d, {70, 55}), kWhite) << c.what;
        }
        release(d, c.to);
        if (c.record.isEmpty()) {
            // A refused rubber band does not get as far as the picture picker, and the brush stays
            // down for another try.
            EXPECT_EQ(d.lines(), QStringList({"{BOP", "0", "}EOP"})) << c.what;
            EXPECT_TRUE(brush(d, "BrushResizepic")->isChecked()) << c.what;
            EXPECT_TRUE(d.questions.shown.isEmpty()) << c.what;
        } else {
            EXPECT_EQ(d.lines().mid(2, 6), c.record) << c.what;
            EXPECT_FALSE(brush(d, "BrushResizepic")->isChecked()) << c.what;
            EXPECT_FALSE(d.w->canvas().drawingRubberBand()) << c.what;
        }
    }
}

TEST(MouseTools, ACancelledFramePickerAddsNothingAndShowsThePageAgain)
{
    Designer d([](Designer& d) { writePicture(d, "DATA/resizepic/Stone.bmp", QSize(16, 16), kGrey); });
    // The rubber band itself is valid here, so the picker does open; only its answer stops the
    // frame.
    d.questions.dialogs["TForm2"] = cancel;
    brush(d, "BrushResizepic")->click();
    press(d, {20, 30});
    move(d, {120, 80}, Qt::LeftButton);
    ASSERT_EQ(canvasPixel(d, {20, 30}), kBlack);
    release(d, {120, 80});
    EXPECT_EQ(d.questions.shown, QStringList{"TForm2"});
    EXPECT_EQ(d.lines(), QStringList({"{BOP", "0", "}EOP"}));
    // Unlike a rubber band in the wrong direction, a cancelled picker releases the brush. The
    // outline also has to go, so the start pixel is white again.
    EXPECT_FALSE(brush(d, "BrushResizepic")->isChecked());
    EXPECT_EQ(canvasPixel(d, {20, 30}), kWhite);
}

TEST(MouseTools, BrushesPlaceOneElementAtThePressPoint)
{
    // The gumppic and the button each find one picture in their own folder, and the text brush
    // gets one colour. That colour's SPHERE value, 95, is what the text record must carry in front
    // of its text.
    auto prepare = [](Designer& d) {
        writePicture(d, "DATA/13BE.bmp", QSize(8, 6), kGrey);
        writePicture(d, "DATA/buttons/Blue dot.bmp", QSize(8, 6), kGreen);
        test::writeBytes(d.base() + "ColorLibary.INI",
                         "[NORMALS]\r\nTOTAL=1\r\n[1]\r\nNAME=Blue\r\nCOLOR=clBlue\r\nSPHERE=95\r\n");
    };
    const struct {
        const char* brush;
        QStringList record;
    } cases[] = {
        {"BrushGumppic", {"gumppic", "80", "40", "13BE.bmp"}},
        {"BrushButton", {"button", "80", "40", "Blue dot.bmp", "1", "3", "0", ""}},
        {"BrushText", {"text", "80", "40", "95", "Welcome"}},
    };
    for (const auto& c : cases) {
        Designer d(prepare);
        // The gumppic and button brushes share the dialog "TForm2", so the answer depends on the
        // picker's mode. The static_cast relies on that name standing for a PicturePickerDialog
        // and nothing else.
        d.questions.dialogs["TForm2"] = [](QDialog* dialog) {
            auto* picker = static_cast<PicturePickerDialog*>(dialog);
            return pick(picker->mode() == LibraryKind::Button ? "Blue dot.bmp" : "13BE.bmp")(dialog);
        };
        // The ticked box and the 3 of the spin box show up as "1" and "3" in the button record,
        // and the cleared memo leaves its last field empty.
        d.questions.dialogs["TForm11"] = answer<ButtonOptionsDialog>([](ButtonOptionsDialog* o) {
            o->Check1->setChecked(true);
            o->CSpinEdit1->setValue(3);
            o->Memo1->clear();
        });
        d.questions.dialogs["TForm3"] = answer<TextColourDialog>([](TextColourDialog* t) {
            t->RadioButton[0]->setChecked(true);
            t->okClick();
        });
        d.questions.dialogs["TForm4"] =
            answer<TextEntryDialog>([](TextEntryDialog* t) { t->Edit1->setText("Welcome"); });
        // With the view scrolled by 50, a press at (30, 40) must be stored as document point (80,
        // 40).
        child<QScrollBar>(d.w, "ScrollBar1")->setValue(50);
        brush(d, c.brush)->click();
        ASSERT_TRUE(brush(d, c.brush)->isChecked());
        // A brush that is down goes before the tool set for the button, so the right button places
        // the element and no menu opens.
        click(d, {30, 40}, Qt::RightButton); // whichever button it is
        EXPECT_EQ(d.lines().mid(2, c.record.size()), c.record) << c.brush;
        EXPECT_FALSE(brush(d, c.brush)->isChecked()) << c.brush;
        EXPECT_FALSE(child<QMenu>(d.w, "PopupMenu1")->isVisible()) << c.brush;
        // With the brush released the next press picks instead of placing.
        const int count = d.lines().size();
        click(d, {30, 40});
        EXPECT_EQ(d.lines().size(), count) << c.brush;
    }
}

TEST(MouseTools, ACancelledPictureKeepsTheBrushDown)
{
    for (const char* name : {"BrushGumppic", "BrushButton"}) {
        Designer d([](Designer& d) { writePicture(d, "DATA/13BE.bmp", QSize(8, 6), kGrey); });
        d.questions.dialogs["TForm2"] = cancel;
        brush(d, name)->click();
        click(d, {30, 40});
        // The button brush asks for its picture first and for its options afterwards, so a
        // cancelled picture must end the chain after one dialog.
        EXPECT_EQ(d.questions.shown, QStringList{"TForm2"}) << name; // no "Button Options"
        EXPECT_EQ(d.lines(), QStringList({"{BOP", "0", "}EOP"})) << name;
        // This differs from the resizepic brush, which a cancelled picker releases.
        EXPECT_TRUE(brush(d, name)->isChecked()) << name;
        EXPECT_TRUE(d.w->dialogCancelled()) << name;
    }
}

TEST(MouseTools, TheBrushesAreExclusiveToggles)
{
    Designer d;
    const char* names[] = {"BrushText", "BrushButton", "BrushGumppic", "BrushResizepic"};
    for (const char* name : names)
        EXPECT_TRUE(brush(d, name)->isEnabled()) << name;
    // Collects the names of all checked brushes, so that a second one left down by mistake would
    // show up in the comparison.
    auto down = [&] {
        QStringList out;
        for (const char* name : names)
            if (brush(d, name)->isChecked())
                out.append(name);
        return out;
    };
    brush(d, "BrushText")->click();
    EXPECT_EQ(down(), QStringList{"BrushText"});
    brush(d, "BrushResizepic")->click();
    EXPECT_EQ(down(), QStringList{"BrushResizepic"});
    // A plain exclusive button group would keep its checked button down on a second click. Here no
    // brush at all has to be a possible state, reported by downBrush() as a null pointer.
    brush(d, "BrushResizepic")->click(); // pressing the down one releases it
    EXPECT_EQ(down(), QStringList());
    EXPECT_EQ(d.w->sidePanel().downBrush(), nullptr);
}

TEST(MouseTools, EachButtonRunsItsTool)
{
    const QStringList onePicture = {"{BOP", "0", "gumppic", "20", "20", "100.bmp", "}EOP"};
    // selection is the record index after the release, so 2 is the only picture and 0 means
    // nothing selected. Removing the picture also leaves 0, and the middle button has no tool even
    // when both settings say "Select".
    const struct {
        const char* left;
        const char* right;
        Qt::MouseButton button;
        int selection;
        bool dragged;
        bool removed;
        bool menu;
        int autosaves;
    } cases[] = {
        {"Select + Drag", "Menu", Qt::LeftButton, 2, true, false, false, 0},
        {"Select + Drag", "Menu", Qt::RightButton, 0, false, false, true, 0},
        {"Select", "Menu", Qt::LeftButton, 2, false, false, false, 0},
        {"Remove", "Menu", Qt::LeftButton, 0, false, true, false, 0},
        {"NONE", "Menu", Qt::LeftButton, 0, false, false, false, 0},
        {"Select + Drag", "NONE", Qt::RightButton, 0, false, false, false, 0},
        {"Select + Drag", "AutoSave", Qt::RightButton, 0, false, false, false, 1},
        {"Menu", "Select", Qt::LeftButton, 0, false, false, true, 0},
        {"Select", "Select", Qt::MiddleButton, 0, false, false, false, 0},
    };
    for (const auto& c : cases) {
        Designer d(writeTwoPictures);
        const QString what = QString("%1/%2 button %3").arg(c.left, c.right).arg(int(c.button));
        d.w->settings().mouseLeft = c.left;
        d.w->settings().mouseRight = c.right;
        int autosaves = 0;
        // The autosave action is replaced by a counter, so the test sees how often the tool ran
        // it.
        d.w->setAutosave([&autosaves] { ++autosaves; });
        d.load(onePicture);
        press(d, {25, 25}, c.button);
        // Dragging and the menu are checked between press and release, since the release ends a
        // drag and the menu is closed by hand before it.
        EXPECT_EQ(d.w->session().isDragging(), c.dragged) << what.toStdString();
        EXPECT_EQ(child<QMenu>(d.w, "PopupMenu1")->isVisible(), c.menu) << what.toStdString();
        child<QMenu>(d.w, "PopupMenu1")->close();
        release(d, {25, 25}, c.button);
        EXPECT_EQ(d.w->document().selection(), c.selection) << what.toStdString();
        EXPECT_EQ(d.lines() == onePicture, !c.removed) << what.toStdString();
        EXPECT_EQ(autosaves, c.autosaves) << what.toStdString();
        EXPECT_FALSE(d.w->session().isDragging()) << what.toStdString();
    }
}

TEST(MouseTools, NoToolDoesNothingButEmptyTheDrawCache)
{
    Designer d(writeTwoPictures);
    d.w->settings().mouseLeft = "NONE";
    d.load(kOverlapping);
    // The picture is kept to compare every pixel afterwards: a click without a tool must not alter
    // the canvas.
    const QImage shown = child<PictureWidget>(d.w, "Image1")->picture();
    const int count = d.countCompositions();
    click(d, {25, 25});
    EXPECT_EQ(d.compositions, count);
    EXPECT_EQ(d.w->document().selection(), 0);
    EXPECT_EQ(child<PictureWidget>(d.w, "Image1")->picture(), shown);
    // The next redraw composes, even though the list did not change.
    d.w->requestRedraw();
    // An unchanged list would otherwise be served from the draw cache, so one more composition
    // shows that the click emptied it.
    EXPECT_EQ(d.compositions, count + 1);
}

TEST(MouseTools, TheRulersMarkThePointerInTheInteractiveColour)
{
    Designer d;
    const int topWidth = child<PictureWidget>(d.w, "Image7")->width();
    // Row 9 and column 9 run through the middle of the rulers, which are 18 pixels thick.
    auto top = [&](int x) { return child<PictureWidget>(d.w, "Image7")->picture().pixel(x, 9) | 0xFF000000; };
    auto left = [&](int y) { return child<PictureWidget>(d.w, "Image6")->picture().pixel(9, y) | 0xFF000000; };
    const QRgb red = 0xFFFF0000;

    move(d, {40, 25});
    // The top ruler starts 18 pixels left of the canvas, so canvas x 40 is marked at 58. The left
    // ruler has no such offset, and y 25 stays 25. The neighbours are checked because a mark is
    // one pixel wide.
    EXPECT_EQ(top(58), red);
    EXPECT_NE(top(57), red);
    EXPECT_NE(top(59), red);
    EXPECT_EQ(child<PictureWidget>(d.w, "Image7")->picture().pixel(58, 0) | 0xFF000000, red);
    EXPECT_EQ(child<PictureWidget>(d.w, "Image7")->picture().pixel(58, 17) | 0xFF000000, red);
    EXPECT_EQ(left(25), red);
    EXPECT_EQ(child<PictureWidget>(d.w, "Image6")->picture().pixel(0, 25) | 0xFF000000, red);
    EXPECT_NE(left(24), red);

    // The marker moves: the old one is gone.
    d.w->settings().rulerInteractive = colourFromQColor(Qt::blue);
    move(d, {41, 26});
    EXPECT_EQ(top(59), 0xFF0000FF);
    EXPECT_NE(top(58), red);
    EXPECT_NE(left(25), red);

    // Past the ticks the top ruler shows no marker; the left one still does.
    move(d, {topWidth - 36, 30});
    EXPECT_EQ(child<PictureWidget>(d.w, "Image7")->picture(), d.w->canvas().rulerTopClean());
    EXPECT_EQ(left(30), 0xFF0000FF);

    d.w->settings().rulerMousePosition = false;
    d.w->canvas().drawRulers();
    move(d, {50, 50});
    EXPECT_EQ(child<PictureWidget>(d.w, "Image7")->picture(), d.w->canvas().rulerTopClean());
    EXPECT_EQ(child<PictureWidget>(d.w, "Image6")->picture(), d.w->canvas().rulerLeftClean());
}

TEST(MouseTools, WhileDraggingTheRulersMarkTheElementsEdges)
{
    Designer d(writeTwoPictures);
    d.load(kOverlapping);
    // Lists every marked column along the middle row, so that an extra mark is noticed as well as
    // a missing one. Red is the colour the marks have here without any setting changed.
    auto markedTop = [&] {
        QList<int> out;
        const QImage& ruler = child<PictureWidget>(d.w, "Image7")->picture();
        for (int x = 0; x < ruler.width(); ++x)
            if ((ruler.pixel(x, 9) | 0xFF000000) == 0xFFFF0000)
                out.append(x);
        return out;
    };
    auto markedLeft = [&] {
        QList<int> out;
        const QImage& ruler = child<PictureWidget>(d.w, "Image6")->picture();
        for (int y = 0; y < ruler.height(); ++y)
            if ((ruler.pixel(9, y) | 0xFF000000) == 0xFFFF0000)
                out.append(y);
        return out;
    };
    press(d, {25, 25}); // 100.bmp, 40 by 30, at (20, 20)
    // The grab offset is (5, 5), so the pointer at (35, 45) puts the corner at (30, 40). On the
    // top ruler the edges 30 and 70 become 48 and 88 through its offset of 18.
    move(d, {35, 45}, Qt::LeftButton);
    // The element now stands at (30, 40): edges at 30 and 70 across, 40 and 70 down;
    // no marker follows the pointer itself.
    EXPECT_EQ(markedTop(), QList<int>({48, 88}));
    EXPECT_EQ(markedLeft(), QList<int>({40, 70}));
    // With the edge marks off, the rulers stay bare during a drag; they do not fall back to
    // marking the pointer.
    d.w->settings().rulerDragCorners = false;
    d.w->canvas().drawRulers();
    move(d, {36, 46}, Qt::LeftButton);
    EXPECT_EQ(markedTop(), QList<int>());
    EXPECT_EQ(markedLeft(), QList<int>());
    release(d, {36, 46});
}

TEST(MouseTools, MarkersAreWipedOnceThePointerHasLeftTheCanvas)
{
    Designer d;
    move(d, {40, 25});
    ASSERT_NE(child<PictureWidget>(d.w, "Image7")->picture(), d.w->canvas().rulerTopClean());
    // The wipe goes by the real cursor position, not by the last move event, so the cursor itself
    // has to be placed. The first call, with the cursor over the canvas, must keep the marks.
    QCursor::setPos(child<PictureWidget>(d.w, "Image1")->mapToGlobal(QPoint(40, 25)));
    d.w->canvas().wipeRulerMarksOutside();
    EXPECT_NE(child<PictureWidget>(d.w, "Image7")->picture(), d.w->canvas().rulerTopClean());            // still over the canvas
    QCursor::setPos(child<PictureWidget>(d.w, "Image1")->mapToGlobal(QPoint(-5, 25))); // over the left ruler
    d.w->canvas().wipeRulerMarksOutside();
    EXPECT_EQ(child<PictureWidget>(d.w, "Image7")->picture(), d.w->canvas().rulerTopClean());
    EXPECT_EQ(child<PictureWidget>(d.w, "Image6")->picture(), d.w->canvas().rulerLeftClean());
    // The test calls the wipe directly instead of waiting, so the timer's state and its interval
    // in milliseconds are checked separately.
    EXPECT_TRUE(child<QTimer>(d.w, "MouseRemove")->isActive());
    EXPECT_EQ(child<QTimer>(d.w, "MouseRemove")->interval(), 1000);
}

TEST(MouseTools, APressAfterAFailedDrawPicksAmongTheElementsAsTheyNowStand)
{
    Designer d(writeTwoPictures);
    d.w->settings().mouseLeft = "Select";
    d.load(kOverlapping);
    // The two pictures swap places in the list and a broken record follows them: the
    // draw fails, the canvas and the selection list stay as they were, and record 6,
    // listed for the upper picture, is now the lower one.
    QStringList lines = {"{BOP", "0",       "gumppic", "40", "30", "200.bmp", "gumppic", "20",
                         "20",   "100.bmp", "gumppic", "x",  "0",  "100.bmp", "}EOP"};
    // Record 2 is now 200.bmp and record 6 is 100.bmp, the reverse of what was drawn last. The
    // broken record starts at index 10, with its x at index 11.
    test::replaceLines(*d.w, lines);
    // The redraw throws on the "x"; guarded() catches that and reports it as an error message,
    // which the next line checks.
    d.w->guarded([&] { d.w->requestRedraw(); });
    ASSERT_EQ(d.questions.errors, QStringList{"'x' is not a valid integer value"});
    // The press draws first; the broken record stops it with the same message and
    // selects nothing rather than what record 6 now holds.
    click(d, {45, 35});
    // value(1) yields an empty string when there is no second message, so a missing one fails the
    // check instead of reading past the list.
    EXPECT_EQ(d.questions.errors.value(1), "'x' is not a valid integer value");
    EXPECT_EQ(d.w->document().selection(), 0);
    // Mended, the press picks the picture now on top at its new record index.
    lines[11] = "200";
    test::replaceLines(*d.w, lines);
    click(d, {45, 35});
    EXPECT_EQ(d.w->document().selection(), 6);
    // The list of elements was rebuilt by the same press, so it now shows all three records.
    EXPECT_EQ(d.labels().size(), 3);
}
