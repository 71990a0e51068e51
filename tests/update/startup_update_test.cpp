// The update client inside the designer: the network stage of start-up in the "System
// Update" window, the news window and Help > "Next Version", against a loopback server.
#include "app/app_windows_window.h"
#include "app/system_update_window.h"
#include "app/update_checks_window.h"
#include "app/main_window.h"
#include "scripted_questions.h"
#include "settings/options_dialog.h"
#include "update/news_window.h"
#include "update_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

using namespace morvane;
using namespace morvane::test;

namespace {

// Large enough to watch a transfer in progress: the Truncated and Stalled shapes send 20000 of
// these bytes.
const QByteArray kNewBuildBytes(40000, 'N');
// Served as "Kestrin" and stored in the program folder as "Kestrin.new".
const ReleaseFile kBuild{"Kestrin", "Kestrin.new", kNewBuildBytes};
const ReleaseFile kNote{"note", "NEW.TEMP", "A note"};

// A designer whose program lives in one scratch folder and which was started in
// another (the current directory), with updates from a loopback server signed with
// the test's release key; starting UPDATE is recorded, not done.
struct UpdatingDesigner {
    // The destructor deletes the main window in its body, before the members go, so the server,
    // the folders and the scripted questions outlive the windows that use them.
    ScratchFolder folder;
    QTemporaryDir program;
    LoopbackHttpServer server;
    TestRelease release;
    ScriptedQuestions questions;
    AppWindows windows;
    MainWindow* w = nullptr;
    QStringList started; // "program|folder"
    QStringList newsShown;
    int confirmations = 0;

    // settings: the "[STARTUP]" keys; serve: what the server holds before start-up;
    // installed: a copy the package manager installed.
    UpdatingDesigner(const QByteArray& settings, const std::function<void(UpdatingDesigner&)>& serve,
                     const QString& url = QString("server"), bool installed = false)
    {
        // Settings and server content must be in place before the window is shown, since start-up
        // reads both.
        writeBytes(folder.path("Kestrin.INI"), "[STARTUP]\r\n" + settings);
        if (serve)
            serve(*this);
        windows = createAppWindows(&questions);
        w = windows.TForm1;
        w->setSettingsPath(folder.path("Kestrin.INI"));
        // "server" is a marker for the loopback address, whose port is known only once the server
        // member exists. Other values pass through unchanged, so an empty string means no update
        // URL.
        const QString base = url == "server" ? server.baseUrl() : url;
        // The running version is 141: a published 142 is newer, and a published 141 is the same.
        windows.updates->client().setSource(UpdateSource{base, release.key.publicKey, 141, program.path()});
        // Returning true tells the update code that UPDATE was started, so it goes on to close the
        // designer.
        windows.updates->startProgram = [this](const QString& program, const QString& where) {
            started.append(program + "|" + where);
            return true;
        };
        windows.updates->confirm = [this](QWidget*) {
            ++confirmations;
            return true;
        };
        windows.updates->packaged = [installed] { return installed; };
        // Answers the news window by its object name, keeps the text it would have shown and
        // accepts it, so no test blocks on that dialog. The cast relies on "TForm16" being a
        // NewsWindow.
        questions.dialogs.insert("TForm16", [this](QDialog* d) {
            newsShown.append(static_cast<NewsWindow*>(d)->text());
            return int(QDialog::Accepted);
        });
        w->resize(671, 518);
        // Shown last, once the hooks are set. Some tests still replace a hook or start a timer
        // after the constructor returns, which relies on start-up doing its work from the event
        // loop.
        w->show();
    }
    ~UpdatingDesigner() { delete w; }

