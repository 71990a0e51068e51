// The glyph font that ships in the app folder covers every character users type.
#include "text/text_renderer.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace morvane;

TEST(ShippedFont, EveryPrintableAsciiCharacterHasAGlyph)
{
    TextRenderer renderer;
    renderer.font().load(QDir(MORVANE_APP_DIR).filePath(GlyphFont::FileName));
    ASSERT_TRUE(renderer.font().hasStrip());

    for (char c = 0x21; c <= 0x7E; ++c) {
        if (TextRenderer::prepare(QString(QLatin1Char(c))).isEmpty())
            continue; // "|", "{" and "}" are never drawn
        SCOPED_TRACE(c);
        const int glyph = renderer.font().glyphFor(QLatin1Char(c));
        ASSERT_GE(glyph, 0);
        EXPECT_TRUE(renderer.font().hasCell(glyph));
        EXPECT_GT(renderer.font().advance(glyph), 0);

        // The glyph shows some face and some outline within its own advance.
        const QImage image = renderer.render(QString(QLatin1Char(c)), 0xFF00FF00u, false);
        bool face = false, outline = false;
        for (int x = 0; x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                face |= image.pixel(x, y) == 0xFF00FF00u;
                outline |= image.pixel(x, y) == GlyphFont::OutlineColour;
            }
        }
        EXPECT_TRUE(face);
        EXPECT_TRUE(outline);
    }
}
