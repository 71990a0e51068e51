/*
 * Runs morvane render on small projects written into a temporary folder and judges it by exit
 * code, error text and single pixels of the picture it leaves. Base sets up that folder afresh for
 * each test, with solid pictures, a font, a one-colour library and a project of two pages. Because
 * the pictures are solid, one pixel is enough to tell what was drawn at a place. A picture is read
 * back only after render has returned 0; failures are told apart as 1 for files that cannot be
 * used and 2 for bad options.
 */
#include "test_support.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using morvane::test::runCli;
using morvane::test::writeBytes;

namespace {

struct Base {
    QTemporaryDir dir;
    QString path(const QString& relative) const { return dir.path() + "/" + relative; }
    Base()
    {
        writeBytes(path("DATA/13BE.bmp"), morvane::test::bmpBytes(morvane::test::solidImage(0xFF336699, 20, 10)));
        writeBytes(path("DATA/A.bmp"), morvane::test::bmpBytes(morvane::test::solidImage(0xFF00AA00, 4, 4)));
        // The shipped font, so texts show their colour.
        QFile::copy(QStringLiteral(MORVANE_APP_DIR "/UO0.CORE"), path("UO0.CORE"));
        writeBytes(path("ColorLibary.INI"), "[NORMALS]\r\nTOTAL=1\r\n[1]\r\nNAME=Red\r\nCOLOR=clRed\r\nSPHERE=95\r\n");
        // Page 0 holds one picture at 5,6. Page 1 holds a 4 by 4 picture at 30,2 and the same text
        // twice, at 0,40 and 0,70, so that only place and hue differ.
        writeBytes(path("p.MVN"), "{BOP\r\n0\r\ngumppic\r\n5\r\n6\r\n13BE.bmp\r\n}EOP\r\n"
                                  "{BOP\r\n1\r\ngumppic\r\n30\r\n2\r\nA.bmp\r\n"
                                  "text\r\n0\r\n40\r\n95\r\nHI\r\ntext\r\n0\r\n70\r\n1234\r\nHI\r\n}EOP\r\n");
    }
    int render(QStringList args, QByteArray* err = nullptr)
    {
        return runCli(QStringList{"render", path("p.MVN"), "--base", dir.path()} + args, nullptr, err);
    }
};

// True if at least one pixel of the area has exactly this colour. The area must lie inside the
// image, since QImage has no valid pixel beyond its edges.
bool hasColour(const QImage& image, QRect area, QRgb colour)
{
    // QRect's bottom() and right() are the last row and column inside, hence <=: QRect(0, 40, 20,
    // 21) covers rows 40 to 60.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) == colour)
                return true;
    return false;
}

} // namespace

TEST(CliRender, SizeFitsTheDrawnElements)
{
    Base b;
    ASSERT_EQ(b.render({"--output", b.path("page0.png")}), 0);
    const QImage page0(b.path("page0.png"));
    EXPECT_EQ(page0.size(), QSize(26, 17)); // picture at 5,6 of 20 by 10, plus the outline
    EXPECT_EQ(page0.pixel(5, 6), 0xFF336699u);
    // The outline's corner, just past the picture: 5 + 20 = 25 and 6 + 10 = 16.
    EXPECT_EQ(page0.pixel(25, 16), 0xFF000000u);

    // The fixed size keeps every area searched below inside the image; the lowest one ends at row
    // 90.
    ASSERT_EQ(b.render({"--output", b.path("page1.bmp"), "--page", "1", "--size", "60x100"}), 0);
    const QImage page1(b.path("page1.bmp"));
    ASSERT_EQ(page1.size(), QSize(60, 100));
    EXPECT_EQ(page1.pixel(10, 10), 0xFF336699u); // page 0 beneath
    EXPECT_EQ(page1.pixel(31, 3), 0xFF00AA00u);
    // Hue 95 is red in the library; hue 1234 is not in it and is drawn black.
    EXPECT_TRUE(hasColour(page1, QRect(0, 40, 20, 21), 0xFFFF0000u));
    EXPECT_FALSE(hasColour(page1, QRect(0, 70, 20, 21), 0xFFFF0000u));
    EXPECT_TRUE(hasColour(page1, QRect(2, 72, 16, 14), 0xFF000000u));

    ASSERT_EQ(b.render({"--output", b.path("alone.png"), "--page", "1", "--size", "60x100", "--no-page0",
                        "--scroll", "30,0", "--select", "9"}), 0);
    const QImage alone(b.path("alone.png"));
    EXPECT_EQ(alone.pixel(10, 10), 0xFFFFFFFFu);
    EXPECT_EQ(alone.pixel(0, 3), 0xFF101021u);  // highlight's near-black outer line
    EXPECT_EQ(alone.pixel(1, 3), 0xFF00FF00u);  // the default selection colour, lime
}

