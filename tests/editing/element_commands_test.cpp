// Remove, Clone, Send Selected to Back/Front, the add commands, Change Image, the
// Options command, the Show switches and the pop-up menu.
#include "designer_fixture.h"

#include "common/error.h"

#include "editing/button_options_dialog.h"
#include "editing/picture_picker_dialog.h"
#include "editing/text_entry_dialog.h"
#include "hues/text_colour_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

using namespace morvane;
using morvane::test::answer;
using morvane::test::child;
using morvane::test::Designer;

namespace {

const QStringList kThree = {"{BOP", "0",  "gumppic", "1",       "2", "A.bmp", "text",  "3",
                            "4",    "95", "Hi",      "gumppic", "5", "6",     "B.bmp", "}EOP"};

// Highlights a file in the picker and confirms, as a user would.
std::function<int(QDialog*)> pick(const QString& file, QString* modeSeen = nullptr)
{
    // Both captures are copies, because the answer is stored and runs after pick() has returned.
    // What modeSeen points to must still exist when the dialog opens, and the cast needs the
    // answer to be registered for the picture picker and no other dialog.
    return [file, modeSeen](QDialog* dialog) {
        auto* picker = static_cast<PicturePickerDialog*>(dialog);
        const auto items = picker->FileListBox1->findItems(file, Qt::MatchExactly);
        EXPECT_EQ(items.size(), 1) << file.toStdString();
        // EXPECT_EQ records the failure but does not stop the function, so an empty result has to
        // leave here before first() is called on it.
        if (items.isEmpty())
            return int(QDialog::Rejected);
        picker->FileListBox1->setCurrentItem(items.first());
        if (modeSeen)
            *modeSeen = QString::number(int(picker->mode()));
        // Confirming goes through the dialog's own OK handler and hands back the result it set, so
        // the command under test sees what the dialog decided and not a fixed Accepted.
        picker->okClick();
        return picker->result();
    };
}

} // namespace

// Removing must take the whole record: one line too few or too many would leave the reader of the
// list out of step with every record after it.
TEST(ElementCommands, RemoveOfATextDeletesFiveLinesAndHidesThePanel)
{
    Designer d;
    d.load(kThree);
    d.choose(1);
    // choose() takes a position among the elements, while selection() is the line of the record's
    // keyword: 2 lines of page head + 4 of the first picture = 6.
    ASSERT_EQ(d.w->document().selection(), 6);
    child<QPushButton>(d.w, "REMOVEBUT")->click();
    EXPECT_EQ(d.lines(),
              QStringList({"{BOP", "0", "gumppic", "1", "2", "A.bmp", "gumppic", "5", "6", "B.bmp", "}EOP"}));
    EXPECT_EQ(d.w->document().selection(), 0);
    EXPECT_FALSE(d.labels().join(",").contains("Text at"));
    EXPECT_EQ(child<QComboBox>(d.w, "ComboBox1")->currentIndex(), -1);
    EXPECT_FALSE(child<QPushButton>(d.w, "REMOVEBUT")->isEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{child<QSpinBox>(d.w, "CSpinEdit1"), child<QSpinBox>(d.w, "CSpinEdit2"), child<QPushButton>(d.w, "EDITOPTIONS"),
                                                      child<QPushButton>(d.w, "CHANGEIMAGE"), child<QSpinBox>(d.w, "CSpinEdit5"), child<QSpinBox>(d.w, "CSpinEdit6")})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    // Clone stays enabled, and with nothing selected it adds nothing.
    EXPECT_TRUE(child<QAction>(d.w, "Clone1")->isEnabled());
    // Taken after the removal, so that Clone and Remove Selected can both be shown to leave the
    // list alone while nothing is selected.
    const QStringList after = d.lines();
    child<QAction>(d.w, "Clone1")->trigger();
    child<QAction>(d.w, "RemoveSelected1")->trigger();
    EXPECT_EQ(d.lines(), after);
}

