// Numbers at the integer limits and absurd sizes: positions and sizes are 32-bit numbers
// from the file, and nothing computed from them may wrap, allocate without bound or fail
// without a message naming the element.
#include "common/error.h"
#include "common/text_lines.h"
#include "rendering/compositor.h"
#include "rendering/image_cache.h"
#include "rendering/image_library.h"
#include "rendering/picture_limits.h"
#include "test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <limits>

using namespace morvane;

namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kPicture = 0xFF336699;
const QRgb kPart[9] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF,
                       0xFFFF00FF, 0xFF800000, 0xFF008000, 0xFF000080};

QStringList fixture(const QString& name)
{
    QFile f(QStringLiteral(MORVANE_FIXTURES_DIR "/hostile/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return splitLines(f.readAll());
}

struct Library {
    QTemporaryDir dir;
    QString base = dir.path() + "/";
    ImageLibrary library{base};
    ImageCache cache;

    Library()
    {
        test::writeBytes(base + "DATA/13BE.bmp", test::bmpBytes(test::solidImage(kPicture, 20, 10)));
        for (int k = 0; k < 9; ++k)
            test::writeBytes(base + QString("DATA/resizepic/%1F.bm").arg(k),
                             test::bmpBytes(test::solidImage(kPart[k], k % 3 == 1 ? 7 : 5, k / 3 == 1 ? 6 : 4)));
    }

    CompositionInputs inputs(const ElementList& list, QSize canvas = QSize(120, 80))
    {
        CompositionInputs in;
        in.list = &list;
        in.canvasSize = canvas;
        in.library = &library;
        in.cache = &cache;
        in.cacheImages = false;
        in.colourOfHue = [](const QString&) { return QRgb(0xFFFF0000); };
        in.renderText = [](const QString& text, QRgb colour, bool) {
            QImage image(3 * text.size(), 2, QImage::Format_RGB32);
            image.fill(colour);
            return image;
        };
        return in;
    }
};

bool onlyBackground(const QImage& page)
{
    for (int y = 1; y + 1 < page.height(); ++y)
        for (int x = 1; x + 1 < page.width(); ++x)
            if (page.pixel(x, y) != kWhite)
                return false;
    return true;
}

} // namespace

TEST(Extremes, ElementsAtTheIntegerLimitsAreMeasuredAndClipped)
{
    Library lib;
    const ElementList atMax(fixture("x_max.MVN"));
    CompositionInputs in = lib.inputs(atMax);
    CompositionResult r = compose(in);
    EXPECT_TRUE(onlyBackground(r.page));
    ASSERT_TRUE(r.hasReach);
    EXPECT_EQ(r.reachRight, qint64(kMax) + 20);
    EXPECT_EQ(r.reachBottom, qint64(kMax) + 2);
    EXPECT_EQ(r.rightmostElement, 2);
    EXPECT_EQ(r.bottommostElement, 6);
    EXPECT_GT(r.drawnBounds.width(), 0);

    // Scrolled to the limit, the picture shows at the page's left.
    in.scrollX = kMax - 10;
    r = compose(in);
    EXPECT_EQ(r.page.pixel(10, 5), kPicture);
    EXPECT_EQ(r.page.pixel(9, 5), kWhite);

    // At the low limit, written in all three forms, and scrolled further away.
    const ElementList atMin(fixture("x_min.MVN"));
    for (const int scroll : {0, 5, kMax}) {
        SCOPED_TRACE(scroll);
        CompositionInputs low = lib.inputs(atMin);
        low.scrollX = scroll;
        low.scrollY = scroll;
        const CompositionResult m = compose(low);
        EXPECT_TRUE(onlyBackground(m.page));
        EXPECT_EQ(m.reachRight, qint64(kMin) + 100);
    }
}

TEST(Extremes, BlitAtTheLimitsDrawsNothingAndNeverWraps)
{
    const QImage src = test::solidImage(0xFF00FF00, 10, 10);
    const qint64 positions[][2] = {{kMax, 0}, {0, kMax}, {kMin, 0}, {0, kMin}, {kMax - 5, kMax - 5},
                                   {qint64(kMin) - 10, 0}, {qint64(kMax) + 10, 0}};
    for (const auto& p : positions) {
        for (const bool keyed : {false, true}) {
            SCOPED_TRACE(QString("%1,%2 keyed %3").arg(p[0]).arg(p[1]).arg(keyed).toStdString());
            QImage page = test::solidImage(kWhite, 30, 20);
            blit(page, src, p[0], p[1], keyed, kBlack);
            EXPECT_EQ(page, test::solidImage(kWhite, 30, 20));
        }
    }
    QImage page = test::solidImage(kWhite, 30, 20);
    blit(page, src, -5, -5, true, kBlack);
    EXPECT_EQ(page.pixel(4, 4), 0xFF00FF00u);
    EXPECT_EQ(page.pixel(5, 5), kWhite);
}

// A frame is made only where it is shown: any part of it equals the same part of the
// whole frame, for tiles of differing sizes and parts the run skips.
TEST(Extremes, PartOfAFrameEqualsThatPartOfTheWholeFrame)
{
    std::array<QImage, 9> parts;
    for (int k = 0; k < 9; ++k)
        parts[k] = test::solidImage(kPart[k], k % 3 == 1 ? 7 : 5, k / 3 == 1 ? 6 : 4);
    parts[4].setPixel(3, 2, 0xFF123456);
    parts[1].setPixel(6, 0, 0xFF654321);
    const QImage whole = composeFrame(parts, 103, 61);
    const QRect areas[] = {{0, 0, 103, 61}, {1, 1, 1, 1},    {30, 20, 17, 9}, {96, 0, 7, 61},
                           {0, 55, 103, 6}, {-50, -50, 60, 60}, {100, 58, 50, 50}, {6, 5, 91, 51}};
    for (const QRect& area : areas) {
        SCOPED_TRACE(QString("%1,%2 %3x%4").arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height()).toStdString());
        const QRect shown = area & whole.rect();
        EXPECT_EQ(composeFrame(parts, 103, 61, area), whole.copy(shown));
    }
    EXPECT_TRUE(composeFrame(parts, 103, 61, QRect(200, 0, 5, 5)).isNull());
}

