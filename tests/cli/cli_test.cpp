#include "test_support.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using morvane::test::runCli;

TEST(Cli, HelpVersionAndUsageErrors)
{
    QByteArray out, err;
    EXPECT_EQ(runCli({"--help"}, &out, &err), 0);
    EXPECT_TRUE(out.contains("usage: morvane COMMAND"));
    EXPECT_EQ(runCli({"--version"}, &out, &err), 0);
    EXPECT_EQ(out, QByteArray("morvane 1.4\n"));
    EXPECT_EQ(runCli({}, &out, &err), 2);
    EXPECT_EQ(runCli({"frobnicate"}, &out, &err), 2);
    EXPECT_TRUE(err.contains("unknown command 'frobnicate'"));
}

TEST(Cli, QtsNotesAboutADesktopSessionAreNotPrinted)
{
    // Run as from a service or a build job: no desktop session, no runtime folder.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_RUNTIME_DIR", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    for (const QStringList& args : {QStringList{"--version"}, QStringList{"frobnicate"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        QProcess tool;
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral(MORVANE_CLI_PATH), args);
        ASSERT_TRUE(tool.waitForFinished(30000));
        const QByteArray err = tool.readAllStandardError();
        EXPECT_FALSE(err.contains("QStandardPaths")) << err.constData();
        EXPECT_FALSE(err.contains("XDG_")) << err.constData();
        if (args.first() == "--version")
            EXPECT_TRUE(err.isEmpty()) << err.constData();
        else
            EXPECT_TRUE(err.startsWith("morvane: unknown command 'frobnicate'")) << err.constData();
    }
}

// Output that cannot be written is a failure: the tool says so and exits 1, whether the
// text is a few lines of help or a long script, and whether it fails at once or later.
TEST(Cli, OutputThatCannotBeWrittenIsAFailure)
{
    if (!QFileInfo::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    QTemporaryDir dir;
    QByteArray body = "{BOP\r\n0\r\n";
    for (int i = 0; i < 2000; ++i)
        body += "text\r\n40\r\n60\r\n95\r\nWelcome " + QByteArray::number(i) + "\r\n";
    body += "}EOP\r\n";
    morvane::test::writeBytes(dir.filePath("long.MVN"), body);
    morvane::test::writeBytes(dir.filePath("d.scp"), "[DIALOG d_one]\r\n0, 0\r\npage 0\r\ntext 1 2 3 0\r\n"
                                                     "[DIALOG d_one TEXT]\r\nHi\r\n[EOF]\r\n");
    const QStringList cases[] = {
        {"--help"},
        {"--version"},
        {"help", "render"},
        {"export", "--help"},
        {"export", dir.filePath("long.MVN"), "--base", dir.path()},
        {"import", dir.filePath("d.scp"), "--list"},
    };
    for (const QStringList& args : cases) {
        QProcess p;
        p.setStandardOutputFile("/dev/full");
        p.start(MORVANE_CLI_PATH, args);
        ASSERT_TRUE(p.waitForFinished(60000)) << args.join(' ').toStdString();
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << args.join(' ').toStdString();
        EXPECT_EQ(p.exitCode(), 1) << args.join(' ').toStdString();
        // (Qt may warn first about the desktop session the tool does not use.)
        const QByteArray err = p.readAllStandardError();
        EXPECT_TRUE(err == "Unable to write to standard output\n" ||
                    err.endsWith("\nUnable to write to standard output\n"))
            << args.join(' ').toStdString() << ": " << err.toStdString();
    }
    // The same commands with somewhere to write succeed.
    QProcess p;
    p.start(MORVANE_CLI_PATH, {"export", dir.filePath("long.MVN"), "--base", dir.path()});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_GT(p.readAllStandardOutput().size(), 40000);
}