TEST(ElementCommands, DeleteKeyAndPopupEntryRemoveTheSelectedElement)
{
    Designer d;
    d.load(kThree);
    d.activate();
    d.choose(2);
    // In the X edit Delete edits the number; it removes nothing.
    d.key(child<QSpinBox>(d.w, "CSpinEdit1"), Qt::Key_Delete);
    EXPECT_EQ(d.lines(), kThree);
    d.key(child<QComboBox>(d.w, "ComboBox1"), Qt::Key_Delete);
    EXPECT_EQ(d.lines(), kThree.mid(0, 11) + QStringList{"}EOP"});
    d.choose(0);
    child<QAction>(d.w, "RemoveSelected1")->trigger();
    EXPECT_EQ(d.lines(), QStringList({"{BOP", "0", "text", "3", "4", "95", "Hi", "}EOP"}));
}

// Each setting is tried on a fresh window, so the copy made in one round cannot shift the lines of
// the next.
TEST(ElementCommands, CloneCopiesToTheEndOfTheBlockWithTheOffsetSetting)
{
    for (const bool offset : {true, false}) {
        Designer d;
        d.w->settings().offsetClone = offset;
        const QStringList frame = {"resizepic", "0", "0", "F.bmp", "100", "100"};
        const QStringList other = {"gumppic", "1", "1", "A.bmp"};
        // An empty second page follows, so that the end of the block and the end of the list are
        // different places. The copy has to land before the first "}EOP".
        d.load(QStringList{"{BOP", "0"} + frame + other + QStringList{"}EOP", "{BOP", "1", "}EOP"});
        d.choose(0);
        child<QAction>(d.w, "Clone1")->trigger();
        // The offset adds 10 to X and to Y only: 0, 0 becomes 10, 10 while the size stays 100 by
        // 100. Without it the copy lies exactly on its original.
        const QStringList copy = offset ? QStringList{"resizepic", "10", "10", "F.bmp", "100", "100"} : frame;
        const QStringList expected =
            QStringList{"{BOP", "0"} + frame + other + copy + QStringList{"}EOP", "{BOP", "1", "}EOP"};
        EXPECT_EQ(d.lines(), expected) << offset;
        // The copy becomes the selection.
        EXPECT_EQ(d.w->document().selection(), 12);
        // The copy's line is 2 + 6 + 4 = 12, after the page head, the frame and the picture. Its
        // position in the Select box is 2, as the third element of the page.
        EXPECT_EQ(child<QComboBox>(d.w, "ComboBox1")->currentIndex(), 2);
        EXPECT_EQ(d.labels().size(), 3);
    }
}

TEST(ElementCommands, SendToFrontAndBackFollowTheirCaptions)
{
    Designer d;
    // The object names and the captions are crossed. The test looks the actions up by name but
    // expects what the caption says, so whoever renames one must keep the caption and the effect
    // together.
    EXPECT_EQ(child<QAction>(d.w, "SendSelectedtoFront1")->text(), "Send Selected to Back");
    EXPECT_EQ(child<QAction>(d.w, "SemdSelectedtoBack1")->text(), "Send Selected to Front");
    d.load(kThree);
    d.choose(0);
    child<QAction>(d.w, "SemdSelectedtoBack1")->trigger(); // "Send Selected to Front"
    // Front is the end of the block: the four lines of the first picture move behind the last one,
    // and the other records keep their order.
    EXPECT_EQ(d.lines(), QStringList({"{BOP", "0", "text", "3", "4", "95", "Hi", "gumppic", "5", "6", "B.bmp",
                                      "gumppic", "1", "2", "A.bmp", "}EOP"}));
    EXPECT_EQ(d.w->document().selection(), 0);
    EXPECT_EQ(child<QComboBox>(d.w, "ComboBox1")->currentIndex(), -1);
    EXPECT_FALSE(child<QPushButton>(d.w, "REMOVEBUT")->isEnabled());
    // The picture that was moved is now the last element, at position 2. Sending it to the back
    // puts it first again, which gives exactly the list the test began with.
    d.choose(2);
    child<QAction>(d.w, "SendSelectedtoFront1")->trigger(); // "Send Selected to Back"
    EXPECT_EQ(d.lines(), kThree);
    EXPECT_EQ(d.w->document().selection(), 0);
}

