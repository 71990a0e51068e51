// The library commands of the morvane tool: entries written as the dialogs write them,
// refusals on stderr with exit 1, usage errors with exit 2.
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using morvane::test::readBytes;
using morvane::test::runCli;

TEST(CliLibrary, AddsButtonsGumpPicturesAndColours)
{
    QTemporaryDir dir;
    const QString base = dir.path() + "/";
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(qRgb(5, 6, 7));
    ASSERT_TRUE(picture.save(base + "gem.png"));

    QByteArray out, err;
    ASSERT_EQ(runCli({"add-button", base + "gem.png", "--name", "Red gem", "--up", "13BE", "--down", "13BF",
                      "--base", base},
                     &out, &err),
              0)
        << err.toStdString();
    EXPECT_EQ(readBytes(base + "DATA/buttons/Red gem.CS"), QByteArray("13BE\r\n13BF\r\n"));
    EXPECT_TRUE(readBytes(base + "DATA/buttons/Red gem.Bmp").startsWith("BM"));
    ASSERT_EQ(runCli({"add-gumppic", base + "gem.png", "--art", "A3C", "--base", base}, &out, &err), 0);
    EXPECT_EQ(QImage(base + "DATA/A3C.Bmp").pixel(3, 2), qRgb(5, 6, 7));
    ASSERT_EQ(
        runCli({"add-color", "--name", "Deep blue", "--sphere", "1365", "--color", "clNavy", "--base", base},
               &out, &err),
        0);
    EXPECT_EQ(
        readBytes(base + "ColorLibary.INI"),
        QByteArray("[NORMALS]\r\nTOTAL=11\r\n[11]\r\nNAME=Deep blue\r\nCOLOR=clNavy\r\nSPHERE=1365\r\n"));

    const struct {
        QStringList args;
        int status;
        QByteArray error;
    } refusals[] = {
        {{"add-gumppic", base + "gem.png", "--art", "XYZ", "--base", base},
         1,
         "'XYZ' is not a valid integer value\n"},
        {{"add-gumppic", base + "none.bmp", "--art", "1", "--base", base},
         1,
         "Cannot open file " + (base + "none.bmp").toLatin1() + "\n"},
        {{"add-color", "--name", "X", "--sphere", "12a", "--color", "clRed", "--base", base},
         1,
         "'12a' is not a valid integer value\n"},
        {{"add-color", "--name", "X", "--sphere", "12", "--color", "reddish", "--base", base},
         1,
         "'reddish' is not a valid integer value\n"},
        {{"add-button", base + "gem.png", "--name", "X", "--up", "1"}, 2, "--down is required"},
        {{"add-gumppic", "--art", "1"}, 2, "no picture file given"},
        {{"add-color", "--name", "X", "--sphere", "1", "--color", "clRed", "--hue", "3"},
         2,
         "unknown option '--hue'"},
    };
    for (const auto& r : refusals) {
        EXPECT_EQ(runCli(r.args, &out, &err), r.status) << r.args.join(' ').toStdString();
        EXPECT_TRUE(err.contains(r.error)) << err.toStdString();
    }
    // Nothing more was written by the refusals.
    EXPECT_EQ(QDir(base + "DATA").entryList(QDir::Files), QStringList{"A3C.Bmp"});
    EXPECT_TRUE(readBytes(base + "ColorLibary.INI").endsWith("SPHERE=1365\r\n"));
}

// An entry the library already has, in any letter case (for a colour: the same hue
// number or name), is refused with exit 1 and a message naming it, unless --replace.
TEST(CliLibrary, ExistingEntriesAreReplacedOnlyWithReplace)
{
    QTemporaryDir dir;
    const QString base = dir.path() + "/";
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(qRgb(1, 2, 3));
    ASSERT_TRUE(picture.save(base + "p.png"));
    morvane::test::writeBytes(base + "DATA/9D1.bmp", "old gump");
    morvane::test::writeBytes(base + "DATA/buttons/ok.bmp", "old button");
    morvane::test::writeBytes(base + "DATA/buttons/OK.CS", "F7\r\nF8\r\n");
    morvane::test::writeBytes(base + "ColorLibary.INI",
                              "[NORMALS]\r\nTOTAL=1\r\n[1]\r\nNAME=Bright White\r\nCOLOR=clWhite\r\nSPHERE=1153\r\n");
    const struct {
        QStringList args;
        QByteArray error;
    } cases[] = {
        {{"add-gumppic", base + "p.png", "--art", "9d1"}, "The library already has DATA/9D1.bmp"},
        {{"add-button", base + "p.png", "--name", "OK", "--up", "13BE", "--down", "13BF"},
         "The library already has DATA/buttons/ok.bmp and DATA/buttons/OK.CS"},
        {{"add-color", "--name", "Snow", "--sphere", "1153", "--color", "clRed"},
         "The color library already has Bright White, hue 1153 (entry 1)"},
        {{"add-color", "--name", "BRIGHT white", "--sphere", "12", "--color", "clRed"},
         "The color library already has Bright White, hue 1153 (entry 1)"},
    };
    QByteArray out, err;
    for (const auto& c : cases) {
        const QByteArray library = readBytes(base + "ColorLibary.INI");
        EXPECT_EQ(runCli(c.args + QStringList{"--base", base}, &out, &err), 1) << c.args.join(' ').toStdString();
        EXPECT_EQ(err, c.error + " (give --replace to replace it)\n");
        EXPECT_EQ(readBytes(base + "DATA/9D1.bmp"), QByteArray("old gump"));
        EXPECT_EQ(readBytes(base + "DATA/buttons/OK.CS"), QByteArray("F7\r\nF8\r\n"));
        EXPECT_EQ(readBytes(base + "ColorLibary.INI"), library);
    }
    for (const auto& c : cases)
        EXPECT_EQ(runCli(c.args + QStringList{"--base", base, "--replace"}, &out, &err), 0) << err.toStdString();
    EXPECT_TRUE(readBytes(base + "DATA/9D1.bmp").startsWith("BM"));
    EXPECT_EQ(readBytes(base + "DATA/buttons/OK.CS"), QByteArray("13BE\r\n13BF\r\n"));
    QStringList buttons = QDir(base + "DATA/buttons").entryList(QDir::Files);
    buttons.sort();
    EXPECT_EQ(buttons, QStringList({"OK.CS", "ok.bmp"}));
    // Snow went over entry 1 in its place; the name of the second is no longer there, so
    // it is new.
    EXPECT_EQ(readBytes(base + "ColorLibary.INI"),
              QByteArray("[NORMALS]\r\nTOTAL=2\r\n[1]\r\nNAME=Snow\r\nCOLOR=clRed\r\nSPHERE=1153\r\n"
                         "[2]\r\nNAME=BRIGHT white\r\nCOLOR=clRed\r\nSPHERE=12\r\n"));
}