    SystemUpdateWindow* progress() const { return windows.TForm15; }
    QStringList programEntries() const { return QDir(program.path()).entryList(QDir::Files, QDir::Name); }
    QString programPath(const QString& name) const { return program.filePath(name); }
    // Both conditions are needed: a hidden progress window could also mean that it has not opened
    // yet, and the font status appears while it is still open. Gives false after 10 seconds.
    bool waitForFirstPage() const
    {
        return QTest::qWaitFor([this] { // The last step of start-up names the font engine; the progress closes after it.
            return progress()->statusHistory.contains("Loading Font engine...") && !progress()->isVisible();
        },
                               10000);
    }
};

TEST(StartupUpdate, WithoutAnUpdateUrlStartupIsAsBefore)
{
    // Both checks are switched on, so it is the empty URL alone that keeps start-up off the
    // network. The empty serve function is skipped by the constructor.
    UpdatingDesigner d("UPDATE=1\r\nNEWS=1\r\n", {}, QString());
    ASSERT_TRUE(d.waitForFirstPage());
    EXPECT_EQ(d.progress()->statusHistory,
              (QStringList{"Loading Saved data", "Checking Data", "Loading Font engine..."}));
    // The bar counts start-up steps, here one for each of the three statuses.
    EXPECT_EQ(d.progress()->ProgressBar2->value(), 3);
    EXPECT_TRUE(d.server.requests.isEmpty());
    EXPECT_TRUE(d.started.isEmpty());
}

TEST(StartupUpdate, SameVersionFinishesStartupWithTheVersionFileCounted)
{
    // The server offers 141, which is also the running version, so there is nothing to confirm or
    // download.
    UpdatingDesigner d("UPDATE=1\r\nNEWS=0\r\n", [](UpdatingDesigner& d) {
        d.release.publish(d.server, "morvane.txt", "141\r\nKestrin\r\nKestrin.new\r\n");
    });
    ASSERT_TRUE(d.waitForFirstPage());
    EXPECT_EQ(d.progress()->statusHistory, (QStringList{"Loading Saved data", "Checking For updates",
                                                        "Checking Data", "Loading Font engine..."}));
    // One more than without an update URL, because the version check counts as a step.
    EXPECT_EQ(d.progress()->ProgressBar2->value(), 4);
    EXPECT_EQ(d.progress()->Edit1->text(), "141");
    EXPECT_EQ(d.progress()->Edit2->text(), d.server.baseUrl());
    EXPECT_EQ(d.confirmations, 0);
    EXPECT_TRUE(d.w->isVisible());
    EXPECT_TRUE(d.started.isEmpty());
}

TEST(StartupUpdate, NewerVersionDownloadsClosesTheDesignerAndStartsUpdate)
{
    UpdatingDesigner d("UPDATE=1\r\nNEWS=1\r\n", [](UpdatingDesigner& d) {
        d.server.serve("NEWS.txt", "Fresh news\r\n");
        d.release.publishRelease(d.server, 142, {kNote, kBuild});
    });
    // Waits for UPDATE to be started and not for the first page: this start-up ends with the
    // designer closing, so the font step never comes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d.started.isEmpty(); }, 10000));
    EXPECT_EQ(d.newsShown, QStringList{"Fresh news"});
    EXPECT_EQ(d.confirmations, 1);
    // UPDATE runs in the program's folder, not where the designer was started.
    EXPECT_EQ(d.started, QStringList{d.programPath("UPDATE") + "|" + d.program.path()});
    EXPECT_EQ(d.progress()->statusHistory, (QStringList{"Loading Saved data", "Checking news",
                                                        "Checking For updates", "Updating to new Version"}));
    EXPECT_EQ(d.progress()->ListBox1->count(), 9);
    // This bar counts bytes of the file in transfer and ends at the size of the build, 40000, not
    // of the note.
    EXPECT_EQ(d.progress()->ProgressBar1->value(), kNewBuildBytes.size());
    EXPECT_EQ(d.progress()->ProgressBar2->value(), 2);
    // The close follows the start of UPDATE, so it needs its own wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !d.w->isVisible(); }, 5000)) << "the designer closes";
    EXPECT_EQ(readBytes(d.programPath("Kestrin.new")), kNewBuildBytes);
    EXPECT_EQ(readBytes(d.programPath("NEW.TEMP")), "A note");
    EXPECT_EQ(d.folder.entries(), QStringList{"Kestrin.INI"}) << "nothing lands where the designer was started";
}

TEST(StartupUpdate, AnInstalledPackageShowsTheNewsButNeverDownloadsABuild)
{
    // The program folder of a package belongs to root: UPDATE could not replace it.
    UpdatingDesigner d(
        "UPDATE=1\r\nNEWS=1\r\n",
        [](UpdatingDesigner& d) {
            d.server.serve("NEWS.txt", "Fresh news\r\n");
            d.release.publishRelease(d.server, 142, {kNote, kBuild});
        },
        QString("server"), true);
    // Here start-up does reach the first page, although the server offers a newer version.
    ASSERT_TRUE(d.waitForFirstPage());
    // The news and the package message share one window, separated by a blank line.
    EXPECT_EQ(d.newsShown, QStringList{"Fresh news\n\n" + kPackageUpdatesMessage});
    EXPECT_EQ(d.confirmations, 0);
    EXPECT_TRUE(d.started.isEmpty());
    EXPECT_FALSE(d.progress()->statusHistory.contains("Checking For updates"));
    // Not even the version file is requested, so the update check is skipped as a whole and not
    // just declined.
    EXPECT_EQ(d.server.requestedPaths(), QStringList{"NEWS.txt"});
    EXPECT_EQ(d.programEntries(), QStringList());
    EXPECT_TRUE(d.w->isVisible());
    // The Options say why the update check is off.
    auto* check = d.windows.TForm12->findChild<QCheckBox*>("CheckBox2");
    // Found by object name; a null pointer would crash the lines below, so the test stops here
    // instead.
    ASSERT_TRUE(check);
    EXPECT_FALSE(check->isEnabled());
    EXPECT_EQ(check->toolTip(), kPackageUpdatesMessage);
}

TEST(StartupUpdate, AnInstalledPackageWithoutAnUpdateUrlStillSaysWhereUpdatesComeFrom)
{
    UpdatingDesigner d("UPDATE=1\r\nNEWS=1\r\n", {}, QString(), true);
    ASSERT_TRUE(d.waitForFirstPage());
    // With no URL there is no news to fetch, so the package message stands alone, without the
    // blank line that joins the two above.
    EXPECT_EQ(d.newsShown, QStringList{kPackageUpdatesMessage});
    EXPECT_TRUE(d.server.requests.isEmpty());
    EXPECT_EQ(d.progress()->ProgressBar2->value(), 3);
}

TEST(StartupUpdate, AFailedDownloadOffersCancelUpdateAndGoesOnWithTheRunningBuild)
{
    UpdatingDesigner d("UPDATE=1\r\n", [](UpdatingDesigner& d) {
        // The order matters: publishing puts the intact, signed build on the server, and the
        // serve() below then replaces only its body. The other way round, publishing would restore
        // the whole file.
        d.release.publishRelease(d.server, 142, {kBuild});
        d.server.serve("Kestrin", kNewBuildBytes, LoopbackHttpServer::Shape::Truncated);
    });
    // The System Update window is modal: the user's click comes from inside its loop.
    QPushButton* cancel = d.progress()->findChild<QPushButton*>("Button1");
    QLabel* status = d.progress()->Label1;
    QString label;
    // This flag and the next start at the failing value, so the test cannot pass if the handler
    // never gets to look.
    bool partLeft = true;
    bool wrapped = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        // The button also shows during a download, so its visibility alone does not mean that the
        // error has arrived.
        if (!cancel->isVisible() || !status->text().startsWith("Error On update"))
            return;
        // Stopped before the click, so the handler acts only once.
        user.stop();
        label = status->text();
        // Taken before the click, which shows that the failure itself cleaned up and not the
        // button.
        partLeft = !d.programEntries().isEmpty() || d.folder.entries() != QStringList{"Kestrin.INI"};
        // The long reason wraps inside the window instead of being cut.
        wrapped = status->height() >= status->heightForWidth(status->width()) &&
                  d.progress()->rect().contains(status->geometry()) &&
                  d.progress()->rect().contains(cancel->geometry());
        EXPECT_EQ(cancel->text(), "Cancel Update");
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    // The polling has to be running before the wait below enters the event loop, as nothing else
    // would press the button.
    user.start(20);
    // Should the button never come, the window is closed so the test fails, not hangs.
    QTimer::singleShot(15000, d.progress(), [&] { d.progress()->reject(); });
    ASSERT_TRUE(d.waitForFirstPage());
    // The error names the file by its remote name.
    EXPECT_TRUE(label.startsWith("Error On update: Kestrin - ")) << label.toStdString();
    EXPECT_TRUE(wrapped) << "the error shows whole";
    EXPECT_FALSE(partLeft) << "nothing of the download is left";
    EXPECT_TRUE(d.w->isVisible());
    EXPECT_FALSE(cancel->isVisible());
    // Skips the four statuses up to and including the error, and compares just the steps that must
    // still follow.
    EXPECT_EQ(d.progress()->statusHistory.mid(4), (QStringList{"Checking Data", "Loading Font engine..."}));
    EXPECT_TRUE(d.started.isEmpty());
}

TEST(StartupUpdate, ATamperedBuildIsRefusedAndStartupGoesOn)
{
    UpdatingDesigner d("UPDATE=1\r\n", [](UpdatingDesigner& d) {
        d.release.publishRelease(d.server, 142, {kBuild});
        // The body is longer than the signed one but comes whole and with a matching length, so
        // the transfer itself succeeds and only verification can refuse it.
        d.server.serve("Kestrin", kNewBuildBytes + "tampered");
    });
    ASSERT_TRUE(d.waitForFirstPage());
    // The refusal comes as a warning, which the scripted questions record; no click on Cancel
    // Update is needed to go on.
    EXPECT_EQ(d.questions.warnings, QStringList{"The update could not be verified"});
    EXPECT_EQ(d.programEntries(), QStringList());
    EXPECT_TRUE(d.started.isEmpty());
    EXPECT_TRUE(d.w->isVisible());
}

// Mends: closing the window while a build downloads left start-up unfinished (no font)
// and swapped the build in anyway once the transfer ended.
TEST(StartupUpdate, StoppingADownloadCancelsTheUpdateAndStartupFinishes)
{
    // Pairs a label for the failure trace with one way a user can stop the download.
    struct Case {
        const char* name;
        std::function<void(SystemUpdateWindow*)> stop;
    };
    const Case cases[] = {
        {"the close box", [](SystemUpdateWindow* w) { w->close(); }},
        {"Escape", [](SystemUpdateWindow* w) { QTest::keyClick(w, Qt::Key_Escape); }},
        {"Cancel Update",
         [](SystemUpdateWindow* w) {
             QPushButton* cancel = w->findChild<QPushButton*>("Button1");
             EXPECT_TRUE(cancel->isVisible()) << "Cancel Update shows while downloading";
             QTest::mouseClick(cancel, Qt::LeftButton);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new designer, server and pair of folders for each case, so nothing left by one can
        // hide a fault in the next.
        UpdatingDesigner d("UPDATE=1\r\n", [](UpdatingDesigner& d) {
            d.release.publishRelease(d.server, 142, {kNote, kBuild});
            d.server.serve("Kestrin", kNewBuildBytes, LoopbackHttpServer::Shape::Stalled);
        });
        // The user acts once the build's transfer hangs, from inside the window's loop.
        bool stopped = false;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            // The request is logged before its first bytes are sent, so the progress value must
            // have moved as well. That puts the stop in the middle of the build, with some of its
            // 20000 bytes already received.
            if (!d.server.requestedPaths().contains("Kestrin") || d.progress()->ProgressBar1->value() == 0)
                return;
            user.stop();
            stopped = true;
            c.stop(d.progress());
        });
        user.start(20);
        ASSERT_TRUE(d.waitForFirstPage());
        EXPECT_TRUE(stopped);
        // Skips three statuses and not four as after a failed download: a stop by the user adds no
        // error status.
        EXPECT_EQ(d.progress()->statusHistory.mid(3), (QStringList{"Checking Data", "Loading Font engine..."}))
            << "start-up went on to the font";
        // Gives a late completion the time to start UPDATE or write a file; without the pause the
        // checks below could pass too early.
        QTest::qWait(200);
        EXPECT_TRUE(d.started.isEmpty());
        EXPECT_TRUE(d.w->isVisible());
        EXPECT_EQ(d.programEntries(), QStringList()) << "neither the note nor a part of the build";
        // A client still marked as updating would mean that the cancel did not reach it.
        EXPECT_FALSE(d.windows.updates->client().updating());
    }
}

// Mends: with UPDATE missing the downloads stayed behind.
TEST(StartupUpdate, WhenUpdateCannotStartNothingOfTheUpdateStays)
{
    UpdatingDesigner d("UPDATE=1\r\n", [](UpdatingDesigner& d) { d.release.publishRelease(d.server, 142, {kNote, kBuild}); });
    // Replaces the fixture's hook with one that records the attempt and reports failure. It is set
    // before the event loop runs, so start-up finds this one.
    d.windows.updates->startProgram = [&](const QString& program, const QString&) {
        d.started.append(program);
        return false;
    };
    QPushButton* cancel = d.progress()->findChild<QPushButton*>("Button1");
    QString label;
    QStringList left;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        // A non-empty list shows that the download is over and UPDATE was tried; the button alone
        // may already be visible during the transfer.
        if (d.started.isEmpty() || !cancel->isVisible())
            return;
        user.stop();
        label = d.progress()->Label1->text();
        // Read while the error still shows, so the files must be gone before the user reacts.
        left = d.programEntries();
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    user.start(20);
    ASSERT_TRUE(d.waitForFirstPage());
    // Also proves that the handler ran: otherwise the label would be empty, and the empty file
    // list below would prove nothing.
    EXPECT_EQ(label, "Cannot open file " + d.programPath("UPDATE"));
    EXPECT_EQ(left, QStringList());
    EXPECT_TRUE(d.w->isVisible());
}

// Mends: the note an update delivers was deleted unseen.
TEST(StartupUpdate, TheDeliveredNoteIsShownOnce)
{
    // The note lies in the program folder before the windows exist, as an earlier update would
    // have left it. UPDATE=0 keeps the version check out of this run.
    UpdatingDesigner d("UPDATE=0\r\n", [](UpdatingDesigner& d) { writeBytes(d.programPath("NEW.TEMP"), "What changed\r\nand why"); });
    ASSERT_TRUE(d.waitForFirstPage());
    // The line end CR LF reaches the window as a plain newline.
    EXPECT_EQ(d.newsShown, QStringList{"What changed\nand why"});
    EXPECT_EQ(d.programEntries(), QStringList()) << "shown once: it is gone";
    EXPECT_EQ(d.progress()->statusHistory, (QStringList{"Loading Saved data", "Checking Data", "Loading Font engine..."}));
}

TEST(StartupUpdate, NextVersionShowsTheNotesOrWarns)
{
    UpdatingDesigner d("UPDATE=0\r\n",
                       [](UpdatingDesigner& d) { d.server.serve("Insite.txt", "Next: more frames"); });
    ASSERT_TRUE(d.waitForFirstPage());
    QAction* next = d.w->findChild<QAction*>("NextVersion1");
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->isEnabled());
    // Checked on the next line without a wait, so trigger() must fetch the notes and show them
    // before it returns.
    next->trigger();
    EXPECT_EQ(d.newsShown, QStringList{"Next: more frames"});
    EXPECT_EQ(d.folder.entries(), QStringList{"Kestrin.INI"});
    EXPECT_EQ(d.programEntries(), QStringList());

