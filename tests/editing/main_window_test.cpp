/*
 * Drives the main window through its named widgets and menu actions, then checks the document
 * lines, the status label, drawn pixels and written files. Each test builds its own Designer,
 * whose construction also starts the window up, so a test begins with the empty page unless it
 * passes a callback that prepares files or a start-up project first. Questions the window asks are
 * answered from d.questions: queues give file names and typed text, and a map gives a handler per
 * dialog name. These must be filled before the click or trigger that asks. Afterwards the same
 * object tells which dialogs were shown, which prompts were asked and which errors were reported.
 */
#include "app/app_windows_window.h"
#include "app/main_window.h"
#include "app/system_update_window.h"
#include "designer_fixture.h"
#include "document/project_file.h"
#include "editing/settings_records_dialog.h"
#include "scripted_questions.h"
#include "scripts/export_window.h"
#include "test_support.h"
#include "widgets/picture_widget.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace morvane;
using morvane::test::child;
using morvane::test::Designer;
using morvane::test::ScriptedQuestions;

TEST(MainWindow, StartUpReachesTheDrawnEmptyPage)
{
    Designer d;
    // The whole list is compared, so a window that is added, dropped or created in another order
    // fails here.
    EXPECT_EQ(d.windows.creationOrder,
              QStringList({"TForm1", "TForm2", "TForm3", "TForm4", "TForm5", "TForm6", "TForm7", "TForm8",
                           "TForm9", "TForm10", "TForm11", "TForm12", "TForm13", "TForm14", "TForm15",
                           "TForm16", "TForm17", "TForm18"}));
    EXPECT_EQ(d.statuses, QStringList({"Loading Saved data", "Checking Data", "Loading Font engine..."}));
    // The bar ends at 3, matching the three status texts reported above.
    EXPECT_EQ(d.windows.TForm15->ProgressBar2->value(), 3);
    EXPECT_FALSE(d.windows.TForm15->isVisible());
    EXPECT_EQ(d.w->session().baseFolder(), QDir::currentPath() + "/");
    EXPECT_EQ(d.w->document().lines(), ElementList::initialLines());
    EXPECT_EQ(d.w->windowTitle(), "Morvane 1.4 - Final Edit (Rereleased by demand)");
    // The first redraw composed the empty page at the canvas's size.
    const QImage page = child<PictureWidget>(d.w, "Image1")->picture();
    // Reading pixels from a null image would give no meaningful colour, so the test stops here if
    // nothing was drawn.
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.size(), child<PictureWidget>(d.w, "Image1")->size());
    // The corner is black and a pixel five in is white, so a page filled with one colour fails one
    // of the two checks.
    EXPECT_EQ(page.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(page.pixel(5, 5), qRgb(255, 255, 255));
    // Only the prefix is compared, because the measured time differs from run to run.
    EXPECT_TRUE(child<QLabel>(d.w, "Label9")->text().startsWith("DRAWTIME="));
    EXPECT_TRUE(d.w->session().hueList().size() == 10); // no colour library: ten entries of hue 0
}

