// The main window and its settings: the "Options" button, what Ok and Cancel re-apply,
// the game client page, and the autosave timer, redraw and menu entries.
#include "client/game_client.h"
#include "client_files.h"
#include "common/profile_file.h"
#include "designer_fixture.h"
#include "document/autosave.h"
#include "document/project_file.h"
#include "document/remove_element_command.h"
#include "settings/options_dialog.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>

using namespace morvane;
using morvane::test::answer;
using morvane::test::child;
using morvane::test::Designer;
using morvane::test::replaceLines;

namespace {

QStringList pageWithTwoTexts()
{
    return {"{BOP", "0", "text", "10", "20", "0", "First", "text", "30", "40", "0", "Second", "}EOP"};
}

QString autosaveFile(const Designer& d, int index)
{
    return d.base() + "AutoSave/Auto." + QString::number(index);
}

int autosaveFiles(const Designer& d)
{
    return QDir(d.base() + "AutoSave").entryList(QDir::Files).size();
}

// "Autosave on Redraw" in the settings file.
void onRedraw(Designer& d)
{
    ProfileFile file(d.base() + "Kestrin.INI");
    file.write("Files", "Auto1", "1");
    file.write("Files", "Auto2", "0");
}

// One tick of the autosave timer, as its interval ran out.
void tick(QTimer* timer)
{
    ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout"));
}

} // namespace

TEST(OptionsButton, OpensTheOptionsDialogShowingTheLiveSettings)
{
    Designer d;
    d.w->settings().rulerSkip = 12;
    bool shownSkip = false;
    d.questions.dialogs["TForm12"] = [&](QDialog* dialog) {
        shownSkip = dialog->findChild<QSpinBox*>("Skip")->value() == 12;
        return int(QDialog::Rejected);
    };
    QPushButton* options = d.button("OPTIONSBUT");
    ASSERT_TRUE(options->isEnabled());
    options->click();
    EXPECT_EQ(d.questions.shown, QStringList({"TForm12"}));
    EXPECT_TRUE(shownSkip);
    // The tabs of the dialog and the game client page after them.
    auto* tabs = d.windows.TForm12->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabText(tabs->count() - 1), "Game Client");
}

// The Options dialog's creation mode is set to "(1.1) Insert" and the dialog closed
// with the given button ("Button2" is Ok, "Button3" Cancel).
std::function<int(QDialog*)> chooseInsertModeAnd(const char* button)
{
    return [button](QDialog* dialog) {
        dialog->findChild<QComboBox*>("ComboBox3")->setCurrentIndex(0);
        dialog->findChild<QPushButton*>(button)->click();
        return int(dialog->result());
    };
}

TEST(OptionsButton, OkWritesTheSettingsFileAndReappliesTheCreationMode)
{
    Designer d; // no settings file: "(1.2) Real Draw", the brushes show
    ASSERT_TRUE(child<QGroupBox>(d.w, "Insert")->isHidden());
    d.questions.dialogs["TForm12"] = chooseInsertModeAnd("Button2");
    d.button("OPTIONSBUT")->click();
    EXPECT_TRUE(d.questions.errors.isEmpty()) << d.questions.errors.join("\n").toStdString();
    EXPECT_FALSE(child<QGroupBox>(d.w, "Insert")->isHidden());
    EXPECT_TRUE(child<QGroupBox>(d.w, "Brush")->isHidden());
    EXPECT_EQ(ProfileFile(d.w->settingsPath()).read("STYLE", "Drawengine", ""), "(1.1) Insert");
}

TEST(OptionsButton, ASettingsFileThatCannotBeWrittenIsReportedAndTheDialogStaysOpen)
{
    Designer d;
    d.w->setSettingsPath(d.base() + "no such folder/Kestrin.INI");
    bool stillOpen = false;
    d.questions.dialogs["TForm12"] = [&](QDialog* dialog) {
        dialog->findChild<QPushButton*>("Button2")->click();
        stillOpen = dialog->result() != QDialog::Accepted;
        return int(QDialog::Rejected);
    };
    d.button("OPTIONSBUT")->click();
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(d.questions.errors.size(), 1);
    EXPECT_TRUE(d.questions.errors[0].contains("no such folder")) << d.questions.errors[0].toStdString();
}

