/*
 * Clicks through the script import dialog and checks what it reports, what it hands over and when
 * it closes. Most tests use a local fixture that writes a script to a temporary folder and puts
 * recorders in place of the dialog's callbacks, so no main window is needed. Browse supplies the
 * path and fills the dialog list and the name field; Import then reads the named dialog and passes
 * its elements on. The last test runs the same dialog from the real main window, with prepared
 * answers standing in for the questions to the user.
 */
#include "app/app_windows_window.h"
#include "app/main_window.h"
#include "rendering/image_library.h"
#include "scripted_questions.h"
#include "scripts/import_dialog.h"
#include "test_support.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace morvane;

namespace {

// d_test has a position, a page and two texts, but its TEXT section has no entry 7, so importing
// it reports an error. d_clean has neither position nor PAGE line and imports without a report.
// The two cover both ways an import can end.
const QByteArray kScript = "[DIALOG d_test]\r\n100, 100\r\nPAGE 0\r\ngumppic 20 20 5054\r\ntext 40 60 95 0\r\n"
                           "text 40 80 95 7\r\n\r\n[DIALOG d_test TEXT]\r\nWelcome\r\n\r\n\r\n[DIALOG d_test BUTTON]\r\n"
                           "\r\n[DIALOG d_clean]\r\ngumppic 1 1 1\r\n[EOF]\r\n";

// The folder comes first because the library is built on its path, and the library comes before
// the dialog, which is given a pointer to it. The optional list tells an import that never
// happened from one that did.
struct Dialog {
    QTemporaryDir dir;
    ImageLibrary library{dir.path() + "/"};
    ImportDialog dialog;
    QString chosen;
    int redraws = 0;
    QStringList errors;
    std::optional<ElementList> replaced;

    Dialog()
    {
        test::writeBytes(dir.path() + "/dialogs.scp", kScript);
        dialog.library = &library;
        // An empty path stands for a cancelled file dialog.
        dialog.chooseFile = [this](const QString& filter) {
            EXPECT_EQ(filter, "Sphere Script|*.Scp");
            return chosen;
        };
        dialog.replaceDocument = [this](const ElementList& list) { replaced = list; };
        dialog.requestRedraw = [this] { ++redraws; };
        dialog.showError = [this](const QString& m) { errors.append(m); };
    }
    QStringList dialogList() const
    {
        QStringList out;
        const auto* list = dialog.findChild<QListWidget*>("DialogList");
        // A list that is not found reads as one without entries instead of crashing the test.
        for (int i = 0; list && i < list->count(); ++i)
            out.append(list->item(i)->text());
        return out;
    }
    QStringList errorList() const
    {
        QStringList out;
        for (int i = 0; i < dialog.ListBox1->count(); ++i)
            out.append(dialog.ListBox1->item(i)->text());
        return out;
    }
};

} // namespace

TEST(ImportDialog, ControlsAndTheirInitialTexts)
{
    Dialog d;
    EXPECT_EQ(d.dialog.objectName(), "TForm14");
    EXPECT_EQ(d.dialog.windowTitle(), "Import (55i - 99g only)");
    EXPECT_EQ(d.dialog.Edit1->text(), "Sphere Script to open");
    EXPECT_TRUE(d.dialog.Edit1->isReadOnly());
    EXPECT_EQ(d.dialog.Edit2->text(), "Name of Dialog");
    EXPECT_EQ(d.dialog.Button1->text(), "Browse");
    EXPECT_EQ(d.dialog.Button2->text(), "Import");
    EXPECT_EQ(d.dialog.Button3->text(), "Close");
    EXPECT_EQ(d.dialog.ProgressBar1->maximum(), 100);
}

TEST(ImportDialog, ImportBeforeBrowseListsNoSuchFile)
{
    Dialog d;
    QTest::mouseClick(d.dialog.Button2, Qt::LeftButton);
    // Before Browse the path field still holds its prompt, and Import takes that text for the file
    // name.
    EXPECT_EQ(d.errorList(), QStringList{"No such file (Sphere Script to open)"});
    EXPECT_FALSE(d.replaced);
    // Import asks for a redraw even when it fails.
    EXPECT_EQ(d.redraws, 1);
}

