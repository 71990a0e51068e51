// The selection list, the Modify panel, its refresh, the keyboard nudge and page switching.
#include "designer_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>

using namespace morvane;
using morvane::test::child;
using morvane::test::Designer;

namespace {

// One element of each kind on page 0, in this order.
const QStringList kFourKinds = {"{BOP", "0",     "gumppic", "10", "20",    "13BE.bmp",  "button",
                                "30",   "40",    "B.bmp",   "1",  "0",     "1",         "say hi",
                                "text", "5",     "7",       "95", "Hello", "resizepic", "2",
                                "3",    "F.bmp", "100",     "60", "}EOP"};
constexpr int kGumppic = 2, kButton = 6, kText = 14, kResizepic = 19;

bool shown(Designer& d, const char* name)
{
    return d.find<QWidget>(name)->isVisible();
}

} // namespace

TEST(Selection, ChoosingAnEntryShowsTheControlsOfItsKind)
{
    Designer d;
    d.load(kFourKinds);
    ASSERT_EQ(d.labels(), QStringList({"Gumppic at 10 20 Useing 5054", "Button at 30 40 Useing B",
                                       "Text at 5 7 Saying Hello", "Resizepic at 2 3 Useing F"}));
    const struct {
        int position;
        int record;
        bool size;
        bool changeImage;
        bool options;
    } cases[] = {
        {1, kButton, false, true, true},   {2, kText, false, false, true}, // text after button
        {0, kGumppic, false, true, false}, {3, kResizepic, true, true, false},
        {2, kText, false, false, true}, // text after a frame hides the size controls again
    };
    for (const auto& c : cases) {
        d.choose(c.position);
        EXPECT_EQ(d.w->document().selection(), c.record);
        for (const char* name : {"CSpinEdit1", "CSpinEdit2", "Label1", "Label2"}) {
            EXPECT_TRUE(shown(d, name)) << name;
            EXPECT_TRUE(d.find<QWidget>(name)->isEnabled()) << name;
        }
        for (const char* name : {"Label4", "CSpinEdit6", "Label5", "CSpinEdit5"})
            EXPECT_EQ(shown(d, name), c.size) << name << " at " << c.position;
        EXPECT_EQ(shown(d, "CHANGEIMAGE"), c.changeImage) << c.position;
        EXPECT_EQ(shown(d, "EDITOPTIONS"), c.options) << c.position;
        EXPECT_TRUE(child<QPushButton>(d.w, "REMOVEBUT")->isEnabled());
        for (QAction* a :
             {child<QAction>(d.w, "Clone1"), child<QAction>(d.w, "RemoveSelected1"), child<QAction>(d.w, "SendSelectedtoFront1"), child<QAction>(d.w, "SemdSelectedtoBack1")})
            EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
        // The list still shows the chosen entry after the redraw the choice made.
        EXPECT_EQ(child<QComboBox>(d.w, "ComboBox1")->currentIndex(), c.position);
    }
}

TEST(Selection, ASelectionIsFoundByItsRecordIndex)
{
    Designer d;
    d.load(kFourKinds);
    EXPECT_TRUE(d.w->selectRecord(kText));
    EXPECT_EQ(child<QComboBox>(d.w, "ComboBox1")->currentIndex(), 2);
    EXPECT_EQ(d.w->document().selection(), kText);
    EXPECT_TRUE(child<QPushButton>(d.w, "EDITOPTIONS")->isVisible());
    EXPECT_FALSE(d.w->selectRecord(kText + 1)); // a value line, not a record
    EXPECT_EQ(d.w->document().selection(), kText);
}

TEST(Selection, TheShownEntryIsKeptByPosition)
{
    Designer d;
    d.load(kFourKinds);
    d.choose(2);
    // One entry fewer before the shown position: the list shows what now stands there.
    QStringList lines = kFourKinds;
    lines.erase(lines.begin() + kGumppic, lines.begin() + kGumppic + 4);
    d.load(lines);
    EXPECT_EQ(child<QComboBox>(d.w, "ComboBox1")->currentIndex(), 2);
    EXPECT_EQ(child<QComboBox>(d.w, "ComboBox1")->currentText(), "Resizepic at 2 3 Useing F");
    // With the position beyond the shorter list nothing is shown.
    d.load({"{BOP", "0", "gumppic", "1", "1", "A.bmp", "}EOP"});
    EXPECT_EQ(child<QComboBox>(d.w, "ComboBox1")->currentIndex(), -1);
}