TEST(OptionsButton, CancelTakesBackWhatWasChanged)
{
    Designer d;
    // Start-up records only that the designer runs.
    const QByteArray before = test::readBytes(d.w->settingsPath());
    d.questions.dialogs["TForm12"] = chooseInsertModeAnd("Button3");
    d.button("OPTIONSBUT")->click();
    EXPECT_TRUE(child<QGroupBox>(d.w, "Insert")->isHidden());
    EXPECT_FALSE(child<QGroupBox>(d.w, "Brush")->isHidden());
    EXPECT_EQ(d.w->settings().drawEngine, "(1.2) Real Draw");
    EXPECT_EQ(test::readBytes(d.w->settingsPath()), before); // Cancel writes nothing
}

TEST(OptionsButton, SkipRedrawsTheRulersAtOnce)
{
    Designer d;
    const QImage before = d.w->canvas().rulerTopClean();
    QImage during;
    d.questions.dialogs["TForm12"] = [&](QDialog* dialog) {
        dialog->findChild<QSpinBox*>("Skip")->setValue(15);
        during = d.w->canvas().rulerTopClean();
        dialog->findChild<QPushButton*>("Button3")->click(); // Cancel
        return int(QDialog::Rejected);
    };
    d.button("OPTIONSBUT")->click();
    EXPECT_NE(during, before);
    EXPECT_EQ(d.w->canvas().rulerTopClean(), before); // Cancel: as it was
}

TEST(OptionsButton, OkOnTheGameClientPageAppliesTheClient)
{
    const QColor red(248, 0, 0);
    Designer d([&](Designer& self) {
        // Gump 0x13BE exists only in the client; the page places it.
        QImage gump(4, 3, QImage::Format_RGB32);
        gump.fill(red);
        morvane::test::writeGumpPair(self.base() + "client", {{0x13BE, gump}});
        morvane::test::writeHues(self.base() + "client", {});
    });
    d.load({"{BOP", "0", "gumppic", "5", "6", "13BE.bmp", "}EOP"});
    ASSERT_EQ(d.w->session().gameClient(), nullptr);
    const QString folder = d.base() + "client";
    d.questions.dialogs["TForm12"] = [&](QDialog* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>("ClientFolder");
        edit->setText(folder);
        QMetaObject::invokeMethod(edit, "editingFinished");
        dialog->findChild<QPushButton*>("Button2")->click();
        return int(QDialog::Accepted);
    };
    d.button("OPTIONSBUT")->click();
    ASSERT_NE(d.w->session().gameClient(), nullptr);
    EXPECT_EQ(d.w->session().gameClient()->folder(), folder);
    EXPECT_EQ(ProfileFile(d.w->settingsPath()).read("Game Client", "Folder", ""), folder);
    // Drawn at once from the client's art.
    const QImage page = child<PictureWidget>(d.w, "Image1")->picture();
    const QPoint at = QPoint(5, 6) - d.w->canvas().scrollOffset();
    EXPECT_EQ(page.pixel(at) | 0xFF000000, qRgb(255, 0, 0)); // the 15-bit red, widened
}

TEST(AutosaveTimer, FollowsTheSettings)
{
    const struct {
        const char* mode; // "Autosave on Redraw", "Autosave on time", "Autosave off"
        const char* key;  // its key in the settings file
        int every;        // minutes
        bool running;
    } cases[] = {
        {"on time", "Auto2", 3, true}, {"on redraw", "Auto1", 3, false}, {"off", "Auto3", 10, false}};
    for (const auto& c : cases) {
        Designer d([&](Designer& self) {
            ProfileFile file(self.base() + "Kestrin.INI");
            for (const char* key : {"Auto1", "Auto2", "Auto3"})
                file.write("Files", key, QString::fromLatin1(key) == c.key ? "1" : "0");
            file.write("Files", "Auto", QString::number(c.every));
        });
        QTimer* timer = child<QTimer>(d.w, "AutoSave");
        EXPECT_EQ(timer->isActive(), c.running) << c.mode;
        EXPECT_EQ(timer->interval(), c.every * 60000) << c.mode;
    }
}

