// Pixel probes of the later element kinds: tiling, the see-through blend, cropping, entry
// boxes, HTML panels and the pictures of check boxes and radio buttons.
#include "common/error.h"
#include "document/element_kinds.h"
#include "rendering/compositor.h"
#include "rendering/image_library.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace morvane;

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kGreen = 0xFF00FF00;
constexpr QRgb kBlue = 0xFF0000FF;

// Draws records with fixed pictures and a predictable text renderer, so that probes can name exact
// pixels. The folder must be declared before library, which is built from its path.
struct Drawing {
    QTemporaryDir dir;
    ImageLibrary library{dir.path() + "/"};

    Drawing()
    {
        // A 4 x 3 tile, red at its top-left pixel, green elsewhere.
        QImage tile = test::solidImage(kGreen, 4, 3);
        tile.setPixel(0, 0, kRed);
        put("DATA/A.bmp", tile);
        // Check boxes and radio buttons give decimal numbers, while the files carry them in
        // hexadecimal: 0xD2 is 210 and 0xD3 is 211.
        put("DATA/D2.bmp", test::solidImage(kRed, 5, 5));   // 210
        put("DATA/D3.bmp", test::solidImage(kGreen, 5, 5)); // 211
        put("DATA/B.bmp", test::solidImage(kBlue, 10, 10));
    }
    void put(const QString& relative, const QImage& image)
    {
        test::writeBytes(dir.path() + "/" + relative, test::bmpBytes(image));
    }
    // The composition reads the list through a pointer, so it is kept as a member. The selection
    // is an index into that list, where the first record stands at 3; 0 selects nothing.
    CompositionResult draw(const QStringList& records, int selection = 0)
    {
        list = ElementList(QStringList{kw::FORMAT2, "{BOP", "0"} + records + QStringList{"}EOP"});
        CompositionInputs in;
        in.list = &list;
        in.canvasSize = QSize(120, 80);
        in.library = &library;
        // No cache is handed over, so every picture comes straight from the library.
        in.cacheImages = false;
        in.selection = selection;
        // Only hue 95 gives blue; a hue passed on wrongly would show as black text.
        in.colourOfHue = [](const QString& hue) { return hue == "95" ? kBlue : QRgb(0xFF000000); };
        // A stand-in renderer: a 3 by 2 block of the text colour per character.
        in.renderText = [](const QString& text, QRgb colour, bool) {
            QImage image(3 * text.size(), 2, QImage::Format_RGB32);
            image.fill(colour);
            return image;
        };
        return compose(in);
    }
    ElementList list;
};

struct Probe {
    int x;
    int y;
    QRgb colour;
};

} // namespace

TEST(LaterKindsDrawing, PixelProbes)
{
    // The 4 x 3 tile starts anew at x 5, 9 and 13 and at y 5, 8 and 11; the 10 x 7 area ends after
    // x 14 and y 11, cutting the third column of tiles to two pixels. The blend is halfway to the
    // white background: (0 + 255) / 2 = 0x7F for red and green, while blue stays 0xFF.
    const struct {
        const char* name;
        QStringList records;
        // Six characters make 18 x 2 pixels of text, cut by the width of 7 to x 10 to 16. The
        // entry's two characters cover x 10 to 15, and the edge of the box wins over the text at
        // (10, 10). The check box in state 0 shows the first picture, the radio button in state 1
        // the second.
        std::vector<Probe> probes;
    } cases[] = {
        {"a tiled picture repeats from its corner and is cut at its edge",
         {"gumppictiled", "5", "5", "10", "7", "A.bmp"},
         {{5, 5, kRed},
          {6, 5, kGreen},
          {9, 5, kRed},
          {13, 5, kRed},
          {14, 5, kGreen},
          {15, 5, kWhite},
          {5, 8, kRed},
          {5, 12, kWhite}}},
        {"the see-through area blends what lies beneath with the background",
         {"gumppic", "0", "0", "B.bmp", "checkertrans", "5", "5", "20", "20"},
         {{4, 4, kBlue},
          {5, 5, qRgb(0x7F, 0x7F, 0xFF)},
          {9, 9, qRgb(0x7F, 0x7F, 0xFF)},
          {12, 12, kWhite},
          {25, 25, kWhite}}},
        {"an area drawn before a picture leaves the picture whole",
         {"checkertrans", "0", "0", "20", "20", "gumppic", "0", "0", "B.bmp"},
         {{5, 5, kBlue}, {15, 15, kWhite}}},
        {"cropped text is cut at the box's width",
         {"croppedtext", "10", "10", "7", "30", "95", "abcdef"},
         {{10, 10, kBlue}, {16, 11, kBlue}, {17, 10, kWhite}, {10, 12, kWhite}}},
        {"an entry shows its text and its box's edge",
         {"textentry", "10", "10", "20", "8", "95", "1", "ab"},
         {{10, 10, 0xFF808080}, {11, 11, kBlue}, {16, 11, kWhite}, {29, 17, 0xFF808080}, {30, 17, kWhite}}},
        {"a check box shows its unchecked art, a radio button its selected art",
         {"checkbox", "0", "0", "210", "211", "0", "1", "radio", "10", "0", "210", "211", "1", "2", "0"},
         {{2, 2, kRed}, {12, 2, kGreen}, {16, 2, kWhite}}},
        {"an HTML panel with background and scroll bar",
         {"htmlgump", "10", "10", "60", "30", "1", "1", ""},
         {{10, 10, 0xFF5A4A2A}, {12, 12, 0xFFE8DCB8}, {66, 20, 0xFF9C8C6C}, {70, 20, kWhite}}},
    };
    for (const auto& c : cases) {
        Drawing d;
        const CompositionResult r = d.draw(c.records);
        for (const Probe& p : c.probes)
            EXPECT_EQ(r.page.pixel(p.x, p.y), p.colour) << c.name << " at " << p.x << "," << p.y;
    }
}

