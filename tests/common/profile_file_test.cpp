/*
 * Checks ProfileFile against real files in a temporary folder, covering both the values it reads
 * and the bytes it leaves behind. Most tests lay down exact content with put(), act through
 * ProfileFile, and then read a value back or compare the whole file through bytes(). Reads and
 * writes have to agree on which line holds a key, so the rules for blanks, quotes and repeated
 * names matter to both. A ProfileFile follows the file on disk from call to call, while a
 * ProfileSnapshot keeps the content it was taken from. Failures are expected as Error with the
 * path in the message.
 */
#include "common/profile_file.h"
#include "common/error.h"
#include "test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <unistd.h>

using namespace morvane;

namespace {

// Gives each test its own folder, deleted with the fixture. The order of the fields matters: path
// is built from dir, so dir has to be declared first. The file itself does not exist until a test
// calls put() or writes through ProfileFile.
class ProfileFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath("test.INI");

    // Goes around ProfileFile, so a test decides every line break and blank itself and can play
    // the part of another program changing the file.
    void put(const QByteArray& bytes) { test::writeBytes(path, bytes); }
    QByteArray bytes() const { return test::readBytes(path); }
};

} // namespace

TEST_F(ProfileFileTest, ReadsKeysTheWayProfileFilesAreRead)
{
    // The reads pass "default" as fallback, so that word in the last column means the key was not
    // found. An empty value is found and comes back as "", not as the fallback.
    const struct {
        const char* name;
        QByteArray content;
        const char* section;
        const char* key;
        QString expected;
    } cases[] = {
        {"names differ in case", "[Normals]\r\nTotal=12\r\n", "NORMALS", "TOTAL", "12"},
        {"blanks around value and names", "  [ NORMALS ]  \r\n  TOTAL \t=  12 \t\r\n", "normals",
         "total", "12"},
        {"blanks inside the value stay", "[1]\r\nNAME=  Light  Blue  \r\n", "1", "NAME",
         "Light  Blue"},
        {"byte A0 is no blank", "[1]\r\nNAME=\xa0x\xa0\r\n", "1", "NAME",
         QString::fromLatin1("\xa0x\xa0")},
        {"single-byte text", "[1]\r\nNAME=Caf\xe9\r\n", "1", "NAME",
         QString::fromLatin1("Caf\xe9")},
        {"empty value is a value", "[1]\r\nNAME=\r\n", "1", "NAME", ""},
        {"value holding '='", "[1]\r\nNAME=a=b\r\n", "1", "NAME", "a=b"},
        {"first of two keys", "[1]\r\nNAME=first\r\nname=second\r\n", "1", "NAME", "first"},
        {"key in a repeated section", "[1]\r\nA=1\r\n[2]\r\n[1]\r\nNAME=late\r\n", "1", "NAME",
         "late"},
        {"LF line ends", "[1]\nNAME=lf\n", "1", "NAME", "lf"},
        {"CR line ends", "[1]\rNAME=cr\r", "1", "NAME", "cr"},
        {"no final line break", "[1]\r\nNAME=last", "1", "NAME", "last"},
        {"missing key", "[1]\r\nNAME=x\r\n", "1", "COLOR", "default"},
        {"missing section", "[1]\r\nNAME=x\r\n", "2", "NAME", "default"},
        {"key of another section", "[1]\r\nNAME=x\r\n[2]\r\n", "2", "NAME", "default"},
        {"key above every section", "NAME=x\r\n[1]\r\n", "1", "NAME", "default"},
        {"comment line", "[1]\r\n;NAME=x\r\n", "1", "NAME", "default"},
        {"line without '='", "[1]\r\nNAME\r\n", "1", "NAME", "default"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        put(c.content);
        EXPECT_EQ(ProfileFile(path).read(c.section, c.key, "default"), c.expected);
    }
}

TEST_F(ProfileFileTest, ReadsIntegersInTheUsualForms)
{
    // 0C in hexadecimal is 12, so the first three keys agree. The fallback is 10 to tell it from a
    // converted value; it is returned for text that is no number and for an empty value as well as
    // for a missing key.
    put("[N]\r\nDEC=12\r\nDOLLAR=$0C\r\nHEX=0x0c\r\nWORD=twelve\r\nEMPTY=\r\n");
    const ProfileFile file(path);
    EXPECT_EQ(file.readInt("N", "DEC", 10), 12);
    EXPECT_EQ(file.readInt("N", "DOLLAR", 10), 12);
    EXPECT_EQ(file.readInt("N", "HEX", 10), 12);
    EXPECT_EQ(file.readInt("N", "WORD", 10), 10);
    EXPECT_EQ(file.readInt("N", "EMPTY", 10), 10);
    EXPECT_EQ(file.readInt("N", "MISSING", 10), 10);
}

TEST_F(ProfileFileTest, MissingFileReadsEmptyAndTheFirstWriteCreatesIt)
{
    ProfileFile file(path);
    EXPECT_FALSE(file.exists());
    EXPECT_EQ(file.read("NORMALS", "TOTAL", "10"), "10");
    // A snapshot of a missing file holds no keys and is no error.
    EXPECT_FALSE(file.snapshot().contains("NORMALS", "TOTAL"));

    file.write("NORMALS", "TOTAL", "11");
    EXPECT_EQ(bytes(), QByteArray("[NORMALS]\r\nTOTAL=11\r\n"));
    EXPECT_EQ(file.read("NORMALS", "TOTAL", "10"), "11");

    // Section 11 does not exist yet, so its header and key are added after the last line, and the
    // NORMALS section stays as it was.
    file.write("11", "NAME", "Sunset");
    EXPECT_EQ(bytes(), QByteArray("[NORMALS]\r\nTOTAL=11\r\n[11]\r\nNAME=Sunset\r\n"));
}

TEST_F(ProfileFileTest, WriteChangesOnlyTheLineItConcerns)
{
    const QByteArray original = "; colours of my shard\r\n"
                                "[NORMALS]\r\n"
                                "  total = 12\r\n"
                                "OWNER=me\r\n"
                                "\r\n"
                                "; entry one\r\n"
                                "[1]\r\n"
                                "NAME=Cream\r\n"
                                "some stray line\r\n"
                                "\r\n"
                                "[normals]\r\n"
                                "TOTAL=99\r\n";
    // Each expected content is the original with one replacement or addition, so any other byte
    // that changes fails the case. The first case shows what a rewritten line keeps: the key stays
    // "total" as spelled in the file, but the indent and the blanks around '=' go. TOTAL=99 in the
    // second [normals] is not touched, since a read finds the first one.
    const struct {
        const char* name;
        const char* section;
        const char* key;
        const char* value;
        QByteArray expected;
    } cases[] = {
        {"existing key, other case", "NORMALS", "TOTAL", "13",
         QByteArray(original).replace("  total = 12", "total=13")},
        {"new key goes after the section's last key", "NORMALS", "EXTRA", "x",
         QByteArray(original).replace("OWNER=me\r\n", "OWNER=me\r\nEXTRA=x\r\n")},
        {"new key before lines that are no keys", "1", "COLOR", "clRed",
         QByteArray(original).replace("NAME=Cream\r\n", "NAME=Cream\r\nCOLOR=clRed\r\n")},
        {"new section at the end", "2", "NAME", "Blue", original + "[2]\r\nNAME=Blue\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        put(original);
        ProfileFile(path).write(c.section, c.key, c.value);
        EXPECT_EQ(bytes(), c.expected);
    }
}

TEST_F(ProfileFileTest, NewLinesFollowTheFilesLineBreaks)
{
    // The added lines take the break the file already uses, and CR LF when it has none, as with
    // the lone "[1]". A last line without a break gets one first; otherwise the new key would be
    // glued to NAME=a.
    const struct {
        const char* name;
        QByteArray original;
        QByteArray expected;
    } cases[] = {
        {"LF file", "[1]\nNAME=a\n", "[1]\nNAME=a\nCOLOR=0\n[2]\nNAME=b\n"},
        {"no final break", "[1]\r\nNAME=a", "[1]\r\nNAME=a\r\nCOLOR=0\r\n[2]\r\nNAME=b\r\n"},
        {"section header last", "[1]", "[1]\r\nCOLOR=0\r\n[2]\r\nNAME=b\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        put(c.original);
        ProfileFile file(path);
        // One call carries both changes: COLOR joins the existing section 1, and NAME brings a new
        // section 2 with it.
        file.write({{"1", "COLOR", "0"}, {"2", "NAME", "b"}});
        EXPECT_EQ(bytes(), c.expected);
    }
}

// A section that appears twice is one section read in file order; a write changes the
// occurrence a read finds, so nothing written is lost to an unread copy.
TEST_F(ProfileFileTest, RepeatedSectionsReadAsOneAndWritesLandWhereReadsLook)
{
    put("[Realtime Engine]\r\nTransparent=0\r\n[Ruler]\r\nSKIP=9\r\n"
        "[realtime engine]\r\nBackground=clRed\r\nTransparent=1\r\n"
        "[NORMALS]\r\nTOTAL=2\r\n[NORMALS]\r\nOWNER=me\r\n");
    ProfileFile file(path);
    EXPECT_EQ(file.read("Realtime Engine", "Background"), "clRed"); // only in the second copy
    EXPECT_EQ(file.read("Realtime Engine", "Transparent"), "0");    // the first one counts
    EXPECT_EQ(file.read("Ruler", "SKIP"), "9");
    EXPECT_EQ(file.read("NORMALS", "TOTAL"), "2");
    EXPECT_EQ(file.read("NORMALS", "OWNER"), "me");

    file.write("NORMALS", "TOTAL", "3");
    file.write("Realtime Engine", "Background", "clBlue");
    // Selection is in neither copy of the section, so it goes into the first one, after
    // Transparent. Background above is changed in the second copy, the only one that has it.
    file.write("Realtime Engine", "Selection", "clLime");
    EXPECT_EQ(file.read("NORMALS", "TOTAL"), "3");
    EXPECT_EQ(file.read("Realtime Engine", "Background"), "clBlue");
    EXPECT_EQ(file.read("Realtime Engine", "Selection"), "clLime");
    EXPECT_EQ(file.read("Realtime Engine", "Transparent"), "0");
    EXPECT_EQ(bytes(), "[Realtime Engine]\r\nTransparent=0\r\nSelection=clLime\r\n[Ruler]\r\nSKIP=9\r\n"
                       "[realtime engine]\r\nBackground=clBlue\r\nTransparent=1\r\n"
                       "[NORMALS]\r\nTOTAL=3\r\n[NORMALS]\r\nOWNER=me\r\n");
}

// Whatever the file around it looks like, a value written is the value read back, for
// any value without a line break; the other keys keep their values.
TEST_F(ProfileFileTest, AnyValueReadsBackAsWritten)
{
    // The layouts range from no section S at all to S appearing twice, with bracketed text that is
    // not a plain header, bytes of 0xFF, a key above every section, and CR and LF breaks mixed in
    // one file.
    const QByteArray layouts[] = {
        "",
        "[S]\r\nK=old\r\nOTHER=1\r\n",
        "  [ S ]  \r\n  k \t=  old  \r\n[S]x]\r\n[T\r\nK=t\r\n",
        "[S]\r\n[K=1\r\nK]=2\r\n\xff\xff=\xff\r\n;K=3\r\n[S]\r\nK=second\r\n",
        "K=above\r\n[s]",
        "[S]\rK=\"quoted\"\r[U]\nK= \xff [ ] \n",
    };
    // Many of these would be altered by the reading rules if stored bare: a read trims outer
    // blanks and takes off one matching pair of quotes, so " leading" would come back as "leading"
    // and "'single'" without its quotes. The write has to store them in a form that survives this.
    const QString values[] = {
        "plain",          "",        " leading",    "trailing ",    "\t tabs \t", "  ",
        "\"quoted\"",     "'single'", "\"",          "'",            "\"a'",        "[S]",
        "[x]=y",          "=",       ";comment",    "a=b=c",        "]",           "\"\" inner \"\"",
        QString::fromLatin1("\xff\xff \xa0\xa0"), QString::fromLatin1("\x01\x1a\x7f"), "\" spaced \"",
    };
    for (const QByteArray& layout : layouts) {
        for (const QString& value : values) {
            SCOPED_TRACE(layout.toStdString() + " <- [" + value.toStdString() + "]");
            put(layout);
            // Taken before the write as the measure for the other keys. Layouts without OTHER, T
            // or U pass too, as the key is then missing before and after alike.
            const ProfileSnapshot before = ProfileFile(path).snapshot();
            ProfileFile file(path);
            file.write("S", "K", value);
            EXPECT_EQ(file.read("S", "K", "missing"), value);
            EXPECT_EQ(file.read("S", "OTHER"), before.read("S", "OTHER"));
            EXPECT_EQ(file.read("T", "K"), before.read("T", "K"));
            EXPECT_EQ(file.read("U", "K"), before.read("U", "K"));
        }
    }
}

TEST_F(ProfileFileTest, QuotesAroundAValueAreNotPartOfIt)
{
    // Only a matching pair around the whole value is taken off, and blanks inside it stay. C opens
    // and closes with different quotes, D is a single quote that cannot be its own partner, and E
    // has quotes only around its last word, so all three are kept as they are.
    put("[1]\r\nA=\"  Light Blue \"\r\nB='x'\r\nC=\"x'\r\nD=\"\r\nE=say \"hi\"\r\n");
    ProfileFile file(path);
    EXPECT_EQ(file.read("1", "A"), "  Light Blue ");
    EXPECT_EQ(file.read("1", "B"), "x");
    EXPECT_EQ(file.read("1", "C"), "\"x'");
    EXPECT_EQ(file.read("1", "D"), "\"");
    EXPECT_EQ(file.read("1", "E"), "say \"hi\"");
}

TEST_F(ProfileFileTest, AValueNeverSpillsIntoFurtherLines)
{
    put("[NORMALS]\r\nTOTAL=3\r\n");
    ProfileFile file(path);
    // Each CR and each LF becomes one blank, which is why two blanks stand before [NORMALS] in the
    // value read back and one after it.
    file.write("1", "NAME", "a\r\n[NORMALS]\nTOTAL=999");
    EXPECT_EQ(file.read("NORMALS", "TOTAL"), "3");
    EXPECT_EQ(file.read("1", "NAME"), "a  [NORMALS] TOTAL=999");
}

TEST_F(ProfileFileTest, EveryReadSeesTheCurrentContent)
{
    // Changes that keep the size, made at once after a read, by this object, by
    // another object and by another program.
    put("[1]\r\nCOLOR=$000000FF\r\n");
    // Two objects on one path: a change made through either has to show in the other's next read.
    // All the colours have nine characters, so the file size cannot give a change away.
    ProfileFile file(path);
    ProfileFile other(path);
    EXPECT_EQ(file.read("1", "COLOR"), "$000000FF");
    put("[1]\r\nCOLOR=$0000FF00\r\n");
    EXPECT_EQ(file.read("1", "COLOR"), "$0000FF00");
    other.write("1", "COLOR", "$00FF0000");
    EXPECT_EQ(file.read("1", "COLOR"), "$00FF0000");
    file.write("1", "COLOR", "$00000001");
    EXPECT_EQ(other.read("1", "COLOR"), "$00000001");
    // With the file gone the read gives the fallback, not the content last parsed.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(file.read("1", "COLOR", "gone"), "gone");
}

TEST_F(ProfileFileTest, SettledFileStillShowsEveryChange)
{
    // Parsed content is reused once a file has settled for two seconds; a change after
    // that must still be seen, whether in place with the same size or as a new file.
    put("[1]\r\nCOLOR=$000000FF\r\n");
    // Just over the two seconds, so that the reads below meet a settled file.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    ProfileFile file(path);
    EXPECT_EQ(file.read("1", "COLOR"), "$000000FF");
    // The second read is the one that can be answered from parsed content, which the change that
    // follows must then make stale.
    EXPECT_EQ(file.read("1", "COLOR"), "$000000FF");
    put("[1]\r\nCOLOR=$0000FF00\r\n");
    EXPECT_EQ(file.read("1", "COLOR"), "$0000FF00");
    ProfileFile(path).write("1", "COLOR", "$00FF0000");
    EXPECT_EQ(file.read("1", "COLOR"), "$00FF0000");
}

TEST_F(ProfileFileTest, AFileThatOpensButCannotBeReadSaysSo)
{
    // A regular file whose every read fails: reading it must not pass for an empty file.
    const QString mem = QStringLiteral("/proc/self/mem");
    // On Linux this file opens for reading, but its offsets are the process's own addresses, and
    // nothing is mapped at 0, where a read starts.
    ProfileFile file(mem);
    // The second round shows that a failed read is not remembered as empty content. ADD_FAILURE,
    // unlike FAIL, does not leave the function, so both rounds run.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            file.read("1", "NAME", "default");
            ADD_FAILURE() << "read as if empty";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), "Cannot open file " + mem);
        }
    }
}

