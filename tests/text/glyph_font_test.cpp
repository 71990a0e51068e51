// Reading the glyph font file: layout, text-mode filtering, name lookup and damaged files.
#include "font_fixture.h"
#include "test_support.h"
#include "text/glyph_font.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::test;

namespace {

constexpr QRgb White = GlyphFont::BackgroundColour;
constexpr QRgb Outline = GlyphFont::OutlineColour;
constexpr QRgb Face = GlyphFont::FaceColour;

QRgb stripPixel(const GlyphFont& font, int glyph, int x, int y)
{
    return font.strip().pixel(GlyphFont::CellPitch * glyph + x, y);
}

// The pixels are placed to expose mistakes in order: (3, 7) differs from its mirror (7, 3), while
// (0, 0) and (21, 20) are the first and last pixel bytes of a record.
std::vector<FixtureGlyph> twoGlyphs()
{
    return {FixtureGlyph("A.BMP", "7").set(3, 7, '2').set(4, 7, '1').set(21, 20, '2'),
            FixtureGlyph("SA.BMP", "5").set(0, 0, '1').set(1, 2, '2')};
}

} // namespace

TEST(GlyphFont, DecodesRecordsColumnByColumnIntoTheStrip)
{
    GlyphFont font;
    font.loadBytes(fontBytes(twoGlyphs()));
    ASSERT_TRUE(font.hasStrip());
    // The strip has its full width however few glyphs are loaded: 93 cells of 23 columns, 22 for
    // the glyph and one between cells, make 2139.
    EXPECT_EQ(font.strip().size(), QSize(2139, 22));
    EXPECT_EQ(font.names(), QStringList({"A.BMP", "SA.BMP"}));
    EXPECT_EQ(font.advances(), QStringList({"7", "5"}));
    EXPECT_EQ(font.advance(0), 7);
    EXPECT_EQ(font.advance(1), 5);

    // Pixels are stored column by column, 21 bytes each, so (3, 7) is byte 3 * 21 + 7 = 70 of the
    // pixel block.
    EXPECT_EQ(stripPixel(font, 0, 3, 7), Face);
    EXPECT_EQ(stripPixel(font, 0, 4, 7), Outline);
    EXPECT_EQ(stripPixel(font, 0, 7, 3), White);  // the transposed position stays white
    EXPECT_EQ(stripPixel(font, 0, 21, 20), Face); // last byte of the record: column 21, row 20
    EXPECT_EQ(stripPixel(font, 1, 0, 0), Outline);
    EXPECT_EQ(stripPixel(font, 1, 1, 2), Face);
    EXPECT_EQ(font.strip().pixel(22, 20), White); // the column between two cells
}

TEST(GlyphFont, PixelCodesAsDigitsOrByteValuesAndOtherBytesLeaveWhite)
{
    // Keep 0x0D and 0x1A out of this table: the text-mode filter drops the one and stops at the
    // other, so the pixels behind them would shift or vanish instead of turning white.
    const struct {
        char code;
        QRgb colour;
    } cases[] = {{'0', White}, {'1', Outline}, {'2', Face},  {0, White}, {1, Outline},
                 {2, Face},    {'3', White},   {'x', White}, {3, White}, {char(0xFF), White}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(static_cast<unsigned char>(c.code)));
        GlyphFont font;
        font.loadBytes(fontBytes({FixtureGlyph("A.BMP", "7").set(5, 5, c.code)}));
        EXPECT_EQ(stripPixel(font, 0, 5, 5), c.colour);
    }
}

TEST(GlyphFont, CarriageReturnsAreDroppedAndEndOfFileStopsTheData)
{
    const QByteArray clean = fontBytes(twoGlyphs());
    GlyphFont reference;
    reference.loadBytes(clean);

    // 0x0D anywhere (count, reserved bytes, name, pixels, advance records) is not data.
    QByteArray withReturns = clean;
    // Runs from the end to the start so that an insertion doesn't move the places still to come.
    // In the 1070 clean bytes, 1065 lies in the second advance record, 1000, 600 and 100 in
    // pixels, 10 in the first name, 6 between the reserved bytes and that name, and 2 inside the
    // count.
    for (const int at : {int(clean.size()), int(clean.size()) - 5, 1000, 600, 100, 10, 6, 2, 0})
        withReturns.insert(at, "\r\r", 2);
    GlyphFont font;
    font.loadBytes(withReturns);
    EXPECT_EQ(font.names(), reference.names());
    EXPECT_EQ(font.advances(), reference.advances());
    EXPECT_EQ(font.strip(), reference.strip());

    // 0x1A inside the second advance record: everything from there on is gone.
    QByteArray cutInAdvances = clean;
    // Right behind the length byte of the last 9-byte record. The one byte left is no whole
    // record, so it yields no advance, and asking for it gives -1.
    cutInAdvances.insert(clean.size() - 9 + 1, '\x1A');
    font.loadBytes(cutInAdvances);
    EXPECT_EQ(font.names(), reference.names());
    EXPECT_EQ(font.advances(), QStringList({"7"}));
    EXPECT_EQ(font.advance(1), -1);

    // 0x1A inside the second glyph record: one glyph is left, and no advances.
    QByteArray cutInRecords = clean;
    // 100 bytes into the second 524-byte record. The advances come after all glyph records, so the
    // cut takes both of them too, even that of the glyph that survives.
    cutInRecords.insert(4 + 524 + 100, '\x1A');
    font.loadBytes(cutInRecords);
    EXPECT_EQ(font.names(), QStringList({"A.BMP"}));
    EXPECT_TRUE(font.advances().isEmpty());
    EXPECT_EQ(stripPixel(font, 0, 3, 7), Face);

    EXPECT_EQ(GlyphFont::filterTextMode(QByteArray("a\rb\r\nc\x1A"
                                                   "d",
                                                   7)),
              QByteArray("ab\nc"));
}

