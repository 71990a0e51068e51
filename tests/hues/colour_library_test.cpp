/*
 * Checks ColourLibrary against real INI files in a temporary folder, from reading and looking up
 * hues to appending, replacing and removing entries. Reads start from TOTAL, which decides how
 * many numbered sections count, and a hue's place in the list plus one names the section its
 * colour comes from. Callers hold that list themselves and hand it to colourOfHue, so it has to be
 * loaded again after a change to the file. Writes are compared byte for byte where layout matters
 * and are otherwise read back through the same library.
 */
#include "common/error.h"
#include "hues/colour_library.h"
#include "test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace morvane;

namespace {

// GoogleTest builds a new fixture for each test, so every test starts in an empty folder without a
// library file. The members are initialised in the order they are declared, and base and path each
// use the one before, so that order must stay.
class ColourLibraryTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString base = dir.path() + "/";
    QString path = base + "ColorLibary.INI";

    void put(const QByteArray& bytes) { test::writeBytes(path, bytes); }
};

} // namespace

TEST_F(ColourLibraryTest, TotalIsReadInEveryIntegerForm)
{
    // Hexadecimal works in both spellings ($0C is 12), and case and blanks around the key do not
    // matter. A missing or unreadable TOTAL counts as 10, while 0 and -2 are kept as they are and
    // a huge number is cut to kMaxEntries.
    const struct {
        QByteArray content;
        int count;
    } cases[] = {
        {"[NORMALS]\r\nTOTAL=3\r\n", 3},
        {"[NORMALS]\r\nTOTAL=$0C\r\n", 12},
        {"[NORMALS]\r\nTOTAL=0x0C\r\n", 12},
        {"[normals]\r\ntotal = 4 \r\n", 4},
        {"[NORMALS]\r\nTOTAL=twelve\r\n", 10},
        {"[NORMALS]\r\nTOTAL=\r\n", 10},
        {"[NORMALS]\r\n", 10},
        {"[NORMALS]\r\nTOTAL=0\r\n", 0},
        {"[NORMALS]\r\nTOTAL=-2\r\n", -2},
        {"[NORMALS]\r\nTOTAL=2000000000\r\n", ColourLibrary::kMaxEntries},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content.toStdString());
        put(c.content);
        const ColourLibrary library(base);
        EXPECT_EQ(library.entryCount(), c.count);
        // None of these files has an entry section, so the list's length follows TOTAL alone; a
        // total of -2 gives an empty list.
        EXPECT_EQ(library.loadHueList().size(), std::max(c.count, 0));
    }
}

TEST_F(ColourLibraryTest, HueListHoldsTheSphereTextsInEntryOrder)
{
    // Section 4 is left out on purpose: its place must be filled with "0", or entry 5 would slide
    // into fourth position and every lookup by position would be off by one.
    put("[NORMALS]\r\nTOTAL=5\r\n"
        "[1]\r\nNAME=Cream\r\nCOLOR=$00A6E6F2\r\nSPHERE=95\r\n"
        "[2]\r\nNAME=Red\r\nCOLOR=clRed\r\nSPHERE=995\r\n"
        "[3]\r\nNAME=Green\r\nCOLOR=32768\r\nSPHERE=455\r\n"
        "[5]\r\nSPHERE= 0x10 \r\n");
    const ColourLibrary library(base);
    // Entry 4 has no section; entry 5's hue is kept as text.
    EXPECT_EQ(library.loadHueList(), QStringList({"95", "995", "455", "0", "0x10"}));
}

TEST_F(ColourLibraryTest, ColourOfAHueComesFromItsFirstEntry)
{
    put("[NORMALS]\r\nTOTAL=4\r\n"
        "[1]\r\nCOLOR=$00A6E6F2\r\nSPHERE=95\r\n"
        "[2]\r\nCOLOR=clRed\r\nSPHERE=995\r\n"
        "[3]\r\nCOLOR=clLime\r\nSPHERE=995\r\n"
        "[4]\r\nSPHERE=7\r\n");
    const ColourLibrary library(base);
    const QStringList hues = library.loadHueList();
    // The hue is matched as text, so "095" does not find "95". A hue that is not in the list ends
    // in black here because the file has no section "0" to take a colour from.
    const struct {
        const char* hue;
        ColourValue colour;
    } cases[] = {
        {"95", 0xA6E6F2},
        {"995", colours::clRed},   // the first of two entries with that hue
        {"7", colours::clBlack},   // entry without a colour
        {"455", colours::clBlack}, // not in the library
        {"095", colours::clBlack}, // compared as text
        {"", colours::clBlack},
    };
    for (const auto& c : cases)
        EXPECT_EQ(library.colourOfHue(c.hue, hues), c.colour) << c.hue;
}