TEST_F(ProfileFileTest, SnapshotKeepsTheContentItWasTakenFrom)
{
    put("[1]\r\nNAME=old\r\n");
    ProfileFile file(path);
    // The snapshot stands apart from the file: the write below shows in a new snapshot but not in
    // this one.
    const ProfileSnapshot before = file.snapshot();
    file.write("1", "NAME", "new");
    EXPECT_EQ(before.read("1", "NAME"), "old");
    EXPECT_EQ(file.snapshot().read("1", "NAME"), "new");
}

TEST_F(ProfileFileTest, FailedWriteSaysUnableToWrite)
{
    // Two ways for a write to fail: the parent folder does not exist, or the path is itself a
    // folder.
    const QString inMissingFolder = dir.filePath("no such folder/test.INI");
    const QString folder = dir.filePath("a folder");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& target : {inMissingFolder, folder}) {
        SCOPED_TRACE(target.toStdString());
        ProfileFile file(target);
        try {
            file.write("NORMALS", "TOTAL", "1");
            FAIL() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), "Unable to write to " + target);
        }
    }
}

TEST_F(ProfileFileTest, ReadOnlyFileIsLeftAlone)
{
    // Permission bits do not stop the superuser, so the write would succeed and the test would
    // fail for no fault of the code.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser may write any file";
    put("[NORMALS]\r\nTOTAL=3\r\n");
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
    ProfileFile file(path);
    try {
        // One change to an existing key and one new section: the byte comparison at the end shows
        // that neither reached the file.
        file.write({{"NORMALS", "TOTAL", "4"}, {"4", "NAME", "x"}});
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "Unable to write to " + path);
    }
    EXPECT_EQ(bytes(), QByteArray("[NORMALS]\r\nTOTAL=3\r\n"));
}

TEST_F(ProfileFileTest, RemoveDeletesAnExistingFileOnly)
{
    ProfileFile file(path);
    EXPECT_FALSE(file.remove());
    put("[1]\r\nNAME=x\r\n");
    // Reads once before removing, so that the last check also proves that no parsed content
    // outlives the file.
    EXPECT_EQ(file.read("1", "NAME"), "x");
    EXPECT_TRUE(file.remove());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(file.read("1", "NAME", "none"), "none");
}
