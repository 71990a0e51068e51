// The update client inside the designer: the network stage of start-up in the "System
// Update" window, the news window and Help > "Next Version", against a loopback server.
#include "app/app_windows_window.h"
#include "app/system_update_window.h"
#include "app/update_checks_window.h"
#include "app/main_window.h"
#include "scripted_questions.h"
#include "update/news_window.h"
#include "update_fixture.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

using namespace morvane;
using namespace morvane::test;

namespace {

const QByteArray kNewBuildBytes(40000, 'N');

// A designer started in a scratch folder whose updates come from a loopback server
// signed with the test's release key; starting UPDATE is recorded, not done.
struct UpdatingDesigner {
    ScratchFolder folder;
    LoopbackHttpServer server;
    TestRelease release;
    ScriptedQuestions questions;
    AppWindows windows;
    MainWindow* w = nullptr;
    QStringList started; // "program|folder"
    QStringList newsShown;
    int confirmations = 0;

    // settings: the "[STARTUP]" keys; serve: what the server holds before start-up;
    // installed: a copy whose program folder the user cannot write (a package).
    UpdatingDesigner(const QByteArray& settings, const std::function<void(UpdatingDesigner&)>& serve,
                     const QString& url = QString("server"), bool installed = false)
    {
        writeBytes(folder.path("Kestrin.INI"), "[STARTUP]\r\n" + settings);
        if (serve)
            serve(*this);
        windows = createAppWindows(&questions);
        w = windows.TForm1;
        w->setSettingsPath(folder.path("Kestrin.INI"));
        const QString base = url == "server" ? server.baseUrl() : url;
        windows.updates->client().setSource(UpdateSource{base, release.key.publicKey, 141});
        windows.updates->startProgram = [this](const QString& program, const QString& where) {
            started.append(program + "|" + where);
            return true;
        };
        windows.updates->confirm = [this](QWidget*) {
            ++confirmations;
            return true;
        };
        windows.updates->mayReplaceItself = [installed] { return !installed; };
        questions.dialogs.insert("TForm16", [this](QDialog* d) {
            newsShown.append(static_cast<NewsWindow*>(d)->text());
            return int(QDialog::Accepted);
        });
        w->resize(671, 518);
        w->show();
    }
    ~UpdatingDesigner() { delete w; }

    SystemUpdateWindow* progress() const { return windows.TForm15; }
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
    UpdatingDesigner d("UPDATE=1\r\nNEWS=1\r\n", {}, QString());
    ASSERT_TRUE(d.waitForFirstPage());
    EXPECT_EQ(d.progress()->statusHistory,
              (QStringList{"Loading Saved data", "Checking Data", "Loading Font engine..."}));
    EXPECT_EQ(d.progress()->ProgressBar2->value(), 3);
    EXPECT_TRUE(d.server.requests.isEmpty());
    EXPECT_TRUE(d.started.isEmpty());
}

TEST(StartupUpdate, SameVersionFinishesStartupWithTheVersionFileCounted)
{
    UpdatingDesigner d("UPDATE=1\r\nNEWS=0\r\n", [](UpdatingDesigner& d) {
        d.release.publish(d.server, "morvane.txt", "141\r\nKestrin\r\nKestrin.new\r\n");
    });
    ASSERT_TRUE(d.waitForFirstPage());
    EXPECT_EQ(d.progress()->statusHistory, (QStringList{"Loading Saved data", "Checking For updates",
                                                        "Checking Data", "Loading Font engine..."}));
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
        d.release.publish(d.server, "morvane.txt", "142\r\nnote\r\nNEW.TEMP\r\nKestrin\r\nKestrin.new\r\n");
        d.release.publish(d.server, "note", "A note");
        d.release.publish(d.server, "Kestrin", kNewBuildBytes);
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d.started.isEmpty(); }, 10000));
    EXPECT_EQ(d.newsShown, QStringList{"Fresh news"});
    EXPECT_EQ(d.confirmations, 1);
    EXPECT_EQ(d.started, QStringList{d.folder.path("UPDATE") + "|" + d.folder.dir.path()});
    EXPECT_EQ(d.progress()->statusHistory, (QStringList{"Loading Saved data", "Checking news",
                                                        "Checking For updates", "Updating to new Version"}));
    EXPECT_EQ(d.progress()->ListBox1->count(), 5);
    EXPECT_EQ(d.progress()->ProgressBar1->value(), kNewBuildBytes.size());
    EXPECT_EQ(d.progress()->ProgressBar2->value(), 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !d.w->isVisible(); }, 5000)) << "the designer closes";
    EXPECT_EQ(readBytes(d.folder.path("Kestrin.new")), kNewBuildBytes);
    EXPECT_EQ(readBytes(d.folder.path("NEW.TEMP")), "A note");
    EXPECT_FALSE(d.folder.has("NEWS.txt"));
}

