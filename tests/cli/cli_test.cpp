#include "test_support.h"

#include <QProcess>
#include <QProcessEnvironment>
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