TEST(ImportDialog, BrowseThenImportReplacesTheDocument)
{
    Dialog d;
    d.chosen.clear(); // Cancel changes nothing
    QTest::mouseClick(d.dialog.Button1, Qt::LeftButton);
    EXPECT_EQ(d.dialog.Edit1->text(), "Sphere Script to open");
    d.chosen = d.dir.path() + "/dialogs.scp";
    QTest::mouseClick(d.dialog.Button1, Qt::LeftButton);
    EXPECT_EQ(d.dialog.Edit1->text(), d.chosen);

    // The script's dialogs are listed, and the first is picked for the name field.
    EXPECT_EQ(d.dialogList(), QStringList({"d_test (3 elements)", "d_clean (1 elements)"}));
    EXPECT_EQ(d.dialog.Edit2->text(), "d_test");

    d.dialog.Edit2->setText("nope");
    QTest::mouseClick(d.dialog.Button2, Qt::LeftButton);
    EXPECT_EQ(d.errorList(), QStringList{"I found no dialog in file with such name"});
    EXPECT_FALSE(d.replaced);

    // Dialog names match regardless of case: the script calls it d_test.
    d.dialog.Edit2->setText("D_TEST");
    // The dialog must be shown first, or isVisible() would be false whether or not the import
    // closed it.
    d.dialog.show();
    QTest::mouseClick(d.dialog.Button2, Qt::LeftButton);
    ASSERT_TRUE(d.replaced);
    // Art 5054 becomes its hexadecimal name 13BE.bmp. Text 0 is replaced by the entry "Welcome",
    // while text 7 has none and keeps its number as the text.
    EXPECT_EQ(d.replaced->lines(),
              QStringList({"{BOP", "0", "gumppic", "20", "20", "13BE.bmp", "text", "40", "60", "95", "Welcome", "text",
                           "40", "80", "95", "7", "}EOP", "LOCATION", "100", "100", "MISC", "0", "0"}));
    // With something to report, the dialog stays open on the list.
    EXPECT_EQ(d.errorList(), QStringList{"NO SUCH TEXT (7)"});
    EXPECT_TRUE(d.dialog.isVisible());
    // One redraw came from the failed import of "nope" and one from this one; browsing adds none.
    EXPECT_EQ(d.redraws, 2);
    EXPECT_EQ(d.dialog.ProgressBar1->value(), d.dialog.ProgressBar1->maximum());

    // Picking the other dialog in the list names it; double-clicking imports it, and with
    // nothing to report the dialog closes.
    auto* list = d.dialog.findChild<QListWidget*>("DialogList");
    ASSERT_TRUE(list);
    list->setCurrentRow(1);
    EXPECT_EQ(d.dialog.Edit2->text(), "d_clean");
    // Cleared so that the next check proves a new import and not the earlier one.
    d.replaced.reset();
    // The signal is emitted directly because the gesture that activates an item depends on the
    // platform's style.
    Q_EMIT list->itemActivated(list->item(1));
    ASSERT_TRUE(d.replaced);
    // Without a position in the script there is no LOCATION record, while MISC is still written.
    EXPECT_EQ(d.replaced->lines(), QStringList({"{BOP", "0", "gumppic", "1", "1", "1.bmp", "}EOP", "MISC", "0", "0"}));
    EXPECT_TRUE(d.errorList().isEmpty());
    EXPECT_FALSE(d.dialog.isVisible());
    EXPECT_EQ(d.dialog.result(), QDialog::Accepted);
}