// isVisible() needs every ancestor shown as well, so the table holds only with the window itself
// on screen. Being enabled is independent of that: CSpinEdit1, for example, is hidden yet enabled,
// while REMOVEBUT is shown but disabled.
TEST(MainWindow, LayoutNamesAndStartStates)
{
    Designer d;
    const struct {
        const char* name;
        bool visible;
        bool enabled;
    } controls[] = {
        {"ComboBox1", true, true},   {"REMOVEBUT", true, false},   {"CheckBox1", true, true},
        {"CSpinEdit3", true, true},  {"ToolButton13", true, true}, {"ToolButton15", true, true},
        {"GroupBox1", true, true},   {"CSpinEdit1", false, true},  {"CSpinEdit2", false, true},
        {"Label4", false, true},     {"CSpinEdit6", false, true},  {"Label5", false, true},
        {"CSpinEdit5", false, true}, {"EDITOPTIONS", false, true}, {"CHANGEIMAGE", false, true},
        {"CSpinEdit4", true, true},  {"Insert", false, true},      {"Brush", true, true},
        {"GroupBox3", true, true},   {"Panel1", true, true},       {"Panel3", true, true},
        {"Image1", true, true},      {"Image6", true, true},       {"Image7", true, true},
        {"Image8", true, true},      {"ScrollBar1", true, true},   {"ScrollBar2", true, true},
        {"Button22", true, true},    {"Label8", true, true},       {"Label9", true, true},
        {"DrawMeter", true, true},
    };
    for (const auto& c : controls) {
        QWidget* widget = d.find<QWidget>(c.name);
        // A missing name ends the test with that name printed, since the next lines dereference
        // the widget.
        ASSERT_NE(widget, nullptr) << c.name;
        EXPECT_EQ(widget->isVisible(), c.visible) << c.name;
        EXPECT_EQ(widget->isEnabled(), c.enabled) << c.name;
    }
    EXPECT_TRUE(d.find<QToolButton>("CheckBox1")->isChecked());
    EXPECT_TRUE(d.find<QToolButton>("ToolButton13")->isChecked());
    EXPECT_EQ(d.find<QSpinBox>("CSpinEdit4")->value(), 1);
    // The initial list holds only a page's start, number and end, so there is no element to offer.
    EXPECT_EQ(d.find<QComboBox>("ComboBox1")->count(), 0);
    for (const char* name : {"ScrollBar1", "ScrollBar2"}) {
        QScrollBar* bar = d.find<QScrollBar>(name);
        EXPECT_EQ(bar->minimum(), 0);
        EXPECT_EQ(bar->maximum(), 400);
        // Over the range 0 to 400 this makes eight single steps, or four page steps of 100.
        EXPECT_EQ(bar->singleStep(), 50);
        EXPECT_EQ(bar->pageStep(), 100);
    }
    EXPECT_EQ(d.find<QToolButton>("ToolButton15")->toolTip(), "Show");
    EXPECT_TRUE(d.action("Save1")->isVisible());
    EXPECT_TRUE(d.action("Save1")->isEnabled());
    // A QMenu is a popup and counts as invisible until opened; its menu action tells whether the
    // entry shows.
    EXPECT_TRUE(d.find<QMenu>("Edit1")->menuAction()->isVisible());
    EXPECT_EQ(d.action("SaveAs1")->text(), "Save As...");
    EXPECT_EQ(d.action("Import1")->text(), "Import (55i - 99g only)");
    // Start-up draws the rulers: the first tick of the top ruler is large.
    EXPECT_EQ(child<PictureWidget>(d.w, "Image7")->picture().pixelColor(18, 2), QColor(Qt::black));
    EXPECT_EQ(child<PictureWidget>(d.w, "Image7")->picture().pixelColor(27, 13), QColor(128, 128, 128)); // clGray
    // The clean copy equals the shown picture, so at start-up nothing is drawn over the ruler.
    EXPECT_EQ(d.w->canvas().rulerTopClean(), child<PictureWidget>(d.w, "Image7")->picture());
}

TEST(MainWindow, NewRestoresTheInitialListOnPageZero)
{
    Designer d;
    // Page 3 and a longer list are set first; on a fresh window, page 0 and the initial lines
    // would pass even if New did nothing.
    child<QSpinBox>(d.w, "CSpinEdit3")->setValue(3);
    test::replaceLines(*d.w, {"{BOP", "0", "}EOP", "{BOP", "3", "gumppic", "1", "1", "A.bmp", "}EOP"});
    child<QLabel>(d.w, "Label8")->setText("x");
    d.action("New1")->trigger();
    EXPECT_EQ(d.w->currentPage(), "0");
    EXPECT_EQ(d.w->document().lines(), QStringList({"{BOP", "0", "}EOP"}));
    EXPECT_EQ(child<QLabel>(d.w, "Label8")->text(), "New Project");
}

