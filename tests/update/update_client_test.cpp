// The update client's start-up checks and "Next Version" against a real server on the
// loopback address, with a release key made for the test.
#include "update_fixture.h"

#include <QCryptographicHash>

using namespace morvane;
using namespace morvane::test;

namespace {

// Drives UpdateClient through whole runs against a loopback server and compares three records: the
// host's events, the files left on disk and the paths requested. Every case builds a new Session,
// puts files on its server, starts the client and, where the version check goes over the network,
// runs the event loop with waitForEnd before reading results. The client holds the public half of
// the session's key and the build number 141, so a file signed by that key passes the signature
// check, and 142 is an offer while 141 and 140 are not.
const QByteArray kNewBuildBytes(70000, 'N');
// Differs from the new build in length (69000 against 70000) as well as in bytes, so neither half
// of a listed digest fits it.
const QByteArray kOldBuildBytes(69000, 'O');
const ReleaseFile kBuild{"Kestrin", "Kestrin.new", kNewBuildBytes};
const ReleaseFile kNote{"note", "NEW.TEMP", "What is new"};

// The designer runs in one folder (its program's) and was started in another (the
// current directory), which the update never touches.
struct Session {
    // Members are built in this order and destroyed in reverse. The client stands last because its
    // constructor reads the server's address, the key and the program's path, and is handed the
    // host; it is also the first to go.
    ScratchFolder folder;
    QTemporaryDir program;
    LoopbackHttpServer server;
    TestRelease release;
    RecordingHost host;
    UpdateClient client;

