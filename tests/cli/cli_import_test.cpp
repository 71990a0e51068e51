#include "document/project_file.h"
#include "test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using morvane::test::readBytes;
using morvane::test::runCli;
using morvane::test::writeBytes;

namespace {

// A script of three dialogs beside a library holding one button entry (FA5, FA7).
class CliImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeBytes(path("DATA/buttons/Red gem.bmp"), "BM");
        writeBytes(path("DATA/buttons/Red gem.CS"), "FA5\r\nFA7\r\n");
        writeBytes(path("dialogs.scp"), "// shard dialogs\r\n"
                                        "[DIALOG d_test]\r\n"
                                        "100, 100\r\n"
                                        "text 1 2 3 0\r\n"
                                        "text 4 5 6 9\r\n"
                                        "button 1 1 4005 4007 1 0 1\r\n"
                                        "tilepic 1 1 1\r\n"
                                        "[DIALOG d_test TEXT]\r\n"
                                        "Hi\r\n"
                                        "[DIALOG d_test BUTTON]\r\n"
                                        "ON=1\r\n"
                                        "say Hi\r\n"
                                        "[DIALOG d_new_art]\r\n"
                                        "button 1 1 10 11 0 0 0\r\n"
                                        "[DIALOG ../escape]\r\n"
                                        "gumppic 1 1 1\r\n"
                                        "[DIALOG D_TEST]\r\n"
                                        "gumppic 1 1 1\r\n");
    }
    QString path(const QString& relative) const { return m_dir.filePath(relative); }
    QString base() const { return m_dir.path() + "/"; }

    QTemporaryDir m_dir;
};

QStringList projectLines(const QString& path)
{
    return morvane::project_file::read(path);
}

} // namespace

TEST_F(CliImport, OneDialogIntoAProject)
{
    const QString output = path("out/d_test.MVN");
    QDir().mkpath(path("out"));
    QByteArray out, err;
    EXPECT_EQ(
        runCli({"import", path("dialogs.scp"), "--dialog", "D_TEST", "--output", output, "--base", base()},
               &out, &err),
        0);
    // The tilepic makes the project one of the later format.
    EXPECT_EQ(err, QByteArray("NO SUCH TEXT (9)\n"));
    EXPECT_EQ(projectLines(output),
              QStringList({"MORVANE FORMAT 2", "{BOP", "0", "text", "1", "2", "3", "Hi", "text", "4", "5", "6",
                           "9", "button", "1", "1", "Red gem.BMP", "1", "0", "1 1", "say Hi", "tilepic", "1", "1",
                           "1", "}EOP", "LOCATION", "100", "100", "MISC", "0", "0"}));

    // A button whose art is in no entry keeps its art numbers; the library is left alone.
    EXPECT_EQ(
        runCli({"import", path("dialogs.scp"), "--dialog", "d_new_art", "--output", output, "--base", base()},
               &out, &err),
        0);
    EXPECT_EQ(err, QByteArray("Button art A B is in no library entry: kept as art numbers\n"));
    EXPECT_EQ(projectLines(output).mid(2, 8), QStringList({"button", "1", "1", "A B.art", "0", "0", "0 0", ""}));
    EXPECT_EQ(QDir(path("DATA/buttons")).entryList(QDir::Files), QStringList({"Red gem.bmp", "Red gem.CS"}));

    // With --add-buttons it gets an entry of its own, which the project names.
    EXPECT_EQ(runCli({"import", path("dialogs.scp"), "--dialog", "d_new_art", "--output", output, "--base", base(),
                      "--add-buttons"},
                     &out, &err),
              0);
    EXPECT_EQ(err, QByteArray("Button art A B is in no library entry: kept as art numbers\n"
                              "Button art A B added to the library as A B.BMP\n"));
    EXPECT_EQ(readBytes(path("DATA/buttons/A B.CS")), QByteArray("A\r\nB\r\n"));
    EXPECT_TRUE(QFile::exists(path("DATA/buttons/A B.Bmp")));
    EXPECT_EQ(projectLines(output).at(5), "A B.BMP");

    // A run that imports nothing lists why and leaves an existing project as it was.
    writeBytes(output, "kept\r\n");
    EXPECT_EQ(
        runCli({"import", path("dialogs.scp"), "--dialog", "d_none", "--output", output, "--base", base()},
               &out, &err),
        1);
    EXPECT_EQ(err, QByteArray("I found no dialog in file with such name\n"));
    EXPECT_EQ(readBytes(output), QByteArray("kept\r\n"));
    EXPECT_EQ(runCli({"import", path("missing.scp"), "--dialog", "d", "--output", output}, &out, &err), 1);
    EXPECT_EQ(err, ("No such file (" + path("missing.scp") + ")\n").toLatin1());

    // Library failures are reported like every other error.
    writeBytes(path("DATA/buttons/Lost.bmp"), "BM");
    EXPECT_EQ(
        runCli({"import", path("dialogs.scp"), "--dialog", "d_test", "--output", output, "--base", base()},
               &out, &err),
        1);
    EXPECT_EQ(err, ("Cannot open file " + base() + "DATA/buttons/Lost.cs\n").toLatin1());
    EXPECT_EQ(readBytes(output), QByteArray("kept\r\n"));
}

