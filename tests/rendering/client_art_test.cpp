/*
 * Checks that pictures, frame parts and text hues the image library lacks are taken from a game
 * client's files, and that the library's own entries win. A fixture writes small client files into
 * one temporary folder, opens them through a shared GameClient and hands that to an ImageLibrary
 * rooted in another folder. Each gump has a colour of its own, so a single pixel tells which
 * source answered. The tests ask the library directly, draw a whole page through compose and look
 * up hues through textColourOfHue.
 */
#include "client/game_client.h"
#include "client/gump_rows.h"
#include "client_files.h"
#include "hues/colour_library.h"
#include "rendering/compositor.h"
#include "rendering/image_cache.h"
#include "rendering/image_library.h"
#include "rendering/text_hues.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace morvane;

namespace {

constexpr QRgb kBlack = 0xFF000000;

// A solid gump of one 15-bit colour.
QImage gump(quint16 colour, int w, int h)
{
    return test::solidImage(widen15(colour), w, h);
}

// Nine distinct part colours of the frame 9000..9008.
quint16 partColour(int k)
{
    // The step 0x0400 is the lowest red bit of a 15-bit colour, so red runs from 1 to 9 while blue
    // stays at 0x11: part 0 is 0x0411 and part 8 is 0x2411.
    return quint16(0x0400 * (k + 1) + 0x11);
}

struct ClientFixture {
    QTemporaryDir baseDir;
    QTemporaryDir clientDir;
    QString base = baseDir.path() + "/";
    ImageLibrary library{base};
    // Ownership is shared, so a test can take the client away from the library and the fixture
    // still keeps it alive.
    std::shared_ptr<GameClient> client = std::make_shared<GameClient>();

    // The flag picks which of two file layouts holds the same gumps; what the library answers must
    // not depend on it.
    explicit ClientFixture(bool packed = true)
    {
        QMap<int, QImage> gumps;
        gumps.insert(0x13BE, gump(0x7C00, 7, 5));
        gumps.insert(0xA3C, gump(0x03E0, 4, 4));
        gumps.insert(0x10, gump(0x001F, 6, 3)); // a button's up art
        for (int k = 0; k < 9; ++k)
            gumps.insert(9000 + k, gump(partColour(k), 16, 16));
        if (packed)
            test::writePackedGumps(clientDir.path(), gumps);
        else
            test::writeGumpPair(clientDir.path(), gumps);
        // Hues count from 1 and ramps from 0, so these five ramps are hues 1 to 5, and ramps[2] is
        // hue 3.
        QVector<test::HueRamp> ramps(5, test::HueRamp{});
        ramps[2][31] = 0x7C1F; // hue 3 paints text magenta
        // Differs from entry 31, so a lookup that read the start of the ramp would not give
        // magenta.
        ramps[2][0] = 0x0001;
        test::writeHues(clientDir.path(), ramps);
        // The client files have to be written before this call, which reads from their folder.
        client->open(clientDir.path());
        library.setClient(client);
    }
    void put(const QString& relative, const QByteArray& bytes) { test::writeBytes(base + relative, bytes); }
};

} // namespace

TEST(ClientArt, TheLibraryComesFirstThenTheClient)
{
    for (bool packed : {true, false}) {
        SCOPED_TRACE(packed ? "packed" : "pair");
        ClientFixture fx(packed);
        fx.put("DATA/A3C.bmp", test::bmpBytes(test::solidImage(0xFF123456, 2, 2)));
        // The first line is the hexadecimal number of the up art: "10" means gump 0x10, the 6 by 3
        // picture. Gump 0x11 is not in the client, which does not matter for drawing the button.
        fx.put("DATA/buttons/Ok.CS", "10\r\n11\r\n");
        fx.put("DATA/buttons/Mine.CS", "10\r\n11\r\n");
        fx.put("DATA/buttons/Mine.bmp", test::bmpBytes(test::solidImage(0xFF654321, 3, 3)));
        fx.put("DATA/buttons/Bad.CS", "zz\r\n11\r\n");
        const struct {
            LibraryKind kind;
            const char* field;
            QSize size; // empty: no picture
            QRgb colour;
        } cases[] = {
            {LibraryKind::Gumppic, "13BE.bmp", {7, 5}, widen15(0x7C00)}, // only in the client
            {LibraryKind::Gumppic, "13be.BMP", {7, 5}, widen15(0x7C00)},
            {LibraryKind::Gumppic, "A3C.bmp", {2, 2}, 0xFF123456},    // the library's own wins
            {LibraryKind::Gumppic, "1.bmp", {}, 0},                   // in neither
            {LibraryKind::Gumppic, "Blue dot.bmp", {}, 0},            // no art number
            {LibraryKind::Gumppic, "10000.bmp", {}, 0},               // beyond the gump numbers
            {LibraryKind::Button, "Ok.bmp", {6, 3}, widen15(0x001F)}, // its description's up art
            {LibraryKind::Button, "Mine.bmp", {3, 3}, 0xFF654321},
            {LibraryKind::Button, "None.bmp", {}, 0},    // no description
            {LibraryKind::Button, "Bad.bmp", {}, 0},     // description no number
            {LibraryKind::Resizepic, "9000.bmp", {}, 0}, // previews are the library's only
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.field);
            const QImage got = fx.library.load(c.kind, c.field);
            // A case without a size holds a default QSize, which counts as empty, so this one line
            // covers both the expected pictures and the expected misses.
            ASSERT_EQ(got.isNull(), c.size.isEmpty());
            if (got.isNull())
                continue;
            EXPECT_EQ(got.size(), c.size);
            EXPECT_EQ(got.pixel(0, 0), c.colour);
        }
        // Frame parts: gump 9000 + k for either spelling of the field.
        for (const char* field : {"9000.bmp", "9000"})
            for (int k = 0; k < 9; ++k) {
                const QImage part = fx.library.loadFramePart(field, k);
                ASSERT_FALSE(part.isNull()) << field << k;
                EXPECT_EQ(part.pixel(3, 3), widen15(partColour(k))) << field << k;
            }
        EXPECT_TRUE(fx.library.loadFramePart("Blue.bmp", 0).isNull());
        // A library part of its own still comes first.
        fx.put("DATA/resizepic/09000.bm", test::bmpBytes(test::solidImage(0xFF0A0B0C, 16, 16)));
        // The library has already answered for this part from the client, so it is refreshed
        // before being asked again. The file name is the part digit followed by the frame: 0 and
        // 9000.
        fx.library.refresh();
        EXPECT_EQ(fx.library.loadFramePart("9000.bmp", 0).pixel(0, 0), 0xFF0A0B0C);

        // Without a client nothing of it is drawn.
        fx.library.setClient(nullptr);
        EXPECT_TRUE(fx.library.load(LibraryKind::Gumppic, "13BE.bmp").isNull());
        EXPECT_TRUE(fx.library.load(LibraryKind::Button, "Ok.bmp").isNull());
        // Part 1 is asked for because part 0 now has a file in the library and would still load.
        EXPECT_TRUE(fx.library.loadFramePart("9000.bmp", 1).isNull());
    }
}

