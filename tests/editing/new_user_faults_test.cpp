// What a new user met building and exporting a two-page dialog: an import that kept the
// old file name, hidden kinds that stayed selected, empty texts, the history keys in a
// number field, the page box, a new button's options, the Brush panel and the side panel
// on a low screen, and clones that copied ids.
#include "designer_fixture.h"

#include "document/element_kinds.h"
#include "document/project_file.h"
#include "editing/button_options_dialog.h"
#include "editing/picture_picker_dialog.h"
#include "editing/text_entry_dialog.h"
#include "scripts/import_dialog.h"
#include "scripts/sphere_export.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollArea>

using namespace morvane;
using morvane::test::child;
using morvane::test::Designer;
using morvane::test::pick;

namespace {

// A gumppic, a text and a frame on page 0.
const QStringList kPage = {"{BOP", "0",     "gumppic",   "10", "20", "13BE.bmp",  "text", "30", "40",
                           "95",   "Hello", "resizepic", "50", "60", "Stone.bmp", "80",   "70", "}EOP"};
constexpr int kPicture = 2;
constexpr int kText = 6;
constexpr int kFrame = 11;

// Handed to the Designer constructor. It writes the files that kPage and the button tests name, so
// a new picture name in a test's lines needs its file here too.
void withLibrary(Designer& d)
{
    d.writePicture("DATA/13BE.bmp", QSize(8, 6));
    d.writePicture("DATA/buttons/B.bmp");
    test::writeBytes(d.base() + "DATA/buttons/B.CS", "FA5\r\nFA7\r\n");
    d.writePicture("DATA/resizepic/Stone.bmp");
}

// Types into the focused field of the active window as a user does: the old text
// selected first, then the keys, then Enter.
void typeInto(Designer& d, QWidget* field, const QString& text)
{
    // The window has to be active before setFocus(), or QApplication::focusWidget() may be null.
    // The keys go to whichever widget then holds the focus, the field itself or a child of it. A
    // failing ASSERT here leaves this helper but not the test that called it.
    d.activate();
    field->setFocus();
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(target, text);
    QTest::keyClick(target, Qt::Key_Return);
}

} // namespace

// Opens one project, imports a script over it and then saves twice, first with no file name queued
// and then with one. The first project is read back after each save, since a path kept from it
// would show as a changed file.
TEST(NewUserFaults, AnImportIsANewUnsavedDocument)
{
    Designer d(withLibrary);
    const QString project = d.base() + "reimported.MVN";
    project_file::write(project, kPage);
    d.questions.openFiles.enqueue(project);
    d.action("Open1")->trigger();
    QLabel* name = child<QLabel>(d.w, "DocumentName");
    ASSERT_EQ(name->text(), "reimported.MVN");

    // The script gives the picture in decimal: 5054 is 0x13BE, so the imported element names
    // 13BE.bmp, which withLibrary wrote.
    test::writeBytes(d.base() + "other.scp", "[DIALOG d_other]\r\n0, 0\r\ngumppic 1 1 5054\r\n");
    d.questions.openFiles.enqueue(d.base() + "other.scp");
    // The handler works the dialog while trigger() below is still running, so both it and the
    // queued script name must be in place before the action starts.
    d.questions.dialogs["TForm14"] = [](QDialog* dialog) {
        auto* import = static_cast<ImportDialog*>(dialog);
        QTest::mouseClick(import->Button1, Qt::LeftButton);
        import->Edit2->setText("d_other");
        QTest::mouseClick(import->Button2, Qt::LeftButton);
        return import->result();
    };
    d.action("Import1")->trigger();
    // Compares the first six lines alone, so what the import writes after the picture is not
    // checked here.
    ASSERT_EQ(d.lines().mid(0, 6), QStringList({"{BOP", "0", "gumppic", "1", "1", "13BE.bmp"}));
    EXPECT_EQ(name->text(), "Untitled *");
    EXPECT_TRUE(d.w->document().filePath().isEmpty());

    // Save asks for a name; cancelled, the project that was open is left alone.
    d.action("Save1")->trigger();
    EXPECT_EQ(d.questions.lastFilter, project_file::kFilter);
    EXPECT_EQ(project_file::read(project), kPage);
    // With a name queued the second Save goes through. The document now belongs to Other.MVN, and
    // the title loses the mark of unsaved changes.
    d.questions.saveFiles.enqueue(d.base() + "Other.MVN");
    d.action("Save1")->trigger();
    EXPECT_EQ(project_file::read(d.base() + "Other.MVN"), d.lines());
    EXPECT_EQ(project_file::read(project), kPage);
    EXPECT_EQ(name->text(), "Other.MVN");
}

