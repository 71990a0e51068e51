// Item art and hues in the composition: tilepic draws the client's item, tilepichue and
// gumppichue colour it through the hue's ramp, the cache keeps hued and plain apart and
// its compaction keeps every kind's pictures; a dragged see-through area moves visibly.
#include "client/game_client.h"
#include "client/gump_rows.h"
#include "client/hued_picture.h"
#include "client_files.h"
#include "document/element_kinds.h"
#include "rendering/compositor.h"
#include "rendering/image_cache.h"
#include "rendering/image_library.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace morvane;

namespace {

// Pixels of this colour in a picture are left out when it is drawn, so probes there expect the
// white page.
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;
// Edge colour of the mark drawn for a missing item. Its 128 per channel cannot be mistaken for the
// 132 of the library picture.
constexpr QRgb kMarkerEdge = 0xFF808080;
// 15-bit colours of the item and their 8-bit widenings.
constexpr quint16 kGray = 0x4210;     // 16, 16, 16: ramp entry 16
// The unequal channels put this pixel on another ramp entry than the gray, so one hued item
// exercises two entries.
constexpr quint16 kReddish = 0x7C02;  // 31, 0, 2: ramp entry (31 + 0 + 2) / 3 = 11
constexpr quint16 kRampRed = 0x7C00;  // what hue 3 gives entry 16
constexpr quint16 kRampBlue = 0x001F; // what hue 3 gives entry 11

// Item 0xE75: 6 x 4, its top-left pixel see-through, (1, 0) reddish, the rest gray.
QImage crate()
{
    QImage image = test::solidImage(widen15(kGray), 6, 4);
    image.setPixel(0, 0, kBlack);
    image.setPixel(1, 0, widen15(kReddish));
    return image;
}

// Holds what one composition needs: a picture folder, a client folder, a cache and the element
// list. The order of the members matters: library is built from baseDir's path, so baseDir has to
// be declared before it. The folders are removed when the object goes, so results are probed while
// it lives.
struct Drawing {
    QTemporaryDir baseDir;
    QTemporaryDir clientDir;
    ImageLibrary library{baseDir.path() + "/"};
    ImageCache cache;
    ElementList list;
    bool cached = false;

    // Without a client, only the library picture exists. With one, packed chooses which of the two
    // item file layouts is written; the hues are the same for both.
    explicit Drawing(bool withClient = true, bool packed = true)
    {
        // A library picture: gray, its top-left pixel see-through.
        QImage gump = test::solidImage(qRgb(132, 132, 132), 4, 3);
        gump.setPixel(0, 0, kBlack);
        test::writeBytes(baseDir.path() + "/DATA/A.bmp", test::bmpBytes(gump));
        if (!withClient)
            return;
        const QMap<int, QByteArray> items = test::itemArtEntries({{0xE75, crate()}});
        if (packed)
            test::writePackedItems(clientDir.path(), items);
        else
            test::writeItemPair(clientDir.path(), items);
        // Four ramps give the client the hues 1 to 4, which is why hue 99 counts as lacking.
        QVector<test::HueRamp> ramps(4, test::HueRamp{});
        for (auto& ramp : ramps)
            ramp.fill(0x03E0); // green everywhere but where a probe looks
        // Hue n is read from ramp n - 1, so hue 3 is index 2. A wrong ramp or entry would give
        // green instead of red or blue.
        ramps[2][16] = kRampRed;
        ramps[2][11] = kRampBlue;
        test::writeHues(clientDir.path(), ramps);
        auto client = std::make_shared<GameClient>();
        client->open(clientDir.path());
        library.setClient(client);
    }
    // The result points into this object: list, library and cache must outlive it. Each call
    // replaces list, so inputs returned earlier then refer to the new records.
    CompositionInputs inputs(const QStringList& records)
    {
        // The three entries in front put the first record at index 3; selections count from there.
        list = ElementList(QStringList{kw::FORMAT2, "{BOP", "0"} + records + QStringList{"}EOP"});
        CompositionInputs in;
        in.list = &list;
        in.canvasSize = QSize(80, 60);
        in.library = &library;
        in.cache = &cache;
        in.cacheImages = cached;
        return in;
    }
    CompositionResult draw(const QStringList& records) { return compose(inputs(records)); }
};

struct Probe {
    int x;
    int y;
    QRgb colour;
};

} // namespace

// Each channel is cut to 5 bits, then the three are averaged and rounded down: yellow gives (31 +
// 31 + 0) / 3 = 20, pure blue 31 / 3 = 10.
TEST(ItemArtDrawing, HueRampEntryOfAPixel)
{
    const struct {
        QRgb pixel;
        int entry;
    } cases[] = {{widen15(kGray), 16},    {widen15(0x7FFF), 31},   {widen15(0x0421), 1},
                 {widen15(kReddish), 11}, {qRgb(255, 255, 0), 20}, {qRgb(0, 0, 255), 10}};
    for (const auto& c : cases)
        EXPECT_EQ(hueRampEntry(c.pixel), c.entry) << std::hex << c.pixel;
}

