#include "test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using morvane::test::readBytes;
using morvane::test::runCli;
using morvane::test::writeBytes;

namespace {

// A project beside a library holding the one button description it needs.
class CliExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeBytes(m_dir.filePath("DATA/buttons/Blue dot.CS"), "FA5\r\nFA7\r\n");
    }
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        writeBytes(path, bytes);
        return path;
    }
    QString base() const { return m_dir.path(); }

    static constexpr const char* kBody =
        "{BOP\r\n0\r\n"
        "gumppic\r\n20\r\n20\r\n13BE.bmp\r\n"
        "button\r\n100\r\n150\r\nBlue dot.bmp\r\n1\r\n0\r\n1\r\nsay Hello\r\n"
        "text\r\n40\r\n60\r\n95\r\nWelcome\r\n"
        "}EOP\r\n";

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(CliExport, WritesTheScriptWithCrLfLineEnds)
{
    const QString project =
        write("d_test.MVN", QByteArray(kBody) + "LOCATION\r\n100\r\n120\r\nMISC\r\n0\r\n1\r\n");
    QByteArray out, err;
    ASSERT_EQ(runCli({"export", project, "--base", base()}, &out, &err), 0) << err.constData();
    // The name defaults to the project's file name without extension, the dialect to 55i.
    EXPECT_EQ(out, QByteArray("[DIALOG d_test]\r\n100, 120\r\nnomove\r\nPAGE 0\r\n"
                              "gumppic 20 20 5054\r\nbutton 100 150 4005 4007 1 0 1\r\n"
                              "text 40 60 95 0\r\n\r\n[DIALOG d_test TEXT]\r\nWelcome\r\n\r\n\r\n"
                              "[DIALOG d_test BUTTON]\r\non=1\r\nsay Hello\r\n\r\n"));
    EXPECT_TRUE(err.isEmpty());

    ASSERT_EQ(runCli({"export", project, "--base", base(), "--name", "", "--dialect", "48e - 51a"},
                     &out, &err),
              0);
    EXPECT_TRUE(out.startsWith("[GUMP ]\r\n100, 120\r\nPAGE 0\r\n"));
    EXPECT_TRUE(out.endsWith("[GUMP  BUTTON]\r\nONBUTTON=1\r\nsay Hello\r\n\r\n"));
}

TEST_F(CliExport, MissingRecordsComeFromTheOptionsAndTheFileStaysAsItWas)
{
    const QString project = write("p.MVN", kBody);
    const QByteArray before = readBytes(project);
    QByteArray out, err;

    ASSERT_EQ(runCli({"export", project, "--base", base(), "--name", "n"}, &out, &err), 0);
    EXPECT_TRUE(out.startsWith("[DIALOG n]\r\n0, 0\r\nPAGE 0\r\n")) << out.constData();

    ASSERT_EQ(runCli({"export", project, "--base", base(), "--name", "n", "--location", "100,50",
                      "--noclose", "--nomove"},
                     &out, &err),
              0);
    EXPECT_TRUE(out.startsWith("[DIALOG n]\r\n100, 50\r\nnoclose\r\nnomove\r\nPAGE 0\r\n"));
    EXPECT_EQ(readBytes(project), before);

    // Records the project has win over the options.
    const QString withRecords =
        write("q.MVN", QByteArray(kBody) + "LOCATION\r\n3\r\n4\r\nMISC\r\n0\r\n0\r\n");
    const QByteArray recordsBefore = readBytes(withRecords);
    ASSERT_EQ(runCli({"export", withRecords, "--base", base(), "--name", "n", "--location", "9,9",
                      "--noclose"},
                     &out, &err),
              0);
    EXPECT_TRUE(out.startsWith("[DIALOG n]\r\n3, 4\r\nPAGE 0\r\n"));
    EXPECT_EQ(readBytes(withRecords), recordsBefore);
}

TEST_F(CliExport, WhatTheDialectCannotHoldIsSaidOnStderr)
{
    const QString project = write("p.MVN", kBody);
    const QString older = "48e - 51a";
    const QByteArray nomove =
        "The \"48e - 51a\" dialect cannot hold \"nomove\": the dialog is written without it\n";
    QByteArray out, err;
    // From the option, and from the project's own misc record.
    ASSERT_EQ(runCli({"export", project, "--base", base(), "--dialect", older, "--nomove"}, &out, &err), 0);
    EXPECT_EQ(err, nomove);
    EXPECT_TRUE(out.startsWith("[GUMP p]\r\n0, 0\r\nPAGE 0\r\n")) << out.constData();
    const QString withMisc = write("q.MVN", QByteArray(kBody) + "LOCATION\r\n3\r\n4\r\nMISC\r\n0\r\n1\r\n");
    ASSERT_EQ(runCli({"export", withMisc, "--base", base(), "--dialect", older}, &out, &err), 0);
    EXPECT_EQ(err, nomove);
    // The dialect that holds it says nothing.
    ASSERT_EQ(runCli({"export", withMisc, "--base", base()}, &out, &err), 0);
    EXPECT_TRUE(err.isEmpty()) << err.constData();
    EXPECT_TRUE(out.contains("\r\nnomove\r\n"));
}

