// What the designer keeps between runs, the recovery offer after a crash, and files
// dropped on the window, driven through the real main window.
#include "designer_fixture.h"

#include "common/profile_file.h"
#include "scripts/import_dialog.h"
#include "settings/remembered_places.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

using namespace morvane;
using morvane::test::Designer;

namespace {

const QByteArray kProject = "{BOP\r\n0\r\ngumppic\r\n5\r\n6\r\n1.bmp\r\n}EOP\r\n";
const QByteArray kCrashedWork = "{BOP\r\n0\r\ngumppic\r\n70\r\n80\r\n1.bmp\r\n}EOP\r\n";

QStringList recentEntries(const Designer& d)
{
    QStringList names;
    for (QAction* a : d.find<QMenu>("RecentProjects1")->actions())
        names.append(a->text());
    return names;
}

// Drops one local file on the window as a file manager would.
bool drop(Designer& d, const QString& path)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at = d.w->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(d.w, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(d.w, &dropped);
    QCoreApplication::processEvents();
    return true;
}

} // namespace

TEST(RememberedPlaces, RecentProjectsOpenAndForgetFilesThatHaveGone)
{
    Designer d([](Designer& d) {
        test::writeBytes(d.base() + "kept.MVN", kProject);
        ProfileFile settings(d.base() + "Kestrin.INI");
        writeRecentProjects(settings, {d.base() + "gone.MVN", d.base() + "kept.MVN"});
    });
    EXPECT_EQ(recentEntries(d), QStringList({"&1 gone.MVN", "&2 kept.MVN"}));

    d.action("RecentProject2")->trigger();
    EXPECT_EQ(d.w->document().filePath(), d.base() + "kept.MVN");
    ASSERT_EQ(d.questions.warnings.size(), 1);
    EXPECT_TRUE(d.questions.warnings[0].contains(d.base() + "gone.MVN")) << d.questions.warnings[0].toStdString();
    EXPECT_EQ(recentEntries(d), QStringList{"&1 kept.MVN"});

    // Save As puts the new name in front; the list outlives the window.
    d.questions.saveFiles.enqueue(d.base() + "copy.MVN");
    d.action("SaveAs1")->trigger();
    EXPECT_EQ(recentEntries(d), QStringList({"&1 copy.MVN", "&2 kept.MVN"}));
    EXPECT_EQ(readRecentProjects(ProfileFile(d.base() + "Kestrin.INI").snapshot()),
              QStringList({d.base() + "copy.MVN", d.base() + "kept.MVN"}));
}

TEST(RememberedPlaces, ACrashOffersTheAutosavedWorkAndACleanExitRecordsItself)
{
    const auto crashed = [](Designer& d) {
        test::writeBytes(d.base() + "saved.MVN", kProject);
        test::writeBytes(d.base() + "AutoSave/Auto.3", kCrashedWork);
        ProfileFile settings(d.base() + "Kestrin.INI");
        writeRecentProjects(settings, {d.base() + "saved.MVN"});
        markSessionRunning(settings); // the last run never recorded its exit
        d.questions.confirms.enqueue(true);
    };
    {
        Designer d(crashed);
        ASSERT_EQ(d.questions.asked.size(), 1);
        EXPECT_TRUE(d.questions.asked[0].startsWith("Morvane did not close properly last time."));
        // Recovered as an unsaved document, like Open Autosave.
        EXPECT_EQ(d.w->document().lines(), QStringList({"{BOP", "0", "gumppic", "70", "80", "1.bmp", "}EOP"}));
        EXPECT_TRUE(d.w->document().filePath().isEmpty());
        EXPECT_TRUE(d.w->document().isModified());

        // Closing without saving, then a clean exit.
        d.questions.saveChanges.enqueue(SaveChoice::Discard);
        EXPECT_TRUE(d.w->close());
        const ProfileSnapshot after = ProfileFile(d.base() + "Kestrin.INI").snapshot();
        EXPECT_FALSE(readSessionRecord(after).running);
        EXPECT_TRUE(readSessionRecord(after).cleanExit.isValid());
        EXPECT_FALSE(readWindowPlace(after).geometry.isEmpty());
    }
    {
        // Discard keeps the start-up document; the next start after it asks again, as
        // nothing recorded a clean exit.
        Designer d([&](Designer& d) {
            crashed(d);
            d.questions.confirms.clear();
            d.questions.confirms.enqueue(false);
        });
        EXPECT_EQ(d.questions.asked.size(), 1);
        EXPECT_EQ(d.w->document().lines(), QStringList({"{BOP", "0", "}EOP"}));
    }
}

TEST(RememberedPlaces, DroppedProjectsOpenAndDroppedScriptsOpenTheImport)
{
    Designer d([](Designer& d) {
        test::writeBytes(d.base() + "dropped.MVN", kProject);
        test::writeBytes(d.base() + "shop.scp", "[DIALOG d_shop]\r\ngumppic 1 1 1\r\n[EOF]\r\n");
        test::writeBytes(d.base() + "picture.png", "not a project");
    });
    EXPECT_FALSE(drop(d, d.base() + "picture.png"));

    // Unsaved work is offered for saving first; Cancel keeps it.
    test::replaceLines(*d.w, {"{BOP", "0", "}EOP", "MISC", "1", "0"});
    d.questions.saveChanges.enqueue(SaveChoice::Cancel);
    ASSERT_TRUE(drop(d, d.base() + "dropped.MVN"));
    EXPECT_TRUE(d.w->document().filePath().isEmpty());
    d.questions.saveChanges.enqueue(SaveChoice::Discard);
    ASSERT_TRUE(drop(d, d.base() + "dropped.MVN"));
    EXPECT_EQ(d.w->document().filePath(), d.base() + "dropped.MVN");

    // A script opens the Import dialog on it, its dialogs listed; Cancel imports nothing.
    d.questions.dialogs["TForm14"] = [&](QDialog* dialog) {
        auto* import = static_cast<ImportDialog*>(dialog);
        EXPECT_EQ(import->Edit1->text(), d.base() + "shop.scp");
        EXPECT_EQ(import->findChild<QListWidget*>("DialogList")->count(), 1);
        return int(QDialog::Rejected);
    };
    ASSERT_TRUE(drop(d, d.base() + "shop.scp"));
    EXPECT_TRUE(d.questions.shown.contains("TForm14"));
    EXPECT_EQ(d.w->document().filePath(), d.base() + "dropped.MVN");
}