TEST(Extremes, HugeFramesAreDrawnWhereTheyShowAndOversizedOnesRefused)
{
    Library lib;
    const ElementList huge(fixture("huge_frame.MVN"));
    for (const bool cached : {false, true}) {
        SCOPED_TRACE(cached);
        CompositionInputs in = lib.inputs(huge);
        in.cacheImages = cached;
        in.transparent = false;
        in.scrollX = 30000;
        in.scrollY = 59950;
        in.selection = 2;
        const CompositionResult r = compose(in);
        // Inside, the centre tiles; the bottom edge from y 59996 (page row 46) on.
        std::array<QImage, 9> parts;
        for (int k = 0; k < 9; ++k)
            parts[k] = lib.library.loadFramePart("F.bmp", k);
        const QImage expected = composeFrame(parts, 60000, 60000, QRect(30000, 59950, 120, 80));
        EXPECT_EQ(r.page.copy(1, 1, 118, 45), expected.copy(1, 1, 118, 45));
        EXPECT_EQ(r.page.pixel(50, 46), kPart[7]);
        EXPECT_EQ(r.page.pixel(50, 52), kWhite); // below the frame
        // The highlight runs along the frame's real bottom edge, not the shown part's.
        EXPECT_EQ(r.page.pixel(50, 49), 0xFF101021u);
        EXPECT_EQ(r.page.pixel(50, 48), 0xFF00FF00u);
        EXPECT_EQ(r.page.pixel(50, 47), 0xFF101021u);
        EXPECT_EQ(r.page.pixel(1, 30), expected.pixel(1, 30)); // no outline at the shown part's edge
        EXPECT_EQ(r.reachRight, 60000);
        EXPECT_EQ(lib.cache.entryCount(), 0); // too large to keep whole
    }

    const struct {
        const char* file;
        const char* message;
    } refused[] = {
        {"wide_frame.MVN", "Resizepic at 4 5 Useing F: a frame of 99999 x 10 pixels is too large; frames may be "
                           "at most 65535 x 65535 pixels"},
        {"tall_frame.MVN", "Resizepic at 0 0 Useing F: a frame of 1 x 2000000000 pixels is too large; frames "
                           "may be at most 65535 x 65535 pixels"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.file);
        const ElementList list(fixture(c.file));
        try {
            compose(lib.inputs(list));
            ADD_FAILURE() << "composed";
        } catch (const Error& e) {
            EXPECT_EQ(e.message().toStdString(), c.message);
        }
    }
}