TEST(ItemArtDrawing, PixelProbes)
{
    const QRgb red = widen15(kRampRed);
    const QRgb blue = widen15(kRampBlue);
    const QRgb gray = widen15(kGray);
    const QRgb reddish = widen15(kReddish);
    // Placed at (10, 20), the 6 x 4 item covers x 10 to 15 and y 20 to 23, so (16, 23) and (15,
    // 24) lie just outside. Decimal 3701 is 0xE75. The mark of a missing item is 44 wide, from x
    // 10 to 53, and hollow. The library picture's 132 is 16 in 5 bits, hence the red of hue 3.
    const struct {
        const char* name;
        QStringList records;
        std::vector<Probe> probes;
    } cases[] = {
        {"tilepic draws the item at its place, see-through pixels showing the page",
         {"tilepic", "10", "20", "0x0E75"},
         {{10, 20, kWhite},
          {11, 20, reddish},
          {10, 21, gray},
          {15, 23, gray},
          {16, 23, kWhite},
          {15, 24, kWhite}}},
        {"an item number in decimal names the same item",
         {"tilepic", "10", "20", "3701"},
         {{11, 20, reddish}}},
        {"tilepichue colours each visible pixel by its intensity",
         {"tilepichue", "10", "20", "0xE75", "3"},
         {{10, 20, kWhite}, {11, 20, blue}, {10, 21, red}, {15, 23, red}}},
        {"a hue in hexadecimal", {"tilepichue", "10", "20", "0xE75", "0x3"}, {{10, 21, red}}},
        {"hue 0 leaves the item unhued",
         {"tilepichue", "10", "20", "0xE75", "0"},
         {{10, 21, gray}, {11, 20, reddish}}},
        {"a hue the client lacks leaves the item unhued",
         {"tilepichue", "10", "20", "0xE75", "99"},
         {{10, 21, gray}}},
        {"an item the client lacks is marked",
         {"tilepic", "10", "20", "0xE76"},
         {{10, 20, kMarkerEdge}, {53, 40, kMarkerEdge}, {11, 21, kWhite}}},
        {"gumppichue colours a library picture",
         {"gumppichue", "30", "5", "A.bmp", "3"},
         {{30, 5, kWhite}, {31, 5, red}, {33, 7, red}, {34, 7, kWhite}}},
        {"gumppichue with hue 0 is the plain picture",
         {"gumppichue", "30", "5", "A.bmp", "0"},
         {{30, 5, kWhite}, {31, 5, qRgb(132, 132, 132)}}},
    };
    for (bool cached : {false, true}) {
        for (const auto& c : cases) {
            // A new fixture for each case starts with an empty cache, so no case can be served a
            // picture left by another.
            Drawing d;
            d.cached = cached;
            const CompositionResult r = d.draw(c.records);
            for (const Probe& p : c.probes)
                EXPECT_EQ(r.page.pixel(p.x, p.y), p.colour)
                    << c.name << (cached ? " (cached)" : "") << " at " << p.x << "," << p.y;
        }
    }
}

TEST(ItemArtDrawing, TheOlderPairDrawsTheSame)
{
    Drawing d(true, false);
    const CompositionResult r = d.draw({"tilepichue", "0", "0", "0xE75", "3"});
    EXPECT_EQ(r.page.pixel(0, 1), widen15(kRampRed));
}

// The mark is 44 x 44: from (10, 10) its far corner is (53, 53), and its inside stays white. The
// library picture needs no client and is drawn plain when its hue cannot be looked up.
TEST(ItemArtDrawing, WithoutAClientTheItemIsMarkedAndHuesAreIgnored)
{
    Drawing d(false);
    const CompositionResult r =
        d.draw({"tilepichue", "10", "10", "0xE75", "3", "gumppichue", "60", "10", "A.bmp", "3"});
    EXPECT_EQ(r.page.pixel(10, 10), kMarkerEdge);
    EXPECT_EQ(r.page.pixel(53, 53), kMarkerEdge);
    EXPECT_EQ(r.page.pixel(30, 30), kWhite);
    EXPECT_EQ(r.page.pixel(61, 10), qRgb(132, 132, 132));
}