TEST(GlyphFont, LoadFromDiskCallsProgressOnceWithTheStripSizedAndNothingDecoded)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("UO0.CORE");
    writeBytes(path, fontBytes(twoGlyphs()));

    GlyphFont font;
    // Loaded first so that the callback below can tell cleared lists from lists that were never
    // filled.
    font.loadBytes(fontBytes({FixtureGlyph("OLD.BMP", "1")}));
    int calls = 0;
    // The callback looks at the font in the middle of load: the strip is sized and white, and (3,
    // 7), which ends up in the face colour, is not drawn yet.
    font.load(path, [&] {
        ++calls;
        EXPECT_EQ(font.strip().size(), QSize(2139, 22));
        EXPECT_TRUE(font.names().isEmpty()); // the old lists are gone, the new not read yet
        EXPECT_EQ(font.strip().pixel(3, 7), White);
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(font.names(), QStringList({"A.BMP", "SA.BMP"}));
    EXPECT_EQ(stripPixel(font, 0, 3, 7), Face);

    // A missing file (or a folder of that name) empties the font and reports no progress.
    for (const QString& missing : {dir.filePath("none.CORE"), dir.path()}) {
        // Reset because the successful load above, or the previous round, has used the counter.
        calls = 0;
        font.load(missing, [&] { ++calls; });
        EXPECT_EQ(calls, 0);
        EXPECT_FALSE(font.hasStrip());
        EXPECT_TRUE(font.names().isEmpty());
        EXPECT_TRUE(font.advances().isEmpty());
        // The font loaded before did have "A.BMP", so this shows that a failed load leaves no old
        // glyph to be found.
        EXPECT_EQ(font.glyphFor('A'), -1);
    }

    // Large files are read in pieces: the filtering must not lose bytes at piece edges.
    std::vector<FixtureGlyph> many;
    for (int k = 0; k < 300; ++k)
        many.push_back(
            FixtureGlyph("G" + QByteArray::number(k) + ".BMP", QByteArray::number(k % 50)));
    QByteArray bytes = fontBytes(many);
    // Going down from the end keeps the remaining positions valid. The returns end up 4100 bytes
    // apart, so against pieces of 4096 bytes each one sits four bytes further along, and the edges
    // are met at changing distances.
    for (int at = bytes.size(); at > 0; at -= 4099)
        bytes.insert(at, '\r');
    writeBytes(path, bytes);
    font.load(path);
    ASSERT_EQ(font.glyphCount(), 300);
    EXPECT_EQ(font.names().last(), "G299.BMP");
    // The last glyph's advance, 49, lies at the very end of the data, so a byte lost or added
    // anywhere earlier would shift it.
    EXPECT_EQ(font.advance(299), 299 % 50);
}

TEST(GlyphFont, GlyphNamesOfCharacters)
{
    // The spellings are expected output and must match exactly. Lower-case letters carry an "S"
    // because lookup ignores case: without it, 'a' and 'A' would ask for the same glyph.
    const struct {
        char c;
        const char* name;
    } cases[] = {{'<', "ALEFT.BMP"},   {'>', "AIGHT.BMP"}, {':', "COLEN.BMP"}, {'"', "'D.BMP"},
                 {'.', "PERIOD.BMP"},  {'?', "QION.BMP"},  {'*', "STAR.BMP"},  {'/', "SLASH.BMP"},
                 {'\\', "SLASH2.BMP"}, {'a', "Sa.BMP"},    {'z', "Sz.BMP"},    {'A', "A.BMP"},
                 {'Z', "Z.BMP"},       {'0', "0.BMP"},     {'\'', "'.BMP"},    {'|', "|.BMP"}};
    for (const auto& c : cases)
        EXPECT_EQ(GlyphFont::glyphName(QLatin1Char(c.c)), QString::fromLatin1(c.name)) << c.c;
    // A character without a name of its own is used as it is, also outside ASCII.
    EXPECT_EQ(GlyphFont::glyphName(QChar(0xE9)), QString(QChar(0xE9)) + ".BMP");
}

TEST(GlyphFont, NamesMatchWithoutRegardToCaseAndTheFirstMatchWins)
{
    GlyphFont font;
    // The order matters, since the expected results are positions in this list. "a.BmP" stands
    // before "A.BMP" so that a search preferring the exact spelling would give 2 instead of 1.
    font.loadBytes(fontBytes({FixtureGlyph("sb.bmp", "1"), FixtureGlyph("a.BmP", "2"),
                              FixtureGlyph("A.BMP", "3"), FixtureGlyph("period.bmp", "4"),
                              FixtureGlyph("\xC9.BMP", "5")}));
    EXPECT_EQ(font.glyphFor('b'), 0);  // "Sb.BMP" found as "sb.bmp"
    EXPECT_EQ(font.glyphFor('B'), -1); // "B.BMP" is not there
    EXPECT_EQ(font.glyphFor('A'), 1);  // "a.BmP" comes before "A.BMP"
    EXPECT_EQ(font.glyphFor('a'), -1); // lower-case "a" looks for "Sa.BMP"
    EXPECT_EQ(font.glyphFor('.'), 3);
    // The file holds 0xC9, the capital of 0xE9, so the match needs case folding beyond ASCII.
    EXPECT_EQ(font.glyphFor(QChar(0xE9)), 4); // Latin-1 letters fold too
    EXPECT_EQ(font.findGlyph("A.bmp"), 1);
    EXPECT_EQ(font.findGlyph("PERIOD.BMP"), 3);
    // The whole name has to match, extension included.
    EXPECT_EQ(font.findGlyph("PERIOD"), -1);
    EXPECT_EQ(font.glyphFor(QChar(0x263A)), -1); // beyond Latin-1: searched by name
}

TEST(GlyphFont, MoreThan93GlyphsKeepNamesAndAdvancesButNoCells)
{
    // Two glyphs more than the strip has cells. Each advance is k + 1, so a list shifted by one
    // place would show.
    std::vector<FixtureGlyph> glyphs;
    for (int k = 0; k < 95; ++k)
        glyphs.push_back(
            FixtureGlyph("G" + QByteArray::number(k) + ".BMP", QByteArray::number(k + 1))
                .fill(0, 0, 21, 19, '2'));
    GlyphFont font;
    font.loadBytes(fontBytes(glyphs));
    ASSERT_EQ(font.glyphCount(), 95);
    ASSERT_EQ(font.advances().size(), 95);
    EXPECT_EQ(font.advance(94), 95);
    // Cells are numbered from 0, so 92 is the last of 93.
    EXPECT_TRUE(font.hasCell(92));
    EXPECT_FALSE(font.hasCell(93));
    EXPECT_EQ(font.findGlyph("G94.BMP"), 94);
    // Strip column 92 * 23 + 21 = 2137, the last glyph column; only the separating column 2138
    // follows.
    EXPECT_EQ(stripPixel(font, 92, 21, 19), Face);
    EXPECT_EQ(font.strip().width(), 2139);
}

TEST(GlyphFont, DamagedCountsLoadWhatThereIs)
{
    const std::vector<FixtureGlyph> glyphs = twoGlyphs();
    // Everything behind the 4-byte count, so that the cases can put a false count in front.
    const QByteArray records = fontBytes(glyphs).mid(4);
    // A count that is too high makes the reader look for a third record in the 18 bytes of
    // advances. That is less than 524, so no glyph comes of it and no advances are left either.
    // The cut 12 bytes into the advances leaves one whole 9-byte record and three bytes that don't
    // count.
    const struct {
        const char* what;
        QByteArray bytes;
        QStringList names;
        QStringList advances;
    } cases[] = {
        {"empty file", QByteArray(), {}, {}},
        {"short count", QByteArray("\x02\x00", 2), {}, {}},
        {"negative count", int32le(-5) + records, {}, {}},
        {"zero count", int32le(0) + records, {}, {}},
        // The second record is read as advance records: its first bytes give an empty text.
        {"count below the records", int32le(1) + records, {"A.BMP"}, {""}},
        {"huge count", int32le(0x7FFFFFFF) + records, {"A.BMP", "SA.BMP"}, {}},
        {"count one too high", int32le(3) + records, {"A.BMP", "SA.BMP"}, {}},
        {"cut in the pixels", fontBytes(glyphs).left(4 + 524 + 300), {"A.BMP"}, {}},
        {"cut in the advances",
         fontBytes(glyphs).left(4 + 2 * 524 + 12),
         {"A.BMP", "SA.BMP"},
         {"7"}},
        {"no advances", fontBytes(glyphs).left(4 + 2 * 524), {"A.BMP", "SA.BMP"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GlyphFont font;
        font.loadBytes(c.bytes);
        // The strip is there even for an empty file; only a file that can't be read leaves the
        // font without one.
        EXPECT_TRUE(font.hasStrip());
        EXPECT_EQ(font.names(), c.names);
        EXPECT_EQ(font.advances(), c.advances);
    }
}

TEST(GlyphFont, BadAdvancesAndOverlongLengthsAreMended)
{
    QByteArray longName(70, 'N');
    QByteArray bytes = fontBytes({FixtureGlyph("A.BMP", "x1"), FixtureGlyph("B.BMP", ""),
                                  FixtureGlyph("C.BMP", "-3"), FixtureGlyph("D.BMP", "256"),
                                  FixtureGlyph("E.BMP", "255"), FixtureGlyph("F.BMP", "$10"),
                                  FixtureGlyph("G.BMP", "12"), FixtureGlyph(longName, "4")});
    // A length byte beyond the field: the advance of G claims 200 characters, the name of
    // the last glyph claims 255.
    const int advances = 4 + 8 * 524;
    // The first byte of G's advance record, the seventh. Its field has room for 8 characters, so
    // the claimed 200 are cut to "12" and the six zero bytes behind it, which is no longer a
    // number.
    bytes[advances + 6 * 9] = char(200);
    // The name's length byte follows the two reserved bytes of the eighth record. The 60-byte
    // field holds 59 characters, so that is what remains of the 70 written and the 255 claimed.
    bytes[4 + 7 * 524 + 2] = char(255);

    GlyphFont font;
    font.loadBytes(bytes);
    ASSERT_EQ(font.glyphCount(), 8);
    EXPECT_EQ(font.advance(0), -1);
    EXPECT_EQ(font.advance(1), -1);
    EXPECT_EQ(font.advance(2), -1);
    // 256 is refused while 255 below is taken, which fixes the upper limit.
    EXPECT_EQ(font.advance(3), -1);
    EXPECT_EQ(font.advance(4), 255);
    EXPECT_EQ(font.advance(5), 16); // the designer's numbers take "$" hexadecimal
    EXPECT_EQ(font.advances()[6], QString("12") + QString(6, QChar(0)));
    EXPECT_EQ(font.advance(6), -1);
    EXPECT_EQ(font.names()[7], QString(59, 'N'));
    EXPECT_EQ(font.advance(7), 4);
    // An index outside the list, on either side, answers -1 like an unusable advance.
    EXPECT_EQ(font.advance(8), -1);
    EXPECT_EQ(font.advance(-1), -1);
}

TEST(GlyphFont, RandomDamageNeverBreaksTheReader)
{
    std::vector<FixtureGlyph> glyphs = twoGlyphs();
    glyphs.push_back(FixtureGlyph("COLEN.BMP", "3").fill(0, 0, 21, 20, '2'));
    const QByteArray clean = fontBytes(glyphs);
    // The fixed seed repeats the same damage on every run, so a failing round can be reproduced.
    QRandomGenerator random(20240611);
    for (int round = 0; round < 500; ++round) {
        QByteArray bytes = clean;
        const int edits = 1 + random.bounded(8);
        for (int e = 0; e < edits; ++e) {
            // bounded gives 0 to size - 1 and needs a size above 0, which is why the loop stops
            // once a cut at 0 has emptied the bytes.
            const int at = random.bounded(int(bytes.size()));
            switch (random.bounded(3)) {
            case 0:
                bytes[at] = char(random.bounded(256));
                break;
            case 1:
                bytes.truncate(at);
                break;
            default:
                bytes.insert(at, char(random.bounded(256)));
                break;
            }
            if (bytes.isEmpty())
                break;
        }
        GlyphFont font;
        font.loadBytes(bytes);
        ASSERT_TRUE(font.hasStrip());
        // Holds whatever the damaged count says: eight insertions bring the 1603 clean bytes to at
        // most 1611, and a fourth glyph would need 4 + 4 * 524 = 2100.
        ASSERT_LE(font.glyphCount(), 3);
        for (int k = 0; k < font.glyphCount(); ++k) {
            const int advance = font.advance(k);
            ASSERT_TRUE(advance == -1 || (advance >= 0 && advance <= GlyphFont::MaxAdvance));
        }
    }
}
