// The version file: its number, its pairs with their digests, and what it refuses.
#include "update/version_file.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

using namespace morvane;

namespace {

// Checks VersionFile on texts held in memory, with no network and no files. Parsing and judging
// are separate steps: parse keeps what it reads, even unusable names, offersUpdate compares the
// number with the running build, and refusal returns the reason against installing, or an empty
// string. The tables therefore test the steps apart, and one test feeds the output of
// writeVersionFile back through parse.
struct VersionCase {
    const char* name;
    QByteArray text;
    bool offers;       // to a build numbered 141
    QStringList pairs; // "remote>local", "#" after a pair with a digest
};

// Turns the pairs into short strings, so a mismatch prints readable text and a table row can state
// names, order and digests at once.
QStringList describe(const VersionFile& file)
{
    QStringList out;
    for (const DownloadPair& p : file.pairs)
        out.append(p.remote + ">" + p.local + (p.digest ? "#" : ""));
    return out;
}

// A well-formed digest of 64 hex digits and a size; it describes no real file, since parsing does
// not need one.
const QByteArray kDigest = "sha256:" + QByteArray(64, 'a') + "\nsize:12\n";

TEST(VersionFile, Table)
{
    // An offer needs a number above 141 and at least one whole pair. The pairs are read even when
    // the number is too low or unreadable. "$8E" is hexadecimal: 8 * 16 + 14 = 142, so it is an
    // offer.
    const VersionCase cases[] = {
        {"same version", "141\r\nKestrin\r\nKestrin.new\r\n", false, {"Kestrin>Kestrin.new"}},
        {"older version", "140\nKestrin\nKestrin.new\n", false, {"Kestrin>Kestrin.new"}},
        {"newer, one pair", "142\r\nKestrin\r\nKestrin.new\r\n", true, {"Kestrin>Kestrin.new"}},
        {"newer, two pairs",
         "142\nnote.txt\nNEW.TEMP\nKestrin\nKestrin.new",
         true,
         {"note.txt>NEW.TEMP", "Kestrin>Kestrin.new"}},
        {"a lone last remote name", "142\nKestrin\nKestrin.new\nextra", true, {"Kestrin>Kestrin.new"}},
        {"only a lone remote name", "142\nKestrin\n", false, {}},
        {"only a number", "142", false, {}},
        {"empty", "", false, {}},
        {"first line no number", "version 2\nKestrin\nKestrin.new\n", false, {"Kestrin>Kestrin.new"}},
        {"hexadecimal number", "$8E\nKestrin\nKestrin.new\n", true, {"Kestrin>Kestrin.new"}},
        {"path local names are kept, to be refused",
         "142\na\nsub\\Kestrin.exe\nb\n../x\nf\nplain\n",
         true,
         {"a>sub\\Kestrin.exe", "b>../x", "f>plain"}},
        {"digest pairs belong to the file before them",
         "142\nnote\nNEW.TEMP\n" + kDigest + "Kestrin\nKestrin.new\n" + kDigest,
         true,
         {"note>NEW.TEMP#", "Kestrin>Kestrin.new#"}},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const VersionFile file = VersionFile::parse(c.text);
        EXPECT_EQ(file.offersUpdate(141), c.offers);
        EXPECT_EQ(describe(file), c.pairs);
    }
}

// What a release writes is read back whole, digests included, and may be installed.
TEST(VersionFile, AReleaseReadsBack)
{
    const QByteArray build(5000, 'B');
    const QByteArray text = writeVersionFile(142, {{"note", "NEW.TEMP", "Hello"}, {"Kestrin-142", "Kestrin.new", build}});
    const VersionFile file = VersionFile::parse(text);
    EXPECT_EQ(file.newest.value_or(0), 142);
    // Stops the test here if a pair or digest is missing, because the next lines index the pairs
    // and dereference the digest.
    ASSERT_EQ(describe(file), (QStringList{"note>NEW.TEMP#", "Kestrin-142>Kestrin.new#"}));
    EXPECT_EQ(file.pairs[1].digest->size, 5000);
    EXPECT_EQ(file.pairs[1].digest->sha256, QCryptographicHash::hash(build, QCryptographicHash::Sha256));
    EXPECT_EQ(file.refusal(), QString());
    // A client from before the digests sees pairs whose local names hold a colon.
    const QStringList lines = file.lines;
    ASSERT_EQ(lines.size(), 9);
    for (int i : {4, 8})
        EXPECT_FALSE(isPlainLocalName(lines[i])) << lines[i].toStdString();
}

TEST(VersionFile, Refusals)
{
    const QByteArray build(10, 'B');
    struct Case {
        const char* name;
        QByteArray text;
        QString refusal;
    };
    const Case cases[] = {
        {"up a folder", writeVersionFile(142, {{"k", "../Kestrin", build}}),
         "The update would write outside the program's folder: ../Kestrin"},
        {"a drive", writeVersionFile(142, {{"k", "Kestrin.new", build}, {"n", "C:x", build}}),
         "The update would write outside the program's folder: C:x"},
        {"no digest", "142\nk\nKestrin.new\n", "The update could not be verified"},
        {"no new build", writeVersionFile(142, {{"n", "NEW.TEMP", build}}), "The update holds no new build of the designer"},
        {"two digests for one file", "142\nk\nKestrin.new\n" + kDigest + kDigest, "The update's version file is damaged at line 6"},
        {"a negative size", "142\nk\nKestrin.new\nsha256:" + QByteArray(64, 'a') + "\nsize:-1\n",
         "The update's version file is damaged at line 4"},
        {"hex digits that are not", "142\nk\nKestrin.new\nsha256:" + QByteArray(64, 'g') + "\nsize:1\n",
         "The update's version file is damaged at line 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VersionFile::parse(c.text).refusal(), c.refusal);
    }
}

TEST(VersionFile, PlainLocalNames)
{
    // Dots are refused only when they are the whole name, as in "." and ".."; "...x" is an
    // ordinary file name.
    for (const char* good : {"Kestrin.new", "NEW.TEMP", "a b.txt", "...x"})
        EXPECT_TRUE(isPlainLocalName(QString::fromLatin1(good))) << good;
    // Both kinds of slash and the colon are refused on every platform, so a version file is judged
    // alike wherever the client runs.
    for (const char* bad : {"", ".", "..", "a/b", "/etc/passwd", "a\\b", "c:x", "C:"})
        EXPECT_FALSE(isPlainLocalName(QString::fromLatin1(bad))) << bad;
}

} // namespace