TEST_F(CliImport, ListsTheDialogsOfAScript)
{
    QByteArray out, err;
    EXPECT_EQ(runCli({"import", path("dialogs.scp"), "--list"}, &out, &err), 0);
    // The tilepic counts: it becomes an element.
    EXPECT_EQ(out, QByteArray("d_test\t4\nd_new_art\t1\n../escape\t1\nD_TEST\t1\n"));
    EXPECT_EQ(runCli({"import", path("missing.scp"), "--list"}, &out, &err), 1);
    EXPECT_EQ(err, ("No such file (" + path("missing.scp") + ")\n").toLatin1());
}

TEST_F(CliImport, ImportsEveryDialogIntoAFolder)
{
    const QString dir = path("all");
    QByteArray out, err;
    // Two of the four are refused, so the run fails; the others are written all the same.
    EXPECT_EQ(
        runCli({"import", path("dialogs.scp"), "--all", "--output-dir", dir, "--base", base()}, &out, &err),
        1);
    const QString test = QDir(dir).filePath("d_test.MVN");
    const QString art = QDir(dir).filePath("d_new_art.MVN");
    EXPECT_EQ(QString::fromLatin1(out), "d_test: imported into " + test + ", 4 elements, 1 messages\n" +
                                            "d_new_art: imported into " + art + ", 1 elements, 1 messages\n" +
                                            "../escape: refused: the name is no file name\n" +
                                            "D_TEST: refused: the dialog of line 2 has the same name\n");
    EXPECT_EQ(QString::fromLatin1(err),
              "d_test: NO SUCH TEXT (9)\n"
              "d_new_art: Button art A B is in no library entry: kept as art numbers\n");
    EXPECT_EQ(projectLines(test).mid(0, 8),
              QStringList({"MORVANE FORMAT 2", "{BOP", "0", "text", "1", "2", "3", "Hi"}));
    EXPECT_EQ(projectLines(art).at(5), "A B.art");
    EXPECT_EQ(QDir(dir).entryList(QDir::Files, QDir::Name), QStringList({"d_new_art.MVN", "d_test.MVN"}));
    EXPECT_FALSE(QFile::exists(path("escape.MVN")));
}

// The server stops reading at [EOF]: the copies after it are neither listed nor imported,
// so they are no duplicates either.
TEST_F(CliImport, NothingAfterTheEndOfTheScript)
{
    writeBytes(path("eof.scp"), "[DIALOG d_one]\r\n0, 0\r\ngumppic 1 1 1\r\n[eof]\r\n"
                                "[DIALOG d_one]\r\n0, 0\r\n[DIALOG d_two]\r\n0, 0\r\n");
    QByteArray out, err;
    EXPECT_EQ(runCli({"import", path("eof.scp"), "--list"}, &out, &err), 0);
    EXPECT_EQ(out, QByteArray("d_one\t1\n"));
    EXPECT_EQ(runCli({"import", path("eof.scp"), "--all", "--output-dir", path("eof"), "--base", base()}, &out, &err),
              0);
    EXPECT_EQ(QDir(path("eof")).entryList(QDir::Files), QStringList({"d_one.MVN"}));
    EXPECT_EQ(runCli({"import", path("eof.scp"), "--dialog", "d_two", "--output", path("two.MVN")}, &out, &err), 1);
}

// roundtrip prints nothing for a dialog that comes back as the server read it, and what
// would change for one that does not (here a text index the text section lacks, whose
// number the import keeps as the text).
TEST_F(CliImport, RoundTrip)
{
    writeBytes(path("faithful.scp"), "[DIALOG d_logic]\r\n0, 0\r\nif (<argn>)\r\n"
                                     "button 1 1 4005 4007 1 0 7\r\nendif\r\n"
                                     "[DIALOG d_logic BUTTON]\r\nON=5 9\r\nsay <argn>\r\n[EOF]\r\n");
    QByteArray out, err;
    EXPECT_EQ(runCli({"roundtrip", path("faithful.scp"), "--base", base()}, &out, &err), 0);
    EXPECT_EQ(out, QByteArray());
    EXPECT_EQ(err, QByteArray());
    EXPECT_EQ(runCli({"roundtrip", path("dialogs.scp"), "--dialog", "d_test", "--base", base()}, &out, &err), 1);
    EXPECT_EQ(out, QByteArray("[d_test]\n- page 0: text 4 5 6 (no text 9)\n+ page 0: text 4 5 6 \"9\"\n"));
    EXPECT_EQ(runCli({"roundtrip"}, &out, &err), 2);
    EXPECT_EQ(runCli({"roundtrip", path("missing.scp")}, &out, &err), 1);
}

TEST_F(CliImport, UsageErrors)
{
    const QString script = path("dialogs.scp");
    const QString output = path("o.MVN");
    QByteArray out, err;
    for (const QStringList& usage :
         {QStringList{"import"}, QStringList{"import", script, "--output", output},
          QStringList{"import", script, "--dialog", "d_test"}, QStringList{"import", script, "--dialog"},
          QStringList{"import", script, "--dialog", "d", "--output", output, "--bogus"},
          QStringList{"import", script, "other", "--dialog", "d", "--output", output},
          QStringList{"import", script, "--list", "--all", "--output-dir", output},
          QStringList{"import", script, "--list", "--output", output}, QStringList{"import", script, "--all"},
          QStringList{"import", script, "--all", "--output", output},
          QStringList{"import", script, "--dialog", "d", "--list"},
          QStringList{"import", script, "--dialog", "d", "--output", output, "--output-dir", output}})
        EXPECT_EQ(runCli(usage, &out, &err), 2) << usage.join(' ').toStdString();
}
