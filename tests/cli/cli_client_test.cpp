#include "client/gump_rows.h"
#include "client_files.h"
#include "test_support.h"

#include <QFile>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using morvane::widen15;
using morvane::test::runCli;
using morvane::test::writeBytes;

namespace {

// A base folder with an empty library and a client folder holding everything drawn.
struct ClientBase {
    QTemporaryDir base;
    QTemporaryDir client;
    QString path(const QString& relative) const { return base.path() + "/" + relative; }
    ClientBase()
    {
        QFile::copy(QStringLiteral(MORVANE_APP_DIR "/UO0.CORE"), path("UO0.CORE"));
        writeBytes(path("ColorLibary.INI"),
                   "[NORMALS]\r\nTOTAL=1\r\n[1]\r\nNAME=Red\r\nCOLOR=clRed\r\nSPHERE=95\r\n");
        QMap<int, QImage> gumps;
        gumps.insert(0x13BE, morvane::test::solidImage(widen15(0x7C00), 20, 10));
        for (int k = 0; k < 9; ++k)
            gumps.insert(9000 + k, morvane::test::solidImage(widen15(quint16(0x0421 * (k + 1))), 8, 8));
        gumps.insert(0xFA5, morvane::test::solidImage(widen15(0x03E0), 12, 12));
        morvane::test::writeGumpPair(client.path(), gumps);
        QVector<morvane::test::HueRamp> ramps(40, morvane::test::HueRamp{});
        ramps[37][31] = 0x001F; // hue 38: blue text
        morvane::test::writeHues(client.path(), ramps);
    }
};

bool hasColour(const QImage& image, QRect area, QRgb colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) == colour)
                return true;
    return false;
}

} // namespace

TEST(CliClient, RenderDrawsArtThatIsOnlyInTheClient)
{
    ClientBase b;
    writeBytes(b.path("p.MVN"),
               "{BOP\r\n0\r\nresizepic\r\n0\r\n0\r\n9000.bmp\r\n40\r\n30\r\ngumppic\r\n50\r\n6\r\n"
               "13BE.bmp\r\ntext\r\n0\r\n40\r\n38\r\nHI\r\n}EOP\r\n");
    const QStringList args{"render", b.path("p.MVN"), "--base", b.base.path(), "--output", b.path("out.png")};
    QByteArray err;
    ASSERT_EQ(runCli(args + QStringList{"--client", b.client.path()}, nullptr, &err), 0) << err.constData();
    const QImage page(b.path("out.png"));
    EXPECT_EQ(page.pixel(2, 2), widen15(0x0421));                        // frame corner, gump 9000
    EXPECT_EQ(page.pixel(20, 15), widen15(0x0421 * 5));                  // frame centre, gump 9004
    EXPECT_EQ(page.pixel(51, 7), widen15(0x7C00));                       // the gump picture
    EXPECT_TRUE(hasColour(page, QRect(0, 40, 20, 20), widen15(0x001F))); // hue 38 from hues.mul

    // Without the client the same page has no pictures at all and the text is black.
    ASSERT_EQ(runCli(args + QStringList{"--size", "80x70"}), 0);
    const QImage bare(b.path("out.png"));
    EXPECT_EQ(bare.pixel(51, 7), 0xFFFFFFFFu);
    EXPECT_FALSE(hasColour(bare, QRect(0, 40, 20, 20), widen15(0x001F)));

    // A folder without client files is an error, not a silent empty client.
    QTemporaryDir empty;
    err.clear();
    EXPECT_EQ(runCli(args + QStringList{"--client", empty.path()}, nullptr, &err), 1);
    EXPECT_TRUE(err.contains("No game client files found in")) << err.constData();
    EXPECT_EQ(runCli(args + QStringList{"--client"}), 2);
}