TEST(ItemArtDrawing, HuedAndPlainCopiesDoNotShareACacheEntry)
{
    Drawing d;
    d.cached = true;
    const QStringList records{"tilepic", "0",     "0",       "0xE75",      "tilepichue", "20",
                              "0",       "0xE75", "3",       "gumppichue", "40",         "0",
                              "A.bmp",   "3",     "gumppic", "60",         "0",          "A.bmp"};
    // The first round fills the cache and the second draws from it; a key that ignored the hue
    // would show one copy's colours in place of the other's.
    for (int round = 0; round < 2; ++round) {
        const CompositionResult r = d.draw(records);
        EXPECT_EQ(r.page.pixel(0, 1), widen15(kGray)) << "round " << round;
        EXPECT_EQ(r.page.pixel(20, 1), widen15(kRampRed)) << "round " << round;
        EXPECT_EQ(r.page.pixel(41, 0), widen15(kRampRed)) << "round " << round;
        EXPECT_EQ(r.page.pixel(61, 0), qRgb(132, 132, 132)) << "round " << round;
    }
    // An empty hue in the key stands for the plain item. A lookup gives -1 for a missing key, so
    // unequal results also show that at least one copy is held.
    EXPECT_NE(d.cache.lookup(ImageCache::itemKey("0xE75", "")),
              d.cache.lookup(ImageCache::itemKey("0xE75", "3")));
}

TEST(ItemArtDrawing, CompactionKeepsThePicturesOfEveryKind)
{
    Drawing d;
    d.cached = true;
    // The check box names its pictures by number, and the file names are hexadecimal: 10 is A.bmp
    // and 11 is B.bmp. Being unchecked, it draws A.bmp.
    const QStringList records{
        "gumppic",  "0",  "0",  "A.bmp", "tilepichue",  "20", "0",  "0xE75", "3", "gumppictiled", "0",
        "30",       "8",  "8",  "A.bmp", "croppedtext", "0",  "50", "20",    "5", "95",           "hi",
        "checkbox", "40", "30", "10",    "11",          "0",  "1"};
    const CompositionInputs in = d.inputs(records);
    compose(in);
    const int before = d.cache.entryCount();
    // An unused entry goes, every key a record of the list uses stays.
    d.cache.append(ImageCache::gumpKey("Unused.bmp"), test::solidImage(kWhite, 2, 2));
    d.cache.compact(d.list);
    EXPECT_EQ(d.cache.lookup(ImageCache::gumpKey("Unused.bmp")), -1);
    // A.bmp is kept once for each of the three records drawing it (the check box's
    // checked picture B.bmp was never drawn, so never cached).
    EXPECT_EQ(before, 3);
    // Before compaction A.bmp, the hued item and the text make 3 entries. Afterwards A.bmp counts
    // three times, for the plain, tiled and check box records, and the item and the text once
    // each: 3 + 1 + 1 = 5.
    EXPECT_EQ(d.cache.entryCount(), 5);
    for (const QString& key :
         {ImageCache::gumpKey("A.bmp"), ImageCache::itemKey("0xE75", "3"), ImageCache::textKey("95", "hi")})
        EXPECT_GE(d.cache.lookup(key), 0) << key.toStdString();
    // A surviving key is not enough: the pixels it leads to must still be the hued item's.
    const QImage item = d.cache.copyOut(d.cache.lookup(ImageCache::itemKey("0xE75", "3")));
    EXPECT_EQ(item.pixel(0, 1), widen15(kRampRed));
}

TEST(ItemArtDrawing, ADraggedSeeThroughAreaMovesAsAPicture)
{
    Drawing d;
    test::writeBytes(d.baseDir.path() + "/DATA/B.bmp", test::bmpBytes(test::solidImage(0xFF0000FF, 10, 10)));
    CompositionInputs in = d.inputs({"gumppic", "0", "0", "B.bmp", "checkertrans", "5", "5", "20", "20"});
    // Index 7 is the checkertrans word: three entries in front, then the four of the gumppic
    // record at 3 to 6.
    in.selection = 7;
    in.dragging = true;
    const CompositionResult r = compose(in);
    ASSERT_TRUE(r.hasDragPicture);
    ASSERT_EQ(r.dragPicture.size(), QSize(20, 20));
    // The blended area: the blue picture beneath at half strength, white elsewhere.
    EXPECT_EQ(r.dragPicture.pixel(0, 0), qRgb(0x7F, 0x7F, 0xFF));
    // The area starts at (5, 5), so this is page pixel (15, 15), beyond the 10 x 10 blue picture.
    EXPECT_EQ(r.dragPicture.pixel(10, 10), kWhite);
    // Nothing of the area stays behind on the page while it moves.
    EXPECT_EQ(r.page.pixel(5, 5), 0xFF0000FFu);
    EXPECT_EQ(r.page.pixel(12, 12), kWhite);

    // Over a black page the area stays visible against the see-through colour.
    in.background = Qt::black;
    const CompositionResult dark = compose(in);
    // Black is the see-through colour, so a plain blend of black with black would vanish from the
    // drag picture. The mask drops the alpha, which would make the value nonzero by itself.
    EXPECT_NE(dark.dragPicture.pixel(15, 15) & 0xFFFFFF, 0u);
}
