// UPDATE's window in-process: what it shows when the new build is refused, and when
// it starts the designer.
#include "update_fixture.h"
#include "updater_window.h"

#include <QLabel>
#include <QPushButton>

using namespace morvane;
using namespace morvane::test;

namespace {

// Runs UpdaterWindow on a scratch folder that holds a running build, a new build and its
// signature, and records each start of the designer instead of launching it. A test writes the
// three files first, then calls start(), which sets the recorder before the window is shown, and
// then runs the event loop until the button appears or a start is recorded. Which key signed the
// new build decides the path.
struct Updater {
    ScratchFolder folder;
    TestRelease release;
    QStringList started;
    std::unique_ptr<UpdaterWindow> window;

    void start()
    {
        window = std::make_unique<UpdaterWindow>(QDir(folder.dir.path()), release.key.publicKey);
        window->startDesigner = [this](const QString& program, const QString& where) {
            started.append(program + "|" + where);
        };
        window->show();
    }
    QLabel* label() const { return window->findChild<QLabel*>("Label1"); }
    QPushButton* ok() const { return window->findChild<QPushButton*>("Button1"); }
};

// Mends: a refused build was reported on stderr only, where no user looks.
TEST(UpdaterWindow, ARefusedBuildIsExplainedBeforeTheRunningBuildStarts)
{
    struct Case {
        const char* name;
        std::function<void(QWidget*, QPushButton*)> goOn;
    };
    // Both ways out of the message have to lead to the same start of the old build.
    const Case cases[] = {
        {"Ok", [](QWidget*, QPushButton* ok) { QTest::mouseClick(ok, Qt::LeftButton); }},
        {"the close box", [](QWidget* w, QPushButton*) { w->close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Updater u;
        TestRelease stranger;
        writeBytes(u.folder.path("Kestrin"), "old");
        writeBytes(u.folder.path("Kestrin.new"), "new");
        // The signature fits the bytes but comes from another key, so the window's public key does
        // not accept it.
        writeBytes(u.folder.path("Kestrin.new.sig"), stranger.sign("new"));
        u.start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return u.ok()->isVisible(); }, 5000));
        EXPECT_TRUE(u.label()->text().startsWith("The update could not be verified")) << u.label()->text().toStdString();
        EXPECT_TRUE(u.window->rect().contains(u.label()->geometry()));
        EXPECT_TRUE(u.window->rect().contains(u.ok()->geometry()));
        EXPECT_TRUE(u.started.isEmpty()) << "the designer waits for the user";
        // The refused build and its signature are gone while the message is still showing, before
        // the user has answered.
        EXPECT_EQ(u.folder.entries(), QStringList{"Kestrin"});
        c.goOn(u.window.get(), u.ok());
        // Exactly one entry is expected, so going on and the window closing must not each start
        // the designer.
        EXPECT_EQ(u.started, QStringList{u.folder.path("Kestrin") + "|" + u.folder.dir.path()});
        EXPECT_FALSE(u.window->isVisible());
    }
}

TEST(UpdaterWindow, AVerifiedBuildIsSwappedInAndStartedAtOnce)
{
    Updater u;
    writeBytes(u.folder.path("Kestrin"), "old");
    writeBytes(u.folder.path("Kestrin.new"), "new");
    writeBytes(u.folder.path("Kestrin.new.sig"), u.release.sign("new"));
    u.start();
    // Before the swap the window cannot be closed.
    u.window->close();
    EXPECT_TRUE(u.window->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !u.started.isEmpty(); }, 5000));
    EXPECT_FALSE(u.ok()->isVisible());
    EXPECT_EQ(readBytes(u.folder.path("Kestrin")), "new");
    EXPECT_EQ(u.folder.entries(), QStringList{"Kestrin"});
    EXPECT_FALSE(u.window->isVisible());
}

} // namespace