// The shown part of a huge frame is remembered between redraws: scrolling back, or
// dropping the selection, must give what a fresh composition gives, never a kept
// picture of another view or one with the old highlight in it.
TEST(Extremes, RememberedViewsOfAHugeFrameMatchFreshOnes)
{
    Library lib;
    const ElementList huge(fixture("huge_frame.MVN"));
    const struct {
        int scrollX, scrollY, selection;
    } views[] = {{30000, 59950, 2}, {100, 200, 2}, {30000, 59950, 2}, {30000, 59950, -1}, {100, 200, -1}};
    for (const auto& v : views) {
        SCOPED_TRACE(QString("%1,%2 selection %3").arg(v.scrollX).arg(v.scrollY).arg(v.selection).toStdString());
        CompositionInputs in = lib.inputs(huge);
        in.transparent = false;
        in.scrollX = v.scrollX;
        in.scrollY = v.scrollY;
        in.selection = v.selection;
        in.cacheImages = false;
        const QImage fresh = compose(in).page;
        in.cacheImages = true;
        EXPECT_EQ(compose(in).page, fresh);
    }
}

TEST(Extremes, OversizedPicturesAndPagesAreRefusedNamingThem)
{
    Library lib;
    // Bitmap headers claiming more pixels than the designer draws, with one row of pixels
    // behind them (Qt reads a picture cut short); a negative height is a picture stored
    // top-down.
    const struct {
        qint32 width;
        qint32 height;
        const char* size;
    } headers[] = {{20000, 20000, "20000 x 20000"}, {3, -65281, "3 x 65281"}, {16385, -1, "16385 x 1"}};
    for (const auto& h : headers) {
        SCOPED_TRACE(h.size);
        QByteArray bmp(54 + 4 * 3, '\0');
        bmp[0] = 'B';
        bmp[1] = 'M';
        qToLittleEndian<quint32>(54, bmp.data() + 10);
        qToLittleEndian<quint32>(40, bmp.data() + 14);
        qToLittleEndian<qint32>(h.width, bmp.data() + 18);
        qToLittleEndian<qint32>(h.height, bmp.data() + 22);
        qToLittleEndian<quint16>(1, bmp.data() + 26);
        qToLittleEndian<quint16>(32, bmp.data() + 28);
        test::writeBytes(lib.base + "DATA/B16.bmp", bmp);
        test::writeBytes(lib.base + "DATA/resizepic/4F.bm", bmp);
        EXPECT_TRUE(lib.library.load(LibraryKind::Gumppic, "B16.bmp").isNull());
        EXPECT_TRUE(lib.library.loadFramePart("F.bmp", 4).isNull());

        const ElementList list(QStringList{"{BOP", "0", "gumppic", "3", "4", "B16.bmp", "}EOP"});
        for (const bool cached : {false, true}) {
            CompositionInputs in = lib.inputs(list);
            in.cacheImages = cached;
            try {
                compose(in);
                ADD_FAILURE() << "composed";
            } catch (const Error& e) {
                EXPECT_EQ(e.message().toStdString(),
                          std::string("Gumppic at 3 4 Useing 2838: a picture of ") + h.size +
                              " pixels is too large; the designer draws pictures of at most 16384 x 16384 pixels "
                              "and 256 MB");
            }
        }
    }

    const ElementList empty(QStringList{"{BOP", "0", "}EOP"});
    for (const QSize size : {QSize(100000, 100000), QSize(16385, 1), QSize(16384, 16384)}) {
        try {
            compose(lib.inputs(empty, size));
            ADD_FAILURE() << "composed";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), pictureTooLarge("The page", size.width(), size.height()));
        }
    }
    EXPECT_NO_THROW(compose(lib.inputs(empty, QSize(16384, 64))));
}