    // An empty url selects the session's own server, so a test that wants a client without an
    // address has to call setSource afterwards.
    explicit Session(const QString& url = QString())
        : client(UpdateSource{url.isEmpty() ? server.baseUrl() : url, release.key.publicKey, 141, program.path()},
                 host)
    {
        // The host's scheduleNextDownload hangs its timer on this pointer and calls downloadNext
        // through it, so it must be set before any accepted update.
        host.client = &client;
    }
    // Sorted by name, so expected lists read "Kestrin.new", "Kestrin.new.sig", "NEW.TEMP" whatever
    // the download order was.
    QStringList programEntries() const { return QDir(program.path()).entryList(QDir::Files, QDir::Name); }
    QString programPath(const QString& name) const { return program.filePath(name); }
    // Serves a version file beside the build and the note it may list, and starts the
    // version check.
    void checkVersion(const QByteArray& version)
    {
        // Signs whatever text it is given, so even a malformed version file arrives with a
        // matching signature and can be turned down only for its contents.
        release.publish(server, "morvane.txt", version);
        // Both files are served whether listed or not, so a run that fetches neither has chosen
        // not to ask.
        release.publish(server, kBuild.remote, kBuild.bytes);
        release.publish(server, kNote.remote, kNote.bytes);
        // The first argument asks for the news, the second for the version check.
        client.startupChecks(false, true);
    }
};

TEST(UpdateClient, VersionCheckTable)
{
    struct Case {
        const char* name;
        QByteArray version;
        QStringList events;
        QStringList files;   // in the program's folder afterwards
        QStringList fetched; // the listed files asked for, in order
    };
    // The arrival of the version file is reported even when it offers nothing; start-up then goes
    // on with no question and no warning.
    const QStringList noUpdate = {"version file", "continue"};
    // The host is asked to schedule a download only between files: one pair gives no "next", two
    // pairs give one. A remote name with no local name after it forms no pair, so "142" with a
    // lone "Kestrin" offers nothing.
    const Case cases[] = {
        {"same version: no download", writeVersionFile(141, {kBuild}), noUpdate, {}, {}},
        {"older version: never a rollback", writeVersionFile(140, {kBuild}), noUpdate, {}, {}},
        {"newer, one pair: one file, then UPDATE",
         writeVersionFile(142, {kBuild}),
         {"version file", "confirm", "install"},
         {"Kestrin.new", "Kestrin.new.sig"},
         {"Kestrin"}},
        {"two pairs in order",
         writeVersionFile(142, {kNote, kBuild}),
         {"version file", "confirm", "next", "install"},
         {"Kestrin.new", "Kestrin.new.sig", "NEW.TEMP"},
         {"note", "Kestrin"}},
        {"first line no number: no update", "new!\nKestrin\nKestrin.new\n", noUpdate, {}, {}},
        {"version and a lone remote name: no update", "142\nKestrin\n", noUpdate, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        s.checkVersion(c.version);
        // Read before the event loop is run by waitForEnd, so the status has to be set within the
        // startupChecks call itself.
        EXPECT_EQ(s.host.statuses.value(0), "Checking For updates");
        ASSERT_TRUE(s.host.waitForEnd());
        EXPECT_EQ(s.host.events, c.events);
        EXPECT_EQ(s.programEntries(), c.files);
        EXPECT_EQ(s.folder.entries(), QStringList()) << "nothing lands where the designer was started";
        QStringList fetched;
        for (const QString& path : s.server.requestedPaths()) {
            // Leaves just the listed files, in the order asked for; the prefix test drops both the
            // version file and its signature.
            if (!path.startsWith("morvane.txt") && !path.endsWith(".sig"))
                fetched.append(path);
        }
        EXPECT_EQ(fetched, c.fetched);
        if (c.files.contains("Kestrin.new")) {
            EXPECT_EQ(readBytes(s.programPath("Kestrin.new")), kNewBuildBytes);
            // The updater checks build and signature again before it swaps them in, so the pair
            // has to verify as it lies on disk, not only as it was received.
            EXPECT_TRUE(verifyFile(s.programPath("Kestrin.new"), s.programPath("Kestrin.new.sig"),
                                   s.release.key.publicKey));
            EXPECT_EQ(s.host.statuses.last(), "Updating to new Version");
        }
    }
}

TEST(UpdateClient, DecliningTheUpdateGoesOnWithStartup)
{
    Session s;
    // confirmUpdate returns this while waitForEnd is running, so it has to be set before then.
    s.host.answerYes = false;
    s.release.publishRelease(s.server, 142, {kBuild});
    s.client.startupChecks(false, true);
    ASSERT_TRUE(s.host.waitForEnd());
    EXPECT_EQ(s.host.events, (QStringList{"version file", "confirm", "continue"}));
    EXPECT_EQ(s.programEntries(), QStringList());
}

// Mends: a signed version file that could only restart the running build, or write
// outside the program's folder, is refused before the user is asked.
TEST(UpdateClient, AVersionThatCannotBeInstalledIsRefusedBeforeTheOffer)
{
    struct Case {
        const char* name;
        QByteArray version;
        QString warning;
    };
    // The digest lines as text: "sha256:" with 64 hex digits, then "size:70000". Built by hand so
    // that a row can put them where writeVersionFile would not.
    const QByteArray digest = "sha256:" + QCryptographicHash::hash(kNewBuildBytes, QCryptographicHash::Sha256).toHex() +
                              "\nsize:" + QByteArray::number(kNewBuildBytes.size()) + "\n";
    const Case cases[] = {
        {"a local name up a folder", writeVersionFile(142, {{"Kestrin", "../Kestrin", kNewBuildBytes}}),
         "The update would write outside the program's folder: ../Kestrin"},
        {"a path beside a good pair",
         writeVersionFile(142, {{"note", "sub\\NEW.TEMP", "What is new"}, kBuild}),
         "The update would write outside the program's folder: sub\\NEW.TEMP"},
        {"an absolute path", writeVersionFile(142, {kBuild, {"note", "/tmp/NEW.TEMP", "x"}}),
         "The update would write outside the program's folder: /tmp/NEW.TEMP"},
        {"no new designer build", writeVersionFile(142, {kNote}), "The update holds no new build of the designer"},
        {"the layout before digests", "142\nKestrin\nKestrin.new\n", kNotVerifiedMessage},
        {"a digest with no file before it", "142\n" + digest + "Kestrin\nKestrin.new\n" + digest,
         "The update's version file is damaged at line 2"},
        {"a short digest", "142\nKestrin\nKestrin.new\nsha256:abcd\nsize:70000\n",
         "The update's version file is damaged at line 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        s.checkVersion(c.version);
        ASSERT_TRUE(s.host.waitForEnd());
        EXPECT_EQ(s.host.events, (QStringList{"version file", "warning: " + c.warning, "continue"}));
        // The build and the note are on the server too, so the refusal has to come from the
        // version text alone, before any listed file is asked for.
        EXPECT_EQ(s.server.requestedPaths(), (QStringList{"morvane.txt", "morvane.txt.sig"}));
        EXPECT_EQ(s.programEntries(), QStringList());
    }
}

// Mends: each signature covers one file, so an older build signed with the same key
// once stood in for the new one and was installed, and offered the update again.
TEST(UpdateClient, AnotherSignedFileInPlaceOfTheListedOneIsRefused)
{
    struct Case {
        const char* name;
        QByteArray served; // signed with the release key, under the name the version file lists
    };
    // QByteArray copies on write, so changing one byte here leaves kNewBuildBytes as it was.
    QByteArray sameSize = kNewBuildBytes;
    sameSize[100] = 'X';
    // The served lengths are 69000, 70000 and 139000 against a listed 70000. The middle one has
    // the right size and a good signature, so only its hash gives it away.
    const Case cases[] = {
        {"an older build", kOldBuildBytes},
        {"the same size, other bytes", sameSize},
        {"larger than listed", kNewBuildBytes + kOldBuildBytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        s.release.publishRelease(s.server, 142, {kNote, {"Kestrin-142", "Kestrin.new", kNewBuildBytes}});
        // Must follow publishRelease: it replaces the build and its signature, while the version
        // file keeps the digest of kNewBuildBytes. The other way round, the right build would be
        // put back.
        s.release.publish(s.server, "Kestrin-142", c.served);
        s.client.startupChecks(false, true);
        ASSERT_TRUE(s.host.waitForEnd());
        // The note passes and leads to "next"; the refusal falls on the second file, when there is
        // already something to discard.
        EXPECT_EQ(s.host.events, (QStringList{"version file", "confirm", "next",
                                              "warning: The update could not be verified", "continue"}));
        EXPECT_EQ(s.programEntries(), QStringList()) << "not even the note is kept";
        EXPECT_FALSE(s.client.updating());
    }
}

// Mends: nothing unsigned is kept, and a failed transfer keeps nothing of the update.
TEST(UpdateClient, RefusedOrFailedDownloadsKeepNothing)
{
    struct Case {
        const char* name;
        // Publishes a release and then spoils one part of it. It runs on a new Session before
        // startupChecks, so the client sees only the spoilt state.
        std::function<void(Session&)> serve;
        QStringList events;
    };
    // For a release of one file, refused at that file. Rows with two pairs have a "next" in
    // between, for the note that came first.
    const QStringList refused = {"version file", "confirm", "warning: The update could not be verified",
                                 "continue"};
    // The note is listed first, so it has been downloaded by the time the build goes wrong and the
    // empty folder shows that it was removed.
    const auto twoPairs = [](Session& s) { s.release.publishRelease(s.server, 142, {kNote, kBuild}); };
    // The two kinds of trouble end differently: a failed signature check warns and lets start-up
    // go on, while a broken transfer ends in "failed" with no "continue". waitForEnd stops at
    // either.
    const Case cases[] = {
        {"bad signature of the build",
         [&](Session& s) {
             twoPairs(s);
             // Made with the right key but over other bytes, so the signature is well formed and
             // still does not fit the build.
             s.server.serve("Kestrin.sig", s.release.sign("something else"));
         },
         {"version file", "confirm", "next", "warning: The update could not be verified", "continue"}},
        {"missing signature of the build",
         [&](Session& s) {
             twoPairs(s);
             s.server.remove("Kestrin.sig");
         },
         {"version file", "confirm", "next", "warning: The update could not be verified", "continue"}},
        {"signed with another key",
         [&](Session& s) {
             TestRelease stranger;
             s.release.publishRelease(s.server, 142, {kBuild});
             // The stranger signs exactly the bytes that are listed, so the digest agrees and the
             // key is the only difference.
             stranger.publish(s.server, "Kestrin", kNewBuildBytes);
         },
         refused},
        {"truncated transfer of the build",
         [&](Session& s) {
             twoPairs(s);
             s.server.serve("Kestrin", kNewBuildBytes, LoopbackHttpServer::Shape::Truncated);
         },
         {"version file", "confirm", "next", "failed"}},
        {"bad signature of the version file",
         [&](Session& s) {
             s.release.publishRelease(s.server, 142, {kBuild});
             // The "version file" event marks arrival, not acceptance: it is expected here
             // although the signature covers other text.
             s.server.serve("morvane.txt.sig", s.release.sign("141\n"));
         },
         {"version file", "warning: The update could not be verified", "continue"}},
        {"missing signature of the version file",
         [&](Session& s) {
             s.release.publishRelease(s.server, 142, {kBuild});
             s.server.remove("morvane.txt.sig");
         },
         {"version file", "warning: The update could not be verified", "continue"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        c.serve(s);
        s.client.startupChecks(false, true);
        ASSERT_TRUE(s.host.waitForEnd());
        EXPECT_EQ(s.host.events, c.events);
        EXPECT_EQ(s.programEntries(), QStringList());
        EXPECT_EQ(s.folder.entries(), QStringList());
        EXPECT_FALSE(s.client.updating());
    }
}

// A transfer that stalls is stopped by cancel: no word to the host, nothing kept, and
// a news fetch waiting for it returns.
TEST(UpdateClient, CancelStopsAStalledTransferAndKeepsNothing)
{
    {
        Session s;
        s.release.publishRelease(s.server, 142, {kNote, kBuild});
        // Replaces only the build's own response; the note and both signatures stay as published,
        // so the first download can finish.
        s.server.serve("Kestrin", kNewBuildBytes, LoopbackHttpServer::Shape::Stalled);
        s.client.startupChecks(false, true);
        // Once the build is asked for, the note is complete, so cancel has both a finished file
        // and an open transfer to deal with.
        ASSERT_TRUE(QTest::qWaitFor([&] { return s.server.requestedPaths().contains("Kestrin"); }, 10000));
        QTest::qWait(100);
        EXPECT_TRUE(s.client.updating());
        s.client.cancel();
        // Checked with no turn of the event loop after cancel, so the state has to change within
        // that call. The wait that follows gives a late event the chance to show up in the list.
        EXPECT_FALSE(s.client.updating());
        QTest::qWait(200);
        EXPECT_EQ(s.host.events, (QStringList{"version file", "confirm", "next"}));
        EXPECT_EQ(s.programEntries(), QStringList()) << "neither the note nor a part of the build";
    }
    {
        Session s;
        s.server.serve("NEWS.txt", "Stalled news", LoopbackHttpServer::Shape::Stalled);
        s.release.publishRelease(s.server, 142, {kBuild});
        // startupChecks does not return while the news is being fetched, so the cancel has to come
        // from a timer set beforehand; a call written after it would not be reached in time.
        QTimer::singleShot(300, &s.client, [&] { s.client.cancel(); });
        s.client.startupChecks(true, true);
        // The news fetch has returned, and the version check never started.
        EXPECT_EQ(s.host.events, QStringList());
        // Leaves time for a version request to reach the server if one had been started after the
        // cancel.
        QTest::qWait(100);
        EXPECT_EQ(s.server.requestedPaths(), QStringList{"NEWS.txt"});
    }
}

TEST(UpdateClient, NewsIsShownWhenNotEmptyAndAlwaysDeleted)
{
    struct Case {
        const char* name;
        QByteArray news;
        QStringList events;
    };
    // Line ends become "\n" and the last one is dropped, so "Line one\r\nLine two\r\n" is shown as
    // two lines without a trailing break. Empty news is passed over without a showNews call.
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
        EXPECT_EQ(s.programEntries(), QStringList());
        EXPECT_EQ(s.server.requests.value(0).headers.value("cache-control"), "no-cache");
    }
}

TEST(UpdateClient, UnreachableServerLetsStartupFinishSilently)
{
    Session s(LoopbackHttpServer::unreachableUrl());
    s.client.startupChecks(true, true);
    ASSERT_TRUE(s.host.waitForEnd());
    EXPECT_EQ(s.host.events, QStringList{"continue"});
    // A failed news fetch does not keep the version check from being tried, and neither failure
    // produces a warning.
    EXPECT_EQ(s.host.statuses, (QStringList{"Checking news", "Checking For updates"}));
    EXPECT_EQ(s.folder.entries(), QStringList());
}

TEST(UpdateClient, WithoutAnUpdateUrlNothingIsFetched)
{
    Session s;
    // Clears the address that the Session constructor filled in.
    s.client.setSource(UpdateSource{QString(), s.release.key.publicKey, 141});
    // An offer is waiting on the server, so the empty request log shows that the client did not
    // look.
    s.release.publish(s.server, "morvane.txt", "142\nKestrin\nKestrin.new\n");
    s.client.startupChecks(true, true);
    // There is no waitForEnd here: with nothing to fetch, "continue" has to be recorded before
    // startupChecks returns.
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
        // Read straight after the call, so nextVersion has to wait for its answer. It is not part
        // of start-up and records no "continue".
        EXPECT_EQ(s.host.events, QStringList{"news: Coming soon"});
        EXPECT_EQ(s.server.requestedPaths(), QStringList{"Insite.txt"});
        EXPECT_EQ(s.folder.entries(), QStringList());
        EXPECT_EQ(s.programEntries(), QStringList());
    }
    {
        Session s;
        s.server.serve("Insite.txt", "");
        s.client.nextVersion();
        EXPECT_EQ(s.host.events, QStringList());
        EXPECT_FALSE(s.folder.has("VER.TEMP"));
    }
    // An unreachable server and a missing address have to end in the same warning, unlike the
    // start-up checks, which stay silent about both.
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
    s.release.publishRelease(s.server, 142, {kBuild});
    s.client.startupChecks(false, true);
    ASSERT_TRUE(s.host.waitForEnd());
    EXPECT_EQ(s.server.requestedPaths(),
              (QStringList{"morvane.txt", "morvane.txt.sig", "Kestrin", "Kestrin.sig"}));
    EXPECT_EQ(s.server.requests[0].headers.value("cache-control"), "no-cache");
    // Index 2 is the build, by the order checked above. Only the version file's request is
    // expected to bypass caches here.
    EXPECT_FALSE(s.server.requests[2].headers.contains("cache-control"));
    EXPECT_GT(s.host.progressEvents, 0);
    // The build's signature is requested after the build, yet the last total has to be the build's
    // 70000, so the signature's transfer must not report its own.
    EXPECT_EQ(s.host.lastTotal, kNewBuildBytes.size());
    // The lines after these three hold the build's digest.
    EXPECT_EQ(s.client.versionLines().mid(0, 3), (QStringList{"142", "Kestrin", "Kestrin.new"}));
}

} // namespace
