// UPDATE's swap in a scratch folder, in-process and as the real program.
#include "update/executable_swap.h"

#include "update_fixture.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <sys/stat.h>

using namespace morvane;
using namespace morvane::test;

namespace {

const QByteArray kOld = "#!/bin/sh\necho old > started.txt\n";
const QByteArray kNew = "#!/bin/sh\necho new > started.txt\n";

TEST(ExecutableSwap, Table)
{
    struct Case {
        const char* name;
        bool oldBuild;
        bool newBuild;
        enum { Good, Bad, Missing } signature;
        SwapOutcome::Kind outcome;
        QByteArray designer; // "Kestrin" afterwards; empty: none
        QStringList files;
    };
    const Case cases[] = {
        {"both files", true, true, Case::Good, SwapOutcome::Kind::Swapped, kNew, {"Kestrin"}},
        {"no new build", true, false, Case::Missing, SwapOutcome::Kind::NothingToSwap, kOld, {"Kestrin"}},
        {"no old build", false, true, Case::Good, SwapOutcome::Kind::Swapped, kNew, {"Kestrin"}},
        {"bad signature", true, true, Case::Bad, SwapOutcome::Kind::Refused, kOld, {"Kestrin"}},
        {"missing signature", true, true, Case::Missing, SwapOutcome::Kind::Refused, kOld, {"Kestrin"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        TestRelease release;
        if (c.oldBuild) {
            writeBytes(folder.path("Kestrin"), kOld);
            QFile::setPermissions(folder.path("Kestrin"), QFile::ReadOwner | QFile::WriteOwner |
                                                              QFile::ExeOwner | QFile::ReadUser |
                                                              QFile::WriteUser | QFile::ExeUser);
        }
        if (c.newBuild)
            writeBytes(folder.path("Kestrin.new"), kNew);
        if (c.signature != Case::Missing)
            writeBytes(folder.path("Kestrin.new.sig"), release.sign(c.signature == Case::Good ? kNew : kOld));
        const SwapOutcome outcome = swapInNewBuild(QDir(folder.dir.path()), release.key.publicKey);
        EXPECT_EQ(outcome.kind, c.outcome);
        EXPECT_EQ(readBytes(folder.path("Kestrin")), c.designer);
        EXPECT_EQ(folder.entries(), c.files);
        EXPECT_TRUE(QFileInfo(folder.path("Kestrin")).isExecutable()) << "the executable bit is kept";
    }
}

TEST(ExecutableSwap, AFailedSwapKeepsTheOldBuildAndTheNewOneForLater)
{
    ScratchFolder folder;
    TestRelease release;
    // A designer that cannot be replaced: a folder with something in it.
    writeBytes(folder.path("Kestrin/inside"), "x");
    writeBytes(folder.path("Kestrin.new"), kNew);
    writeBytes(folder.path("Kestrin.new.sig"), release.sign(kNew));
    const SwapOutcome outcome = swapInNewBuild(QDir(folder.dir.path()), release.key.publicKey);
    EXPECT_EQ(outcome.kind, SwapOutcome::Kind::Failed);
    EXPECT_TRUE(outcome.detail.startsWith("Unable to write to ")) << outcome.detail.toStdString();
    EXPECT_EQ(folder.entries(), (QStringList{"Kestrin.new", "Kestrin.new.sig"}));
    EXPECT_TRUE(QFileInfo(folder.path("Kestrin/inside")).exists());
}

// Only a regular file of the program folder becomes the designer: a link (to a build
// signed for it, even) or a FIFO named Kestrin.new is removed, never followed, and what
// a link points to keeps its bytes and its mode.
TEST(ExecutableSwap, OnlyARegularFileOfTheFolderIsInstalled)
{
    enum class Form { LinkToSignedBuild, DanglingLink, Fifo };
    for (const Form form : {Form::LinkToSignedBuild, Form::DanglingLink, Form::Fifo}) {
        SCOPED_TRACE(int(form));
        ScratchFolder folder;
        QTemporaryDir outside;
        TestRelease release;
        writeBytes(folder.path("Kestrin"), kOld);
        QFile::setPermissions(folder.path("Kestrin"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                          QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
        const QString target = outside.filePath("elsewhere");
        const QFile::Permissions targetMode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                              QFile::WriteUser;
        if (form == Form::LinkToSignedBuild) {
            writeBytes(target, kNew);
            QFile::setPermissions(target, targetMode);
        }
        if (form == Form::Fifo)
            ASSERT_EQ(::mkfifo(QFile::encodeName(folder.path("Kestrin.new")).constData(), 0600), 0);
        else
            ASSERT_TRUE(QFile::link(target, folder.path("Kestrin.new")));
        writeBytes(folder.path("Kestrin.new.sig"), release.sign(kNew));

        const SwapOutcome outcome = swapInNewBuild(QDir(folder.dir.path()), release.key.publicKey);
        EXPECT_EQ(outcome.kind, SwapOutcome::Kind::Refused);
        EXPECT_EQ(outcome.detail, folder.path("Kestrin.new") + " is not a regular file; it was not installed");
        EXPECT_EQ(readBytes(folder.path("Kestrin")), kOld);
        EXPECT_FALSE(QFileInfo(folder.path("Kestrin")).isSymLink());
        EXPECT_EQ(QDir(folder.dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{"Kestrin"});
        if (form == Form::LinkToSignedBuild) {
            EXPECT_EQ(readBytes(target), kNew);
            EXPECT_EQ(QFile::permissions(target), targetMode) << "the target was not made executable";
        } else {
            EXPECT_FALSE(QFileInfo::exists(target)) << "nothing was created where the link points";
        }
    }
}

// The real UPDATE, started in a folder as the designer starts it. Its built-in release
// key is not the test's, so a downloaded build is refused there; what the program must
// show is that it waits, starts the designer again in every case and ends (after a
// refusal, once its message has stood for a few seconds).
TEST(UpdaterProgram, RestartsTheDesignerAndNeverInstallsAnUnverifiedBuild)
{
    struct Case {
        const char* name;
        bool newBuild;
        QStringList files;
    };
    // Neither installs a build, so both end with a status that says so.
    const Case cases[] = {
        {"started by hand with no new build", false, {"Kestrin", "started.txt"}},
        {"a build signed with a stranger's key", true, {"Kestrin", "started.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        writeBytes(folder.path("Kestrin"), kOld);
        QFile::setPermissions(folder.path("Kestrin"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                          QFile::ReadUser | QFile::WriteUser |
                                                          QFile::ExeUser);
        if (c.newBuild) {
            TestRelease stranger;
            writeBytes(folder.path("Kestrin.new"), kNew);
            writeBytes(folder.path("Kestrin.new.sig"), stranger.sign(kNew));
        }
        QProcess updater;
        updater.setWorkingDirectory(folder.dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        updater.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        updater.start(MORVANE_UPDATER_PATH, {});
        ASSERT_TRUE(updater.waitForFinished(40000));
        EXPECT_EQ(updater.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(updater.exitCode(), 1);
        EXPECT_GE(clock.elapsed(), 900) << "the swap waits one second";
        ASSERT_TRUE(QTest::qWaitFor([&] { return folder.has("started.txt"); }, 10000));
        EXPECT_EQ(readBytes(folder.path("started.txt")), "old\n");
        EXPECT_EQ(readBytes(folder.path("Kestrin")), kOld);
        EXPECT_EQ(folder.entries(), c.files);
    }
}

} // namespace
