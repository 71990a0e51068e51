// The designer's history as a user meets it: every edit of the window undone and
// redone from the Edit menu, the step names, Save and Ctrl+S, and the question before
// unsaved work is set aside.
#include "designer_fixture.h"

#include "document/project_file.h"
#include "editing/button_options_dialog.h"
#include "editing/picture_picker_dialog.h"
#include "editing/settings_records_dialog.h"
#include "editing/text_entry_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QSpinBox>

using namespace morvane;
using morvane::test::answer;
using morvane::test::child;
using morvane::test::Designer;
using morvane::test::pick;

namespace {

const QStringList kPage = {"{BOP", "0",  "gumppic",   "1", "2", "A.bmp",     "text", "3",   "4",
                           "95",   "Hi", "resizepic", "0", "0", "Stone.bmp", "50",   "40",  "button",
                           "9",    "9",  "B.bmp",     "1", "0", "1",         "say",  "}EOP"};
constexpr int kText = 6;
constexpr int kFrame = 11;
constexpr int kButton = 17;

// Passed to the Designer constructor. It writes the pictures that kPage names, in the folder of
// their kind, and C.bmp, which only the Change Image case picks.
void prepareLibrary(Designer& d)
{
    d.writePicture("DATA/A.bmp");
    d.writePicture("DATA/C.bmp");
    d.writePicture("DATA/buttons/B.bmp");
    d.writePicture("DATA/resizepic/Stone.bmp");
}

} // namespace