TEST_F(ColourLibraryTest, ColourOfAHueFollowsTheGivenHueList)
{
    // The list may lag behind the file: the index found in it names the section read.
    put("[NORMALS]\r\nTOTAL=2\r\n[1]\r\nCOLOR=clRed\r\nSPHERE=1\r\n[2]\r\nCOLOR=clBlue\r\nSPHERE="
        "2\r\n"
        "[0]\r\nCOLOR=clYellow\r\n");
    const ColourLibrary library(base);
    EXPECT_EQ(library.colourOfHue("2", {"1", "2"}), colours::clBlue);
    // "2" is at index 0 of this shorter list, so section 1 is read and gives red, although that
    // section's own SPHERE is 1.
    EXPECT_EQ(library.colourOfHue("2", {"2"}), colours::clRed);
    // A hue missing from the list reads the section "0".
    EXPECT_EQ(library.colourOfHue("3", {"1", "2"}), colours::clYellow);
}

TEST_F(ColourLibraryTest, MissingFileIsTenBlackExamplesOfHueZero)
{
    const ColourLibrary library(base);
    EXPECT_EQ(library.entryCount(), 10);
    EXPECT_EQ(library.loadHueList(), QStringList(10, "0"));
    const ColourEntry e = library.readEntry(3);
    EXPECT_EQ(e.name, "Example");
    EXPECT_EQ(e.colour, colours::clBlack);
    EXPECT_EQ(e.sphere, "0");
    // The second argument replaces the usual default of "0" when the entry has no SPHERE.
    EXPECT_EQ(library.entrySphere(3, "95"), "95");
    EXPECT_EQ(library.colourOfHue("0", library.loadHueList()), colours::clBlack);
}

TEST_F(ColourLibraryTest, ReadEntryGivesEachKeyOrItsDefault)
{
    put("[NORMALS]\r\nTOTAL=2\r\n[1]\r\nNAME=Sky Blue\r\nCOLOR=$00E8B87D\r\nSPHERE=1345\r\n"
        "[2]\r\nNAME=Half\r\n");
    const ColourLibrary library(base);
    const ColourEntry one = library.readEntry(1, "95");
    EXPECT_EQ(one.name, "Sky Blue");
    // The number is stored as blue, green, red: in $00E8B87D blue is E8, green B8 and red 7D.
    EXPECT_EQ(one.colour, colourFromRgb(0x7D, 0xB8, 0xE8));
    EXPECT_EQ(one.sphere, "1345");
    const ColourEntry two = library.readEntry(2, "95");
    EXPECT_EQ(two.name, "Half");
    EXPECT_EQ(two.colour, colours::clBlack);
    // The given default fills in only for the missing key; entry 1 above was read with the same
    // default and kept its own 1345.
    EXPECT_EQ(two.sphere, "95");
    EXPECT_EQ(library.entryName(2), "Half");
    EXPECT_EQ(library.entryColour(1), one.colour);
}

TEST_F(ColourLibraryTest, UnreadableColourStopsWithTheIntegerMessage)
{
    put("[NORMALS]\r\nTOTAL=1\r\n[1]\r\nCOLOR=light blue\r\nSPHERE=88\r\n");
    const ColourLibrary library(base);
    // The three ways to reach a colour must all stop with the error, so that a bad COLOR value is
    // not silently shown as black. std::function is needed because each lambda has a type of its
    // own.
    for (const auto& call : std::initializer_list<std::function<void()>>{
             [&] { library.entryColour(1); },
             [&] { library.readEntry(1); },
             [&] { library.colourOfHue("88", {"88"}); },
         }) {
        try {
            call();
            FAIL() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), "'light blue' is not a valid integer value");
        }
    }
}