TEST(ImportDialog, ButtonArtOutsideTheLibraryIsKeptOrAddedWhenTheUserSaysSo)
{
    Dialog d;
    test::writeBytes(d.dir.path() + "/art.scp",
                     "[DIALOG d_art]\r\nbutton 1 2 10 11 1 0 0\r\nbutton 1 9 10 11 1 0 0\r\n");
    QStringList questions;
    bool answer = false;
    d.dialog.askAddButtons = [&](const QString& question) {
        // Both variables are captured by reference, so the same callback answers yes once the flag
        // is changed further down.
        questions.append(question);
        return answer;
    };
    d.chosen = d.dir.path() + "/art.scp";
    QTest::mouseClick(d.dialog.Button1, Qt::LeftButton);
    EXPECT_EQ(d.dialog.Edit2->text(), "d_art");

    // No: the buttons keep their art numbers and the library is not touched.
    QTest::mouseClick(d.dialog.Button2, Qt::LeftButton);
    ASSERT_TRUE(d.replaced);
    EXPECT_EQ(d.replaced->line(5), "A B.art");
    ASSERT_EQ(questions.size(), 1); // one question for the whole import, naming the pair once
    EXPECT_EQ(questions.first().count("A B"), 1) << questions.first().toStdString();
    EXPECT_EQ(d.errorList(), QStringList{"Button art A B is in no library entry: kept as art numbers"});
    EXPECT_FALSE(QFile::exists(d.dir.path() + "/DATA/buttons/A B.CS"));
    EXPECT_FALSE(d.library.load(LibraryKind::Button, "A B.art").isNull()); // the marked plate

    // Yes: one entry for the pair, which both buttons name.
    answer = true;
    d.replaced.reset();
    QTest::mouseClick(d.dialog.Button2, Qt::LeftButton);
    ASSERT_TRUE(d.replaced);
    EXPECT_EQ(d.replaced->line(5), "A B.BMP");
    EXPECT_EQ(d.replaced->line(13), "A B.BMP");
    EXPECT_EQ(d.errorList(), QStringList({"Button art A B is in no library entry: kept as art numbers",
                                          "Button art A B added to the library as A B.BMP"}));
    EXPECT_EQ(test::readBytes(d.dir.path() + "/DATA/buttons/A B.CS"), QByteArray("A\r\nB\r\n"));
    EXPECT_FALSE(d.library.load(LibraryKind::Button, "A B.BMP").isNull());

    // A script that cannot be listed says so in the error list.
    d.chosen = d.dir.path() + "/gone.scp";
    QTest::mouseClick(d.dialog.Button1, Qt::LeftButton);
    EXPECT_EQ(d.errorList(), QStringList{"No such file (" + d.chosen + ")"});
    EXPECT_TRUE(d.dialogList().isEmpty());
}

TEST(ImportDialog, TheMainWindowTakesTheImportAndClearsTheSelection)
{
    QTemporaryDir dir;
    // The current directory belongs to the whole process, so it is kept here and put back at the
    // end for the tests that follow.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    test::ScriptedQuestions questions;
    AppWindows windows = createAppWindows(&questions);
    MainWindow* w = windows.TForm1;
    w->setSettingsPath(dir.filePath("Kestrin.INI"));
    w->show();
    ASSERT_TRUE(
        QTest::qWaitFor([w] { return !w->document().lines().isEmpty() && !w->findChild<QTimer*>("BOOT")->isActive(); }, 5000));
    test::writeBytes(dir.filePath("d.scp"), kScript);
    // Selects something first, or the 0 expected at the end would prove nothing.
    w->document().setSelection(2);
    questions.openFiles.enqueue(dir.filePath("d.scp"));
    questions.dialogs["TForm14"] = [](QDialog* dialog) {
        auto* import = static_cast<ImportDialog*>(dialog);
        import->Button1->click();
        import->Edit2->setText("d_test");
        import->Button2->click();
        // The missing text 7 keeps the dialog open, so this result is not Accepted; the document
        // has been replaced all the same.
        return import->result();
    };
    w->findChild<QAction*>("Import1")->trigger();
    // The page takes 17 lines: 2 to open it, 4 for the picture, 5 for each text and 1 to close it.
    // LOCATION and MISC add 3 each, which makes 23.
    EXPECT_EQ(w->document().list().count(), 23); // the elements, then the location and misc records
    EXPECT_EQ(w->document().selection(), 0);
    EXPECT_EQ(w->findChild<QComboBox*>("ComboBox1")->count(), 3); // redrawn: the imported elements are listed
    EXPECT_TRUE(questions.errors.isEmpty());
    delete w;
    // This has to come before the temporary folder is removed at the end of the scope, since some
    // platforms refuse to delete the current directory.
    QDir::setCurrent(previous);
}
