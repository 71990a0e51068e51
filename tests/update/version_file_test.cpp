// The version file: its number, its pairs and which local names are written.
#include "update/version_file.h"

#include <gtest/gtest.h>

using namespace morvane;

namespace {

struct VersionCase {
    const char* name;
    QByteArray text;
    bool offers;       // to a build numbered 141
    QStringList pairs; // "remote>local", "!" before a pair passed over
};

QStringList describe(const VersionFile& file)
{
    QStringList out;
    for (const DownloadPair& p : file.pairs)
        out.append(QString(p.passedOver ? "!" : "") + p.remote + ">" + p.local);
    return out;
}

TEST(VersionFile, Table)
{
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
        {"path local names",
         "142\na\nsub\\Kestrin.exe\nb\n../x\nc\nC:x\nd\n..\ne\n.\nf\nplain\n",
         true,
         {"!a>sub\\Kestrin.exe", "!b>../x", "!c>C:x", "!d>..", "!e>.", "f>plain"}},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const VersionFile file = VersionFile::parse(c.text);
        EXPECT_EQ(file.offersUpdate(141), c.offers);
        EXPECT_EQ(describe(file), c.pairs);
    }
}

TEST(VersionFile, PlainLocalNames)
{
    for (const char* good : {"Kestrin.new", "NEW.TEMP", "a b.txt", "...x"})
        EXPECT_TRUE(isPlainLocalName(QString::fromLatin1(good))) << good;
    for (const char* bad : {"", ".", "..", "a/b", "/etc/passwd", "a\\b", "c:x", "C:"})
        EXPECT_FALSE(isPlainLocalName(QString::fromLatin1(bad))) << bad;
}

} // namespace