// Each case gets a fresh window with the same page, makes one edit, and compares the whole line
// list and the selection after the undo and after the redo. An edit must therefore amount to
// exactly one history step.
TEST(UndoRedo, EveryEditOfTheWindowIsUndoneAndRedone)
{
    const struct {
        const char* name;
        int select; // record chosen first, 0 for none
        std::function<void(Designer&)> edit;
        // The step's bare name; the menu texts put "Undo " or "Redo " before it.
        QString step;
        // Selection expected after the redo, as an index into the edited list, or 0 where the edit
        // leaves nothing selected.
        int selectionAfter;
    } cases[] = {
        {"Remove", kText, [](Designer& d) { child<QPushButton>(d.w, "REMOVEBUT")->click(); }, "Remove", 0},
        {"Delete key", kButton, [](Designer& d) { d.action("DeleteKey")->trigger(); }, "Remove", 0},
        {"Clone", kText, [](Designer& d) { child<QAction>(d.w, "Clone1")->trigger(); }, "Clone", 25}, // the copy
        {"Send to back", kFrame, [](Designer& d) { child<QAction>(d.w, "SendSelectedtoFront1")->trigger(); }, "Send to Back",
         0},
        {"Send to front", 2, [](Designer& d) { child<QAction>(d.w, "SemdSelectedtoBack1")->trigger(); }, "Send to Front", 0},
        {"Nudges", kText,
         [](Designer& d) {
             // Four key presses in two directions must merge into one step: the single undo below
             // has to restore the first position and leave Undo disabled.
             for (int i = 0; i < 3; ++i)
                 d.w->nudgeKey(Qt::Key_Right);
             d.w->nudgeKey(Qt::Key_Down);
         },
         "Move", kText},
        {"X typed", kText, [](Designer& d) { child<QSpinBox>(d.w, "CSpinEdit1")->setValue(77); }, "Move", kText},
        {"Width typed", kFrame, [](Designer& d) { child<QSpinBox>(d.w, "CSpinEdit6")->setValue(120); }, "Resize", kFrame},
        {"Change Image", 2,
         [](Designer& d) {
             // The answer is stored under the dialog's name before the click, because the click is
             // what opens the dialog.
             d.questions.dialogs["TForm2"] = pick("C.bmp");
             child<QPushButton>(d.w, "CHANGEIMAGE")->click();
         },
         "Change Image", 2},
        {"Text options", kText,
         [](Designer& d) {
             d.questions.dialogs["TForm4"] =
                 answer<TextEntryDialog>([](TextEntryDialog* t) { t->Edit1->setText("Sell Items"); });
             child<QPushButton>(d.w, "EDITOPTIONS")->click();
         },
         "Change Text", kText},
        {"Button options", kButton,
         [](Designer& d) {
             d.questions.dialogs["TForm11"] = answer<ButtonOptionsDialog>([](ButtonOptionsDialog* o) {
                 o->Check1->setChecked(false);
                 o->CSpinEdit1->setValue(2);
             });
             child<QPushButton>(d.w, "EDITOPTIONS")->click();
         },
         "Button Options", kButton},
        {"Add Gumppic", 0,
         [](Designer& d) {
             d.questions.dialogs["TForm2"] = pick("A.bmp");
             d.w->addGumppic(30, 40);
         },
         "Add Gumppic", 25},
        {"Location", 0,
         [](Designer& d) {
             d.questions.dialogs["TForm9"] = answer<LocationDialog>([](LocationDialog* l) {
                 l->CSpinEdit1->setValue(120);
                 l->CSpinEdit2->setValue(80);
             });
             d.button("LOCATIONBUT")->click();
         },
         "Location on Screen", 0},
        {"Misc", 0,
         [](Designer& d) {
             d.questions.dialogs["TForm13"] =
                 answer<MiscDialog>([](MiscDialog* m) { m->canNotMove->setChecked(true); });
             d.button("MISCBUT")->click();
         },
         "Misc Dialog", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Designer d(prepareLibrary);
        d.load(kPage);
        if (c.select)
            ASSERT_TRUE(d.w->selectRecord(c.select));
        const QStringList before = d.lines();
        QAction* undo = d.action("Undo1");
        QAction* redo = d.action("Redo1");
        // Loading and selecting must not count as steps, or the history could not be empty again
        // after one undo.
        ASSERT_FALSE(undo->isEnabled());

        c.edit(d);
        const QStringList after = d.lines();
        // Ends the test if the edit changed nothing, since undo and redo would then compare equal
        // lists and prove nothing.
        ASSERT_NE(after, before);
        EXPECT_TRUE(d.questions.errors.isEmpty()) << d.questions.errors.join("; ").toStdString();
        EXPECT_TRUE(undo->isEnabled());
        EXPECT_EQ(undo->text(), "Undo " + c.step);
        EXPECT_FALSE(redo->isEnabled());

        undo->trigger();
        EXPECT_EQ(d.lines(), before);
        EXPECT_EQ(d.w->document().selection(), c.select);
        if (c.select) // the Modify panel shows the element again
            EXPECT_EQ(child<QComboBox>(d.w, "ComboBox2")->currentText(), QString::number(c.select));
        // Disabled after a single undo: the edit left one step in the history and not several.
        EXPECT_FALSE(undo->isEnabled());
        EXPECT_EQ(redo->text(), "Redo " + c.step);

        redo->trigger();
        EXPECT_EQ(d.lines(), after);
        // Redo selects what the edit had left selected, for instance the copy at 25 after Clone
        // and nothing after Remove.
        EXPECT_EQ(d.w->document().selection(), c.selectionAfter);
        // The canvas shows the list as it now is.
        EXPECT_EQ(d.w->session().drawCache().DATACACHE, after);
    }
}

TEST(UndoRedo, ShortcutsOfTheEditAndFileMenus)
{
    Designer d;
    EXPECT_TRUE(d.find<QMenu>("Edit1")->menuAction()->isVisible());
    EXPECT_EQ(d.action("Undo1")->shortcut(), QKeySequence("Ctrl+Z"));
    // The order counts in this comparison: the first key is the main one, which shortcut() would
    // return.
    EXPECT_EQ(d.action("Redo1")->shortcuts(),
              QList<QKeySequence>({QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));
    EXPECT_EQ(d.action("DeleteKey")->shortcut(), QKeySequence(QKeySequence::Delete));
    EXPECT_EQ(d.action("Save1")->shortcut(), QKeySequence("Ctrl+S"));
    EXPECT_TRUE(d.action("Save1")->isVisible());
    // With an empty history the text carries no step name.
    EXPECT_EQ(d.action("Undo1")->text(), "Undo");
}

// Two actions of one window on the same key make Qt treat the key as ambiguous: neither runs.
TEST(UndoRedo, NoTwoActionsOfTheWindowShareAKey)
{
    Designer d;
    // Maps the text of a key to the object name of the action that has it.
    QMap<QString, QString> owner;
    for (QAction* a : d.w->findChildren<QAction*>()) {
        // Goes through shortcuts() and not shortcut(), so that second keys such as Ctrl+Y are
        // compared too. An action without a key adds nothing.
        for (const QKeySequence& key : a->shortcuts()) {
            const QString text = key.toString();
            EXPECT_FALSE(owner.contains(text))
                << text.toStdString() << " is on " << owner.value(text).toStdString() << " and "
                << a->objectName().toStdString();
            owner.insert(text, a->objectName());
        }
    }
    // These two differ only by Shift, which makes them separate entries in the map.
    EXPECT_EQ(d.action("Duplicate1")->shortcut(), QKeySequence("Ctrl+D"));
    EXPECT_EQ(d.action("Clone1")->shortcut(), QKeySequence("Ctrl+Shift+D"));
}

TEST(UndoRedo, PageSwitchAndUndoAcrossPages)
{
    Designer d;
    d.load(kPage);
    // Setting the spin box from 0 straight to 2 makes a block numbered 2 and none for page 1, so
    // block numbers may have gaps.
    child<QSpinBox>(d.w, "CSpinEdit3")->setValue(2); // no block yet: one is made, as a step
    EXPECT_EQ(d.lines(), kPage + QStringList({"{BOP", "2", "}EOP"}));
    EXPECT_EQ(d.action("Undo1")->text(), "Undo Page 2");
    // Undoing the step removes the block of the page on show, so the window has to go back to page
    // 0 as well.
    d.action("Undo1")->trigger();
    EXPECT_EQ(d.lines(), kPage);
    EXPECT_EQ(child<QSpinBox>(d.w, "CSpinEdit3")->value(), 0);
    EXPECT_EQ(d.w->currentPage(), "0");

    // An edit on page 0, undone while page 1 is shown, brings page 0 back.
    ASSERT_TRUE(d.w->selectRecord(kText));
    child<QPushButton>(d.w, "REMOVEBUT")->click();
    // Page 1 has no block either, so this switch adds its own step on top of the remove. That is
    // why two undos follow.
    child<QSpinBox>(d.w, "CSpinEdit3")->setValue(1);
    d.action("Undo1")->trigger(); // the page block of page 1
    d.action("Undo1")->trigger(); // the remove
    EXPECT_EQ(d.lines(), kPage);
    EXPECT_EQ(child<QSpinBox>(d.w, "CSpinEdit3")->value(), 0);
    // The undone remove also selects the text record again, although the page was changed in
    // between.
    EXPECT_EQ(d.w->document().selection(), kText);
}

TEST(UndoRedo, SaveWritesTheCurrentFileOrAsksForOne)
{
    Designer d;
    QLabel* status = d.find<QLabel>("DocumentName");
    // Stops here if the label is not found, as the next lines use the pointer.
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(), "Untitled");
    d.load(kPage);
    d.w->nudgeKey(Qt::Key_Right); // nothing selected: no change
    EXPECT_EQ(status->text(), "Untitled");
    ASSERT_TRUE(d.w->selectRecord(kText));
    d.w->nudgeKey(Qt::Key_Right);
    // The star marks changes that are not saved yet; it goes away with the next save.
    EXPECT_EQ(status->text(), "Untitled *");
    const QStringList nudged = d.lines();
    // No file yet: Save asks like Save As.
    const QString path = d.dir.filePath("Shop.MVN");
    // The name is given without an extension, while the file is expected at Shop.MVN: Save adds
    // the extension itself.
    d.questions.saveFiles.enqueue(d.dir.filePath("Shop"));
    d.action("Save1")->trigger();
    EXPECT_EQ(project_file::read(path), nudged);
    // The label shows the file name without its folder.
    EXPECT_EQ(status->text(), "Shop.MVN");
    EXPECT_FALSE(d.w->document().isModified());
    // Then Ctrl+S writes there without a question.
    ASSERT_TRUE(d.w->selectRecord(kText));
    child<QPushButton>(d.w, "REMOVEBUT")->click();
    EXPECT_EQ(status->text(), "Shop.MVN *");
    // Qt runs a window's shortcuts only while that window is active, so the key press below needs
    // this first.
    d.activate();
    QTest::keyClick(d.w, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(project_file::read(path), d.lines());
    EXPECT_EQ(child<QLabel>(d.w, "Label8")->text(), "Project Saved");
    // The one queued name was used up by the first Save.
    EXPECT_TRUE(d.questions.saveFiles.isEmpty());
    EXPECT_EQ(status->text(), "Shop.MVN");
}

// Every command goes through three rounds on the same edited document: cancelled, save without a
// file name, and save into a file. The first two must leave the lines and the window as they were.
TEST(UndoRedo, UnsavedWorkIsNeverSetAsideSilently)
{
    const struct {
        const char* name;
        std::function<void(Designer&)> command;
    } commands[] = {
        {"New", [](Designer& d) { d.action("New1")->trigger(); }},
        {"Open", [](Designer& d) { d.action("Open1")->trigger(); }},
        {"Import", [](Designer& d) { d.action("Import1")->trigger(); }},
        {"Exit", [](Designer& d) { d.action("Exit1")->trigger(); }},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.name);
        Designer d;
        d.load(kPage);
        ASSERT_TRUE(d.w->selectRecord(kText));
        child<QPushButton>(d.w, "REMOVEBUT")->click();
        const QStringList edited = d.lines();
        const QString project = d.dir.filePath("p.MVN");
        // A readable project whose lines differ from the edited ones, so opening it by mistake
        // would show in the comparison of the lines.
        project_file::write(project, ElementList::initialLines());

        // Cancel: nothing happens.
        d.questions.saveChanges.enqueue(SaveChoice::Cancel);
        d.questions.openFiles.enqueue(project);
        c.command(d);
        // The list of questions grows over the rounds and is not reset, which is why the last
        // round expects three entries.
        EXPECT_EQ(d.questions.asked, QStringList{"Save changes to Untitled?"});
        EXPECT_EQ(d.lines(), edited);
        EXPECT_TRUE(d.w->isVisible());
        // No dialog of the command itself may have opened after Cancel.
        EXPECT_TRUE(d.questions.shown.isEmpty());

        // Save, with the file question cancelled: still nothing happens.
        d.questions.saveChanges.enqueue(SaveChoice::Save);
        c.command(d);
        EXPECT_EQ(d.lines(), edited);
        EXPECT_TRUE(d.w->isVisible());

        // Save into a file: written, then the command goes on.
        d.questions.saveChanges.enqueue(SaveChoice::Save);
        d.questions.saveFiles.enqueue(d.dir.filePath("Kept.MVN"));
        // Closes this dialog at once if the command, now allowed to go on, opens it.
        d.questions.dialogs["TForm14"] = [](QDialog*) { return int(QDialog::Rejected); };
        c.command(d);
        // The file must hold the lines from before the command, even when the command has replaced
        // the document since.
        EXPECT_EQ(project_file::read(d.dir.filePath("Kept.MVN")), edited);
        // One question in each round: a successful save is not followed by another question.
        EXPECT_EQ(d.questions.asked.size(), 3);
    }

    // Discard, and an unmodified document asks nothing.
    Designer d;
    d.load(kPage);
    ASSERT_TRUE(d.w->selectRecord(kText));
    child<QPushButton>(d.w, "REMOVEBUT")->click();
    d.questions.saveChanges.enqueue(SaveChoice::Discard);
    d.action("New1")->trigger();
    EXPECT_EQ(d.lines(), ElementList::initialLines());
    EXPECT_FALSE(d.action("Undo1")->isEnabled()); // New starts a fresh history
    // The document is unmodified after the first New, so this second one must add no question to
    // the list.
    d.action("New1")->trigger();
    EXPECT_EQ(d.questions.asked, QStringList{"Save changes to Untitled?"});
    EXPECT_TRUE(d.w->close());
}

TEST(UndoRedo, TheCloseBoxAsksWithTheFileName)
{
    Designer d;
    const QString path = d.dir.filePath("Shop.MVN");
    project_file::write(path, kPage);
    d.questions.openFiles.enqueue(path);
    d.action("Open1")->trigger();
    ASSERT_TRUE(d.w->selectRecord(kText));
    child<QPushButton>(d.w, "REMOVEBUT")->click();
    d.questions.saveChanges.enqueue(SaveChoice::Cancel);
    // close() returns false when the window refuses to close.
    EXPECT_FALSE(d.w->close());
    EXPECT_EQ(d.questions.asked, QStringList{"Save changes to Shop.MVN?"});
    EXPECT_TRUE(d.w->isVisible());
    // The document already has a path from Open, so no file name needs to be queued here.
    d.questions.saveChanges.enqueue(SaveChoice::Save);
    EXPECT_TRUE(d.w->close());
    EXPECT_EQ(project_file::read(path), d.lines());
}