TEST(MainWindow, OpenReadsEveryLineBreakAndKeepsTheDocumentOnFailure)
{
    Designer d;
    const QStringList expected = {"{BOP", "0", "text", "5", "7", "95", "Hello", "}EOP"};
    // Bare LF and bare CR are covered here; CRLF is read in the command line test further down.
    for (const QByteArray& bytes : {QByteArray("{BOP\n0\ntext\n5\n7\n95\nHello\n}EOP\n"),
                                    QByteArray("{BOP\r0\rtext\r5\r7\r95\rHello\r}EOP\r")}) {
        // Puts the empty page back, so the second round cannot pass on the lines the first one
        // loaded.
        test::replaceLines(*d.w, ElementList::initialLines());
        test::writeBytes(d.base() + "p.MVN", bytes);
        d.questions.openFiles.enqueue(d.base() + "p.MVN");
        d.action("Open1")->trigger();
        EXPECT_EQ(d.w->document().lines(), expected);
        EXPECT_EQ(child<QLabel>(d.w, "Label8")->text(), "Project Opened");
        EXPECT_EQ(d.questions.lastFilter, "Morvane file|*.MVN");
        // The entry is built from the element's words: position 5 7 and the text Hello appear,
        // while the 95 is left out.
        EXPECT_EQ(child<QComboBox>(d.w, "ComboBox1")->itemText(0), "Text at 5 7 Saying Hello");
    }
    child<QLabel>(d.w, "Label8")->setText("before");
    d.questions.openFiles.enqueue(d.base() + "missing.MVN");
    d.action("Open1")->trigger();
    EXPECT_EQ(d.questions.errors, QStringList{"Cannot open file " + d.base() + "missing.MVN"});
    EXPECT_EQ(d.w->document().lines(), expected);
    EXPECT_EQ(child<QLabel>(d.w, "Label8")->text(), "before");
    // Cancel leaves everything as it was.
    d.action("Open1")->trigger();
    // The queue of file names was empty for that last Open, which is how a cancelled picker is
    // played.
    EXPECT_EQ(d.w->document().lines(), expected);
}

TEST(MainWindow, SaveAsWritesTheProjectWithItsDefaultExtension)
{
    Designer d;
    d.questions.saveFiles.enqueue(d.base() + "fresh");
    d.action("SaveAs1")->trigger();
    // The name was given without an extension, so .MVN is added. Each line, the last included,
    // ends in CRLF on any platform.
    EXPECT_EQ(test::readBytes(d.base() + "fresh.MVN"), QByteArray("{BOP\r\n0\r\n}EOP\r\n"));
    EXPECT_EQ(child<QLabel>(d.w, "Label8")->text(), "Project Saved");
    // An unwritable place is reported and the status stays.
    d.questions.saveFiles.enqueue(d.base() + "no/such/dir/x.MVN");
    d.action("SaveAs1")->trigger();
    // Saving does not create missing folders; the error names the full path with its extension.
    EXPECT_EQ(d.questions.errors, QStringList{"Cannot create file " + d.base() + "no/such/dir/x.MVN"});
    EXPECT_EQ(child<QLabel>(d.w, "Label8")->text(), "Project Saved");
}