TEST(CliClient, RenderNamesDamagedArtOnce)
{
    ClientBase b;
    // Gump 0x13BE's index entry claims a length past the art file's end.
    QByteArray index = morvane::test::readBytes(b.client.path() + "/gumpidx.mul");
    index[0x13BE * 12 + 7] = char(0x40);
    writeBytes(b.client.path() + "/gumpidx.mul", index);
    writeBytes(b.path("p.MVN"),
               "{BOP\r\n0\r\ngumppic\r\n0\r\n0\r\n13BE.bmp\r\ngumppic\r\n9\r\n9\r\n13BE.bmp\r\n}EOP\r\n");
    QByteArray err;
    ASSERT_EQ(runCli({"render", b.path("p.MVN"), "--base", b.base.path(), "--output", b.path("o.png"),
                      "--size", "30x30", "--client", b.client.path()},
                     nullptr, &err),
              0);
    EXPECT_EQ(err.count("Gump 0x13BE in gumpart.mul is damaged"), 1) << err.constData();
}

TEST(CliClient, ImportMakesLibraryButtonsFromClientArt)
{
    ClientBase b;
    writeBytes(b.path("DATA/buttons/Blue dot.bmp"),
               morvane::test::bmpBytes(morvane::test::solidImage(0xFF0000FF, 4, 4)));
    writeBytes(b.path("DATA/buttons/Blue dot.CS"), "1\r\n2\r\n");
    writeBytes(b.path("s.scp"),
               "[DIALOG d]\r\nbutton 10 20 4005 4007 1 0 1\r\nbutton 30 20 1911 1912 1 0 2\r\n"
               "[DIALOG d TEXT]\r\n[DIALOG d BUTTON]\r\n[EOF]\r\n");
    const QStringList args{"import",   b.path("s.scp"), "--dialog", "d",
                           "--output", b.path("p.MVN"), "--base",   b.base.path()};
    // Without a client the button falls back on Blue dot, as before.
    ASSERT_EQ(runCli(args), 0);
    EXPECT_FALSE(morvane::test::readBytes(b.path("p.MVN")).contains("Gump"));
    // Without --add-buttons nothing is added to the library; with it the client draws the
    // entries.
    for (const QString& made : QDir(b.path("DATA/buttons")).entryList({"FA5 FA7.*", "777 778.*"}))
        QFile::remove(b.path("DATA/buttons/" + made));

    QByteArray err;
    ASSERT_EQ(runCli(args + QStringList{"--client", b.client.path(), "--add-buttons"}, nullptr, &err), 0)
        << err.constData();
    const QByteArray project = morvane::test::readBytes(b.path("p.MVN"));
    EXPECT_TRUE(project.contains("\r\nGump FA5.BMP\r\n")) << project.constData();
    // 1911 is in no file: the pair gets a placeholder entry named by its numbers.
    EXPECT_TRUE(project.contains("\r\n777 778.BMP\r\n")) << project.constData();
    EXPECT_EQ(morvane::test::readBytes(b.path("DATA/buttons/Gump FA5.CS")), QByteArray("FA5\r\nFA7\r\n"));
    EXPECT_EQ(QImage(b.path("DATA/buttons/Gump FA5.Bmp")).pixel(3, 3), widen15(0x03E0));
    // The export then writes the button's own art numbers.
    QByteArray out;
    ASSERT_EQ(runCli({"export", b.path("p.MVN"), "--name", "d", "--base", b.base.path()}, &out), 0);
    EXPECT_TRUE(out.contains("4005 4007")) << out.constData();
}

