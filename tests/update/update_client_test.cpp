// The update client's start-up checks and "Next Version" against a real server on the
// loopback address, with a release key made for the test.
#include "update_fixture.h"

using namespace morvane;
using namespace morvane::test;

namespace {

const QByteArray kNewBuildBytes(70000, 'N');

struct Session {
    ScratchFolder folder;
    LoopbackHttpServer server;
    TestRelease release;
    RecordingHost host;
    UpdateClient client;

    explicit Session(const QString& url = QString())
        : client(UpdateSource{url.isEmpty() ? server.baseUrl() : url, release.key.publicKey, 141}, host)
    {
        host.client = &client;
    }
};

TEST(UpdateClient, VersionCheckTable)
{
    struct Case {
        const char* name;
        QByteArray version;
        QStringList events;
        QStringList files;   // in the current directory afterwards
        QStringList fetched; // the listed files asked for, in order
    };
    const QStringList noUpdate = {"version file", "continue"};
    const Case cases[] = {
        {"same version: no download", "141\r\nKestrin\r\nKestrin.new\r\n", noUpdate, {"TEMP.UP"}, {}},
        {"newer, one pair: one file, then UPDATE",
         "142\r\nKestrin\r\nKestrin.new\r\n",
         {"version file", "confirm", "install"},
         {"Kestrin.new", "Kestrin.new.sig", "TEMP.UP"},
         {"Kestrin"}},
        {"two pairs in order",
         "142\nnote\nNEW.TEMP\nKestrin\nKestrin.new\n",
         {"version file", "confirm", "next", "install"},
         {"Kestrin.new", "Kestrin.new.sig", "NEW.TEMP", "TEMP.UP"},
         {"note", "Kestrin"}},
        {"a path local name is passed over",
         "142\nKestrin\nsub\\Kestrin.exe\nnote\nNEW.TEMP\n",
         {"version file", "confirm", "next", "install"},
         {"NEW.TEMP", "TEMP.UP"},
         {"note"}},
        {"first line no number: no update", "new!\nKestrin\nKestrin.new\n", noUpdate, {"TEMP.UP"}, {}},
        {"version and a lone remote name: no update", "142\nKestrin\n", noUpdate, {"TEMP.UP"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        s.release.publish(s.server, "morvane.txt", c.version);
        s.release.publish(s.server, "Kestrin", kNewBuildBytes);
        s.release.publish(s.server, "note", "What is new");
        s.client.startupChecks(false, true);
        EXPECT_EQ(s.host.statuses.value(0), "Checking For updates");
        ASSERT_TRUE(s.host.waitForEnd());
        EXPECT_EQ(s.host.events, c.events);
        EXPECT_EQ(s.folder.entries(), c.files);
        QStringList fetched;
        for (const QString& path : s.server.requestedPaths()) {
            if (!path.startsWith("morvane.txt") && !path.endsWith(".sig"))
                fetched.append(path);
        }
        EXPECT_EQ(fetched, c.fetched);
        if (c.files.contains("Kestrin.new")) {
            EXPECT_EQ(readBytes(s.folder.path("Kestrin.new")), kNewBuildBytes);
            EXPECT_TRUE(verifyFile("Kestrin.new", "Kestrin.new.sig", s.release.key.publicKey));
            EXPECT_EQ(s.host.statuses.last(), "Updating to new Version");
        }
    }
}

TEST(UpdateClient, DecliningTheUpdateGoesOnWithStartup)
{
    Session s;
    s.host.answerYes = false;
    s.release.publish(s.server, "morvane.txt", "142\nKestrin\nKestrin.new\n");
    s.release.publish(s.server, "Kestrin", kNewBuildBytes);
    s.client.startupChecks(false, true);
    ASSERT_TRUE(s.host.waitForEnd());
    EXPECT_EQ(s.host.events, (QStringList{"version file", "confirm", "continue"}));
    EXPECT_FALSE(s.folder.has("Kestrin.new"));
}

// Mends: nothing unsigned is kept, and a failed transfer keeps nothing of the update.
TEST(UpdateClient, RefusedOrFailedDownloadsKeepNothing)
{
    struct Case {
        const char* name;
        std::function<void(Session&)> serve;
        QStringList events;
        QStringList files;
    };
    const QStringList refused = {"version file", "confirm", "warning: The update could not be verified",
                                 "continue"};
    const auto twoPairs = [](Session& s) {
        s.release.publish(s.server, "morvane.txt", "142\nnote\nNEW.TEMP\nKestrin\nKestrin.new\n");
        s.release.publish(s.server, "note", "What is new");
    };
    const Case cases[] = {
        {"bad signature of the build",
         [&](Session& s) {
             twoPairs(s);
             s.server.serve("Kestrin", kNewBuildBytes);
             s.server.serve("Kestrin.sig", s.release.sign("something else"));
         },
         {"version file", "confirm", "next", "warning: The update could not be verified", "continue"},
         {"TEMP.UP"}},
        {"missing signature of the build",
         [&](Session& s) {
             twoPairs(s);
             s.server.serve("Kestrin", kNewBuildBytes);
         },
         {"version file", "confirm", "next", "warning: The update could not be verified", "continue"},
         {"TEMP.UP"}},
        {"signed with another key",
         [&](Session& s) {
             TestRelease stranger;
             s.release.publish(s.server, "morvane.txt", "142\nKestrin\nKestrin.new\n");
             stranger.publish(s.server, "Kestrin", kNewBuildBytes);
         },
         refused,
         {"TEMP.UP"}},
        {"truncated transfer of the build",
         [&](Session& s) {
             twoPairs(s);
             s.release.publish(s.server, "Kestrin", kNewBuildBytes);
             s.server.serve("Kestrin", kNewBuildBytes, LoopbackHttpServer::Shape::Truncated);
         },
         {"version file", "confirm", "next", "failed"},
         {"TEMP.UP"}},
        {"bad signature of the version file",
         [&](Session& s) {
             s.server.serve("morvane.txt", "142\nKestrin\nKestrin.new\n");
             s.server.serve("morvane.txt.sig", s.release.sign("141\n"));
             s.release.publish(s.server, "Kestrin", kNewBuildBytes);
         },
         {"version file", "warning: The update could not be verified", "continue"},
         {}},
        {"missing signature of the version file",
         [&](Session& s) {
             s.server.serve("morvane.txt", "142\nKestrin\nKestrin.new\n");
             s.release.publish(s.server, "Kestrin", kNewBuildBytes);
         },
         {"version file", "warning: The update could not be verified", "continue"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        c.serve(s);
        s.client.startupChecks(false, true);
        ASSERT_TRUE(s.host.waitForEnd());
        EXPECT_EQ(s.host.events, c.events);
        EXPECT_EQ(s.folder.entries(), c.files);
        EXPECT_FALSE(s.client.updating());
    }
}

TEST(UpdateClient, NewsIsShownWhenNotEmptyAndAlwaysDeleted)
{
    struct Case {
        const char* name;
        QByteArray news;
        QStringList events;
    };
    const Case cases[] = {
        {"news", "Line one\r\nLine two\r\n", {"news: Line one\nLine two", "continue"}},
        {"empty news", "", {"continue"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        s.server.serve("NEWS.txt", c.news);
        s.client.startupChecks(true, false);
        // The news fetch waits: it has ended before the call returns.
        EXPECT_EQ(s.host.events, c.events);
        EXPECT_EQ(s.host.statuses, QStringList{"Checking news"});
        EXPECT_EQ(s.folder.entries(), QStringList());
        EXPECT_EQ(s.server.requests.value(0).headers.value("cache-control"), "no-cache");
    }
}

TEST(UpdateClient, UnreachableServerLetsStartupFinishSilently)
{
    Session s(LoopbackHttpServer::unreachableUrl());
    s.client.startupChecks(true, true);
    ASSERT_TRUE(s.host.waitForEnd());
    EXPECT_EQ(s.host.events, QStringList{"continue"});
    EXPECT_EQ(s.host.statuses, (QStringList{"Checking news", "Checking For updates"}));
    EXPECT_EQ(s.folder.entries(), QStringList());
}

TEST(UpdateClient, WithoutAnUpdateUrlNothingIsFetched)
{
    Session s;
    s.client.setSource(UpdateSource{QString(), s.release.key.publicKey, 141});
    s.release.publish(s.server, "morvane.txt", "142\nKestrin\nKestrin.new\n");
    s.client.startupChecks(true, true);
    EXPECT_EQ(s.host.events, QStringList{"continue"});
    EXPECT_TRUE(s.host.statuses.isEmpty());
    EXPECT_TRUE(s.server.requests.isEmpty());
}

TEST(UpdateClient, NextVersion)
{
    {
        Session s;
        s.server.serve("Insite.txt", "Coming soon\n");
        s.client.nextVersion();
        EXPECT_EQ(s.host.events, QStringList{"news: Coming soon"});
        EXPECT_EQ(s.server.requestedPaths(), QStringList{"Insite.txt"});
        EXPECT_FALSE(s.folder.has("VER.TEMP"));
    }
    {
        Session s;
        s.server.serve("Insite.txt", "");
        s.client.nextVersion();
        EXPECT_EQ(s.host.events, QStringList());
        EXPECT_FALSE(s.folder.has("VER.TEMP"));
    }
    for (const QString& url : {LoopbackHttpServer::unreachableUrl(), QString("")}) {
        Session s(url);
        if (url.isEmpty())
            s.client.setSource(UpdateSource{});
        s.client.nextVersion();
        EXPECT_EQ(s.host.events, QStringList{"warning: Unable to get the Next version info"});
    }
}

TEST(UpdateClient, RequestsTheVersionFileFreshAndListedFilesFromTheCache)
{
    Session s;
    s.release.publish(s.server, "morvane.txt", "142\nKestrin\nKestrin.new\n");
    s.release.publish(s.server, "Kestrin", kNewBuildBytes);
    s.client.startupChecks(false, true);
    ASSERT_TRUE(s.host.waitForEnd());
    EXPECT_EQ(s.server.requestedPaths(),
              (QStringList{"morvane.txt", "morvane.txt.sig", "Kestrin", "Kestrin.sig"}));
    EXPECT_EQ(s.server.requests[0].headers.value("cache-control"), "no-cache");
    EXPECT_FALSE(s.server.requests[2].headers.contains("cache-control"));
    EXPECT_GT(s.host.progressEvents, 0);
    EXPECT_EQ(s.host.lastTotal, kNewBuildBytes.size());
    EXPECT_EQ(s.client.versionLines(), (QStringList{"142", "Kestrin", "Kestrin.new"}));
}

} // namespace