TEST_F(ColourLibraryTest, AppendWritesTheNextEntry)
{
    // TOTAL says 12 while only section 1 exists. The new number is therefore taken from TOTAL, 12
    // + 1 = 13, and not from counting sections; the leading comment has to survive the rewrite.
    put("; my hues\r\n[NORMALS]\r\nTOTAL=12\r\n[1]\r\nNAME=Cream\r\nSPHERE=95\r\n");
    ColourLibrary library(base);
    // Red 255, green 128 and blue 0 become $000080FF. A colour that has a name, such as clRed
    // below, is written by that name.
    library.appendEntry("Sunset", colourFromRgb(255, 128, 0), "1161");
    EXPECT_EQ(test::readBytes(path),
              QByteArray("; my hues\r\n[NORMALS]\r\nTOTAL=13\r\n[1]\r\nNAME=Cream\r\nSPHERE=95\r\n"
                         "[13]\r\nNAME=Sunset\r\nCOLOR=$000080FF\r\nSPHERE=1161\r\n"));
    // Read at once, as the picker does after an append.
    const QStringList hues = library.loadHueList();
    EXPECT_EQ(hues.size(), 13);
    EXPECT_EQ(hues.last(), "1161");
    EXPECT_EQ(library.colourOfHue("1161", hues), colourFromRgb(255, 128, 0));

    // appendEntry stores the hue text as given, without testing that it is a number;
    // appendCheckedEntry and replaceCheckedEntry are the calls for typed input.
    library.appendEntry("Pure Red", colours::clRed, "not checked");
    EXPECT_EQ(library.entryCount(), 14);
    EXPECT_EQ(library.readEntry(14).sphere, "not checked");
    EXPECT_TRUE(test::readBytes(path).endsWith(
        "[14]\r\nNAME=Pure Red\r\nCOLOR=clRed\r\nSPHERE=not checked\r\n"));
}

TEST_F(ColourLibraryTest, EntriesAreEditedAndRemovedWithoutGaps)
{
    put("; my hues\r\n[NORMALS]\r\nTOTAL=3\r\n[1]\r\nNAME=Cream\r\nCOLOR=clWhite\r\nSPHERE=95\r\n"
        "[2]\r\nNAME=Red\r\nCOLOR=clRed\r\nSPHERE=33\r\n[3]\r\nNAME=Blue\r\nCOLOR=clBlue\r\nSPHERE=99\r\n");
    ColourLibrary library(base);
    // findHue gives the entry number, counted from 1, or 0 when there is none. Unlike colourOfHue
    // it compares numbers: 0x21 is 2 * 16 + 1 = 33.
    EXPECT_EQ(library.findHue("33"), 2);
    EXPECT_EQ(library.findHue(" 33 "), 2);
    EXPECT_EQ(library.findHue("0x21"), 2); // the same number
    // With 2 as second argument entry 2 no longer answers for its own hue, and no other entry has
    // it.
    EXPECT_EQ(library.findHue("33", 2), 0);
    EXPECT_EQ(library.findHue("1153"), 0);

    library.replaceCheckedEntry(2, "Bright Red", colours::clMaroon, "34");
    EXPECT_EQ(library.readEntry(2).name, "Bright Red");
    EXPECT_EQ(library.readEntry(2).colour, colours::clMaroon);
    EXPECT_EQ(library.loadHueList(), QStringList({"95", "34", "99"}));
    // What a user types is checked as for a new entry; nothing is written then.
    const QByteArray edited = test::readBytes(path);
    // A blank name and a hue that is not a number are refused before anything is written, which
    // the byte comparison below confirms.
    EXPECT_THROW(library.replaceCheckedEntry(2, " ", colours::clRed, "34"), Error);
    EXPECT_THROW(library.replaceCheckedEntry(2, "Red", colours::clRed, "x1"), Error);
    EXPECT_EQ(test::readBytes(path), edited);

    // Removing the first closes the gap: the others move up, the total shrinks.
    library.removeEntry(1);
    EXPECT_EQ(library.entryCount(), 2);
    EXPECT_EQ(library.loadHueList(), QStringList({"34", "99"}));
    EXPECT_EQ(library.readEntry(1).name, "Bright Red");
    EXPECT_EQ(library.readEntry(2).name, "Blue");
    EXPECT_EQ(library.readEntry(2).colour, colours::clBlue);
    EXPECT_TRUE(test::readBytes(path).startsWith("; my hues\r\n[NORMALS]\r\nTOTAL=2\r\n"));
    library.removeEntry(2);
    EXPECT_EQ(library.loadHueList(), QStringList({"34"}));
    // An entry that is not there changes nothing.
    const QByteArray kept = test::readBytes(path);
    // One entry is left at this point, so 0 and 5 lie on either side of the valid range.
    library.removeEntry(0);
    library.removeEntry(5);
    EXPECT_EQ(test::readBytes(path), kept);
    // A new entry follows the last one left.
    library.appendCheckedEntry("Green", colours::clGreen, "68");
    EXPECT_EQ(library.loadHueList(), QStringList({"34", "68"}));
}

