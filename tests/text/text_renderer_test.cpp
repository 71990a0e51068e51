// Rendering text with a small fixture font: widths, placement in both modes, tinting,
// the characters that are left out and the characters the font cannot draw.
#include "font_fixture.h"
#include "rendering/compositor.h"
#include "text/text_renderer.h"

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::test;

namespace {

constexpr QRgb White = GlyphFont::BackgroundColour;
constexpr QRgb Outline = GlyphFont::OutlineColour;
constexpr QRgb Face = GlyphFont::FaceColour;
constexpr QRgb Red = 0xFFFF0000u;

// "A": outline column 0, face columns 1-3 on rows 3-12, and two face pixels far right of
// its advance (5) on row 0, where the next cell decides what shows.
FixtureGlyph glyphA()
{
    return FixtureGlyph("A.BMP", "5")
        .fill(0, 3, 0, 12, '1')
        .fill(1, 3, 3, 12, '2')
        .set(10, 0, '2')
        .set(11, 0, '2');
}

std::vector<FixtureGlyph> fixtureGlyphs()
{
    return {
        glyphA(),
        FixtureGlyph("B.BMP", "6").fill(0, 1, 5, 1, '1').fill(1, 2, 4, 4, '2'),
        FixtureGlyph("SA.BMP", "4").set(1, 1, '2').set(1, 18, '2').set(2, 19, '2'),
        FixtureGlyph("SB.BMP", "7").set(0, 0, '2').set(2, 5, '2'),
        FixtureGlyph("COLEN.BMP", "3").set(1, 1, '2').set(1, 2, '1'),
        // Bottom-left pixel is outline, so Perfect Text mode keys on the outline colour.
        FixtureGlyph("X.BMP", "10").set(0, 20, '1').set(6, 0, '1').set(2, 2, '2'),
        FixtureGlyph("W.BMP", "wide").fill(0, 0, 3, 3, '2'),
        FixtureGlyph("PERIOD.BMP", "0"),
    };
}

class TextRendererTest : public ::testing::Test {
protected:
    void SetUp() override { renderer.font().loadBytes(fontBytes(fixtureGlyphs())); }

    QImage render(const QString& text, bool perfect, QRgb colour = Face)
    {
        return renderer.render(text, colour, perfect);
    }

    TextRenderer renderer;
};

} // namespace

