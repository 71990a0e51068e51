/*
 * Builds element lists from literal record lines, runs checkDrawable on them and compares the
 * Error it throws, if one comes, with the expected message. The first test walks a table of cases,
 * and the second watches the hue lookup handed in through the inputs.
 */
#include "common/error.h"
#include "rendering/drawable_check.h"

#include <gtest/gtest.h>

using namespace morvane;

namespace {

QStringList page(const QString& number, const QStringList& records)
{
    return QStringList{"{BOP", number} + records + QStringList{"}EOP"};
}

} // namespace

TEST(DrawableCheck, EveryPageIsDrawnAndTheFirstFaultIsReported)
{
    const QStringList goodText = {"text", "1", "2", "95", "Sell"};
    const QStringList goodFrame = {"resizepic", "0", "0", "frame.bmp", "100", "80"};
    const struct {
        const char* name;
        QStringList lines;
        const char* error; // nullptr: drawable
    } cases[] = {
        {"fresh", page("0", {}), nullptr},
        {"elements on two pages",
         page("0", goodFrame) + page("2", goodText) + QStringList{"LOCATION", "1", "2"}, nullptr},
        {"x of a gumppic", page("0", {"gumppic", "abc", "0", "13BE.bmp"}),
         "'abc' is not a valid integer value"},
        {"a page that is not the first",
         page("0", goodText) + page("3", {"button", "1", "y?", "B.bmp", "0", "0", "0", ""}),
         "'y?' is not a valid integer value"},
        {"a frame's width", page("0", {"resizepic", "0", "0", "frame.bmp", "wide", "80"}),
         "'wide' is not a valid integer value"},
        {"a record cut short", QStringList{"{BOP", "0", "text", "1"}, "List index out of bounds (4)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ElementList list(c.lines);
        CompositionInputs inputs;
        // Kinds hidden from the canvas are checked too: showing them later must not fail.
        inputs.show.gumppics = false;
        inputs.show.buttons = false;
        // No case has a page 7, so a fault reported on page 0 or 3 shows that the check is not
        // limited to the current page.
        inputs.currentPage = "7";
        int progress = 0;
        inputs.progress = [&progress](int) { ++progress; };
        try {
            checkDrawable(list, inputs);
            EXPECT_EQ(c.error, nullptr) << "drawn without a word";
        } catch (const Error& e) {
            // Stops here when no error was expected, so the comparison below is not made with a
            // null pointer.
            ASSERT_NE(c.error, nullptr) << e.message().toStdString();
            EXPECT_EQ(e.message(), c.error);
        }
        EXPECT_EQ(progress, 0); // the draw meter belongs to the canvas
    }
}

TEST(DrawableCheck, TheHueColoursComeFromTheGivenLookup)
{
    const ElementList list(page("0", {"text", "1", "2", "bad hue", "Sell"}));
    CompositionInputs inputs;
    QStringList asked;
    // The lookup always throws, so the test sees both that the field arrives unparsed and that the
    // lookup's own error leaves checkDrawable.
    inputs.colourOfHue = [&asked](const QString& hue) -> QRgb {
        asked.append(hue);
        throw Error(QStringLiteral("'%1' is not a valid integer value").arg(hue));
    };
    EXPECT_THROW(checkDrawable(list, inputs), Error);
    EXPECT_EQ(asked, QStringList{"bad hue"});
}