TEST(MainWindow, ViewChangesRedrawAndResetViewComposesOnce)
{
    Designer d;
    test::replaceLines(*d.w, {"{BOP", "0", "text", "60", "12", "95", "Hi", "}EOP"});
    // Draws the replaced list before counting starts, so that the next request finds nothing new.
    d.w->requestRedraw();
    d.countCompositions();
    d.w->requestRedraw(); // unchanged: nothing composed
    EXPECT_EQ(d.compositions, 0);
    child<QScrollBar>(d.w, "ScrollBar1")->setValue(50);
    child<QScrollBar>(d.w, "ScrollBar2")->setValue(100);
    // One composition for each scroll bar moved.
    EXPECT_EQ(d.compositions, 2);
    d.compositions = 0;
    QTest::mouseClick(child<QPushButton>(d.w, "Button22"), Qt::LeftButton);
    // Both bars move back to 0 here, yet the page is composed once and not once per bar.
    EXPECT_EQ(d.compositions, 1);
    EXPECT_EQ(child<QScrollBar>(d.w, "ScrollBar1")->value(), 0);
    EXPECT_EQ(child<QScrollBar>(d.w, "ScrollBar2")->value(), 0);
    // Setting a bar to the value it already has emits no signal, so this composition cannot come
    // from the bars.
    QTest::mouseClick(child<QPushButton>(d.w, "Button22"), Qt::LeftButton); // both at 0: still composes once
    EXPECT_EQ(d.compositions, 2);
    child<QToolButton>(d.w, "CheckBox1")->click();
    EXPECT_EQ(d.compositions, 3);
    EXPECT_FALSE(child<QToolButton>(d.w, "CheckBox1")->isChecked());
}

TEST(MainWindow, ExportAsksForMissingRecordsThenTheName)
{
    Designer d;
    // The button's picture name leads to a .CS file of the same base name. Its two lines are
    // hexadecimal art numbers: FA5 is 4005 and FA7 is 4007, as the exported button line shows.
    test::writeBytes(d.base() + "DATA/buttons/Blue dot.CS", "FA5\r\nFA7\r\n");
    test::replaceLines(*d.w, {"{BOP", "0", "button", "100", "150", "Blue dot.bmp", "1", "0", "1", "say Hello",
                              "text", "40", "60", "95", "Welcome", "}EOP"});
    d.questions.dialogs["TForm9"] = [](QDialog* dialog) {
        auto* location = static_cast<LocationDialog*>(dialog);
        location->CSpinEdit1->setValue(100);
        location->CSpinEdit2->setValue(120);
        return int(QDialog::Accepted);
    };
    d.questions.dialogs["TForm13"] = [](QDialog* dialog) {
        static_cast<MiscDialog*>(dialog)->canNotClose->setChecked(true);
        return int(QDialog::Accepted);
    };
    QString script;
    d.questions.dialogs["TForm8"] = [&](QDialog* dialog) {
        // The script is read inside the handler, while the export window is at hand, and kept for
        // the comparison below.
        script = static_cast<ExportWindow*>(dialog)->script();
        return int(QDialog::Accepted);
    };
    d.questions.inputs.enqueue(QString("d_test"));
    d.action("Export1")->trigger();
    // The name prompt is recorded in a separate list, so this fixes the order of the dialogs but
    // not where the prompt falls among them.
    EXPECT_EQ(d.questions.shown, QStringList({"TForm9", "TForm13", "TForm8"}));
    EXPECT_EQ(d.questions.asked, QStringList{"Dialog|Enter Gump Name/Number:"});
    EXPECT_EQ(script,
              "[DIALOG d_test]\r\n100, 120\r\nnoclose\r\nPAGE 0\r\nbutton 100 150 4005 4007 1 0 1\r\n"
              "text 40 60 95 0\r\n\r\n[DIALOG d_test TEXT]\r\nWelcome\r\n\r\n\r\n[DIALOG d_test BUTTON]\r\n"
              "on=1\r\nsay Hello\r\n\r\n");
    EXPECT_EQ(child<QLabel>(d.w, "Label8")->text(), "Export To Sphere");
    // The page takes 16 lines: 2 to open it, 8 for the button, 5 for the text and 1 to close. The
    // records therefore start at index 16, and the ticked box is stored as the 1 after MISC.
    EXPECT_EQ(d.w->document().lines().mid(16), QStringList({"LOCATION", "100", "120", "MISC", "1", "0"}));

    // With both records present no dialog opens; Cancel at the prompt ends silently.
    d.questions.shown.clear();
    child<QLabel>(d.w, "Label8")->setText("before");
    // An empty optional stands for Cancel, unlike a queued empty string, which would be an answer.
    d.questions.inputs.enqueue(std::nullopt);
    d.action("Export1")->trigger();
    EXPECT_TRUE(d.questions.shown.isEmpty());
    EXPECT_EQ(child<QLabel>(d.w, "Label8")->text(), "before");
    EXPECT_TRUE(d.questions.errors.isEmpty());

    // A failure shows its message and not the window.
    test::replaceLine(*d.w, 5, "Nothing.bmp");
    // Index 5 is the button's picture, now naming a .CS file that does not exist.
    d.questions.inputs.enqueue(QString("x"));
    d.action("Export1")->trigger();
    EXPECT_EQ(d.questions.errors, QStringList{"Cannot open file " + d.base() + "DATA/buttons/Nothing.CS"});
    // The list was cleared before the cancelled export, so being empty shows that neither run
    // opened a window.
    EXPECT_TRUE(d.questions.shown.isEmpty());
}