TEST(ElementCommands, PopupMenuHoldsItsEntriesInOrder)
{
    Designer d;
    QStringList captions;
    // A separator is written as "-", so the comparison also holds the places where the groups are
    // divided.
    for (QAction* a : child<QMenu>(d.w, "PopupMenu1")->actions())
        captions.append(a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(captions,
              QStringList({"Clone", "Remove Selected", "Send Selected to Back", "Send Selected to Front", "-",
                           "Highlight Selected", "Always Draw Page 0", "-", "Show", "-", "AutoSave"}));
    // These four act on a selected element, and a new window has none. After a removal Clone stays
    // enabled instead, as the first test of this file shows.
    for (QAction* a :
         {child<QAction>(d.w, "Clone1"), child<QAction>(d.w, "RemoveSelected1"), child<QAction>(d.w, "SendSelectedtoFront1"), child<QAction>(d.w, "SemdSelectedtoBack1")})
        EXPECT_FALSE(a->isEnabled());
}

TEST(InsertPanel, CancelledPickerAddsNothing)
{
    Designer d;
    d.writePicture("DATA/13BE.bmp");
    d.questions.dialogs["TForm2"] = [](QDialog*) { return int(QDialog::Rejected); };
    d.button("AddGumppic")->click();
    EXPECT_EQ(d.lines(), QStringList({"{BOP", "0", "}EOP"}));
    EXPECT_TRUE(d.w->dialogCancelled());
    // Emptied so that the list below holds only the dialogs the second command opens.
    d.questions.shown.clear();
    d.button("AddButton")->click(); // no "Button Options" after a cancelled picker
    EXPECT_EQ(d.questions.shown, QStringList{"TForm2"});
    EXPECT_EQ(d.lines(), QStringList({"{BOP", "0", "}EOP"}));
    // A picker confirmed with nothing highlighted counts as cancelled as well.
    d.questions.dialogs["TForm2"] = [](QDialog*) { return int(QDialog::Accepted); };
    // The return value tells a caller such as a brush that nothing was placed, even though the
    // dialog itself was accepted.
    EXPECT_FALSE(d.w->addGumppic(5, 5));
    EXPECT_EQ(d.lines(), QStringList({"{BOP", "0", "}EOP"}));
}

// One list grows through the whole test, so each line number below depends on the records added
// before it. A new step belongs at the end, or the later offsets must move with it.
TEST(InsertPanel, AddCommandsAppendTheirRecordsToTheCurrentPage)
{
    Designer d;
    // Each kind of picture has its own folder. pick() wants its file listed exactly once, so a
    // picker opened on the wrong folder fails the test before the mode is compared.
    d.writePicture("DATA/13BE.bmp");
    d.writePicture("DATA/buttons/Blue dot.bmp");
    d.writePicture("DATA/resizepic/Stone.bmp");
    QString mode;
    d.questions.dialogs["TForm2"] = pick("13BE.bmp", &mode);
    d.button("AddGumppic")->click();
    EXPECT_EQ(mode, QString::number(int(LibraryKind::Gumppic)));
    EXPECT_EQ(d.lines().mid(2, 4), QStringList({"gumppic", "0", "0", "13BE.bmp"}));

    d.questions.dialogs["TForm2"] = pick("Stone.bmp", &mode);
    d.button("AddResizepic")->click();
    EXPECT_EQ(mode, QString::number(int(LibraryKind::Resizepic)));
    // The frame follows the picture, at 2 + 4 = 6. Its size of 100 by 100 comes from the command,
    // as the picker supplies only a file name.
    EXPECT_EQ(d.lines().mid(6, 6), QStringList({"resizepic", "0", "0", "Stone.bmp", "100", "100"}));

    child<QSpinBox>(d.w, "CSpinEdit3")->setValue(2); // a page without a block gets one
    d.questions.dialogs["TForm2"] = pick("Blue dot.bmp", &mode);
    // The tick, the page 3 and the two lines of events become the last four lines of the record:
    // "1", "3", a "1" that says there are events, and the text as one entry.
    d.questions.dialogs["TForm11"] = answer<ButtonOptionsDialog>([](ButtonOptionsDialog* o) {
        o->Check1->setChecked(true);
        o->CSpinEdit1->setValue(3);
        o->Memo1->setPlainText("say one\nsay two");
    });
    d.button("AddButton")->click();
    EXPECT_EQ(mode, QString::number(int(LibraryKind::Button)));
    EXPECT_EQ(d.lines().mid(13), QStringList({"{BOP", "2", "button", "0", "0", "Blue dot.bmp", "1", "3", "1",
                                              "say one\nsay two", "}EOP"}));
    // The labels list the elements of the current page alone, and show the file name without its
    // ending.
    EXPECT_EQ(d.labels(), QStringList{"Button at 0 0 Useing Blue dot"});

    // A brush places at a point; the record takes the point.
    d.questions.dialogs["TForm2"] = pick("13BE.bmp");
    EXPECT_TRUE(d.w->addGumppic(80, 40));
    // The new record takes the place of page 2's "}EOP": the block starts at 13, its button at 15,
    // and 15 + 8 = 23.
    EXPECT_EQ(d.lines().mid(23, 4), QStringList({"gumppic", "80", "40", "13BE.bmp"}));
    d.questions.dialogs["TForm2"] = pick("Stone.bmp");
    EXPECT_TRUE(d.w->addResizepic(20, 30, 100, 50));
    EXPECT_EQ(d.lines().mid(27, 6), QStringList({"resizepic", "20", "30", "Stone.bmp", "100", "50"}));
}

TEST(InsertPanel, AddTextAsksForTheHueThenTheText)
{
    Designer d([](Designer& d) {
        test::writeBytes(d.base() + "ColorLibary.INI",
                         "[NORMALS]\r\nTOTAL=2\r\n[1]\r\nNAME=Blue\r\nCOLOR=clBlue\r\n"
                         "SPHERE=95\r\n[2]\r\nNAME=Red\r\nCOLOR=clRed\r\nSPHERE=33\r\n");
    });
    // RadioButton counts from 0, so index 1 is the second entry of the library, Red. Its SPHERE
    // value 33 is what the text record receives as its hue.
    d.questions.dialogs["TForm3"] = answer<TextColourDialog>([](TextColourDialog* c) {
        c->RadioButton[1]->setChecked(true);
        c->okClick();
    });
    d.questions.dialogs["TForm4"] =
        answer<TextEntryDialog>([](TextEntryDialog* t) { t->Edit1->setText("Welcome"); });
    d.button("AddText")->click();
    // The hue picker comes first and the text entry second; the list keeps the order in which the
    // dialogs were shown.
    EXPECT_EQ(d.questions.shown, QStringList({"TForm3", "TForm4"}));
    EXPECT_EQ(d.lines(), QStringList({"{BOP", "0", "text", "0", "0", "33", "Welcome", "}EOP"}));
    // The picker was refreshed before it opened: the hue list follows the library.
    EXPECT_EQ(d.w->session().hueList(), QStringList({"95", "33"}));

    // A text that is a structure word is refused; the document stays as it was.
    d.questions.dialogs["TForm4"] =
        answer<TextEntryDialog>([](TextEntryDialog* t) { t->Edit1->setText("}EOP"); });
    // Called directly, addText lets the Error through to its caller. A refusal that starts from
    // the button is reported as a message instead, as the next test checks.
    EXPECT_THROW(d.w->addText(1, 1), Error);
    EXPECT_EQ(d.lines(), QStringList({"{BOP", "0", "text", "0", "0", "33", "Welcome", "}EOP"}));
}

TEST(InsertPanel, AKeywordTextIsRefusedWithAMessage)
{
    Designer d;
    d.questions.dialogs["TForm4"] =
        answer<TextEntryDialog>([](TextEntryDialog* t) { t->Edit1->setText("button"); });
    d.button("AddText")->click();
    // The word would be read as the start of a button record, so it must be refused before any
    // line of the text record reaches the list.
    EXPECT_EQ(d.lines(), QStringList({"{BOP", "0", "}EOP"}));
    ASSERT_EQ(d.questions.errors.size(), 1);
    EXPECT_TRUE(d.questions.errors.first().startsWith("'button' is a word the project file uses"));
}

// Each file exists in one folder only, so a picker that opened on another kind's folder would not
// list it and pick() would fail.
TEST(ChangeImage, PicksFromTheFolderOfTheSelectedKind)
{
    Designer d;
    d.writePicture("DATA/13BE.bmp");
    d.writePicture("DATA/0A00.bmp");
    d.writePicture("DATA/buttons/Up.bmp");
    d.writePicture("DATA/resizepic/Stone.bmp");
    d.load({"{BOP", "0", "gumppic", "1",         "1", "13BE.bmp", "button",  "2",  "2",  "Old.bmp", "0",
            "0",    "0", "",        "resizepic", "3", "3",        "Old.bmp", "10", "10", "}EOP"});
    // The line is that of the file name, the fourth of a record. The records start at 2, 6 and 14,
    // which gives 5, 9 and 17. All three keep their length when the name changes, so the later
    // numbers stay valid.
    const struct {
        int position;
        int line;
        const char* file;
    } cases[] = {{0, 5, "0A00.bmp"}, {1, 9, "Up.bmp"}, {2, 17, "Stone.bmp"}};
    for (const auto& c : cases) {
        d.choose(c.position);
        d.questions.dialogs["TForm2"] = pick(c.file);
        child<QPushButton>(d.w, "CHANGEIMAGE")->click();
        EXPECT_EQ(d.w->document().list().line(c.line), c.file);
        EXPECT_EQ(child<QComboBox>(d.w, "ComboBox1")->currentIndex(), c.position); // the selection stays
    }
    // Cancel leaves the record as it was.
    d.choose(0);
    d.questions.dialogs["TForm2"] = [](QDialog*) { return int(QDialog::Rejected); };
    child<QPushButton>(d.w, "CHANGEIMAGE")->click();
    EXPECT_EQ(d.w->document().list().line(5), "0A00.bmp");
}

TEST(OptionsCommand, TextWithAPresetHueChecksItsRowBeforeThePickerOpens)
{
    Designer d([](Designer& d) {
        // The ten entries stand in the order of the preset rows, so that a row and the library
        // entry of the same number mean the same hue.
        QByteArray ini = "[NORMALS]\r\nTOTAL=10\r\n";
        const char* hues[] = {"95", "995", "455", "0", "1152", "1101", "1153", "1250", "1345", "1350"};
        // Sections are numbered from 1 and the array from 0, hence the e - 1.
        for (int e = 1; e <= 10; ++e)
            ini += "[" + QByteArray::number(e) + "]\r\nSPHERE=" + hues[e - 1] + "\r\n";
        test::writeBytes(d.base() + "ColorLibary.INI", ini);
    });
    const struct {
        const char* hue;
        int row; // 0: the picker's row is left as it was
    } cases[] = {{"1152", 5}, {"95", 1}, {"1350", 10}, {"777", 0}};
    for (const auto& c : cases) {
        d.load({"{BOP", "0", "text", "5", "7", c.hue, "Hello", "}EOP"});
        d.choose(0);
        // The picker lives on between the cases, so each starts from row 3. No preset case expects
        // that row, which tells a row the command has set from one it left alone.
        d.windows.TForm3->selectRow(3);
        int checkedWhenShown = -1;
        d.questions.dialogs["TForm3"] = answer<TextColourDialog>([&](TextColourDialog* p) {
            // Read before the dialog is confirmed, since the question is which row the user finds
            // checked on opening.
            checkedWhenShown = p->selectedRow();
            p->okClick();
        });
        QString textWhenShown;
        d.questions.dialogs["TForm4"] = answer<TextEntryDialog>([&](TextEntryDialog* t) {
            textWhenShown = t->Edit1->text();
            t->Edit1->setText(t->Edit1->text() + "!");
        });
        child<QPushButton>(d.w, "EDITOPTIONS")->click();
        // For 1152 the row is 5, and hues[4] writes 1152 back. For 777 no row matches, row 3 stays
        // checked, and confirming replaces the hue with hues[2], which is 455.
        const int row = c.row ? c.row : 3;
        EXPECT_EQ(checkedWhenShown, row) << c.hue;
        EXPECT_EQ(textWhenShown, "Hello");
        // The row's entry gives the hue written back.
        const char* hues[] = {"95", "995", "455", "0", "1152", "1101", "1153", "1250", "1345", "1350"};
        EXPECT_EQ(d.lines(), QStringList({"{BOP", "0", "text", "5", "7", hues[row - 1], "Hello!", "}EOP"}))
            << c.hue;
    }
}

TEST(OptionsCommand, ButtonOptionsAreFilledFromTheRecordAndWrittenBack)
{
    Designer d;
    d.load({"{BOP", "0", "button", "1", "2", "B.bmp", "1", "4", "1", "say hi\nsay bye", "}EOP"});
    d.choose(0);
    bool ticked = false;
    int page = -1;
    QString memo;
    // The answer first copies what the dialog was filled with and only then changes it; the other
    // way round the test would read its own values.
    d.questions.dialogs["TForm11"] = answer<ButtonOptionsDialog>([&](ButtonOptionsDialog* o) {
        ticked = o->Check1->isChecked();
        page = o->CSpinEdit1->value();
        memo = o->Memo1->toPlainText();
        o->Check1->setChecked(false);
        o->CSpinEdit1->setValue(-2);
        o->Memo1->clear();
    });
    child<QPushButton>(d.w, "EDITOPTIONS")->click();
    EXPECT_TRUE(ticked);
    EXPECT_EQ(page, 4);
    EXPECT_EQ(memo, "say hi\nsay bye");
    // Page -2 is stored as "0". With the events cleared their flag drops to "0" as well, but the
    // empty text keeps its line, so the record still has eight lines.
    EXPECT_EQ(d.lines(), QStringList({"{BOP", "0", "button", "1", "2", "B.bmp", "0", "0", "0", "", "}EOP"}));

    // Several lines of events stay one entry of the list.
    d.questions.dialogs["TForm11"] =
        answer<ButtonOptionsDialog>([](ButtonOptionsDialog* o) { o->Memo1->setPlainText("a\nb"); });
    // Only the memo is changed this time. The tick and the page come back as the "0" and "0"
    // stored before, and the events flag returns to "1" with the text.
    child<QPushButton>(d.w, "EDITOPTIONS")->click();
    EXPECT_EQ(d.lines(),
              QStringList({"{BOP", "0", "button", "1", "2", "B.bmp", "0", "0", "1", "a\nb", "}EOP"}));
    // An events text that is a structure word is refused.
    d.questions.dialogs["TForm11"] =
        answer<ButtonOptionsDialog>([](ButtonOptionsDialog* o) { o->Memo1->setPlainText("MISC"); });
    child<QPushButton>(d.w, "EDITOPTIONS")->click();
    EXPECT_EQ(d.w->document().list().line(9), "a\nb");
    EXPECT_EQ(d.questions.errors.size(), 1);
}

TEST(ShowSwitches, MenusCarryTheFlagsAndFlippingRedrawsAtOnce)
{
    Designer d;
    d.load(kThree);
    // Counting starts after the load, so the single composition expected below belongs to the
    // flip.
    d.countCompositions();
    QMenu* showMenu = child<QMenu>(d.w, "PopupMenu2");
    QAction* text2 = d.find<QAction>("Text2");
    ASSERT_NE(text2, nullptr);
    // Sending the signal by hand runs the step that brings the marks up to date, without opening a
    // menu on the screen.
    Q_EMIT showMenu->aboutToShow();
    EXPECT_TRUE(text2->isChecked());
    text2->trigger();
    EXPECT_FALSE(d.w->session().showFlags().text);
    EXPECT_EQ(d.compositions, 1);
    EXPECT_EQ(d.labels().size(), 2);
    // The pop-up's Show entries share the flags; their marks follow on opening.
    QAction* text1 = d.find<QAction>("Text1");
    // Sets the mark against the flag on purpose. setChecked does not send triggered, so the flag
    // stays off and the next opening has to correct the mark.
    text1->setChecked(true);
    Q_EMIT d.find<QMenu>("Show1")->aboutToShow();
    EXPECT_FALSE(text1->isChecked());
    // A pointer to member lets the loop read the flag that belongs to each action, so an entry
    // wired to another kind's flag is noticed.
    const struct {
        const char* action;
        bool ShowFlags::*flag;
    } entries[] = {{"Buttons1", &ShowFlags::buttons},
                   {"GumpPics2", &ShowFlags::gumppics},
                   {"ResizePics1", &ShowFlags::frames}};
    for (const auto& e : entries) {
        d.find<QAction>(e.action)->trigger();
        EXPECT_FALSE(d.w->session().showFlags().*e.flag) << e.action;
    }
    EXPECT_TRUE(d.labels().isEmpty());
    // Text comes back while the other three kinds stay off, so the one label left proves that the
    // flags do not touch each other.
    text2->trigger();
    EXPECT_EQ(d.labels(), QStringList{"Text at 3 4 Saying Hi"});
}

TEST(ShowSwitches, TheShowButtonOpensItsMenuBelowItself)
{
    Designer d;
    QMenu* menu = child<QMenu>(d.w, "PopupMenu2");
    QTest::mouseClick(child<QToolButton>(d.w, "ToolButton15"), Qt::LeftButton);
    // The menu may appear only once the event loop has run, so the test waits for it before
    // reading its geometry.
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
    const QPoint under = child<QToolButton>(d.w, "ToolButton15")->mapToGlobal(QPoint(0, child<QToolButton>(d.w, "ToolButton15")->height()));
    EXPECT_GE(menu->geometry().top(), under.y() - 1);
    EXPECT_NEAR(menu->geometry().left(), under.x() + 3, 1);
    // An open pop-up holds the mouse and the keyboard, so it is closed before the window goes
    // away.
    menu->hide();
}

TEST(PopupMenu, SwitchesAndAutoSave)
{
    Designer d;
    int saves = 0;
    // Replaces what AutoSave does with a counter that refers to a local variable, so this part of
    // the test writes no copy.
    d.w->setAutosave([&] { ++saves; });
    Q_EMIT child<QMenu>(d.w, "PopupMenu1")->aboutToShow();
    EXPECT_TRUE(child<QAction>(d.w, "HighlightSelected1")->isChecked());
    EXPECT_TRUE(child<QAction>(d.w, "AlwaysDrawPage01")->isChecked());
    // The entries act on the same switches as the tool bar: after one trigger each, both buttons
    // there have gone from on to off.
    child<QAction>(d.w, "HighlightSelected1")->trigger();
    child<QAction>(d.w, "AlwaysDrawPage01")->trigger();
    EXPECT_FALSE(child<QToolButton>(d.w, "CheckBox1")->isChecked());
    EXPECT_FALSE(child<QToolButton>(d.w, "ToolButton13")->isChecked());
    child<QAction>(d.w, "HighlightSelected1")->setChecked(true);
    Q_EMIT child<QMenu>(d.w, "PopupMenu1")->aboutToShow();
    EXPECT_FALSE(child<QAction>(d.w, "HighlightSelected1")->isChecked());
    child<QAction>(d.w, "AutoSave1")->trigger();
    EXPECT_EQ(saves, 1);
    // Passing null puts the window's own autosave back, which is why the next trigger makes a file
    // and leaves the counter alone.
    d.w->setAutosave(nullptr);
    child<QAction>(d.w, "AutoSave1")->trigger(); // the autosave itself: the first copy
    EXPECT_TRUE(d.questions.errors.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(d.base() + "AutoSave/Auto.0"));
    // The mouse tools open the menu at a screen point.
    d.w->popupMenuAt(d.w->mapToGlobal(QPoint(40, 60)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return child<QMenu>(d.w, "PopupMenu1")->isVisible(); }, 2000));
    EXPECT_TRUE(child<QAction>(d.w, "HighlightSelected1")->isChecked() == child<QToolButton>(d.w, "CheckBox1")->isChecked());
    child<QMenu>(d.w, "PopupMenu1")->hide();
}