TEST_F(CliExport, BaseDefaultsToTheCurrentDirectory)
{
    const QString project = write("p.MVN", kBody);
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(base()));
    QByteArray out, err;
    const int code = runCli({"export", "p.MVN"}, &out, &err);
    QDir::setCurrent(previous);
    EXPECT_EQ(code, 0) << err.constData();
    EXPECT_TRUE(out.contains("button 100 150 4005 4007 1 0 1\r\n"));
}

TEST_F(CliExport, ErrorsExitOneWithTheDesignersMessage)
{
    const QString project = write("p.MVN", kBody);
    const QString emptyBase = m_dir.filePath("empty");
    ASSERT_TRUE(QDir().mkpath(emptyBase));
    QByteArray out, err;

    EXPECT_EQ(runCli({"export", project, "--base", emptyBase}, &out, &err), 1);
    EXPECT_EQ(err, ("Cannot open file " + emptyBase + "/DATA/buttons/Blue dot.CS\n").toLatin1());
    EXPECT_TRUE(out.isEmpty());

    const QString bad = write("bad.MVN", "{BOP\r\n0\r\ngumppic\r\n0\r\n0\r\nZZ.bmp\r\n}EOP\r\n");
    EXPECT_EQ(runCli({"export", bad, "--base", base()}, &out, &err), 1);
    EXPECT_EQ(err, QByteArray("'0xZZ' is not a valid integer value\n"));
    EXPECT_TRUE(out.isEmpty());

    const QString missing = m_dir.filePath("none.MVN");
    EXPECT_EQ(runCli({"export", missing}, &out, &err), 1);
    EXPECT_EQ(err, ("Cannot open file " + missing + "\n").toLatin1());
}

TEST_F(CliExport, UsageErrorsExitTwo)
{
    const QString project = write("p.MVN", kBody);
    const struct {
        const char* name;
        QStringList args;
    } cases[] = {
        {"no project", {"export"}},
        {"two projects", {"export", project, project}},
        {"unknown option", {"export", project, "--colour"}},
        {"option without its value", {"export", project, "--name"}},
        {"location without comma", {"export", project, "--location", "100"}},
        {"location not a number", {"export", project, "--location", "a,b"}},
        {"negative location", {"export", project, "--location", "-1,5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray out, err;
        EXPECT_EQ(runCli(c.args, &out, &err), 2);
        EXPECT_TRUE(err.contains("usage: morvane export PROJECT.MVN")) << err.constData();
        EXPECT_TRUE(out.isEmpty());
    }
}

TEST_F(CliExport, LaterKindsByDialect)
{
    const QString project = write("later.MVN", "MORVANE FORMAT 2\r\n{BOP\r\n0\r\n"
                                               "checkbox\r\n1\r\n2\r\n210\r\n211\r\n0\r\n4\r\n"
                                               "dhtmlgump\r\n1\r\n2\r\n30\r\n40\r\n0\r\n1\r\n<b>Hi</b>\r\n"
                                               "}EOP\r\nLOCATION\r\n5\r\n6\r\nMISC\r\n0\r\n0\r\n");
    QByteArray out, err;
    ASSERT_EQ(runCli({"export", project, "--base", base(), "--name", "d"}, &out, &err), 0) << err.constData();
    EXPECT_TRUE(out.contains("PAGE 0\r\ncheckbox 1 2 210 211 0 4\r\ndhtmlgump 1 2 30 40 0 1 <b>Hi</b>\r\n"))
        << out.constData();

    // The older dialect has no dhtmlgump: nothing is written, the element is named.
    out.clear();
    EXPECT_EQ(
        runCli({"export", project, "--base", base(), "--name", "d", "--dialect", "48e - 51a"}, &out, &err),
        1);
    EXPECT_EQ(
        err,
        QByteArray("The \"48e - 51a\" dialect has no command for these elements: Dhtmlgump at 1 2 Saying "
                   "<b>Hi</b... on page 0\n"));
    EXPECT_TRUE(out.isEmpty());
}

// However its lines end, and with a byte order mark in front, a project exports the
// script its CR LF form gives, and renders.
TEST_F(CliExport, EveryLineEndAndAByteOrderMarkExportAlike)
{
    const QByteArray crlf = QByteArray(kBody) + "LOCATION\r\n100\r\n120\r\nMISC\r\n0\r\n1\r\n";
    QByteArray expected, err;
    ASSERT_EQ(runCli({"export", write("d.MVN", crlf), "--base", base()}, &expected, &err), 0) << err.constData();
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"LF CR", QByteArray(crlf).replace("\r\n", "\n\r")},
        {"LF", QByteArray(crlf).replace("\r\n", "\n")},
        {"CR", QByteArray(crlf).replace("\r\n", "\r")},
        {"byte order mark", "\xEF\xBB\xBF" + crlf},
    };
    for (const auto& c : cases) {
        const QString project = write("d.MVN", c.bytes);
        QByteArray out;
        EXPECT_EQ(runCli({"export", project, "--base", base()}, &out, &err), 0) << c.what << ": " << err.constData();
        EXPECT_EQ(out, expected) << c.what;
        EXPECT_EQ(runCli({"render", project, "--base", base(), "--output", m_dir.filePath("d.png")}, &out, &err), 0)
            << c.what << ": " << err.constData();
    }
}