TEST(ModifyPanel, SpinEditsWriteIntoTheRecordAndNegativesBecomeZero)
{
    Designer d;
    d.load(kFourKinds);
    d.choose(3); // the frame: x, y, width and height
    const struct {
        const char* edit;
        int line;
    } edits[] = {{"CSpinEdit1", kResizepic + 1},
                 {"CSpinEdit2", kResizepic + 2},
                 {"CSpinEdit6", kResizepic + 4},
                 {"CSpinEdit5", kResizepic + 5}};
    for (const auto& e : edits) {
        QSpinBox* edit = d.find<QSpinBox>(e.edit);
        edit->setValue(42);
        EXPECT_EQ(d.w->document().list().line(e.line), "42") << e.edit;
        edit->setValue(-3);
        EXPECT_EQ(edit->text(), "0") << e.edit;
        EXPECT_EQ(d.w->document().list().line(e.line), "0") << e.edit;
    }
    // Typing into the edit works the same way.
    child<QSpinBox>(d.w, "CSpinEdit1")->setValue(7);
    child<QSpinBox>(d.w, "CSpinEdit1")->selectAll();
    QTest::keyClicks(child<QSpinBox>(d.w, "CSpinEdit1"), "-3");
    // Nothing is taken up until the number is committed: "-3" stands as typed.
    EXPECT_EQ(child<QSpinBox>(d.w, "CSpinEdit1")->text(), "-3");
    EXPECT_EQ(d.w->document().list().line(kResizepic + 1), "7");
    QTest::keyClick(child<QSpinBox>(d.w, "CSpinEdit1"), Qt::Key_Return);
    EXPECT_EQ(child<QSpinBox>(d.w, "CSpinEdit1")->text(), "0");
    EXPECT_EQ(d.w->document().list().line(kResizepic + 1), "0");
    // The change is drawn: the label of the frame follows.
    child<QSpinBox>(d.w, "CSpinEdit2")->setValue(9);
    EXPECT_EQ(child<QComboBox>(d.w, "ComboBox1")->itemText(3), "Resizepic at 0 9 Useing F");
}

TEST(ModifyPanel, NoSelectionOrAnotherKindLeavesTheRecordsAlone)
{
    Designer d;
    d.load(kFourKinds);
    child<QSpinBox>(d.w, "CSpinEdit1")->setValue(55);
    EXPECT_EQ(d.lines(), kFourKinds);
    // A width edit changed while a text is selected must not overwrite its text line.
    d.choose(2);
    child<QSpinBox>(d.w, "CSpinEdit6")->setValue(77);
    EXPECT_EQ(d.w->document().list().line(kText + 4), "Hello");
}

TEST(ModifyPanel, TheRefreshCopiesTheRecordIntoThePanel)
{
    Designer d;
    d.load(kFourKinds);
    d.choose(3);
    EXPECT_EQ(child<QSpinBox>(d.w, "CSpinEdit1")->value(), 2);
    EXPECT_EQ(child<QSpinBox>(d.w, "CSpinEdit6")->value(), 100);
    EXPECT_TRUE(child<QTimer>(d.w, "Timer1")->isActive());
    EXPECT_EQ(child<QTimer>(d.w, "Timer1")->interval(), 100);
    test::replaceLine(*d.w, kResizepic + 2, "33");
    test::replaceLine(*d.w, kResizepic + 5, "44");
    d.w->refreshPanel();
    EXPECT_EQ(child<QSpinBox>(d.w, "CSpinEdit2")->value(), 33);
    EXPECT_EQ(child<QSpinBox>(d.w, "CSpinEdit5")->value(), 44);
    // A drag pauses it; ending the drag lets it run again.
    d.w->pausePanelRefresh();
    EXPECT_FALSE(child<QTimer>(d.w, "Timer1")->isActive());
    d.w->endDrag();
    EXPECT_TRUE(child<QTimer>(d.w, "Timer1")->isActive());
}

TEST(ModifyPanel, AFieldThatIsNoNumberIsLeftToTheCommandsThatUseIt)
{
    Designer d;
    d.load({"{BOP", "0", "gumppic", "4", "5", "A.bmp", "}EOP"});
    d.choose(0);
    test::replaceLine(*d.w, 3, "abc");
    d.w->refreshPanel(); // ten times a second: no message
    EXPECT_TRUE(d.questions.errors.isEmpty());
    EXPECT_EQ(d.w->document().list().line(3), "abc");
    EXPECT_EQ(child<QSpinBox>(d.w, "CSpinEdit1")->value(), 4);
    d.activate();
    d.key(child<QComboBox>(d.w, "ComboBox1"), Qt::Key_Left);
    EXPECT_EQ(d.questions.errors, QStringList{"'abc' is not a valid integer value"});
}