TEST(AutosaveTimer, ATickWritesTheNextCopyOnlyWhenTheListChanged)
{
    Designer d; // the default mode: on time
    QTimer* timer = child<QTimer>(d.w, "AutoSave");
    tick(timer); // nothing changed since start-up
    EXPECT_EQ(autosaveFiles(d), 0);

    replaceLines(*d.w, pageWithTwoTexts());
    tick(timer);
    ASSERT_TRUE(QFileInfo::exists(autosaveFile(d, 0)));
    EXPECT_EQ(project_file::read(autosaveFile(d, 0)), pageWithTwoTexts());
    EXPECT_EQ(ProfileFile(d.w->settingsPath()).read("Files", "AutoCurrent", ""), "1");

    tick(timer); // unchanged: no second copy
    EXPECT_EQ(autosaveFiles(d), 1);
    d.w->document().push(new RemoveElementCommand(d.w->document(), 7));
    tick(timer);
    EXPECT_TRUE(QFileInfo::exists(autosaveFile(d, 1)));
    EXPECT_EQ(project_file::read(autosaveFile(d, 1)), d.lines());
}

TEST(AutosaveOnRedraw, WritesOnceForEachRedrawThatFindsTheListChanged)
{
    Designer d([](Designer& self) { onRedraw(self); });
    d.w->requestRedraw(); // unchanged
    EXPECT_EQ(autosaveFiles(d), 0);
    replaceLines(*d.w, pageWithTwoTexts());
    d.w->requestRedraw();
    d.w->requestRedraw(); // the same list again: not composed, not copied
    EXPECT_EQ(autosaveFiles(d), 1);
    d.w->document().push(new RemoveElementCommand(d.w->document(), 7));
    d.w->requestRedraw();
    EXPECT_EQ(autosaveFiles(d), 2);
    EXPECT_EQ(project_file::read(autosaveFile(d, 1)), d.lines());
}

TEST(AutosaveOnRedraw, AFolderThatCannotBeWrittenIsReportedOnceAndThePageStillDrawn)
{
    Designer d([](Designer& self) {
        onRedraw(self);
        // A file where the folder should be.
        QFile blocker(self.base() + "AutoSave");
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    });
    replaceLines(*d.w, pageWithTwoTexts());
    d.w->requestRedraw();
    d.w->document().push(new RemoveElementCommand(d.w->document(), 7));
    d.w->requestRedraw();
    EXPECT_EQ(d.questions.errors.size(), 1) << d.questions.errors.join("\n").toStdString();
    EXPECT_TRUE(d.questions.errors.value(0).startsWith("Cannot create file"))
        << d.questions.errors.value(0).toStdString();
    EXPECT_EQ(d.labels().size(), 1); // drawn: the list shows the one text left
}

TEST(AutosaveCommands, TheMouseToolAndThePopupMenuWriteACopyEachTime)
{
    Designer d;
    replaceLines(*d.w, pageWithTwoTexts());
    child<QAction>(d.w, "AutoSave1")->trigger();
    EXPECT_TRUE(QFileInfo::exists(autosaveFile(d, 0)));
    d.w->settings().mouseLeft = "AutoSave";
    d.w->canvas().mousePress(Qt::LeftButton, QPoint(1, 1));
    // Asked for by the user: written even though nothing changed.
    EXPECT_TRUE(QFileInfo::exists(autosaveFile(d, 1)));
    EXPECT_EQ(project_file::read(autosaveFile(d, 1)), pageWithTwoTexts());
}

TEST(OpenAutosave, OpensTheChosenCopyAsAnUnsavedDocument)
{
    Designer d;
    replaceLines(*d.w, pageWithTwoTexts());
    child<QAction>(d.w, "AutoSave1")->trigger();
    d.load(ElementList::initialLines());
    d.questions.dialogs["OpenAutosave"] = [](QDialog*) { return int(QDialog::Accepted); };
    child<QAction>(d.w, "OpenAutosave1")->trigger();
    EXPECT_EQ(d.questions.shown.value(0), "OpenAutosave");
    EXPECT_EQ(d.lines(), pageWithTwoTexts());
    EXPECT_TRUE(d.w->document().filePath().isEmpty()); // Save asks for a file
    EXPECT_TRUE(d.w->document().isModified());
    EXPECT_EQ(d.labels().size(), 2);

    // Cancel keeps the document.
    d.load(ElementList::initialLines());
    d.questions.dialogs["OpenAutosave"] = [](QDialog*) { return int(QDialog::Rejected); };
    child<QAction>(d.w, "OpenAutosave1")->trigger();
    EXPECT_EQ(d.lines(), ElementList::initialLines());
}