TEST(ClientArt, APageDrawnOnlyFromClientArt)
{
    ClientFixture fx;
    fx.put("DATA/buttons/Ok.CS", "10\r\n11\r\n");
    const ElementList list(QStringList{"{BOP", "0",       "resizepic", "0",  "0",        "9000.bmp", "100",
                                       "60",   "gumppic", "30",        "20", "13BE.bmp", "button",   "60",
                                       "40",   "Ok.bmp",  "1",         "0",  "0",        "0",        "}EOP"});
    ImageCache cache;
    CompositionInputs in;
    // The inputs hold plain pointers, so the list, the cache and the fixture must outlive each
    // compose call.
    in.list = &list;
    in.canvasSize = QSize(120, 80);
    in.library = &fx.library;
    in.cache = &cache;
    in.selection = 0;
    // The first pass draws without the cache, the second with it, and the third with a cache
    // already used by the second. The page must look the same each time.
    for (bool cached : {false, true, true}) {
        in.cacheImages = cached;
        const QImage page = compose(in).page;
        // The frame from the nine gumps in part order: corners, edges, centre.
        std::array<QImage, 9> parts;
        for (int k = 0; k < 9; ++k)
            parts[k] = gump(partColour(k), 16, 16);
        const QImage frame = composeFrame(parts, 100, 60);
        // The parts are 16 pixels square, so in a frame of 100 by 60 the right corners start at x
        // 84 and the lower ones at y 44. The points also keep clear of the gump at (30, 20) and
        // the button at (60, 40).
        for (const QPoint p : {QPoint(5, 5), QPoint(50, 5), QPoint(95, 5), QPoint(5, 30), QPoint(20, 50),
                               QPoint(95, 30), QPoint(5, 55), QPoint(50, 55), QPoint(95, 55)})
            EXPECT_EQ(page.pixel(p), frame.pixel(p)) << p.x() << "," << p.y();
        EXPECT_EQ(page.pixel(31, 21), widen15(0x7C00));
        EXPECT_EQ(page.pixel(61, 41), widen15(0x001F));
    }
}

TEST(ClientArt, HuesTheLibraryLacksComeFromTheClient)
{
    ClientFixture fx;
    // The client has a hue 4 too, but its ramp is black, so a red result proves that the library
    // was asked first.
    fx.put("ColorLibary.INI", "[NORMALS]\r\nTOTAL=1\r\n[1]\r\nNAME=Red\r\nCOLOR=clRed\r\nSPHERE=4\r\n");
    const ColourLibrary colours(fx.base);
    const QStringList hues = colours.loadHueList();
    const QRgb magenta = widen15(0x7C1F);
    const struct {
        const char* hue;
        QRgb colour;
    } cases[] = {
        {"4", 0xFFFF0000},                    // the library has it
        {"3", magenta},                       // only the client has it: ramp entry 31
        {"03", magenta},                      // the server's hexadecimal
        {"0x3", magenta},  {"5", widen15(0)}, // a black ramp is black
        {"0", kBlack},                        // no hue 0 in the game
        {"6", kBlack},                        // beyond the client's hues
        {"red", kBlack},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textColourOfHue(colours, hues, &fx.client->hues(), c.hue) | 0xFF000000, c.colour) << c.hue;
    // Without a client the library alone answers.
    EXPECT_EQ(textColourOfHue(colours, hues, nullptr, "3") | 0xFF000000, kBlack);
}

TEST(ClientArt, SphereHueNumbers)
{
    const struct {
        const char* text;
        int value; // -1: none
    } cases[] = {{"0", 0}, {"95", 95}, {"0481", 0x481}, {"0x481", 0x481}, {" 33 ", 33},
                 {"", -1}, {"1a", -1}, {"-5", -1},      {"0xZZ", -1}};
    // Plain digits are decimal, while a leading zero or 0x makes them hexadecimal: "95" is 95, but
    // "0481" is 0x481, or 1153. Without such a prefix "1a" is no number.
    for (const auto& c : cases) {
        const auto v = sphereHueNumber(c.text);
        // Negative text is refused, so -1 can stand for no value without clashing with a real hue.
        EXPECT_EQ(v ? *v : -1, c.value) << c.text;
    }
}
