#include "rendering/compositor.h"
#include "rendering/image_cache.h"
#include "rendering/image_library.h"
#include "rendering/keyed_picture.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

using namespace morvane;

namespace {

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;

// Draws src onto dst pixel by pixel, leaving out the key colour: what every keyed
// drawing must come to.
void referenceDraw(QImage& dst, const QImage& srcIn, qint64 x, qint64 y, QRgb key)
{
    const QImage src = srcIn.convertToFormat(QImage::Format_RGB32);
    for (int sy = 0; sy < src.height(); ++sy)
        for (int sx = 0; sx < src.width(); ++sx) {
            const qint64 px = x + sx;
            const qint64 py = y + sy;
            const QRgb v = src.pixel(sx, sy);
            if (px >= 0 && py >= 0 && px < dst.width() && py < dst.height() && (v & 0xFFFFFF) != (key & 0xFFFFFF))
                dst.setPixel(int(px), int(py), v);
        }
}

// A picture whose rows hold every kind of row: no see-through pixel, all see-through,
// one see-through pixel at either end or inside, a few long runs, and runs of one
// pixel, tested pixel by pixel.
QImage mixedRows(int w, QRgb key)
{
    QImage picture(w, 9, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb own = 0xFF000000u | quint32(0x102030 + y * 0x0F0000 + x * 0x000101);
            bool seeThrough = false;
            switch (y) {
            case 1: seeThrough = true; break;
            case 2: seeThrough = x == 0; break;
            case 3: seeThrough = x == w - 1; break;
            case 4: seeThrough = x == w / 2; break;
            case 5: seeThrough = x % 20 < 3; break;
            case 6: seeThrough = x % 2 == 1; break;
            case 7: seeThrough = x % 3 != 0; break;
            case 8: seeThrough = x >= 5; break;
            default: break;
            }
            picture.setPixel(x, y, seeThrough ? key : own);
        }
    return picture;
}

} // namespace

// The prepared picture draws what a pixel-by-pixel keyed copy draws, for either key,
// at every position the page clips, and whatever the picture's format.
TEST(KeyedPicture, DrawsExactlyTheNonKeyPixelsWhereverItLands)
{
    constexpr qint64 kFar = std::numeric_limits<int>::max();
    const qint64 positions[][2] = {{5, 3},   {0, 0},  {-7, -2}, {-38, 4}, {50, 10}, {55, 15},
                                   {2, -8},  {60, 0}, {-100, 0}, {kFar, 0}, {-kFar, -kFar}, {3, 14}};
    for (const QRgb key : {kBlack, kWhite}) {
        for (const int w : {1, 5, 17, 40, 67}) {
            const QImage rgb = mixedRows(w, key);
            for (const QImage& picture : {rgb, rgb.convertToFormat(QImage::Format_ARGB32)}) {
                // The key named with another alpha is the same key.
                const KeyedPicture prepared(picture, key & 0x00FFFFFF);
                for (const auto& at : positions) {
                    QImage expected = test::solidImage(0xFF445566, 60, 16);
                    referenceDraw(expected, picture, at[0], at[1], key);
                    QImage drawn = test::solidImage(0xFF445566, 60, 16);
                    prepared.draw(drawn, at[0], at[1]);
                    ASSERT_EQ(drawn, expected) << "key " << std::hex << key << std::dec << " width " << w
                                               << " format " << picture.format() << " at " << at[0] << ","
                                               << at[1];
                    QImage blitted = test::solidImage(0xFF445566, 60, 16);
                    blit(blitted, picture, at[0], at[1], true, key);
                    ASSERT_EQ(blitted, expected);
                }
            }
        }
    }
    // A null picture draws nothing.
    QImage page = test::solidImage(kWhite, 4, 4);
    KeyedPicture(QImage(), kBlack).draw(page, 0, 0);
    EXPECT_EQ(page, test::solidImage(kWhite, 4, 4));
}