TEST(ModifyPanel, AStaleSelectionIsNeverWrittenThrough)
{
    Designer d;
    d.load(kFourKinds);
    d.choose(3);
    // The list was replaced behind the selection's back.
    d.load({"{BOP", "0", "gumppic", "1", "1", "A.bmp", "}EOP"});
    child<QComboBox>(d.w, "ComboBox1")->setCurrentIndex(0);
    ASSERT_EQ(d.w->document().selection(), kResizepic);
    const QStringList before = d.lines();
    d.w->refreshPanel();
    child<QSpinBox>(d.w, "CSpinEdit1")->setValue(9);
    child<QPushButton>(d.w, "REMOVEBUT")->click();
    child<QAction>(d.w, "Clone1")->trigger();
    EXPECT_EQ(d.lines(), before);
    EXPECT_TRUE(d.questions.errors.isEmpty());
}

TEST(ModifyPanel, RateSetsTheStepAndFocusesTheList)
{
    Designer d;
    d.activate();
    child<QSpinBox>(d.w, "CSpinEdit4")->setFocus();
    child<QSpinBox>(d.w, "CSpinEdit4")->setValue(5);
    for (QSpinBox* edit : {child<QSpinBox>(d.w, "CSpinEdit1"), child<QSpinBox>(d.w, "CSpinEdit2"), child<QSpinBox>(d.w, "CSpinEdit5"), child<QSpinBox>(d.w, "CSpinEdit6")})
        EXPECT_EQ(edit->singleStep(), 5) << edit->objectName().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), child<QComboBox>(d.w, "ComboBox1"));
    EXPECT_EQ(child<QSpinBox>(d.w, "CSpinEdit4")->maximum(), 10);
}

TEST(KeyboardNudge, FourLeftPressesGoBelowZeroUntilTheRefresh)
{
    Designer d;
    d.load({"{BOP", "0", "gumppic", "2", "5", "A.bmp", "}EOP"});
    d.choose(0);
    d.activate();
    for (int i = 0; i < 4; ++i)
        d.key(child<QComboBox>(d.w, "ComboBox1"), Qt::Key_Left);
    EXPECT_EQ(d.w->document().list().line(3), "-2");
    d.w->refreshPanel();
    EXPECT_EQ(d.w->document().list().line(3), "0");
    EXPECT_EQ(child<QSpinBox>(d.w, "CSpinEdit1")->text(), "0");
}

TEST(KeyboardNudge, ArrowsMoveByTheRateOnEveryListedControlAndKeepTheFocus)
{
    Designer d;
    d.load({"{BOP", "0", "gumppic", "20", "20", "A.bmp", "}EOP"});
    d.choose(0);
    child<QSpinBox>(d.w, "CSpinEdit4")->setValue(3);
    d.activate();
    const struct {
        Qt::Key key;
        int line;
        int by;
    } arrows[] = {{Qt::Key_Right, 3, 3}, {Qt::Key_Left, 3, -3}, {Qt::Key_Down, 4, 3}, {Qt::Key_Up, 4, -3}};
    for (const char* name : {"ComboBox1", "REMOVEBUT", "CHANGEIMAGE", "CSpinEdit1", "CSpinEdit4", "BrushText",
                             "BrushResizepic", "LOCATIONBUT", "MISCBUT", "ABOUTBUT", "Button22", "Image1"}) {
        QWidget* control = d.find<QWidget>(name);
        ASSERT_NE(control, nullptr) << name;
        if (!control->isVisible())
            continue; // the Insert or the Brush panel, by the creation mode
        for (const auto& a : arrows) {
            d.load({"{BOP", "0", "gumppic", "20", "20", "A.bmp", "}EOP"});
            d.key(control, a.key);
            EXPECT_EQ(d.w->document().list().line(a.line), QString::number(20 + a.by))
                << name << " key " << a.key;
            // The key went to the nudge alone: the focus did not walk on.
            EXPECT_TRUE(QApplication::focusWidget() == control || control->isAncestorOf(QApplication::focusWidget()))
                << name << " key " << a.key;
        }
    }
    EXPECT_EQ(child<QSpinBox>(d.w, "CSpinEdit4")->value(), 3); // arrows on the rate nudge too
}

