/*
 * Checks the conversions between colour values, their text and Qt's own colour types. A colour
 * value has red in its lowest byte, then green, then blue, so 0x0000FF is red and 0x0080FF is the
 * same colour as QColor(255, 128, 0). The text tests go from value to text and back, then cover
 * the other spellings accepted on reading and the error for text that is neither a name nor an
 * integer.
 */
#include "common/error.h"
#include "hues/colour_text.h"

#include <gtest/gtest.h>

using namespace morvane;

TEST(ColourText, WrittenAsNameOrAsDollarAndEightDigits)
{
    const struct {
        ColourValue value;
        const char* text;
    } cases[] = {
        {0x000000, "clBlack"},     {0x0000FF, "clRed"},     {0xFF0000, "clBlue"},
        {0x00FF00, "clLime"},      {0x808080, "clGray"},    {0xC0C0C0, "clSilver"},
        {0x800000, "clNavy"},      {0xFFFFFF, "clWhite"},   {0x0080FF, "$000080FF"},
        {0x000001, "$00000001"},   {0xABCDEF, "$00ABCDEF"}, {0x80000000, "$80000000"},
        {0x010000FF, "$010000FF"}, // a high byte makes it no longer red
    };
    for (const auto& c : cases) {
        EXPECT_EQ(colourToText(c.value), c.text);
        EXPECT_EQ(colourFromText(c.text), c.value) << c.text;
    }
}

TEST(ColourText, EveryNameReadsBackToItself)
{
    // Two names with the same value would fail here, because colourToText can give back only one
    // of them.
    for (const NamedColour& c : kNamedColours) {
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(colourToText(colourFromText(name)), name);
    }
    EXPECT_EQ(colourFromText("clMaroon"), 0x000080u);
    EXPECT_EQ(colourFromText("clTeal"), 0x808000u);
}

TEST(ColourText, ReadsNamesInAnyCaseAndIntegersInEveryForm)
{
    const struct {
        const char* text;
        ColourValue value;
    } cases[] = {
        {"CLRED", 0x0000FF},    {"clyellow", 0x00FFFF},    {"$000000FF", 0x0000FF},
        {"$FF", 0x0000FF},      {"255", 0x0000FF},         {"0x8000", 0x008000},
        {"16777215", 0xFFFFFF}, {"$FFFFFFFF", 0xFFFFFFFF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(colourFromText(c.text), c.value) << c.text;
}

TEST(ColourText, TextThatIsNeitherThrowsTheIntegerMessage)
{
    // "clPurpl" has the prefix but is no name, and "12 34" has digits but a blank between them.
    for (const char* text : {"purple", "clPurpl", "", "$GG", "12 34"}) {
        EXPECT_FALSE(tryColourFromText(text).has_value()) << text;
        try {
            colourFromText(text);
            FAIL() << text;
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
        }
    }
}

TEST(ColourText, ScreenColoursSwapTheByteOrder)
{
    EXPECT_EQ(colourFromRgb(255, 128, 0), 0x0080FFu);
    EXPECT_EQ(colourToQColor(0x0080FF), QColor(255, 128, 0));
    EXPECT_EQ(colourFromQColor(QColor(255, 128, 0)), 0x0080FFu);
    EXPECT_EQ(colourToQRgb(0x123456), qRgb(0x56, 0x34, 0x12));
    // The alpha of 0x80 is dropped: the result is 0x123456, not 0x80123456.
    EXPECT_EQ(colourFromQRgb(qRgba(0x56, 0x34, 0x12, 0x80)), 0x123456u);
    // The high byte has no part in the screen colour.
    EXPECT_EQ(colourToQRgb(0x7F123456), qRgb(0x56, 0x34, 0x12));
}