TEST_F(TextRendererTest, WidthIsTheSumOfAdvancesWithSpacesAndFallbacks)
{
    const struct {
        const char* text;
        int plain;
        int perfect;
    } cases[] = {
        {"", 0, 0},      {"|{}", 0, 0},    {" ", 6, 9},      {"A", 5, 5},    {"a b", 17, 20},
        {"A|B", 11, 11}, {"{AB}", 11, 11}, {"AAAA", 20, 20}, {"?", 6, 9},    {"A?A", 16, 19},
        {"W", 6, 9},     {"..", 0, 0},     {"Ab a", 22, 25}, {":X", 13, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        for (const bool perfect : {false, true}) {
            const int expected = perfect ? c.perfect : c.plain;
            EXPECT_EQ(renderer.width(c.text, perfect), expected);
            EXPECT_EQ(renderer.measure(c.text, perfect), QSize(expected, 21));
            const QImage image = render(c.text, perfect);
            EXPECT_EQ(renderer.size(), QSize(expected, 21));
            EXPECT_EQ(image.width(), expected);
            EXPECT_EQ(image.isNull(), expected == 0);
            if (!image.isNull())
                EXPECT_EQ(image.height(), 21);
            EXPECT_EQ(renderer.image(), image);
        }
    }
}

TEST_F(TextRendererTest, BarsAndBracesAreLeftOutBeforeLayout)
{
    EXPECT_EQ(TextRenderer::prepare("{a|b} |c"), "ab c");
    for (const bool perfect : {false, true}) {
        const QImage bare = render("AbB", perfect, Red);
        EXPECT_EQ(render("A|bB", perfect, Red), bare);
        EXPECT_EQ(render("{AbB}", perfect, Red), bare);
        EXPECT_EQ(render("|A{b}B|", perfect, Red), bare);
    }
}

TEST_F(TextRendererTest, PlainModeDrawsWholeCellsOpaquely)
{
    // "A" at 0, "b" at 5 and two rows down, "A" at 12.
    const QImage image = render("AbA", false, Red);
    ASSERT_EQ(image.width(), 17);
    EXPECT_EQ(image.pixel(0, 3), Outline);
    EXPECT_EQ(image.pixel(1, 3), Red);
    EXPECT_EQ(image.pixel(3, 12), Red);
    EXPECT_EQ(image.pixel(4, 3), White);
    EXPECT_EQ(image.pixel(1, 13), White);
    EXPECT_EQ(image.pixel(5, 2), Red); // b's (0,0)
    EXPECT_EQ(image.pixel(7, 7), Red); // b's (2,5)
    EXPECT_EQ(image.pixel(5, 0), White);
    // A's pixels right of its advance survive in rows 0-1, which b's lowered cell does not
    // cover, until the second A's cell overwrites them with white.
    const QImage ab = render("Ab", false, Red);
    EXPECT_EQ(ab.pixel(10, 0), Red);
    EXPECT_EQ(image.pixel(10, 0), Red);
    EXPECT_EQ(image.pixel(13, 3), Red); // second A
    const QImage aaa = render("AAA", false, Red);
    ASSERT_EQ(aaa.width(), 15);
    EXPECT_EQ(aaa.pixel(6, 3), Red);
    EXPECT_EQ(aaa.pixel(10, 0), White); // the next cells wiped the first A's overhang
    EXPECT_EQ(aaa.pixel(14, 0), White); // the last A's overhang lies past the image
}

TEST_F(TextRendererTest, LowerCaseLettersAreDrawnTwoRowsLowerAndLoseTheirBottomRows)
{
    for (const bool perfect : {false, true}) {
        const QImage image = render("a", perfect, Red);
        ASSERT_EQ(image.size(), QSize(4, 21));
        EXPECT_EQ(image.pixel(1, 3), Red); // cell row 1
        EXPECT_EQ(image.pixel(1, 1), White);
        EXPECT_EQ(image.pixel(1, 20), Red); // cell row 18 is the last one shown
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(image.pixel(x, 0), White);
    }
}

TEST_F(TextRendererTest, PerfectTextShiftsEachGlyphLeftAndKeysOnTheBottomLeftColour)
{
    // "a b": the cell of "b" (index 2) sits at 4 + 9 - 2 = 11, two rows down.
    QImage image = render("a b", true, Red);
    ASSERT_EQ(image.width(), 20);
    EXPECT_EQ(image.pixel(11, 2), Red);
    EXPECT_EQ(image.pixel(13, 7), Red);
    EXPECT_EQ(image.pixel(14, 7), White);
    const QImage plain = render("a b", false, Red);
    EXPECT_EQ(plain.pixel(10, 2), Red); // 4 + 6, no shift

    // "AAA": the A's sit at 0, 4 and 8 and their white is transparent, so the first A's
    // overhang at x 10 and 11 still shows through the later cells.
    image = render("AAA", true, Red);
    ASSERT_EQ(image.width(), 15);
    EXPECT_EQ(image.pixel(1, 3), Red);
    EXPECT_EQ(image.pixel(4, 3), Outline);
    EXPECT_EQ(image.pixel(5, 3), Red);
    EXPECT_EQ(image.pixel(8, 3), Outline);
    EXPECT_EQ(image.pixel(10, 0), Red);
    EXPECT_EQ(image.pixel(11, 0), Red);

    // "AX": X's key is the outline colour: its outline is transparent and its white is
    // drawn. X sits at 4; its (6,0) outline lies over A's (10,0), its (7,0) white over A's (11,0).
    image = render("AX", true, Red);
    ASSERT_EQ(image.width(), 15);
    EXPECT_EQ(image.pixel(10, 0), Red);
    EXPECT_EQ(image.pixel(11, 0), White);
    EXPECT_EQ(image.pixel(6, 2), Red);
    const QImage ax = render("AX", false, Red);
    EXPECT_EQ(ax.pixel(10, 0), White); // plain: X's cell at 5 wipes (10,0) and shows (11,0) white
    EXPECT_EQ(ax.pixel(11, 0), Outline);
}

TEST_F(TextRendererTest, CellsLeftOfTheImageAreClipped)
{
    // Periods are empty and advance by 0, so in Perfect Text mode the first "A" (index 4)
    // sits at x = -4 and the second at 5 - 5 = 0.
    const QImage image = render("....AA", true, Red);
    ASSERT_EQ(image.width(), 10);
    EXPECT_EQ(image.pixel(6, 0), Red); // the first A's overhang, its face is cut off
    EXPECT_EQ(image.pixel(7, 0), Red);
    EXPECT_EQ(image.pixel(0, 3), Outline); // the second A
    EXPECT_EQ(image.pixel(1, 3), Red);
    EXPECT_EQ(image.pixel(4, 3), White);
}

TEST_F(TextRendererTest, FaceTakesTheTextColourAndNothingElseDoes)
{
    // Drawn in the face colour itself, every glyph appears exactly as stored.
    const QImage stored = render("A", false, Face);
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 21; ++y)
            EXPECT_EQ(stored.pixel(x, y), renderer.font().strip().pixel(x, y)) << x << "," << y;

    const QImage tinted = render(":A", false, 0x0000FF00u); // alpha is ignored
    EXPECT_EQ(tinted.pixel(1, 1), 0xFF00FF00u);             // the colon is tinted like any glyph
    EXPECT_EQ(tinted.pixel(1, 2), Outline);
    EXPECT_EQ(tinted.pixel(4, 3), 0xFF00FF00u);
    EXPECT_EQ(tinted.pixel(3, 3), Outline);
    EXPECT_EQ(tinted.pixel(0, 0), White);
}