// Each case selects one element of kPage, unticks a Show entry and looks at the list, the
// selection and the Remove button. Where the selected element was hidden, the editing commands are
// then run against it and must leave the lines as they were.
TEST(NewUserFaults, HidingAKindRedrawsAtOnceAndLetsItsSelectionGo)
{
    const struct {
        const char* name;
        int selected;
        const char* hide;    // the Show entry unticked
        bool keepsSelection; // the selected element is of another kind
    } cases[] = {
        {"text hidden from the Show button", kText, "Text2", false},
        {"text hidden from the pop-up menu", kText, "Text1", false},
        {"frame hidden", kFrame, "ResizePics2", false},
        {"another kind hidden", kPicture, "Text2", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Designer d(withLibrary);
        d.load(kPage);
        ASSERT_TRUE(d.w->selectRecord(c.selected));
        const QString selectedLabel = child<QComboBox>(d.w, "ComboBox1")->currentText();
        d.action(c.hide)->trigger();

        // Drawn at once: the hidden kind is no longer listed.
        EXPECT_EQ(d.labels().size(), 2);
        // When another kind was hidden, the selected element stays selected under the same label.
        // The list has lost a row, so the label is compared and not the index.
        if (c.keepsSelection) {
            EXPECT_EQ(d.w->document().selection(), c.selected);
            EXPECT_EQ(child<QComboBox>(d.w, "ComboBox1")->currentText(), selectedLabel);
            continue;
        }
        EXPECT_EQ(d.w->document().selection(), 0);
        EXPECT_EQ(child<QComboBox>(d.w, "ComboBox1")->currentIndex(), -1);
        EXPECT_FALSE(child<QPushButton>(d.w, "REMOVEBUT")->isEnabled());
        // No command reaches the hidden element.
        d.w->document().setSelection(c.selected); // as a stale selection would have it
        // The selection is forced once, and the commands then run in a row with a single
        // comparison at the end. A failure there does not tell which of them changed the lines.
        d.w->nudgeKey(Qt::Key_Right);
        child<QPushButton>(d.w, "REMOVEBUT")->click();
        d.action("DeleteKey")->trigger();
        d.w->cloneSelected();
        d.w->sendSelectedToFront();
        EXPECT_EQ(d.lines(), kPage);
    }
}

// The handler types each text of a case and presses Ok after it. The number of times the question
// was asked, and the lines afterwards, show whether the dialog refused the text, was left or added
// an element.
TEST(NewUserFaults, AnEmptyTextIsRefusedAndTheDialogCanBeLeft)
{
    Designer d(withLibrary);
    d.load(kPage);
    const QString question = TextEntryDialog::emptyTextQuestion();
    const struct {
        const char* name;
        QStringList typed; // each followed by Ok; the last Ok leaves when it is refused
        bool leave;        // the question is answered "Leave"
        QString added;     // the text added, or none
    } cases[] = {
        {"empty, then left", {""}, true, {}},
        {"blanks only, then left", {"   "}, true, {}},
        {"empty, then a word", {"", "Hi"}, false, "Hi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one Designer, so the page is loaded afresh and the list of asked
        // questions emptied; otherwise the counts would add up from case to case.
        d.load(kPage);
        d.questions.asked.clear();
        d.questions.dialogs["TForm4"] = [&c, &d](QDialog* dialog) {
            auto* entry = static_cast<TextEntryDialog*>(dialog);
            // Starts from Rejected, so that a result left from an earlier run cannot be returned
            // as this one's.
            entry->setResult(QDialog::Rejected);
            for (const QString& text : c.typed) {
                // Compares addresses and not texts, so an equal text earlier in the list would not
                // match. This holds because c is const: neither the loop nor last() makes the list
                // detach.
                if (c.leave && &text == &c.typed.last())
                    d.questions.confirms.enqueue(true);
                entry->Edit1->setText(text);
                entry->okClick();
            }
            return entry->result();
        };
        d.action("InsertText")->trigger();
        // Each refused text asks once, and the text that is added does not ask. {""} gives 1 - 0 =
        // 1 question, and {"", "Hi"} gives 2 - 1 = 1.
        const int questions = int(c.typed.size()) - (c.added.isEmpty() ? 0 : 1);
        EXPECT_EQ(d.questions.asked.count(question), questions);
        if (c.added.isEmpty()) {
            EXPECT_EQ(d.lines(), kPage);
        } else {
            // A text record takes five lines and goes in before "}EOP". kPage has 18 lines, so the
            // new kind line replaces "}EOP" at 17 and the text itself is at 17 + 4 = 21, which is
            // kPage.size() + 3.
            ASSERT_EQ(d.lines().size(), kPage.size() + 5);
            EXPECT_EQ(d.lines()[kPage.size() - 1], "text");
            EXPECT_EQ(d.lines()[kPage.size() + 3], c.added);
        }
    }

    // Emptying an element's text and leaving keeps the text it had.
    d.load(kPage);
    ASSERT_TRUE(d.w->selectRecord(kText));
    d.questions.dialogs["TForm4"] = [&d](QDialog* dialog) {
        auto* entry = static_cast<TextEntryDialog*>(dialog);
        // Answers the question with "Leave" beforehand, since okClick() asks it before returning.
        d.questions.confirms.enqueue(true);
        entry->Edit1->clear();
        entry->okClick();
        return entry->result();
    };
    child<QPushButton>(d.w, "EDITOPTIONS")->click();
    EXPECT_EQ(d.lines()[kText + 4], "Hello");
}

// Runs the same steps on two number fields, each with its own Designer so that the history starts
// afresh. The keys are sent to the field and not to the window, because a text field has an undo
// of its own that could take them.
TEST(NewUserFaults, UndoAndRedoKeysWorkInANumberField)
{
    for (const char* field : {"CSpinEdit6", "CSpinEdit1"}) {
        SCOPED_TRACE(field);
        Designer d(withLibrary);
        d.load(kPage);
        ASSERT_TRUE(d.w->selectRecord(kFrame));
        auto* edit = child<QSpinBox>(d.w, field);
        typeInto(d, edit, "7");
        const QStringList typed = d.lines();
        // Makes sure that typing 7 changed the document. Without a change, the comparisons after
        // undo and redo would prove nothing.
        ASSERT_NE(typed, kPage);
        ASSERT_TRUE(d.action("Undo1")->isEnabled());
        // The cursor is still in the field.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus == edit || edit->isAncestorOf(focus));
        // One key press must bring back all of kPage, so the typed number has to be a single step
        // in the history.
        QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(d.lines(), kPage);
        // The focused widget is asked for again, in case the undo moved the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(d.lines(), typed);
    }
}

// Types a page that does not exist, then a letter, then the number of an existing page. The lines
// after kPage show which pages were made on the way.
TEST(NewUserFaults, ThePageNumberCanBeTyped)
{
    Designer d(withLibrary);
    d.load(kPage);
    auto* page = child<QSpinBox>(d.w, "CSpinEdit3");
    typeInto(d, page, "12");
    EXPECT_EQ(d.w->currentPage(), "12");
    // Switched to once, when the number was committed: no page 1 on the way.
    EXPECT_EQ(d.lines().mid(kPage.size()), QStringList({"{BOP", "12", "}EOP"}));
    // Letters are not taken.
    typeInto(d, page, "x");
    EXPECT_EQ(d.w->currentPage(), "12");
    // Page 0 is already there, so this switches back to it.
    typeInto(d, page, "0");
    EXPECT_EQ(d.w->currentPage(), "0");
}

// Adds two buttons in a row. The first is given options, and the second handler reads what the
// dialog shows before anything is set, so values carried over from the first would be seen.
TEST(NewUserFaults, ANewButtonStartsWithBlankOptions)
{
    Designer d(withLibrary);
    // Inserting a button opens two dialogs: the picture picker, answered with B.bmp, and then the
    // options, answered by the handler below.
    d.questions.dialogs["TForm2"] = pick("B.bmp");
    d.questions.dialogs["TForm11"] = [](QDialog* dialog) {
        auto* options = static_cast<ButtonOptionsDialog*>(dialog);
        options->Check1->setChecked(true);
        options->CSpinEdit1->setValue(2);
        options->Memo1->setPlainText("say hi");
        return int(QDialog::Accepted);
    };
    d.action("InsertButton")->trigger();
    ASSERT_EQ(d.lines().mid(2, 8), QStringList({"button", "0", "0", "B.bmp", "1", "2", "1", "say hi"}));

    // These start with values that differ from the expected blanks, so the checks fail if the
    // handler never runs.
    bool closes = true;
    int toPage = -1;
    QString events = "?";
    d.questions.dialogs["TForm11"] = [&](QDialog* dialog) {
        auto* options = static_cast<ButtonOptionsDialog*>(dialog);
        closes = options->Check1->isChecked();
        toPage = options->CSpinEdit1->value();
        events = options->Memo1->toPlainText();
        return int(QDialog::Accepted);
    };
    d.action("InsertButton")->trigger();
    EXPECT_FALSE(closes);
    EXPECT_EQ(toPage, 0);
    EXPECT_EQ(events, "");
    EXPECT_EQ(d.lines().mid(10, 8), QStringList({"button", "0", "0", "B.bmp", "0", "0", "0", ""}));

    // Options of an existing button still show that button's own.
    ASSERT_TRUE(d.w->selectRecord(2));
    // The second button was left blank, so the 2 and "say hi" expected here can come from the
    // first button's record alone.
    d.questions.dialogs["TForm11"] = [&](QDialog* dialog) {
        auto* options = static_cast<ButtonOptionsDialog*>(dialog);
        toPage = options->CSpinEdit1->value();
        events = options->Memo1->toPlainText();
        return int(QDialog::Accepted);
    };
    child<QPushButton>(d.w, "EDITOPTIONS")->click();
    EXPECT_EQ(toPage, 2);
    EXPECT_EQ(events, "say hi");
}

// The warning needs all three at once: the button does not close the dialog, its page is not 0 and
// it has events. The second to fourth cases each take one of these away.
TEST(NewUserFaults, ButtonOptionsWarnOfAPageButtonWithEvents)
{
    ButtonOptionsDialog dialog;
    const struct {
        bool closes;
        int page;
        const char* events;
        bool warned;
    } cases[] = {
        {false, 2, "say hi", true}, {true, 2, "say hi", false}, {false, 0, "say hi", false},
        {false, 2, "", false},      {false, 1, "a\nb", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.closes << " " << c.page << " " << c.events);
        // One dialog serves all the cases, so the warning has to disappear again as well as
        // appear: it is shown for the first case and gone for the second.
        dialog.Check1->setChecked(c.closes);
        dialog.CSpinEdit1->setValue(c.page);
        dialog.Memo1->setPlainText(c.events);
        auto* warning = dialog.findChild<QLabel*>("PageAndEvents");
        ASSERT_NE(warning, nullptr);
        // The dialog is never shown in this test, so isVisible() would be false for every child.
        // isVisibleTo() tells whether the label would show if the dialog did.
        EXPECT_EQ(warning->isVisibleTo(&dialog), c.warned);
        if (c.warned)
            EXPECT_TRUE(warning->text().contains("page " + QString::number(c.page)));
    }
}

TEST(NewUserFaults, TheButtonOptionsWarningShowsAllItsLines)
{
    // Shown in a window, the wrapped warning gets the height of all its lines, between
    // the events and "Ok", and the dialog grows to hold it.
    ButtonOptionsDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* warning = dialog.findChild<QLabel*>("PageAndEvents");
    ASSERT_NE(warning, nullptr);
    // The second page number makes the warning's text longer, so the layout is tried with more
    // than one length of text.
    for (const int page : {2, 123456789}) {
        SCOPED_TRACE(page);
        dialog.CSpinEdit1->setValue(page);
        dialog.Memo1->setPlainText("say hi");
        // The layout is updated through posted events, so they have to run before any geometry is
        // read.
        QApplication::processEvents();
        ASSERT_TRUE(warning->isVisible());
        const QRect at = warning->geometry();
        // For a wrapped label heightForWidth() is the height its text needs at the given width;
        // anything less would cut lines off.
        EXPECT_GE(at.height(), warning->heightForWidth(at.width()));
        EXPECT_GT(at.top(), dialog.Memo1->geometry().bottom());
        EXPECT_LT(at.bottom(), dialog.Button1->geometry().top());
        EXPECT_TRUE(dialog.rect().contains(at));
    }
    // Without the warning the dialog is as small as before.
    dialog.Memo1->clear();
    QApplication::processEvents();
    EXPECT_FALSE(warning->isVisible());
    EXPECT_LT(dialog.Button1->geometry().top(), dialog.Memo1->geometry().bottom() + 20);
}

TEST(NewUserFaults, ACloneTakesTheNextFreeIdAndBecomesTheSelection)
{
    // Ids count across the dialog: the entry on page 1 holds the highest, 12.
    // clang-format off
    const QStringList lines = {"MORVANE FORMAT 2", "{BOP", "0",
        "radio", "40", "110", "208", "209", "1", "6", "3",           // 3: checked, group 3
        "radio", "70", "110", "208", "209", "0", "9", "4",           // 11: group 4 has none checked
        "checkbox", "10", "110", "210", "211", "1", "5",             // 19: checked
        "textentry", "200", "10", "60", "18", "0", "2", "Name",      // 26
        "gumppic", "10", "20", "13BE.bmp",                           // 34: no id
        "}EOP", "{BOP", "1",
        "dtextentry", "200", "30", "60", "18", "0", "12", "E2",
        "}EOP"};
    // clang-format on
    constexpr int kEnd = 38; // the "}EOP" of page 0, where a copy goes
    // The highest id is 12, so a copy gets 13. The offset adds 10 to both coordinates: the radio
    // at 40, 110 is copied to 50, 120. Its check goes from "1" to "0", as its group already has a
    // checked button, while a check box keeps its "1".
    const struct {
        const char* name;
        int record;
        QStringList copy;
    } cases[] = {
        {"a checked radio: next id, unchecked", 3, {"radio", "50", "120", "208", "209", "0", "13", "3"}},
        {"an unchecked radio", 11, {"radio", "80", "120", "208", "209", "0", "13", "4"}},
        {"a check box keeps its check", 19, {"checkbox", "20", "120", "210", "211", "1", "13"}},
        {"a text entry", 26, {"textentry", "210", "20", "60", "18", "0", "13", "Name"}},
        {"a picture has no id", 34, {"gumppic", "20", "30", "13BE.bmp"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Designer d([](Designer& d) {
            withLibrary(d);
            // The element lines give art numbers in decimal and the files are named in
            // hexadecimal: 208 to 211 are D0 to D3.
            for (const char* art : {"D0", "D1", "D2", "D3"})
                d.writePicture(QStringLiteral("DATA/%1.bmp").arg(art), QSize(16, 16));
        });
        // Has to be set before the clone, as the expected copies are placed 10 further right and
        // down.
        d.w->settings().offsetClone = true;
        d.load(lines);
        ASSERT_TRUE(d.w->selectRecord(c.record));
        d.action("Clone1")->trigger();
        QStringList expected = lines;
        for (int k = 0; k < c.copy.size(); ++k)
            expected.insert(kEnd + k, c.copy[k]);
        // Compares the whole document, so the original, the other elements and page 1 must be
        // unchanged too.
        EXPECT_EQ(d.lines(), expected);
        // The copy is selected, in the document and in the selection list.
        EXPECT_EQ(d.w->document().selection(), kEnd);
        // Page 0 has five elements, at indexes 0 to 4 of the list, so the copy after them is at 5.
        EXPECT_EQ(child<QComboBox>(d.w, "ComboBox1")->currentIndex(), 5);
        // A second clone of the copy counts on.
        d.action("Clone1")->trigger();
        const int id = fieldOffset(c.copy[0], "id");
        if (id > 0)
            EXPECT_EQ(d.lines()[kEnd + c.copy.size() + id], "14");
        EXPECT_EQ(d.w->document().selection(), kEnd + c.copy.size());
        // Undo takes both back and selects the original again.
        d.action("Undo1")->trigger();
        // Each clone is a step of its own, so two undos are needed to get back to the original
        // lines.
        d.action("Undo1")->trigger();
        EXPECT_EQ(d.lines(), lines);
        EXPECT_EQ(d.w->document().selection(), c.record);
        EXPECT_TRUE(d.questions.errors.isEmpty()) << d.questions.errors.join("; ").toStdString();
    }
}

// Chooses a kind from the list, which puts the "More" brush down, and then clicks that brush. A
// checkable button would normally come up again on such a click.
TEST(NewUserFaults, TheMoreBrushStaysDownWhenClicked)
{
    Designer d(withLibrary);
    auto* kinds = child<QComboBox>(d.w, "BrushKind");
    QPushButton* more = d.button("BrushMore");
    const int checkbox = kinds->findText("checkbox");
    ASSERT_GE(checkbox, 0);
    kinds->setCurrentIndex(checkbox);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user, so the
    // signal is sent by hand.
    Q_EMIT kinds->activated(checkbox);
    ASSERT_TRUE(more->isChecked());
    QTest::mouseClick(more, Qt::LeftButton);
    EXPECT_TRUE(more->isChecked());
    EXPECT_EQ(d.w->sidePanel().downBrush(), more);
    // Another brush still takes over.
    QTest::mouseClick(d.button("BrushText"), Qt::LeftButton);
    EXPECT_FALSE(more->isChecked());
    // The brush goes down again by the click alone, without a kind being chosen anew.
    QTest::mouseClick(more, Qt::LeftButton);
    EXPECT_TRUE(more->isChecked());
}

// Records where two groups of the side panel are before anything is selected and compares after
// each selection and each release. The kinds differ in which fields they need, so a panel that
// grew or shrank with them would move the groups.
TEST(NewUserFaults, TheBrushesStayPutWhateverIsSelected)
{
    Designer d(withLibrary);
    QWidget* brush = d.find<QWidget>("Brush");
    QWidget* other = d.find<QWidget>("GroupBox3");
    // Both positions are taken in the window's coordinates, so a move of a parent widget is
    // noticed as well.
    const auto places = [&] { return std::pair{brush->mapTo(d.w, QPoint()), other->mapTo(d.w, QPoint())}; };
    const auto before = places();
    const QStringList later = {"MORVANE FORMAT 2", "{BOP", "0", "htmlgump", "30", "40", "100", "50", "1", "0",
                               "<b>Text</b>",      "}EOP"};
    const struct {
        const char* name;
        QStringList lines;
        int record;
    } cases[] = {
        {"a picture", kPage, kPicture},
        {"a frame", kPage, kFrame},
        {"a kind with size and options", later, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        d.load(c.lines);
        ASSERT_TRUE(d.w->selectRecord(c.record));
        // Lets pending layout changes take effect; without this the old positions would be read
        // and the comparison would pass too easily.
        QApplication::processEvents();
        EXPECT_EQ(places(), before);
        d.w->releaseSelection();
        QApplication::processEvents();
        EXPECT_EQ(places(), before);
    }
}

TEST(NewUserFaults, TheSidePanelScrollsOnALowWindow)
{
    Designer d(withLibrary);
    // A 1,024-pixel screen at twice the scale has 512 pixels of height.
    EXPECT_LE(d.w->minimumSizeHint().height(), 512);
    // Either of the two minimums could keep the window too tall: the hint comes from the layout,
    // the other is set on the widget itself.
    EXPECT_LE(d.w->minimumSize().height(), 512);
    d.w->resize(671, 400);
    QApplication::processEvents();
    auto* area = d.find<QScrollArea>("Panel1Scroll");
    ASSERT_NE(area, nullptr);
    // resize() does not go below the minimum size, so this confirms that the window really became
    // as low as asked.
    EXPECT_EQ(d.w->height(), 400);
    QScrollBar* bar = area->verticalScrollBar();
    // A maximum above 0 means that the panel is taller than the view, so there is something to
    // scroll.
    ASSERT_GT(bar->maximum(), 0);
    // Scrolled down, the last button of the panel can be reached.
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    QWidget* about = d.find<QWidget>("ABOUTBUT");
    // The button's rectangle is taken in the view's coordinates; lying inside the view's own
    // rectangle means that the button shows whole.
    const QRect shown(about->mapTo(area->viewport(), QPoint()), about->size());
    EXPECT_TRUE(area->viewport()->rect().contains(shown));
    // Tall enough, it shows whole without a scroll bar and at the panel's width.
    d.w->resize(671, 800);
    QApplication::processEvents();
    EXPECT_EQ(bar->maximum(), 0);
    EXPECT_EQ(area->width(), d.find<QWidget>("Panel1")->width());
}

TEST(NewUserFaults, ImportMessagesWrapInsteadOfScrollingSideways)
{
    Designer d(withLibrary);
    auto* dialog = d.windows.TForm14;
    auto* list = dialog->findChild<QListWidget*>("ListBox1");
    ASSERT_NE(list, nullptr);
    // The dialog is shown directly and not run, because the list needs a real width before its
    // rows can wrap.
    dialog->show();
    const QString message = "Line 12: 'dtextentrylimited 10 20 300 20 0 1 40 Name of the one who found the "
                            "dialog and every word after it' was kept verbatim as a layout line";
    list->addItem(message);
    QApplication::processEvents();
    const QRect item = list->visualItemRect(list->item(0));
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
    EXPECT_LE(item.right(), list->viewport()->width());
    // More than two text heights means that the message was wrapped and not cut short at the edge.
    EXPECT_GT(item.height(), 2 * list->fontMetrics().height());
    dialog->hide();
}

// Exports twice and reads the messages from inside the export window's handler. The first project
// gives cause for two messages, one from the dialect and one from a button; the second gives none.
TEST(NewUserFaults, TheExportWindowSaysWhatTheScriptLeftOut)
{
    Designer d(withLibrary);
    // This button does not close the dialog, switches to page 2 and has an event, the combination
    // that the options dialog warns of as well.
    const QStringList pageButton = {"{BOP", "1", "button", "5",      "6",   "B.bmp",
                                    "0",    "2", "1",      "say hi", "}EOP"};
    d.load(QStringList{"{BOP", "0", "}EOP"} + pageButton +
           QStringList{"LOCATION", "0", "0", "MISC", "0", "1"});
    d.w->settings().exportVersion = sphere::kDialect48e;
    QString shown;
    bool visible = false;
    d.questions.dialogs["TForm8"] = [&](QDialog* dialog) {
        auto* messages = dialog->findChild<QLabel*>("ExportMessages");
        visible = messages && messages->isVisibleTo(dialog);
        shown = messages ? messages->text() : QString();
        return int(QDialog::Accepted);
    };
    // The name asked for by the export is used up by one run, so the second export below queues
    // its own.
    d.questions.inputs.enqueue(QString("d_shop"));
    d.action("Export1")->trigger();
    EXPECT_TRUE(d.questions.errors.isEmpty()) << d.questions.errors.join("; ").toStdString();
    EXPECT_TRUE(visible);
    // The messages stand one to a line, the dialect's first. The second is built by the same
    // function the program uses, so its wording is not checked here.
    EXPECT_EQ(shown, "The \"48e - 51a\" dialect cannot hold \"nomove\": the dialog is written without it\n" +
                         pageAndEventsWarning("Button at 5 6 Useing B on page 1", "2"));

    // An export with nothing to say shows no messages.
    d.w->settings().exportVersion = sphere::kDialect55i;
    // The same LOCATION and MISC lines are loaded again, so it is the other dialect that takes
    // away the first message; the second goes because there is no button.
    d.load(QStringList{"{BOP", "0", "}EOP", "LOCATION", "0", "0", "MISC", "0", "1"});
    d.questions.inputs.enqueue(QString("d_shop"));
    d.action("Export1")->trigger();
    // The first export left this true, so a false here can come only from the handler's second
    // run.
    EXPECT_FALSE(visible);
}