TEST(KeyboardNudge, AClickOnTheCanvasTakesTheFocus)
{
    Designer d;
    d.load({"{BOP", "0", "gumppic", "20", "20", "A.bmp", "}EOP"});
    d.choose(0);
    d.activate();
    child<QPushButton>(d.w, "ABOUTBUT")->setFocus();
    QTest::mouseClick(child<QWidget>(d.w, "Image1"), Qt::LeftButton, Qt::NoModifier, QPoint(150, 150));
    EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(d.w, "Image1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(d.w->document().list().line(3), "21");
}

TEST(KeyboardNudge, AKeyThatNudgedIsConsumedAndEveryKeyRedraws)
{
    Designer d;
    const QStringList lines = {"{BOP", "0", "gumppic", "20", "20", "A.bmp", "gumppic", "1", "1", "B.bmp", "}EOP"};
    d.load(lines);
    d.choose(1);
    d.activate();
    // Up moves the chosen element only: the list does not go on to another entry,
    // so the Down that follows moves the same element back.
    d.key(child<QComboBox>(d.w, "ComboBox1"), Qt::Key_Up);
    EXPECT_EQ(d.w->document().list().line(8), "0");
    EXPECT_EQ(child<QComboBox>(d.w, "ComboBox1")->currentIndex(), 1);
    EXPECT_EQ(d.w->document().selection(), 6);
    d.key(child<QComboBox>(d.w, "ComboBox1"), Qt::Key_Down);
    EXPECT_EQ(d.lines(), lines);
    // With nothing chosen the list takes its arrows as ever.
    d.load(lines);
    child<QComboBox>(d.w, "ComboBox1")->setCurrentIndex(-1);
    d.w->clearSelection();
    d.key(child<QComboBox>(d.w, "ComboBox1"), Qt::Key_Down);
    EXPECT_EQ(d.lines(), lines);
    EXPECT_EQ(child<QComboBox>(d.w, "ComboBox1")->currentIndex(), 0);
    d.choose(1);
    // Any other key requests a redraw: a change made behind the panel's back is drawn.
    d.countCompositions();
    test::replaceLine(*d.w, 7, "15");
    d.key(child<QComboBox>(d.w, "ComboBox1"), Qt::Key_A);
    EXPECT_EQ(d.compositions, 1);
    EXPECT_EQ(child<QComboBox>(d.w, "ComboBox1")->itemText(1), "Gumppic at 15 1 Useing 11");
}

TEST(KeyboardNudge, NothingMovesWithoutAShownEntry)
{
    Designer d;
    const QStringList lines = {"{BOP", "0", "gumppic", "20", "20", "A.bmp", "}EOP"};
    d.load(lines);
    d.activate();
    d.key(child<QPushButton>(d.w, "REMOVEBUT"), Qt::Key_Left);
    EXPECT_EQ(d.lines(), lines);
}

TEST(PageSwitch, AFirstVisitAppendsOneBlockAndClearsTheSelection)
{
    Designer d;
    d.load(kFourKinds);
    d.choose(3);
    child<QSpinBox>(d.w, "CSpinEdit3")->stepUp();
    EXPECT_EQ(d.w->currentPage(), "1");
    EXPECT_EQ(d.lines(), kFourKinds + QStringList({"{BOP", "1", "}EOP"}));
    EXPECT_EQ(d.w->document().selection(), 0);
    EXPECT_EQ(child<QComboBox>(d.w, "ComboBox1")->currentIndex(), -1);
    EXPECT_EQ(child<QComboBox>(d.w, "ComboBox1")->count(), 0); // page 0's elements drawn beneath are not listed
    for (QWidget* w : std::initializer_list<QWidget*>{child<QPushButton>(d.w, "REMOVEBUT"), child<QPushButton>(d.w, "EDITOPTIONS"), child<QPushButton>(d.w, "CHANGEIMAGE"),
                                                      child<QSpinBox>(d.w, "CSpinEdit1"), child<QSpinBox>(d.w, "CSpinEdit2")})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    for (QAction* a : {child<QAction>(d.w, "SendSelectedtoFront1"), child<QAction>(d.w, "SemdSelectedtoBack1"), child<QAction>(d.w, "RemoveSelected1")})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_TRUE(child<QAction>(d.w, "Clone1")->isEnabled());
    for (QWidget* w :
         std::initializer_list<QWidget*>{child<QLabel>(d.w, "Label4"), child<QSpinBox>(d.w, "CSpinEdit6"), child<QLabel>(d.w, "Label5"), child<QSpinBox>(d.w, "CSpinEdit5")})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    // Back to page 0 and to page 1 again: both blocks exist, nothing is added.
    child<QSpinBox>(d.w, "CSpinEdit3")->stepDown();
    child<QSpinBox>(d.w, "CSpinEdit3")->stepUp();
    EXPECT_EQ(d.lines(), kFourKinds + QStringList({"{BOP", "1", "}EOP"}));
    EXPECT_EQ(child<QSpinBox>(d.w, "CSpinEdit3")->minimum(), 0);
}