TEST_F(ColourLibraryTest, AppendToNoFileMakesEntryEleven)
{
    ColourLibrary library(base);
    library.appendEntry("White", colours::clWhite, "1153");
    EXPECT_EQ(
        test::readBytes(path),
        QByteArray(
            "[NORMALS]\r\nTOTAL=11\r\n[11]\r\nNAME=White\r\nCOLOR=clWhite\r\nSPHERE=1153\r\n"));
    // Without a file the total counts as 10, so the new entry gets number 11 and the ten before it
    // stay in the list as "0", though the file holds no sections for them.
    EXPECT_EQ(library.loadHueList(), QStringList(10, "0") << "1153");
}

TEST_F(ColourLibraryTest, FailedAppendSaysUnableToWrite)
{
    // The folder is not created on demand, so the write fails and the message names the full path.
    const QString missingBase = base + "no such folder/";
    ColourLibrary library(missingBase);
    try {
        library.appendEntry("White", colours::clWhite, "1153");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "Unable to write to " + missingBase + "ColorLibary.INI");
    }
}

TEST_F(ColourLibraryTest, HandEditsShowAtOnce)
{
    put("[NORMALS]\r\nTOTAL=1\r\n[1]\r\nCOLOR=$000000FF\r\nSPHERE=95\r\n");
    ColourLibrary library(base);
    const QStringList hues = library.loadHueList();
    EXPECT_EQ(library.colourOfHue("95", hues), colours::clRed);
    // Same size, same moment.
    put("[NORMALS]\r\nTOTAL=1\r\n[1]\r\nCOLOR=$0000FF00\r\nSPHERE=95\r\n");
    // The two files differ only in the colour digits and have equal length, so a cache that went
    // by size and time could still answer red.
    EXPECT_EQ(library.colourOfHue("95", hues), colours::clLime);
    library.setBase(base + "elsewhere/");
    // The new folder has no library file. The hue is still found in the list passed in, but its
    // section is missing, which gives black.
    EXPECT_EQ(library.colourOfHue("95", hues), colours::clBlack);
}

// A library whose [NORMALS] appears twice: TOTAL is read from the copy that holds it,
// and "Add new Color" writes the new TOTAL there, so the new entry shows.
TEST(ColourLibrary, RepeatedNormalsSectionKeepsNewEntriesVisible)
{
    QTemporaryDir dir;
    const QString base = dir.path() + "/";
    ASSERT_TRUE(QFile::copy(QStringLiteral(MORVANE_FIXTURES_DIR "/hostile/duplicate_normals.INI"),
                            base + "ColorLibary.INI"));
    // QFile::copy takes over the permissions of the source, which may be read-only, and
    // appendEntry has to write to the copy.
    QFile(base + "ColorLibary.INI").setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    ColourLibrary library(base);
    EXPECT_EQ(library.loadHueList(), QStringList({"95", "99"}));
    library.appendEntry("Green", colours::clGreen, "70");
    EXPECT_EQ(library.entryCount(), 3);
    const QStringList hues = library.loadHueList();
    EXPECT_EQ(hues, QStringList({"95", "99", "70"}));
    EXPECT_EQ(library.colourOfHue("70", hues), colours::clGreen);
    EXPECT_EQ(library.entryName(3), "Green");
}
