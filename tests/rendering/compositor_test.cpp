/*
 * Composes small documents with solid-colour pictures from a temporary folder, then checks single
 * pixels, labels and line indices of the result. Tests that need files share a fixture, which
 * writes the pictures and fills in the composition inputs with the image cache off; a test then
 * changes just the settings it is about. Frame building and keyed blitting are also called
 * directly, on images built in memory. The image cache tests compare what is kept with what a
 * composition without the cache draws, while the draw cache tests use a counting lambda to see
 * whether a composition ran at all.
 */
#include "common/error.h"
#include "editing/hit_test.h"
#include "rendering/compositor.h"
#include "rendering/draw_cache.h"
#include "rendering/image_cache.h"
#include "rendering/image_library.h"
#include "rendering/library_pictures.h"
#include "rendering/picture_limits.h"
#include "test_support.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

using namespace morvane;

namespace {

// Nine distinct part colours make the tiling visible.
const QRgb kPart[9] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF,
                       0xFFFF00FF, 0xFF800000, 0xFF008000, 0xFF000080};
// Black doubles as the see-through colour of pictures and as what a frame shows where none of its
// parts was drawn.
constexpr QRgb kBlack = 0xFF000000;
// White is what an untouched page pixel reads in the tests that set no background.
constexpr QRgb kWhite = 0xFFFFFFFF;

// The members are built in the order they are declared, and that order matters: base is taken from
// dir, and library from base. The temporary folder is removed with the fixture.
struct Fixture {
    QTemporaryDir dir;
    QString base = dir.path() + "/";
    ImageLibrary library{base};
    ImageCache cache;
    // Counts calls of the renderer below, so a test can tell a text drawn anew from one taken from
    // the cache or not drawn at all.
    int textRenders = 0;

    void put(const QString& relative, const QImage& image) { test::writeBytes(base + relative, test::bmpBytes(image)); }

    // The result points at the list, the library and the cache, and its renderer captures the
    // fixture, so the list and the fixture must both outlive it. A list built in place as the
    // argument would leave a dangling pointer.
    CompositionInputs inputs(const ElementList& list)
    {
        CompositionInputs in;
        in.list = &list;
        in.canvasSize = QSize(120, 80);
        in.library = &library;
        in.cache = &cache;
        in.cacheImages = false;
        // Hue 95 alone gives blue; every other hue gives black, which would be lost on a page
        // where black is see-through. Texts that must be seen therefore use 95.
        in.colourOfHue = [](const QString& hue) { return hue == "95" ? QRgb(0xFF0000FF) : kBlack; };
        // A stand-in renderer: a 3 by 2 block of the text colour per character.
        in.renderText = [this](const QString& text, QRgb colour, bool) {
            ++textRenders;
            // The size follows from the text alone, without any font: "ab" is 6 by 2 and "Hello"
            // 15 by 2. The drag and cache tests rely on these numbers.
            QImage image(3 * text.size(), 2, QImage::Format_RGB32);
            image.fill(colour);
            return image;
        };
        return in;
    }
};

QStringList page(const QString& number, const QStringList& records)
{
    return QStringList{"{BOP", number} + records + QStringList{"}EOP"};
}

} // namespace

TEST(Compositor, FrameOfSixteenPixelPartsTilesAsDocumented)
{
    std::array<QImage, 9> parts;
    for (int k = 0; k < 9; ++k)
        parts[k] = test::solidImage(kPart[k], 16, 16);
    // The run between the corners is 100 - 32 = 68 pixels wide, four whole tiles and a quarter,
    // and 60 - 32 = 28 high. The last tile of a run must therefore be cut off where the far corner
    // begins.
    const QImage frame = composeFrame(parts, 100, 60);
    ASSERT_EQ(frame.size(), QSize(100, 60));
    // Columns: corner 0-15, edge 16-83, corner 84-99; rows: 0-15, 16-43, 44-59.
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 100; ++x) {
            const int col = x < 16 ? 0 : (x < 84 ? 1 : 2);
            const int row = y < 16 ? 0 : (y < 44 ? 1 : 2);
            ASSERT_EQ(frame.pixel(x, y), kPart[row * 3 + col]) << x << "," << y;
        }
    }
}