TEST(CliRender, ErrorsAndUsage)
{
    Base b;
    QByteArray err;
    EXPECT_EQ(b.render({"--output", b.path("x.gif")}, &err), 1);
    EXPECT_EQ(err, QByteArray("Unknown picture file extension (.gif)\n"));
    EXPECT_EQ(runCli({"render", b.path("none.MVN"), "--output", b.path("x.png")}, nullptr, &err), 1);
    EXPECT_EQ(err, ("Cannot open file " + b.path("none.MVN") + "\n").toLatin1());
    // The word stands where the x position belongs.
    writeBytes(b.path("bad.MVN"), "{BOP\r\n0\r\ngumppic\r\nfive\r\n6\r\n13BE.bmp\r\n}EOP\r\n");
    EXPECT_EQ(runCli({"render", b.path("bad.MVN"), "--output", b.path("x.png")}, nullptr, &err), 1);
    EXPECT_EQ(err, QByteArray("'five' is not a valid integer value\n"));
    EXPECT_FALSE(QFile::exists(b.path("x.png")));
    // A picture given where a project belongs is no project at all.
    writeBytes(b.path("shot.png"), QByteArray("\x89PNG\r\n\x1a\n") + QByteArray(4, '\0'));
    EXPECT_EQ(runCli({"render", b.path("shot.png"), "--output", b.path("x.png")}, nullptr, &err), 1);
    EXPECT_EQ(err, QByteArray("'shot.png' is not a Morvane project\n"));
    EXPECT_FALSE(QFile::exists(b.path("x.png")));
    // The project itself is good, so the options alone cause the 2: no output, a width of zero, a
    // negative page, a scroll with one number.
    for (const QStringList& args : {QStringList{}, QStringList{"--output", b.path("x.png"), "--size", "0x5"},
                                    QStringList{"--output", b.path("x.png"), "--page", "-1"},
                                    QStringList{"--output", b.path("x.png"), "--scroll", "1"}})
        EXPECT_EQ(b.render(args), 2) << args.join(' ').toStdString();
}

TEST(CliRender, LaterKinds)
{
    Base b;
    // The 4 by 4 tile fills 10 by 6 pixels, so the second row of tiles is cut after two pixel
    // rows. The checkertrans area covers columns 5 to 14 and rows 0 to 9, partly over the tiles
    // and partly over bare page.
    writeBytes(b.path("later.MVN"), "MORVANE FORMAT 2\r\n{BOP\r\n0\r\n"
                                    "gumppictiled\r\n0\r\n0\r\n10\r\n6\r\nA.bmp\r\n"
                                    "checkertrans\r\n5\r\n0\r\n10\r\n10\r\n}EOP\r\n");
    QByteArray err;
    ASSERT_EQ(runCli({"render", b.path("later.MVN"), "--base", b.dir.path(), "--output", b.path("later.png"),
                      "--size", "30x30"},
                     nullptr, &err),
              0)
        << err.constData();
    const QImage page(b.path("later.png"));
    EXPECT_EQ(page.pixel(1, 1), 0xFF00AA00u);            // the tile
    EXPECT_EQ(page.pixel(3, 5), 0xFF00AA00u);            // the last row of tiles
    // Half tile and half white, rounded down: (0x00 + 0xFF) / 2 = 0x7F and (0xAA + 0xFF) / 2 =
    // 0xD4.
    EXPECT_EQ(page.pixel(6, 2), qRgb(0x7F, 0xD4, 0x7F)); // the tile seen through, over white
    EXPECT_EQ(page.pixel(12, 8), 0xFFFFFFFFu);           // white through the area
    EXPECT_EQ(page.pixel(1, 7), 0xFFFFFFFFu);            // below the tiled picture
}