TEST(MainWindow, LocationDialogDrivenForReal)
{
    Designer d;
    // The real modal dialog, answered by a user typing into it and pressing Ok.
    d.questions.dialogs["TForm9"] = [](QDialog* dialog) {
        // exec() blocks in its own event loop, so the input has to be queued beforehand; the zero
        // timer fires once that loop runs. With the dialog as context, the callback is dropped if
        // the dialog is destroyed first.
        QTimer::singleShot(0, dialog, [dialog] {
            auto* location = static_cast<LocationDialog*>(dialog);
            location->CSpinEdit1->setValue(100);
            location->CSpinEdit2->setValue(50);
            QTest::mouseClick(dialog->findChild<QPushButton*>("Button1"), Qt::LeftButton);
        });
        return dialog->exec();
    };
    QTest::mouseClick(d.find<QPushButton>("LOCATIONBUT"), Qt::LeftButton);
    // Without an earlier record, LOCATION and its two numbers are appended after the page's end.
    EXPECT_EQ(d.w->document().lines(), QStringList({"{BOP", "0", "}EOP", "LOCATION", "100", "50"}));
    // Opening it again shows the record and rewrites it in place.
    d.questions.dialogs["TForm9"] = [](QDialog* dialog) {
        auto* location = static_cast<LocationDialog*>(dialog);
        // This handler never runs the dialog; it reads the fields as already filled from the
        // record and just reports acceptance.
        EXPECT_EQ(location->CSpinEdit1->value(), 100);
        location->CSpinEdit2->setValue(60);
        return int(QDialog::Accepted);
    };
    QTest::mouseClick(d.find<QPushButton>("LOCATIONBUT"), Qt::LeftButton);
    // Still six lines: only the second number changed, from 50 to 60, and no second record was
    // added.
    EXPECT_EQ(d.w->document().lines(), QStringList({"{BOP", "0", "}EOP", "LOCATION", "100", "60"}));
}

TEST(MainWindow, AProjectNamedOnTheCommandLineOpensAfterStartUp)
{
    // The callback has to run before start-up, because the file must exist and its name be set
    // when the window looks for a project.
    Designer d([](Designer& self) {
        test::writeBytes(self.base() + "named.MVN", "{BOP\r\n0\r\ntext\r\n1\r\n2\r\n95\r\nHi\r\n}EOP\r\n");
        self.startupProject = self.base() + "named.MVN";
    });
    EXPECT_EQ(d.w->document().lines(), QStringList({"{BOP", "0", "text", "1", "2", "95", "Hi", "}EOP"}));
    EXPECT_EQ(child<QLabel>(d.w, "Label8")->text(), "Project Opened");
    EXPECT_EQ(child<QComboBox>(d.w, "ComboBox1")->itemText(0), "Text at 1 2 Saying Hi");

    // A file that cannot be read is reported; the empty page stays.
    Designer missing([](Designer& self) { self.startupProject = self.base() + "gone.MVN"; });
    EXPECT_EQ(missing.questions.errors, QStringList{"Cannot open file " + missing.base() + "gone.MVN"});
    EXPECT_EQ(missing.w->document().lines(), ElementList::initialLines());
}