// The cache prepares only the pictures it holds, from their second use on, for the key
// asked, and forgets the prepared form with the picture.
TEST(ImageCache, PreparesOnlyThePicturesItHolds)
{
    ImageCache cache;
    const QImage picture = mixedRows(30, kBlack);
    cache.append(ImageCache::gumpKey("A.bmp"), picture);
    const QImage held = cache.copyOut(0);
    EXPECT_EQ(cache.keyed(held, kBlack), nullptr); // drawn plainly the first time
    const KeyedPicture* black = cache.keyed(held, kBlack);
    ASSERT_NE(black, nullptr);
    EXPECT_EQ(black->key(), 0u);
    EXPECT_EQ(cache.keyed(held, 0x00000000), black); // prepared once
    const KeyedPicture* white = cache.keyed(held, kWhite);
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->key(), 0xFFFFFFu);

    QImage changed = held;
    changed.setPixel(0, 0, 0xFF123456); // a copy changed after it left the cache
    EXPECT_EQ(cache.keyed(changed, kBlack), nullptr);
    EXPECT_EQ(cache.keyed(mixedRows(30, kBlack), kBlack), nullptr); // equal pixels, another picture
    EXPECT_EQ(cache.keyed(QImage(), kBlack), nullptr);

    cache.compact(ElementList(QStringList{"{BOP", "0", "}EOP"})); // no record uses it
    EXPECT_EQ(cache.keyed(held, kBlack), nullptr);
    cache.append(ImageCache::gumpKey("A.bmp"), held);
    EXPECT_EQ(cache.keyed(held, kBlack), nullptr); // held anew: its first use again
    EXPECT_NE(cache.keyed(held, kBlack), nullptr);
    cache.emptyIndex();
    EXPECT_EQ(cache.keyed(held, kBlack), nullptr);
}

// A page redrawn from the warm cache, its pictures drawn from their prepared runs, is
// the page a composition without the cache draws: see-through black in pictures and
// frames, see-through white around texts, a highlighted selection, and black drawn.
TEST(Compositor, WarmRedrawDrawsThePageACacheFreeCompositionDraws)
{
    QTemporaryDir dir;
    const QString base = dir.path() + "/";
    ImageLibrary library(base);
    test::writeBytes(base + "DATA/A.bmp", test::bmpBytes(mixedRows(37, kBlack)));
    for (int k = 0; k < 9; ++k)
        test::writeBytes(base + "DATA/resizepic/" + QString::number(k) + "5054.bm",
                         test::bmpBytes(mixedRows(6 + k, kBlack)));
    const ElementList list(QStringList{"{BOP", "0", "resizepic", "-3", "2", "5054.bmp", "70", "40",
                                       "gumppic", "10", "5", "A.bmp", "gumppic", "95", "70", "A.bmp",
                                       "text", "20", "30", "95", "Hi there", "}EOP"});
    const struct {
        const char* what;
        int selection;
        bool transparent;
    } cases[] = {{"nothing selected", 0, true}, {"a picture selected", 8, true}, {"the text selected", 16, true},
                 {"black drawn", 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ImageCache cache;
        CompositionInputs in;
        in.list = &list;
        in.canvasSize = QSize(120, 80);
        in.library = &library;
        in.cache = &cache;
        in.selection = c.selection;
        in.transparent = c.transparent;
        in.colourOfHue = [](const QString&) { return QRgb(0xFF0000FF); };
        // Letters in runs of one pixel on white, which is see-through around texts.
        in.renderText = [](const QString& text, QRgb colour, bool) {
            QImage image(5 * text.size(), 7, QImage::Format_RGB32);
            image.fill(kWhite);
            for (int x = 0; x < image.width(); x += 2)
                for (int y = 1; y < 6; ++y)
                    image.setPixel(x, y, colour);
            return image;
        };
        CompositionInputs fresh = in;
        fresh.cacheImages = false;
        const QImage expected = compose(fresh).page;
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(compose(in).page, expected) << "composition " << k;
    }
}