// Beyond its byte limit the cache lets the pictures used least recently go; what it
// keeps stays consistent, and a dropped picture is simply made again.
TEST(Extremes, ImageCacheIsBoundedLeastRecentlyUsedFirst)
{
    ImageCache cache;
    const qint64 picture = 10 * 10 * 4;
    cache.setByteLimit(4 * picture);
    for (int e = 0; e < 4; ++e)
        cache.append(ImageCache::textKey("95", QString::number(e)), test::solidImage(0xFF000000 + e, 10, 10));
    EXPECT_EQ(cache.byteCount(), 4 * picture);
    EXPECT_GE(cache.lookup(ImageCache::textKey("95", "0")), 0); // 0 is used again: 1 is now the oldest
    cache.append(ImageCache::textKey("95", "4"), test::solidImage(0xFF000004, 10, 10));
    EXPECT_LE(cache.byteCount(), 3 * picture);
    EXPECT_EQ(cache.lookup(ImageCache::textKey("95", "1")), -1);
    EXPECT_EQ(cache.lookup(ImageCache::textKey("95", "2")), -1);
    const int zero = cache.lookup(ImageCache::textKey("95", "0"));
    ASSERT_GE(zero, 0);
    EXPECT_EQ(cache.copyOut(zero).pixel(0, 0), 0xFF000000u);
    const int four = cache.lookup(ImageCache::textKey("95", "4"));
    ASSERT_GE(four, 0);
    EXPECT_EQ(cache.copyOut(four).pixel(0, 0), 0xFF000004u);
    // The index still describes one strip: tops follow the heights of what is kept.
    ASSERT_EQ(cache.CACHEINDEX.size(), cache.entryCount() * 4);
    qint64 top = 0;
    for (int e = 0; e < cache.entryCount(); ++e) {
        EXPECT_EQ(cache.CACHEINDEX[e * 4 + 1].toLongLong(), top);
        top += cache.CACHEINDEX[e * 4 + 3].toInt();
    }
    EXPECT_EQ(cache.stripHeight(), top);

    // A picture larger than the whole limit is still kept while it is the newest.
    cache.append(ImageCache::gumpKey("big"), test::solidImage(kPicture, 40, 40));
    EXPECT_GE(cache.lookup(ImageCache::gumpKey("big")), 0);
    EXPECT_EQ(cache.entryCount(), 1);

    // Entries that share one picture (one per record after a compaction) count once.
    ImageCache shared;
    const QImage one = test::solidImage(kPicture, 10, 10);
    for (int e = 0; e < 50; ++e)
        shared.append(ImageCache::gumpKey("A.bmp"), one);
    EXPECT_EQ(shared.byteCount(), picture);
    EXPECT_EQ(shared.entryCount(), 50);
}

// A page of many distinct texts composes with the cache bounded by its limit.
TEST(Extremes, ManyDistinctTextsKeepTheCacheWithinItsLimit)
{
    Library lib;
    QStringList lines{"{BOP", "0"};
    for (int e = 0; e < 3000; ++e)
        lines << "text" << "0" << QString::number(e % 60) << "95" << QString("Text %1").arg(e);
    lines << "}EOP";
    const ElementList list(lines);
    CompositionInputs in = lib.inputs(list);
    in.cacheImages = true;
    lib.cache.setByteLimit(64 * 1024);
    const QImage first = compose(in).page;
    EXPECT_LE(lib.cache.byteCount(), 64 * 1024);
    EXPECT_EQ(compose(in).page, first);
}