    // Points the running client at a port where nothing listens, so the next trigger has to use
    // the new source and fail.
    d.windows.updates->client().setSource(UpdateSource{LoopbackHttpServer::unreachableUrl(), {}, 141});
    next->trigger();
    EXPECT_EQ(d.questions.warnings, QStringList{"Unable to get the Next version info"});
}

// Mends: the window's fixed size cut a long error ("Operation cancele").
TEST(SystemUpdateWindow, ALongStatusWrapsAndTheWindowGrowsToShowIt)
{
    SystemUpdateWindow window;
    // A short status first, to measure the window before it has to grow.
    window.setStatus("Checking Data");
    window.show();
    // The size is compared only after the window is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QSize before = window.size();
    const QString reason = "Error On update: Kestrin-142 - The transfer of "
                           "http://updates.example.org/MV/Kestrin-142 ended after 20000 of 40000 bytes; "
                           "Operation canceled";
    window.setStatus(reason);
    window.cancelUpdate->show();
    // Lets the event loop apply the new layout before anything is measured.
    QTest::qWait(50);
    QLabel* label = window.Label1;
    EXPECT_EQ(window.width(), before.width()) << "the width stays";
    EXPECT_GT(window.height(), before.height());
    // Higher than two lines of text, so the status takes up at least three.
    EXPECT_GT(label->height(), 2 * label->fontMetrics().height()) << "the text wraps";
    // heightForWidth() gives the height the wrapped text needs at the present width; a smaller
    // label would cut lines off.
    EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "every line shows";
    EXPECT_TRUE(window.rect().contains(label->geometry()));
    EXPECT_TRUE(window.rect().contains(window.cancelUpdate->geometry()));
}

TEST(NewsWindow, OkAndEscapeCloseIt)
{
    NewsWindow news;
    EXPECT_EQ(news.windowTitle(), "New Features and Fixs");
    news.setText("Line");
    // The first pass clicks OK and the second presses Escape, on the same object, so the window
    // must be able to open again after closing.
    for (const bool escape : {false, true}) {
        news.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&news));
        if (escape)
            QTest::keyClick(&news, Qt::Key_Escape);
        else
            QTest::mouseClick(news.findChild<QPushButton*>("Button1"), Qt::LeftButton);
        EXPECT_FALSE(news.isVisible());
    }
    // Closing only hides the window: the text survives both rounds.
    EXPECT_EQ(news.text(), "Line");
}

} // namespace