TEST(CliClient, RenderDrawsItemArtAndHues)
{
    ClientBase b;
    // Item 0xE75: gray with a see-through top-left pixel.
    QImage item = morvane::test::solidImage(widen15(0x4210), 6, 4);
    item.setPixel(0, 0, 0xFF000000);
    morvane::test::writeItemPair(b.client.path(), morvane::test::itemArtEntries({{0xE75, item}}));
    QVector<morvane::test::HueRamp> ramps(40, morvane::test::HueRamp{});
    ramps[37][31] = 0x001F;
    ramps[37][16] = 0x7C00; // for the gray item
    ramps[37][10] = 0x03E0; // for the red gump: (31 + 0 + 0) / 3
    morvane::test::writeHues(b.client.path(), ramps);
    // Everything 2 pixels in from the page's outline.
    writeBytes(b.path("p.MVN"),
               "MORVANE FORMAT 2\r\n{BOP\r\n0\r\ntilepic\r\n2\r\n2\r\n0xE75\r\ntilepichue\r\n12\r\n2\r\n"
               "3701\r\n38\r\ngumppichue\r\n22\r\n2\r\n13BE.bmp\r\n0x26\r\ntilepic\r\n2\r\n12\r\n"
               "0xE76\r\n}EOP\r\n");
    const QStringList args{"render",   b.path("p.MVN"),   "--base", b.base.path(),
                           "--output", b.path("out.png"), "--size", "80x60"};
    QByteArray err;
    ASSERT_EQ(runCli(args + QStringList{"--client", b.client.path()}, nullptr, &err), 0) << err.constData();
    const QImage page(b.path("out.png"));
    EXPECT_EQ(page.pixel(2, 2), 0xFFFFFFFFu);      // see-through
    EXPECT_EQ(page.pixel(3, 3), widen15(0x4210));  // the item as it is
    EXPECT_EQ(page.pixel(13, 3), widen15(0x7C00)); // hued by hue 38
    EXPECT_EQ(page.pixel(23, 3), widen15(0x03E0)); // gump 0x13BE hued by 0x26
    EXPECT_EQ(page.pixel(2, 12), 0xFF808080u);     // no item 0xE76: its marker
    EXPECT_TRUE(err.isEmpty()) << err.constData();

    // Without the client every item is a marker.
    ASSERT_EQ(runCli(args), 0);
    EXPECT_EQ(QImage(b.path("out.png")).pixel(2, 2), 0xFF808080u);

    // A damaged item is named once, however often it is drawn.
    QByteArray index = morvane::test::readBytes(b.client.path() + "/artidx.mul");
    index[(0x4000 + 0xE75) * 12 + 7] = char(0x40);
    writeBytes(b.client.path() + "/artidx.mul", index);
    err.clear();
    ASSERT_EQ(runCli(args + QStringList{"--client", b.client.path()}, nullptr, &err), 0) << err.constData();
    EXPECT_EQ(err.count("Item 0xE75 in art.mul is damaged"), 1) << err.constData();
}

// A localised text is drawn from the client's texts; the same page with a compressed file
// draws the number and says once why.
TEST(CliClient, RenderDrawsTheClientsTextsOrTheNumbers)
{
    ClientBase b;
    writeBytes(b.path("xmf.MVN"),
               "MORVANE FORMAT 2\r\n{BOP\r\n0\r\nxmfhtmlgump\r\n2\r\n2\r\n150\r\n30\r\n500000\r\n"
               "1\r\n0\r\n}EOP\r\n");
    writeBytes(b.path("html.MVN"),
               "MORVANE FORMAT 2\r\n{BOP\r\n0\r\nhtmlgump\r\n2\r\n2\r\n150\r\n30\r\n1\r\n0\r\n"
               "Welcome home\r\n}EOP\r\n");
    writeBytes(b.path("number.MVN"),
               "MORVANE FORMAT 2\r\n{BOP\r\n0\r\nhtmlgump\r\n2\r\n2\r\n150\r\n30\r\n1\r\n0\r\n"
               "500000\r\n}EOP\r\n");
    const auto render = [&](const char* project, const char* output, QByteArray* err) {
        return runCli({"render", b.path(project), "--base", b.base.path(), "--output", b.path(output),
                       "--size", "160x40", "--client", b.client.path()},
                      nullptr, err);
    };
    QByteArray err;
    ASSERT_EQ(render("html.MVN", "html.png", &err), 0) << err.constData();
    ASSERT_EQ(render("number.MVN", "number.png", &err), 0) << err.constData();

    morvane::test::writeCliloc(b.client.path(), {{500000, 0, "Welcome home"}});
    ASSERT_EQ(render("xmf.MVN", "xmf.png", &err), 0) << err.constData();
    EXPECT_TRUE(err.isEmpty()) << err.constData();
    EXPECT_EQ(QImage(b.path("xmf.png")), QImage(b.path("html.png")));

    writeBytes(b.client.path() + "/Cliloc.enu", QByteArray::fromHex("a0860100") + QByteArray(50, 'z'));
    ASSERT_EQ(render("xmf.MVN", "xmf.png", &err), 0) << err.constData();
    EXPECT_EQ(QImage(b.path("xmf.png")), QImage(b.path("number.png")));
    EXPECT_EQ(err.count("Cliloc.enu is compressed"), 1) << err.constData();
}