TEST(LaterKindsDrawing, HtmlTextStandsInsideItsBox)
{
    Drawing d;
    const CompositionResult r = d.draw({"dhtmlgump", "30", "20", "60", "30", "0", "0", "<b>WWW</b>"});
    // Exact letter shapes depend on the font, so the test gathers the bounding box of all ink: a
    // null rectangle united with a pixel's rectangle becomes that pixel's.
    QRect inked;
    for (int y = 1; y < r.page.height() - 1; ++y)
        for (int x = 1; x < r.page.width() - 1; ++x)
            if (r.page.pixel(x, y) != kWhite)
                inked |= QRect(x, y, 1, 1);
    ASSERT_FALSE(inked.isEmpty());
    EXPECT_TRUE(QRect(30, 20, 60, 30).contains(inked))
        << inked.x() << "," << inked.y() << " " << inked.width() << "x" << inked.height();
    // Being inside the box is not enough: the text must also begin within 10 pixels of its left
    // and top edges.
    EXPECT_LT(inked.left(), 30 + 10);
    EXPECT_LT(inked.top(), 20 + 10);
}

// The letters are drawn unsmoothed, as the game's fonts are: on the panel none of them
// lets what lies beneath show through, and without the panel no pale fringe is left.
TEST(LaterKindsDrawing, HtmlLettersAreSolid)
{
    Drawing d;
    const QRect box(10, 10, 60, 30);
    // Blue tiles cover the whole page beneath the panel, so any pure blue pixel inside the box
    // means that the panel or a letter let it through.
    const CompositionResult panel = d.draw({"gumppictiled", "0", "0", "120", "80", "B.bmp", "htmlgump", "10",
                                            "10", "60", "30", "1", "0", "<b>WWW</b> www"});
    // With no panel the letters stand on the white page, where smoothing would leave tones between
    // ink and white.
    const CompositionResult bare =
        d.draw({"dhtmlgump", "10", "10", "60", "30", "0", "0", "<b>WWW</b> www"});
    int panelInk = 0, seenThrough = 0;
    int bareInk = 0, fringe = 0;
    // QRect's bottom and right are the last row and column inside the box, so these loops skip its
    // one-pixel border.
    for (int y = box.top() + 1; y < box.bottom(); ++y)
        for (int x = box.left() + 1; x < box.right(); ++x) {
            const QRgb onPanel = panel.page.pixel(x, y);
            seenThrough += onPanel == kBlue;
            panelInk += qGray(onPanel) < 64;
            const QRgb alone = bare.page.pixel(x, y);
            // Anything not white with a gray value of 64 or more counts as fringe, paler than
            // solid ink.
            fringe += alone != kWhite && qGray(alone) >= 64;
            bareInk += alone != kWhite;
        }
    EXPECT_EQ(seenThrough, 0);
    EXPECT_EQ(fringe, 0);
    // Without these minimums the two zero counts would also hold for a page with no letters at
    // all.
    EXPECT_GT(panelInk, 20);
    EXPECT_GT(bareInk, 20);
}

TEST(LaterKindsDrawing, SelectionListAndLimits)
{
    Drawing d;
    const CompositionResult r = d.draw({"checkbox", "1", "2", "210", "211", "0", "1", "dcroppedtext", "3",
                                        "4", "5", "6", "95", "a long text"});
    // The 11-character text is shortened to its first 8 characters and three dots.
    EXPECT_EQ(r.labels, (QStringList{"Checkbox at 1 2", "Dcroppedtext at 3 4 Saying a long t..."}));
    // Each index is where a record's word stands in the list: the check box takes 7 entries from 3
    // on, so the next record begins at 10.
    EXPECT_EQ(r.indices, (QStringList{"3", "10"}));
    // Tiling this area would mean 10,000,000,000 pixels; it is refused with an Error instead of
    // being attempted.
    EXPECT_THROW(d.draw({"gumppictiled", "0", "0", "100000", "100000", "A.bmp"}), Error);
    // A see-through area of any size changes only the page.
    EXPECT_NO_THROW(d.draw({"checkertrans", "0", "0", "2000000000", "2000000000"}));
}

TEST(LaterKindsDrawing, WithoutTheFormatLineTheWordsAreNotDrawn)
{
    Drawing d;
    ElementList list({"{BOP", "0", "checkertrans", "0", "0", "50", "50", "}EOP"});
    CompositionInputs in;
    // Neither library nor cache is set, as no record here names a picture.
    in.list = &list;
    in.canvasSize = QSize(60, 60);
    // Without the format line the word is no element at all, so it is missing from the selection
    // list too.
    const CompositionResult r = compose(in);
    EXPECT_TRUE(r.labels.isEmpty());
    EXPECT_EQ(r.page.pixel(10, 10), kWhite);
}