TEST_F(TextRendererTest, UnknownCharactersAdvanceLikeASpaceAndTheRestIsDrawn)
{
    QImage image = render("A?A", false, Red);
    ASSERT_EQ(image.width(), 16);
    EXPECT_EQ(image.pixel(12, 3), Red); // second A at 5 + 6
    for (int x = 5; x < 11; ++x)
        EXPECT_EQ(image.pixel(x, 5), White);
    image = render("A?A", true, Red);
    ASSERT_EQ(image.width(), 19);
    EXPECT_EQ(image.pixel(13, 3), Red); // second A at 5 + 9 - 2

    // Without a font every character advances like a space and nothing is drawn.
    TextRenderer empty;
    image = empty.render("Ab, c", Red, false);
    ASSERT_EQ(image.width(), 30);
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < 21; ++y)
            ASSERT_EQ(image.pixel(x, y), White);
    EXPECT_EQ(empty.width("Ab, c", true), 45);
}

TEST_F(TextRendererTest, GlyphsPastTheStripDrawEmptyCellsButAdvance)
{
    std::vector<FixtureGlyph> glyphs = fixtureGlyphs();
    while (glyphs.size() < 93)
        glyphs.push_back(FixtureGlyph("F" + QByteArray::number(int(glyphs.size())) + ".BMP", "1"));
    glyphs.push_back(FixtureGlyph("Z.BMP", "8").fill(0, 0, 21, 19, '2'));
    renderer.font().loadBytes(fontBytes(glyphs));
    ASSERT_EQ(renderer.font().glyphFor('Z'), 93);

    QImage image = render("AZ", false, Red);
    ASSERT_EQ(image.width(), 13);
    EXPECT_EQ(image.pixel(1, 3), Red);
    for (int x = 5; x < 13; ++x)
        for (int y = 0; y < 21; ++y)
            ASSERT_EQ(image.pixel(x, y), White) << x << "," << y; // opaque empty cell
    image = render("AZ", true, Red);
    EXPECT_EQ(image.pixel(10, 0), Red); // nothing drawn over A's overhang
    EXPECT_EQ(image.pixel(6, 5), White);
}

TEST_F(TextRendererTest, AbsurdlyLongTextsAreCutAtTheWidthLimit)
{
    const QString text(20000, QLatin1Char('A')); // 100,000 pixels of advances
    EXPECT_EQ(renderer.width(text, false), TextRenderer::MaxWidth);
    const QImage image = render(text, true, Red);
    ASSERT_EQ(image.width(), TextRenderer::MaxWidth);
    // In Perfect Text mode glyph i sits at 5i - i = 4i: the last one drawn starts at 65532.
    EXPECT_EQ(image.pixel(65533, 3), Red);
    EXPECT_EQ(image.pixel(65532, 3), Outline);
}

TEST_F(TextRendererTest, WhiteLettersShowWhereTheBackgroundIsSeeThrough)
{
    // White is the text image's see-through colour: drawn onto a dark page with it left
    // out, as the canvas and the render command draw texts, white letters must remain.
    for (const bool perfect : {false, true}) {
        SCOPED_TRACE(perfect ? "Perfect Text" : "plain");
        const QImage text = render("A", perfect, 0xFFFFFFFFu);
        QImage page(text.size(), QImage::Format_RGB32);
        page.fill(0xFF101010u);
        blit(page, text, 0, 0, true, White);
        const int x = 2; // the middle of the face
        for (int y = 3; y <= 12; ++y)
            EXPECT_EQ(page.pixel(x, y), qRgb(254, 254, 254)) << y;
        EXPECT_EQ(page.pixel(x, 15), 0xFF101010u); // below the letter the page shows through
    }
    // Every other colour is drawn as it is.
    EXPECT_EQ(render("A", false, 0xFFFEFEFEu).pixel(2, 3), qRgb(254, 254, 254));
    EXPECT_EQ(render("A", false, 0xFFFFFFFEu).pixel(2, 3), 0xFFFFFFFEu);
}
