// The downloader against a real server on the loopback address: what it sends, when it
// reports done, and that a failed transfer leaves nothing under the local name.
#include "update/downloader.h"

#include "update_fixture.h"

#include <QSignalSpy>

using namespace morvane;
using namespace morvane::test;

namespace {

// Both requests fetch the same URL and differ only in the cache mode, so a difference in their
// headers can come from nothing else. Each fetch has ended before the next begins, which puts the
// Bypassed request at index 0 and the Allowed one at index 1.
TEST(Downloader, SendsTheAgentNameAndAsksForAFreshCopyWhereTheCacheIsBypassed)
{
    ScratchFolder folder;
    LoopbackHttpServer server;
    server.serve("NEWS.txt", "news");
    Downloader downloader;
    ASSERT_TRUE(
        downloader.fetch(QUrl(server.baseUrl() + "NEWS.txt"), "NEWS.txt", Downloader::Cache::Bypassed));
    ASSERT_TRUE(
        downloader.fetch(QUrl(server.baseUrl() + "NEWS.txt"), "copy.txt", Downloader::Cache::Allowed));
    ASSERT_EQ(server.requests.size(), 2);
    for (const auto& request : server.requests) {
        EXPECT_EQ(request.headers.value("user-agent"), "UtilMind HTTPGet");
        EXPECT_EQ(request.headers.value("accept"), "*/*");
    }
    EXPECT_EQ(server.requests[0].headers.value("cache-control"), "no-cache");
    EXPECT_FALSE(server.requests[1].headers.contains("cache-control"));
}

TEST(Downloader, DoneStoresTheWholeFileAndReportsProgressOnTheWay)
{
    // The local name given to start is relative, yet the result is read back through folder, so
    // the test relies on relative names resolving inside the scratch folder, which must exist
    // before the transfer starts.
    ScratchFolder folder;
    LoopbackHttpServer server;
    const QByteArray body(300000, 'b');
    server.serve("Kestrin", body);
    Downloader downloader;
    QSignalSpy done(&downloader, &Downloader::done);
    QSignalSpy progress(&downloader, &Downloader::progress);
    downloader.start(QUrl(server.baseUrl() + "Kestrin"), "Kestrin.new", Downloader::Cache::Allowed);
    EXPECT_TRUE(downloader.isRunning());
    EXPECT_TRUE(done.isEmpty()) << "events arrive from the event loop, not from start";
    // Waiting runs the event loop that delivers the transfer's signals; it gives up after 10
    // seconds.
    ASSERT_TRUE(done.wait(10000));
    EXPECT_EQ(done[0][0].toString(), "Kestrin.new");
    EXPECT_EQ(done[0][1].toLongLong(), body.size());
    EXPECT_EQ(readBytes(folder.path("Kestrin.new")), body);
    // Only the last progress signal is checked, because the number of signals depends on how the
    // 300000 bytes arrive. By then both of its arguments have reached the full size.
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last()[0].toLongLong(), body.size());
    EXPECT_EQ(progress.last()[1].toLongLong(), body.size());
}

TEST(Downloader, EveryOtherEndIsAnErrorAndLeavesTheOldFileAsItWas)
{
    struct Case {
        const char* name;
        LoopbackHttpServer::Shape shape;
        // When false, nothing is registered under the name and the shape goes unused.
        bool served;
    };
    const Case cases[] = {
        {"truncated", LoopbackHttpServer::Shape::Truncated, true},
        {"no length announced", LoopbackHttpServer::Shape::NoLength, true},
        {"not found", LoopbackHttpServer::Shape::Whole, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        LoopbackHttpServer server;
        if (c.served)
            server.serve("Kestrin", QByteArray(50000, 'n'), c.shape);
        // The old content sits under the very name being downloaded to, so writing straight into
        // the target would show up even when the transfer fails later.
        writeBytes(folder.path("Kestrin.new"), "old");
        Downloader downloader;
        QSignalSpy failed(&downloader, &Downloader::failed);
        EXPECT_FALSE(
            downloader.fetch(QUrl(server.baseUrl() + "Kestrin"), "Kestrin.new", Downloader::Cache::Allowed));
        // The failure is reported both by the return value and by exactly one signal.
        EXPECT_EQ(failed.size(), 1);
        EXPECT_FALSE(downloader.errorText().isEmpty());
        EXPECT_EQ(readBytes(folder.path("Kestrin.new")), "old");
        EXPECT_EQ(folder.entries(), QStringList{"Kestrin.new"}) << "no temporary file is left";
    }
}

TEST(Downloader, UnreachableServerFailsAndWaitingKeepsTheEventLoopRunning)
{
    ScratchFolder folder;
    Downloader downloader;
    bool timerRan = false;
    // A zero timer fires only from a running event loop, and fetch is the only call before the
    // check that can run one.
    QTimer::singleShot(0, [&] { timerRan = true; });
    EXPECT_FALSE(downloader.fetch(QUrl(LoopbackHttpServer::unreachableUrl() + "NEWS.txt"), "NEWS.txt",
                                  Downloader::Cache::Bypassed));
    EXPECT_TRUE(timerRan);
    EXPECT_FALSE(folder.has("NEWS.txt"));
}

TEST(Downloader, MemoryTransfersAreBoundedAndAFolderThatCannotBeWrittenFails)
{
    ScratchFolder folder;
    LoopbackHttpServer server;
    server.serve("small.sig", QByteArray(64, 's'));
    server.serve("huge.sig", QByteArray(Downloader::kMemoryLimit + 10, 'h'));
    Downloader downloader;
    // An empty local name keeps the body in memory, to be read from data().
    ASSERT_TRUE(
        downloader.fetch(QUrl(server.baseUrl() + "small.sig"), QString(), Downloader::Cache::Allowed));
    EXPECT_EQ(downloader.data(), QByteArray(64, 's'));
    EXPECT_FALSE(
        downloader.fetch(QUrl(server.baseUrl() + "huge.sig"), QString(), Downloader::Cache::Allowed));
    // This also shows that the 64 bytes of the previous transfer are gone.
    EXPECT_TRUE(downloader.data().isEmpty());
    // The same small file was fetched successfully above, so the failure here comes from the
    // missing folder.
    EXPECT_FALSE(downloader.fetch(QUrl(server.baseUrl() + "small.sig"), folder.path("no/such/folder/x"),
                                  Downloader::Cache::Allowed));
    EXPECT_EQ(downloader.errorText(), "Cannot create file " + folder.path("no/such/folder/x"));
}

} // namespace
