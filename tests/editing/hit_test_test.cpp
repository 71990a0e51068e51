#include "common/error.h"
#include "editing/hit_test.h"
#include "rendering/image_library.h"
#include "test_support.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace morvane;

namespace {

struct Page {
    QTemporaryDir dir;
    ImageLibrary library{dir.path() + "/"};
    QStringList lines;
    QStringList candidates;
    HitTestInputs in;

    Page()
    {
        QImage a(20, 20, QImage::Format_RGB32);
        a.fill(0xFF808080);
        test::writeBytes(dir.path() + "/DATA/A.bmp", test::bmpBytes(a));
        QImage b(10, 10, QImage::Format_RGB32);
        b.fill(0xFF00FF00);
        b.setPixel(2, 2, 0xFF000000);
        test::writeBytes(dir.path() + "/DATA/buttons/B.bmp", test::bmpBytes(b));
        lines = {"{BOP", "0",
                 "gumppic", "0", "0", "A.bmp",                            // 2
                 "button", "10", "10", "B.bmp", "0", "0", "0", "",        // 6
                 "text", "40", "0", "95", "Hi",                           // 14
                 "resizepic", "60", "60", "5054.bmp", "30", "20",         // 19
                 "gumppic", "100", "100", "Missing.bmp",                  // 25
                 "}EOP"};
        candidates = {"2", "6", "14", "19", "25"};
        in.lines = &lines;
        in.candidates = &candidates;
        in.library = &library;
        in.textSize = [](const QString& text) { return QSize(text.size() * 10, 21); };
    }
};

} // namespace

TEST(HitTest, TheTopmostElementUnderThePointWins)
{
    Page p;
    const struct {
        int px, py;
        bool transparent;
        int expected;
    } cases[] = {
        {15, 15, true, 6},    // the button lies over the picture
        {12, 12, true, 2},    // its black pixel is see-through: the picture beneath
        {12, 12, false, 6},   // unless black is drawn
        {20, 20, true, 6},    // the line just right of and below the button still counts
        {21, 21, true, 0},
        {5, 5, true, 2},
        {60, 21, true, 14},   // text: width 20, height 21, inclusive
        {61, 21, true, 0},
        {90, 80, true, 19},   // frame: its size lines
        {91, 80, true, 0},
        {105, 105, true, 0},  // a picture that cannot be loaded is never hit
        {-1, 5, true, 0},
    };
    for (const auto& c : cases) {
        p.in.transparent = c.transparent;
        EXPECT_EQ(hitTest(p.in, c.px, c.py), c.expected) << c.px << "," << c.py;
    }
    // Elements not in the selection list (page 0 beneath another page) are no candidates.
    p.candidates = {"6"};
    EXPECT_EQ(hitTest(p.in, 5, 5), 0);
}

// Positions at the integer limits: sums and differences are taken in 64 bits.
TEST(HitTest, ElementsAtTheIntegerLimits)
{
    Page p;
    p.lines = {"{BOP", "0",
               "gumppic", "2147483630", "2147483630", "A.bmp",          // 2
               "resizepic", "-2147483648", "-2147483648", "F.bmp", "2147483647", "2147483647", // 6
               "text", "2147483647", "0", "95", "Hi",                   // 12
               "}EOP"};
    p.candidates = {"6", "2", "12"};
    const struct {
        int px, py;
        int expected;
    } cases[] = {
        {2147483647, 2147483647, 2},  // inside the picture's 20 by 20
        {2147483647, 10, 12},         // the text reaches past the limit
        {2147483647, 30, 0},
        {-1, -1, 6},                  // the frame spans to -1, -1
        {0, -5, 0},
        {-2147483647 - 1, -2147483647 - 1, 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hitTest(p.in, c.px, c.py), c.expected) << c.px << "," << c.py;
}

TEST(HitTest, NumbersThatAreNotWholeStopThePress)
{
    Page p;
    p.lines[21] = "sixty"; // the frame's y
    try {
        hitTest(p.in, 90, 80);
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "'sixty' is not a valid integer value");
    }
}
