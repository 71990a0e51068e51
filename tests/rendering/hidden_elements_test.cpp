// A hidden element is listed but not drawn: the page shows what lies beneath it.
#include "document/element_kinds.h"
#include "rendering/compositor.h"
#include "rendering/image_library.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace morvane;

// Composes the same three elements four times, each time with at most one of them hidden, and
// tells from single pixels what was drawn. An element is hidden by inserting a state record after
// its own lines.
TEST(HiddenElements, AreListedButNotDrawn)
{
    QTemporaryDir dir;
    ImageLibrary library(dir.path() + "/");
    test::writeBytes(dir.path() + "/DATA/A.bmp", test::bmpBytes(test::solidImage(0xFF808080, 20, 20)));
    test::writeBytes(dir.path() + "/DATA/B.bmp", test::bmpBytes(test::solidImage(0xFF00C000, 20, 20)));
    // B lies over A from (10, 10); the text stands apart.
    const QStringList shown = {kw::FORMAT2, "{BOP", "0", "gumppic", "0", "0", "A.bmp",
                               "gumppic", "10", "10", "B.bmp", "text", "50", "0", "95", "Hi", "}EOP"};
    const struct {
        const char* name;
        int record;       // hidden, 0 for none
        // A covers 0 to 19 and B 10 to 29 both ways, so (15, 15) lies in both and (5, 5) in A
        // alone.
        QRgb at15, at5;   // the colours at (15, 15) and (5, 5)
        bool textDrawn;
    } cases[] = {
        {"all shown", 0, 0xFF00C000, 0xFF808080, true},
        {"the upper picture hidden", 7, 0xFF808080, 0xFF808080, true},
        {"the lower picture hidden", 3, 0xFF00C000, 0xFFFFFFFF, true},
        {"the text hidden", 11, 0xFF00C000, 0xFF808080, false},
    };
    for (const auto& c : cases) {
        QStringList lines = shown;
        if (c.record) {
            const int after = c.record + recordLengthIn(lines, c.record);
            // Inserting three times at one index reverses the order: the lines end up as
            // ELEMENTSTATE, 1, 0.
            lines.insert(after, "0");
            lines.insert(after, "1");
            lines.insert(after, kw::ELEMENTSTATE);
        }
        const ElementList list(lines);
        CompositionInputs in;
        in.list = &list;
        in.canvasSize = QSize(80, 40);
        in.library = &library;
        in.cacheImages = false;
        in.selection = c.record; // a hidden element shows no highlight either
        in.colourOfHue = [](const QString&) { return QRgb(0xFF0000FF); };
        in.renderText = [](const QString& text, QRgb colour, bool) {
            QImage image(3 * text.size(), 2, QImage::Format_RGB32);
            image.fill(colour);
            return image;
        };
        const CompositionResult out = compose(in);
        EXPECT_EQ(out.page.pixel(15, 15), c.at15) << c.name;
        EXPECT_EQ(out.page.pixel(5, 5), c.at5) << c.name;
        // The text Hi gives an image of 6 x 2 pixels at (50, 0), so (51, 1) lies inside it.
        EXPECT_EQ(out.page.pixel(51, 1) == 0xFF0000FF, c.textDrawn) << c.name;
        EXPECT_EQ(out.labels.size(), 3) << c.name << ": the selection list keeps every element";
    }
}