TEST(StartupUpdate, AnInstalledPackageShowsTheNewsButNeverDownloadsABuild)
{
    // The program folder of a package belongs to root: UPDATE could not replace it.
    UpdatingDesigner d(
        "UPDATE=1\r\nNEWS=1\r\n",
        [](UpdatingDesigner& d) {
            d.server.serve("NEWS.txt", "Fresh news\r\n");
            d.release.publish(d.server, "morvane.txt", "142\r\nnote\r\nNEW.TEMP\r\nKestrin\r\nKestrin.new\r\n");
            d.release.publish(d.server, "Kestrin", kNewBuildBytes);
        },
        QString("server"), true);
    ASSERT_TRUE(d.waitForFirstPage());
    EXPECT_EQ(d.newsShown, QStringList{"Fresh news"});
    EXPECT_EQ(d.confirmations, 0);
    EXPECT_TRUE(d.started.isEmpty());
    EXPECT_FALSE(d.progress()->statusHistory.contains("Checking For updates"));
    EXPECT_FALSE(d.folder.has("Kestrin.new"));
    EXPECT_TRUE(d.w->isVisible());
}

TEST(StartupUpdate, AFailedDownloadOffersCancelUpdateAndGoesOnWithTheRunningBuild)
{
    UpdatingDesigner d("UPDATE=1\r\n", [](UpdatingDesigner& d) {
        d.release.publish(d.server, "morvane.txt", "142\r\nKestrin\r\nKestrin.new\r\n");
        d.release.publish(d.server, "Kestrin", kNewBuildBytes);
        d.server.serve("Kestrin", kNewBuildBytes, LoopbackHttpServer::Shape::Truncated);
    });
    // The System Update window is modal: the user's click comes from inside its loop.
    QPushButton* cancel = d.progress()->findChild<QPushButton*>("Button1");
    QString label;
    bool partLeft = true;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (!cancel->isVisible())
            return;
        user.stop();
        label = d.progress()->Label1->text();
        partLeft = d.folder.entries() != QStringList{"Kestrin.INI", "TEMP.UP"};
        EXPECT_EQ(cancel->text(), "Cancel Update");
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    user.start(20);
    // Should the button never come, the window is closed so the test fails, not hangs.
    QTimer::singleShot(15000, d.progress(), [&] { d.progress()->reject(); });
    ASSERT_TRUE(d.waitForFirstPage());
    EXPECT_TRUE(label.startsWith("Error On update: Kestrin - ")) << label.toStdString();
    EXPECT_FALSE(partLeft) << "nothing of the download is left";
    EXPECT_TRUE(d.w->isVisible());
    EXPECT_FALSE(cancel->isVisible());
    EXPECT_EQ(d.progress()->statusHistory.mid(4), (QStringList{"Checking Data", "Loading Font engine..."}));
    EXPECT_TRUE(d.started.isEmpty());
}

TEST(StartupUpdate, ATamperedBuildIsRefusedAndStartupGoesOn)
{
    UpdatingDesigner d("UPDATE=1\r\n", [](UpdatingDesigner& d) {
        d.release.publish(d.server, "morvane.txt", "142\r\nKestrin\r\nKestrin.new\r\n");
        d.release.publish(d.server, "Kestrin", kNewBuildBytes);
        d.server.serve("Kestrin", kNewBuildBytes + "tampered");
    });
    ASSERT_TRUE(d.waitForFirstPage());
    EXPECT_EQ(d.questions.warnings, QStringList{"The update could not be verified"});
    EXPECT_FALSE(d.folder.has("Kestrin.new"));
    EXPECT_TRUE(d.started.isEmpty());
    EXPECT_TRUE(d.w->isVisible());
}

TEST(StartupUpdate, NextVersionShowsTheNotesOrWarns)
{
    UpdatingDesigner d("UPDATE=0\r\n",
                       [](UpdatingDesigner& d) { d.server.serve("Insite.txt", "Next: more frames"); });
    ASSERT_TRUE(d.waitForFirstPage());
    QAction* next = d.w->findChild<QAction*>("NextVersion1");
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->isEnabled());
    next->trigger();
    EXPECT_EQ(d.newsShown, QStringList{"Next: more frames"});
    EXPECT_FALSE(d.folder.has("VER.TEMP"));

    d.windows.updates->client().setSource(UpdateSource{LoopbackHttpServer::unreachableUrl(), {}, 141});
    next->trigger();
    EXPECT_EQ(d.questions.warnings, QStringList{"Unable to get the Next version info"});
}

TEST(NewsWindow, OkAndEscapeCloseIt)
{
    NewsWindow news;
    EXPECT_EQ(news.windowTitle(), "New Features and Fixs");
    news.setText("Line");
    for (const bool escape : {false, true}) {
        news.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&news));
        if (escape)
            QTest::keyClick(&news, Qt::Key_Escape);
        else
            QTest::mouseClick(news.findChild<QPushButton*>("Button1"), Qt::LeftButton);
        EXPECT_FALSE(news.isVisible());
    }
    EXPECT_EQ(news.text(), "Line");
}

} // namespace