TEST(Compositor, FrameWithPartsOfDifferingSizes)
{
    // The parts are in row order, three to a row. In a 20 by 20 frame each far part is placed by
    // its own size: part 2 starts at x 20 - 7 = 13, part 5 at x 20 - 3 = 17, part 6 at y 20 - 2 =
    // 18 and part 8 at 20 - 4 = 16 both ways.
    const QSize sizes[9] = {{5, 5}, {3, 4}, {7, 6}, {4, 3}, {2, 2}, {3, 5}, {6, 2}, {2, 4}, {4, 4}};
    std::array<QImage, 9> parts;
    for (int k = 0; k < 9; ++k)
        parts[k] = test::solidImage(kPart[k], sizes[k].width(), sizes[k].height());
    const QImage f = composeFrame(parts, 20, 20);
    // The probes sit on both sides of each border, where an error of one pixel shows. The gap at
    // 5,4 comes from a top edge 4 high beside a corner 5 high, and the one at 4,5 from a left edge
    // 4 wide beneath a corner 5 wide.
    const struct {
        int x, y;
        QRgb colour;
    } probes[] = {
        {4, 0, kPart[0]},  {5, 0, kPart[1]},  {12, 0, kPart[1]}, {13, 0, kPart[2]}, // top edge, then corner over it
        {5, 4, kBlack},    {4, 5, kBlack},                                           // gaps stay see-through
        {13, 5, kPart[4]},                                                           // centre drawn after the corner
        {0, 5, kPart[3]},  {3, 17, kPart[3]},                                        // left edge
        {17, 5, kPart[4]}, {17, 6, kPart[5]}, {17, 15, kPart[5]},                    // right edge starts below part 2
        {16, 15, kPart[4]},
        {0, 18, kPart[6]}, {5, 19, kPart[6]},                                        // bottom-left corner
        {6, 18, kPart[7]}, {15, 19, kPart[7]},                                       // bottom edge at H - part 6's height
        {16, 16, kPart[8]}, {19, 19, kPart[8]},
    };
    for (const auto& p : probes)
        EXPECT_EQ(f.pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST(Compositor, FrameCentreRepeatsItsPartPixelForPixel)
{
    // A centre part of all-different pixels after a 5 by 4 corner; no later part draws
    // over it, so every pixel right of and below the corner is the part's pixel at the
    // offset modulo its size, whatever the part of the frame asked for.
    std::array<QImage, 9> parts;
    // Parts 1 to 3 and 5 to 8 stay null images, yet the centre is still expected. A null part is
    // passed over here; stopping at a missing part belongs to loading a frame from files, which
    // the next test covers.
    parts[0] = test::solidImage(kPart[0], 5, 4);
    for (const QSize tile : {QSize(3, 2), QSize(7, 5), QSize(1, 1), QSize(40, 3)}) {
        parts[4] = QImage(tile, QImage::Format_RGB32);
        // Each tile pixel carries its own position, the row in green and the column plus one in
        // blue: column 2 of row 1 is 0xFF000103. The plus one keeps the top left pixel from being
        // black and so from passing for a gap.
        for (int y = 0; y < tile.height(); ++y)
            for (int x = 0; x < tile.width(); ++x)
                parts[4].setPixel(x, y, 0xFF000000u | QRgb(y << 8 | x + 1));
        // The second area starts in the middle of a tile, the fourth lies wholly above the
        // centre's first row, 4, and the last runs past the frame, of which only 37 by 11 pixels
        // remain.
        const QRect areas[] = {{0, 0, 97, 61}, {30, 20, 17, 9}, {6, 5, 1, 40}, {2, 1, 95, 3}, {60, 50, 50, 50}};
        for (const QRect& area : areas) {
            SCOPED_TRACE(QString("tile %1x%2, area %3,%4 %5x%6")
                             .arg(tile.width())
                             .arg(tile.height())
                             .arg(area.x())
                             .arg(area.y())
                             .arg(area.width())
                             .arg(area.height())
                             .toStdString());
            const QImage f = composeFrame(parts, 97, 61, area);
            // An area reaching outside the frame is cut to it, and the image returned has the size
            // of what is left, not of what was asked for.
            const QRect shown = area & QRect(0, 0, 97, 61);
            ASSERT_EQ(f.size(), shown.size());
            for (int y = shown.top(); y <= shown.bottom(); ++y)
                for (int x = shown.left(); x <= shown.right(); ++x) {
                    // The expected colour is worked out in frame coordinates, so it does not
                    // depend on the area. With the 3 by 2 tile, frame pixel 30,20 is tile pixel
                    // (30 - 5) % 3 = 1, (20 - 4) % 2 = 0.
                    QRgb want = x < 5 && y < 4 ? kPart[0] : kBlack;
                    if (x >= 5 && y >= 4)
                        want = parts[4].pixel((x - 5) % tile.width(), (y - 4) % tile.height());
                    // The returned image starts at the area's top left corner, so frame
                    // coordinates are shifted by it before the pixel is read.
                    ASSERT_EQ(f.pixel(x - shown.left(), y - shown.top()), want) << x << "," << y;
                }
        }
    }
}

TEST(Compositor, FrameStopsLoadingAtTheFirstMissingPart)
{
    // Parts 5 to 8 are written to the folder although none of them may appear: that shows loading
    // ended at part 4 and did not merely skip it.
    Fixture fx;
    for (int k = 0; k < 9; ++k)
        if (k != 4)
            fx.put("DATA/resizepic/" + QString::number(k) + "5054.bm", test::solidImage(kPart[k], 16, 16));
    const ElementList list(page("0", {"resizepic", "0", "0", "5054.bmp", "100", "60"}));
    CompositionInputs in = fx.inputs(list);
    // With see-through black the undrawn parts would show the page's background, and the black of
    // the frame itself could not be checked.
    in.transparent = false;
    in.selection = 0;
    const CompositionResult r = compose(in);
    EXPECT_EQ(r.page.pixel(5, 5), kPart[0]);
    EXPECT_EQ(r.page.pixel(30, 5), kPart[1]);
    EXPECT_EQ(r.page.pixel(90, 5), kPart[2]);
    EXPECT_EQ(r.page.pixel(5, 30), kPart[3]);
    // Nothing of parts 4 to 8: the frame's black shows where they would be.
    EXPECT_EQ(r.page.pixel(30, 30), kBlack);
    EXPECT_EQ(r.page.pixel(90, 30), kBlack);
    EXPECT_EQ(r.page.pixel(90, 55), kBlack);
    EXPECT_EQ(r.labels, QStringList{"Resizepic at 0 0 Useing 5054"});

    // A zero-sized part never stalls a run.
    std::array<QImage, 9> parts;
    parts[0] = test::solidImage(kPart[0], 4, 4);
    parts[1] = QImage(0, 4, QImage::Format_RGB32);
    EXPECT_EQ(composeFrame(parts, 40, 40).pixel(1, 1), kPart[0]);
}

TEST(Compositor, PageOutlineBackgroundAndScrolling)
{
    Fixture fx;
    fx.put("DATA/A.bmp", test::solidImage(0xFF123456, 4, 4));
    const ElementList list(page("0", {"gumppic", "60", "12", "A.bmp"}));
    CompositionInputs in = fx.inputs(list);
    in.background = QColor(200, 210, 220);
    in.scrollX = 50;
    const CompositionResult r = compose(in);
    EXPECT_EQ(r.page.size(), QSize(120, 80));
    // The outline belongs to the canvas and not to the document: it stays on the outermost pixels
    // although the page is scrolled by 50.
    EXPECT_EQ(r.page.pixel(0, 40), kBlack);
    EXPECT_EQ(r.page.pixel(119, 79), kBlack);
    EXPECT_EQ(r.page.pixel(1, 1), qRgb(200, 210, 220));
    EXPECT_EQ(r.page.pixel(10, 12), 0xFF123456u); // document x 60 at canvas x 10
    EXPECT_EQ(r.page.pixel(9, 12), qRgb(200, 210, 220));
}

// Compositions and hit tests handed the same library pictures read each file once between
// them: with the image cache or without it they draw what the files held when first read,
// even after the files change. A picture too large stops every composition that draws it.
TEST(Compositor, SharedLibraryPicturesAreReadOnce)
{
    Fixture fx;
    fx.put("DATA/A.bmp", test::solidImage(0xFFAA0000, 10, 10));
    for (int k = 0; k < 9; ++k)
        fx.put(QString("DATA/resizepic/%1F.bm").arg(k), test::solidImage(kPart[k], 4, 4));
    const ElementList list(page("0", {"gumppic", "0", "0", "A.bmp", "resizepic", "40", "20", "F.bmp", "30", "20"}) +
                           page("1", {"gumppic", "60", "40", "A.bmp"}));
    CompositionInputs plain = fx.inputs(list);
    plain.currentPage = "1";
    // Taken before any file changes and without shared pictures, this is the page the later
    // composition has to match.
    const QImage asFirstRead = compose(plain).page;

    LibraryPictures pictures(fx.library);
    CompositionInputs first = fx.inputs(list);
    // This composition reads the files into the shared pictures. It also fills the image cache,
    // which the second composition has turned off, so only the shared pictures can explain what
    // that one draws.
    first.cacheImages = true;
    first.pictures = &pictures;
    compose(first);
    // Every file changes: black pictures of other sizes.
    fx.put("DATA/A.bmp", test::solidImage(kBlack, 3, 3));
    for (int k = 0; k < 9; ++k)
        fx.put(QString("DATA/resizepic/%1F.bm").arg(k), test::solidImage(kBlack, 2, 2));
    CompositionInputs second = plain;
    second.pictures = &pictures;
    const CompositionResult r = compose(second);
    EXPECT_EQ(r.page, asFirstRead);
    // The inputs without shared pictures go back to the files, which proves that the change on
    // disk would have been noticed.
    EXPECT_NE(compose(plain).page, asFirstRead); // read anew, the files draw otherwise

    HitTestInputs hit;
    // Candidates are line indices written as text; 2 is the keyword line of the first gumppic. A
    // hit returns that index, and 0 means nothing was hit.
    const QStringList candidates{"2"};
    hit.lines = &list.lines();
    hit.candidates = &candidates;
    hit.library = &fx.library;
    EXPECT_EQ(hitTest(hit, 5, 5), 0); // read anew: smaller, and black is see-through
    hit.pictures = &pictures;
    EXPECT_EQ(hitTest(hit, 5, 5), 2);

    // A header claiming 20000 x 20000 pixels.
    QByteArray huge(54 + 12, '\0');
    // Only the header is filled in. The 12 bytes after it are far fewer than the claimed size
    // needs, and the error must still name 20000 by 20000, so the refusal goes by the header's
    // numbers.
    huge[0] = 'B';
    huge[1] = 'M';
    qToLittleEndian<quint32>(54, huge.data() + 10);
    qToLittleEndian<quint32>(40, huge.data() + 14);
    qToLittleEndian<qint32>(20000, huge.data() + 18);
    qToLittleEndian<qint32>(20000, huge.data() + 22);
    qToLittleEndian<quint16>(1, huge.data() + 26);
    qToLittleEndian<quint16>(32, huge.data() + 28);
    test::writeBytes(fx.base + "DATA/B16.bmp", huge);
    const ElementList tooLarge(page("0", {"gumppic", "3", "4", "B16.bmp"}));
    CompositionInputs in = fx.inputs(tooLarge);
    in.pictures = &pictures;
    // The same shared pictures serve all three rounds, so the refusal has to come again each time,
    // with the image cache off, on and off again, and not just when the file is first met.
    for (const bool cached : {false, true, false}) {
        in.cacheImages = cached;
        try {
            compose(in);
            ADD_FAILURE() << "composed";
        } catch (const Error& e) {
            // The message carries the element's selection label. B16 is read as hexadecimal there:
            // 11 * 256 + 22 = 2838.
            EXPECT_EQ(e.message(), pictureTooLarge("Gumppic at 3 4 Useing 2838", 20000, 20000));
        }
    }
}

TEST(Compositor, PageZeroBeneathOtherPages)
{
    Fixture fx;
    fx.put("DATA/A.bmp", test::solidImage(0xFFAA0000, 10, 10));
    fx.put("DATA/B.bmp", test::solidImage(0xFF00BB00, 10, 10));
    const ElementList list(page("0", {"gumppic", "0", "0", "A.bmp"}) +
                           page("2", {"gumppic", "5", "5", "B.bmp"}));
    CompositionInputs in = fx.inputs(list);
    in.currentPage = "2";
    CompositionResult r = compose(in);
    EXPECT_EQ(r.page.pixel(2, 2), 0xFFAA0000u);
    EXPECT_EQ(r.page.pixel(7, 7), 0xFF00BB00u); // page 2 lies over page 0
    EXPECT_EQ(r.indices, QStringList{"9"});
    EXPECT_EQ(r.labels, QStringList{"Gumppic at 5 5 Useing 11"});

    in.alwaysDrawPage0 = false;
    r = compose(in);
    EXPECT_EQ(r.page.pixel(2, 2), kWhite);
    EXPECT_EQ(r.page.pixel(7, 7), 0xFF00BB00u);

    // The flag is still off here. Page 0 is drawn all the same when it is the current page, and
    // page 2 no longer covers 7,7.
    in.currentPage = "0";
    r = compose(in);
    EXPECT_EQ(r.indices, QStringList{"2"});
    EXPECT_EQ(r.page.pixel(7, 7), 0xFFAA0000u);
}

TEST(Compositor, SelectionListLabels)
{
    // A gumppic's name is turned from hexadecimal into decimal (13BE is 5054), while resizepic and
    // button names are shown as written, less their extension. A text keeps eight characters and
    // gets dots only when it is longer, so "12345678" stays whole. The spelling "Useing" is part
    // of the label and is compared exactly.
    const struct {
        QStringList record;
        const char* label;
    } cases[] = {
        {{"gumppic", "10", "20", "13BE.bmp"}, "Gumppic at 10 20 Useing 5054"},
        {{"text", "5", "7", "95", "Hello world"}, "Text at 5 7 Saying Hello wo..."},
        {{"text", "5", "7", "95", "12345678"}, "Text at 5 7 Saying 12345678"},
        {{"resizepic", "0", "0", "5054", "10", "10"}, "Resizepic at 0 0 Useing "},
        {{"resizepic", "1", "2", "5054.bmp", "10", "10"}, "Resizepic at 1 2 Useing 5054"},
        {{"button", "100", "150", "Blue dot.bmp", "1", "0", "0", ""}, "Button at 100 150 Useing Blue dot"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(selectionLabel(c.record, 0), QString::fromLatin1(c.label));
}

TEST(Compositor, ShowFlagsAndLinesConsumed)
{
    Fixture fx;
    fx.put("DATA/buttons/B.bmp", test::solidImage(0xFF00BB00, 4, 4));
    const ElementList list(page("0", {"text", "1", "1", "95", "Hi", "button", "10", "10", "B.bmp", "1", "0", "0", ""}));
    CompositionInputs in = fx.inputs(list);
    in.show.text = false;
    CompositionResult r = compose(in);
    EXPECT_EQ(r.labels, QStringList{"Button at 10 10 Useing B"});
    // A hidden text is not even rendered, rather than rendered and then left off the page.
    EXPECT_EQ(fx.textRenders, 0);
    EXPECT_EQ(r.page.pixel(2, 1), kWhite);
    in.show.text = true;
    in.show.buttons = false;
    r = compose(in);
    EXPECT_EQ(r.labels, QStringList{"Text at 1 1 Saying Hi"});
    EXPECT_EQ(r.page.pixel(2, 1), 0xFF0000FFu); // hue 95's colour
    EXPECT_EQ(r.page.pixel(11, 11), kWhite);
}

TEST(Compositor, BlackIsSeeThroughOnlyWithTransparent)
{
    Fixture fx;
    QImage picture = test::solidImage(0xFF3366AA, 4, 4);
    picture.setPixel(1, 1, kBlack);
    fx.put("DATA/buttons/B.bmp", picture);
    const ElementList list(page("0", {"button", "10", "10", "B.bmp", "1", "0", "0", ""}) +
                           QStringList{"LOCATION", "1", "2", "MISC", "0", "0"});
    CompositionInputs in = fx.inputs(list);
    in.background = QColor(250, 250, 250);
    CompositionResult r = compose(in);
    EXPECT_EQ(r.page.pixel(11, 11), qRgb(250, 250, 250));
    EXPECT_EQ(r.page.pixel(10, 10), 0xFF3366AAu);
    EXPECT_EQ(r.locationLine, 11);
    EXPECT_EQ(r.miscLine, 14);
    in.transparent = false;
    r = compose(in);
    EXPECT_EQ(r.page.pixel(11, 11), kBlack);
}

TEST(Compositor, HighlightOutlines)
{
    Fixture fx;
    fx.put("DATA/A.bmp", test::solidImage(0xFF808080, 10, 10));
    const ElementList list(page("0", {"gumppic", "0", "0", "A.bmp"}));
    CompositionInputs in = fx.inputs(list);
    in.selection = 2;
    in.selectionColour = QColor(0, 255, 0);
    CompositionResult r = compose(in);
    // The highlight is three one-pixel rings, one inside the other, drawn within the picture:
    // near-black at 0, the selection colour at 1, near-black at 2. From 3 inwards the picture is
    // untouched, and on the far side the rings end at 9.
    EXPECT_EQ(r.page.pixel(0, 5), kNearBlack);
    EXPECT_EQ(r.page.pixel(1, 5), 0xFF00FF00u);
    EXPECT_EQ(r.page.pixel(2, 5), kNearBlack);
    EXPECT_EQ(r.page.pixel(9, 9), kNearBlack);
    EXPECT_EQ(r.page.pixel(8, 8), 0xFF00FF00u);
    EXPECT_EQ(r.page.pixel(3, 5), 0xFF808080u);

    // "All Selection Color" with pure black: every outline near-black, still visible
    // with black see-through.
    in.blackColorBlack = false;
    in.selectionColour = Qt::black;
    r = compose(in);
    for (int x : {0, 1, 2})
        EXPECT_EQ(r.page.pixel(x, 5), kNearBlack) << x;

    in.highlightSelected = false;
    r = compose(in);
    EXPECT_EQ(r.page.pixel(0, 5), 0xFF808080u);
}

TEST(Compositor, DraggedElementGoesToTheDragPicture)
{
    Fixture fx;
    fx.put("DATA/A.bmp", test::solidImage(0xFF808080, 10, 10));
    const ElementList list(page("0", {"gumppic", "0", "0", "A.bmp", "text", "30", "0", "95", "ab"}));
    CompositionInputs in = fx.inputs(list);
    in.dragging = true;
    in.selection = 6;
    const CompositionResult r = compose(in);
    EXPECT_TRUE(r.hasDragPicture);
    EXPECT_EQ(r.dragPicture.size(), QSize(6, 2));
    // The key colour is the white of the empty page.
    EXPECT_EQ(r.dragKeyColour, kWhite);
    EXPECT_EQ(r.page.pixel(31, 1), kWhite); // not on the page
    EXPECT_EQ(r.page.pixel(5, 5), 0xFF808080u);
    // The dragged element keeps its place in the list even though the page no longer shows it.
    EXPECT_EQ(r.labels.size(), 2);
    // Unlisted, the pictures are the same and no element is listed.
    in.listElements = false;
    const CompositionResult unlisted = compose(in);
    EXPECT_EQ(unlisted.page, r.page);
    EXPECT_EQ(unlisted.dragPicture, r.dragPicture);
    EXPECT_TRUE(unlisted.labels.isEmpty());
    EXPECT_TRUE(unlisted.indices.isEmpty());
}

TEST(Compositor, BadNumbersStopTheComposition)
{
    Fixture fx;
    const struct {
        QStringList lines;
        const char* message;
    } cases[] = {
        {page("0", {"gumppic", "1O", "0", "A.bmp"}), "'1O' is not a valid integer value"},
        {page("0", {"gumppic", "0", "0", "ZZ.bmp"}), "'0xZZ' is not a valid integer value"},
        {page("0", {"resizepic", "0", "0", "5054.bmp", "wide", "10"}), "'wide' is not a valid integer value"},
        {QStringList{"{BOP", "0", "text", "1"}, "List index out of bounds (4)"},
    };
    for (const auto& c : cases) {
        const ElementList list(c.lines);
        // Listing the elements or not, the same element stops it.
        for (const bool listed : {true, false}) {
            // The number of a gumppic is converted even when no label will be made from it.
            // Leaving the conversion out for unlisted elements would let a bad document compose in
            // one mode and fail in the other.
            CompositionInputs in = fx.inputs(list);
            in.listElements = listed;
            try {
                compose(in);
                ADD_FAILURE() << c.message;
            } catch (const Error& e) {
                EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
            }
        }
    }
    // A bad picture name on page 0 beneath another page is never converted.
    const ElementList beneath(page("0", {"gumppic", "0", "0", "ZZ.bmp"}) + page("1", {}));
    CompositionInputs in = fx.inputs(beneath);
    // With page 1 current, the same name that stops a composition of page 0 does no harm.
    in.currentPage = "1";
    EXPECT_NO_THROW(compose(in));
}

TEST(ImageCache, EachPictureIsMadeOncePerKey)
{
    Fixture fx;
    fx.put("DATA/A.bmp", test::solidImage(0xFF808080, 10, 10));
    for (int k = 0; k < 9; ++k)
        fx.put(QString("DATA/resizepic/%1F.bm").arg(k), test::solidImage(kPart[k], 4, 4));
    const ElementList list(page("0", {"gumppic", "0", "0", "A.bmp", "gumppic", "20", "0", "A.bmp",
                                      "text", "0", "30", "95", "Hello", "text", "0", "40", "95", "hello",
                                      "resizepic", "40", "40", "F.bmp", "20", "10"}));
    CompositionInputs in = fx.inputs(list);
    in.cacheImages = true;
    const CompositionResult first = compose(in);
    EXPECT_EQ(fx.textRenders, 2); // Hello and hello are different keys
    // Four entries for five elements: the two gumppics share one, the texts have one each and the
    // frame one.
    EXPECT_EQ(fx.cache.entryCount(), 4);
    // The files are gone; the cache still draws everything.
    QDir(fx.base + "DATA").removeRecursively();
    const CompositionResult second = compose(in);
    EXPECT_EQ(fx.textRenders, 2);
    EXPECT_EQ(second.page, first.page);
    // Index lines: key, top, width, height.
    EXPECT_EQ(fx.cache.CACHEINDEX.mid(1, 3), QStringList({"0", "10", "10"}));
    EXPECT_EQ(fx.cache.CACHEINDEX.mid(5, 3), QStringList({"10", "15", "2"}));
    // The strip is as wide as its widest picture, the frame at 20, and as high as all of them
    // stacked: 10 + 2 + 2 + 10 = 24.
    EXPECT_EQ(fx.cache.strip().size(), QSize(20, 24));
}

// A page that begins with a picture covering most of it is taken up from the last
// redraw that began alike: whatever changes, the page is the one a fresh composition
// without the cache draws.
TEST(ImageCache, PageKeptAfterItsFirstPictureDrawsAsAFreshComposition)
{
    Fixture fx;
    for (int k = 0; k < 9; ++k) {
        QImage part = test::solidImage(kPart[k], 16, 16);
        part.setPixel(3, 3, kBlack); // see-through where black is
        fx.put("DATA/resizepic/" + QString::number(k) + "5054.bm", part);
    }
    fx.put("DATA/A.bmp", test::solidImage(0xFF123456, 6, 6));
    // At 110 by 70 on a canvas of 120 by 80 the frame covers about four fifths of the page, which
    // makes it the kind of first picture this test is about.
    const QStringList frame = {"resizepic", "0", "0", "5054.bmp", "110", "70"};
    const QStringList picture = {"gumppic", "30", "20", "A.bmp"};
    const struct {
        const char* what;
        QStringList records;
        std::function<void(CompositionInputs&)> change;
    } cases[] = {
        {"nothing changed", frame, [](CompositionInputs&) {}},
        {"a picture over the frame", frame + picture, [](CompositionInputs&) {}},
        {"another background", frame, [](CompositionInputs& in) { in.background = QColor(10, 20, 30); }},
        {"black drawn", frame, [](CompositionInputs& in) { in.transparent = false; }},
        {"scrolled", frame, [](CompositionInputs& in) { in.scrollX = 7; }},
        {"the frame selected", frame + picture, [](CompositionInputs& in) { in.selection = 2; }},
        {"the page larger", frame, [](CompositionInputs& in) { in.canvasSize = QSize(130, 90); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with an empty index, so pictures cached by the case before cannot help
        // this one.
        fx.cache.emptyIndex();
        const ElementList plain(page("0", frame));
        CompositionInputs in = fx.inputs(plain);
        in.cacheImages = true;
        for (int k = 0; k < 3; ++k)
            compose(in); // the page after the frame is kept by now
        const ElementList list(page("0", c.records));
        in.list = &list;
        c.change(in);
        // The first round comes right after the change and the second repeats it, so both a page
        // that no longer fits and a newly kept one are compared.
        for (int k = 0; k < 2; ++k) {
            const QImage cached = compose(in).page;
            CompositionInputs fresh = in;
            fresh.cacheImages = false;
            ASSERT_EQ(cached, compose(fresh).page) << "composition " << k;
        }
        // Drawing over the page taken up never changes the page kept.
        in.list = &plain;
        // One case selects the frame, and its highlight has to be gone from the plain page. The
        // other changes, such as the background or the canvas size, stay in force.
        in.selection = 0;
        CompositionInputs fresh = in;
        fresh.cacheImages = false;
        EXPECT_EQ(compose(in).page, compose(fresh).page);
    }
}

TEST(ImageCache, KeysNeverCollide)
{
    // The order of a key's values counts, and so does the case of a text. Gump and button pictures
    // may share a name although they are read from different folders, so the kind has to be part
    // of the key.
    EXPECT_NE(ImageCache::frameKey("200", "100", "a"), ImageCache::frameKey("100", "200", "a"));
    EXPECT_NE(ImageCache::textKey("95", "Hello"), ImageCache::textKey("95", "hello"));
    EXPECT_NE(ImageCache::gumpKey("x.bmp"), ImageCache::buttonKey("x.bmp"));
    // Simply joined, both would read "95Hi". The next pair holds slashes, digits and colons inside
    // the values, so that separators alone cannot tell the keys apart either.
    EXPECT_NE(ImageCache::textKey("9", "5Hi"), ImageCache::textKey("95", "Hi"));
    EXPECT_NE(ImageCache::textKey("1/2:ab", "c"), ImageCache::textKey("1", "2:ab/1:c"));
    // Equal values must give equal keys, or a lookup would never find what was stored.
    EXPECT_EQ(ImageCache::frameKey("1", "2", "a"), ImageCache::frameKey("1", "2", "a"));
}

TEST(ImageCache, FailedLoadsAreCachedAsEmptyEntries)
{
    Fixture fx;
    const ElementList list(page("0", {"gumppic", "0", "0", "A.bmp"}));
    CompositionInputs in = fx.inputs(list);
    in.cacheImages = true;
    compose(in);
    ASSERT_EQ(fx.cache.entryCount(), 1);
    // A picture that could not be loaded is kept with width and height 0. Redraws then find an
    // entry and do not try the file again.
    EXPECT_EQ(fx.cache.CACHEINDEX.mid(2, 2), QStringList({"0", "0"}));
    // Put in the library later, it stays empty until the index is emptied.
    fx.put("DATA/A.bmp", test::solidImage(0xFF808080, 10, 10));
    EXPECT_EQ(compose(in).page.pixel(5, 5), kWhite);
    fx.cache.emptyIndex();
    EXPECT_EQ(compose(in).page.pixel(5, 5), 0xFF808080u);
}

TEST(ImageCache, CompactionKeepsExactlyWhatRecordsUse)
{
    ImageCache cache;
    cache.append(ImageCache::gumpKey("A.bmp"), test::solidImage(0xFF111111, 5, 3));
    cache.append(ImageCache::gumpKey("B.bmp"), test::solidImage(0xFF222222, 7, 4));
    cache.append(ImageCache::textKey("95", "Hi"), test::solidImage(0xFF333333, 2, 2));
    // The records are chosen to cover an entry used twice, one used once, one used by no record,
    // and a record whose picture is not in the cache.
    ElementList list(page("0", {"gumppic", "0", "0", "B.bmp", "text", "0", "0", "95", "Hi",
                                "gumppic", "9", "9", "B.bmp", "gumppic", "0", "0", "New.bmp"}));
    // The entries are laid out anew in the order of the records, so their tops change: B moves
    // from 3 to 0, the text to 4 and the second B to 6. A position looked up before compacting
    // must not be used after it.
    cache.compact(list);
    // A.bmp is gone; B is kept once for each record using it; New was never cached.
    EXPECT_EQ(cache.CACHEINDEX,
              QStringList({ImageCache::gumpKey("B.bmp"), "0", "7", "4", ImageCache::textKey("95", "Hi"), "4",
                           "2", "2", ImageCache::gumpKey("B.bmp"), "6", "7", "4"}));
    EXPECT_EQ(cache.copyOut(cache.lookup(ImageCache::textKey("95", "Hi"))).pixel(0, 0), 0xFF333333u);
    EXPECT_EQ(cache.lookup(ImageCache::gumpKey("A.bmp")), -1);
    // 4 + 2 + 4 rows remain, and the width is B's 7.
    EXPECT_EQ(cache.strip().size(), QSize(7, 10));

    // A kind keyword too close to the end is passed over, never read past.
    list.setLines({"text", "1", "2", "95"});
    cache.compact(list);
    EXPECT_EQ(cache.entryCount(), 0);
}

TEST(DrawCache, RedrawDecision)
{
    DrawCache dc;
    ElementList list(page("0", {}));
    int composed = 0;
    int autosaved = 0;
    auto compose = [&] {
        ++composed;
        return test::solidImage(0xFF010203, 2, 2);
    };
    auto autosave = [&] { ++autosaved; };
    EXPECT_EQ(dc.request(list, autosave, compose, true), DrawCache::Outcome::Composed);
    EXPECT_TRUE(dc.drawTime.startsWith("DRAWTIME="));
    // The marker shows whether a request writes the time: a reused picture must leave it alone.
    dc.drawTime = "kept";
    EXPECT_EQ(dc.request(list, autosave, compose, true), DrawCache::Outcome::Reused);
    EXPECT_EQ(dc.drawTime, "kept");
    EXPECT_EQ(composed, 1);
    // The autosave ran with the first request only; a reused picture does not save again.
    EXPECT_EQ(autosaved, 1);
    dc.clear();
    EXPECT_EQ(dc.request(list, autosave, compose, true), DrawCache::Outcome::Composed);
    // An emptied cache never matches, not even an empty document.
    ElementList empty;
    dc.clear();
    // Passing no autosave function is allowed. The cache now holds the lines of the empty
    // document, which the checks after the failing composition build on.
    EXPECT_EQ(dc.request(empty, nullptr, compose, true), DrawCache::Outcome::Composed);

    // A failing composition keeps the previous picture, cache and time.
    list.append("x");
    dc.drawTime = "before";
    EXPECT_THROW(dc.request(list, nullptr, [] () -> QImage { throw Error("boom"); }, true), Error);
    EXPECT_EQ(dc.drawTime, "before");
    // Empty because the last request that succeeded was for the empty document, not because the
    // failure cleared it.
    EXPECT_TRUE(dc.DATACACHE.isEmpty());
    EXPECT_EQ(dc.lastPicture.pixel(0, 0), 0xFF010203u);

    // During a drag the last picture is not replaced.
    EXPECT_EQ(dc.request(list, nullptr, [] { return test::solidImage(0xFF999999, 1, 1); }, false), DrawCache::Outcome::Composed);
    EXPECT_EQ(dc.lastPicture.pixel(0, 0), 0xFF010203u);
}

TEST(DrawCache, DrawTimeText)
{
    // Milliseconds are written as seconds without trailing zeros, and without a point when nothing
    // follows it: 250 gives 0.25 and 1000 gives 1.
    EXPECT_EQ(drawTimeText(250), "DRAWTIME=0.25");
    EXPECT_EQ(drawTimeText(1000), "DRAWTIME=1");
    EXPECT_EQ(drawTimeText(0), "DRAWTIME=0");
    EXPECT_EQ(drawTimeText(3), "DRAWTIME=0.003");
    EXPECT_EQ(drawTimeText(1234), "DRAWTIME=1.234");
}

TEST(Compositor, KeyedBlitLeavesKeyPixelsOutAtEveryPositionAndClips)
{
    // Widths around the four-pixel runs, key pixels in runs and in the tail.
    for (int w : {1, 3, 4, 5, 7, 8, 9, 13}) {
        QImage src(w, 2, QImage::Format_RGB32);
        for (int x = 0; x < w; ++x) {
            // Key pixels fall on columns 1, 4, 7 and 10, which are places 1, 0, 3 and 2 within
            // their runs of four, so each place is tried. The other pixels carry their column,
            // which makes a shifted copy visible.
            src.setPixel(x, 0, x % 3 == 1 ? kBlack : 0xFF000000u | (0x10 + x));
            // The second row has no key pixels at all, so it must be copied whole.
            src.setPixel(x, 1, 0xFF000000u | (0x40 + x));
        }
        // At -2 the source is cut on the left; at 3 a source 13 wide would end at 16 and is cut at
        // the page's 12.
        for (int at : {-2, 0, 3}) {
            QImage page = test::solidImage(kWhite, 12, 3);
            blit(page, src, at, 1, true, kBlack);
            for (int x = 0; x < 12; ++x) {
                // The source column that belongs to this page column. With a width of 5 at -2,
                // page column 0 shows source column 2, and page column 2 falls on source column 4,
                // a key pixel, so the page stays white there.
                const int sx = x - at;
                const bool inside = sx >= 0 && sx < w;
                const QRgb top = !inside || sx % 3 == 1 ? kWhite : (0xFF000000u | (0x10 + sx));
                const QRgb bottom = !inside ? kWhite : (0xFF000000u | (0x40 + sx));
                ASSERT_EQ(page.pixel(x, 1), top) << "w " << w << " at " << at << " x " << x;
                ASSERT_EQ(page.pixel(x, 2), bottom) << "w " << w << " at " << at << " x " << x;
                // The source is placed at row 1, so the row above it must stay untouched.
                ASSERT_EQ(page.pixel(x, 0), kWhite);
            }
        }
    }
}
