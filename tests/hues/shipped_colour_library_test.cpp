/*
 * Checks the colour library file in the application folder, read both through ColourLibrary and
 * key by key through ProfileFile. The hue list gives the number of sections to visit; each must
 * hold its three keys and a colour spelled as colourToText would write it. The hues must also be
 * distinct and the raw bytes must use one kind of line end.
 */
#include "common/numbers.h"
#include "hues/colour_library.h"
#include "test_support.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

using namespace morvane;

TEST(ShippedColourLibrary, HoldsTheCommonHuesFirstAndReadsCleanly)
{
    const QString base = QStringLiteral(MORVANE_APP_DIR "/");
    const QString path = base + "ColorLibary.INI";
    ASSERT_TRUE(QFile::exists(path));
    const ColourLibrary library(base);
    const ProfileFile file(path);

    const QStringList hues = library.loadHueList();
    ASSERT_GE(hues.size(), 20);
    EXPECT_EQ(hues.size(), library.entryCount());
    EXPECT_EQ(hues.mid(0, 10), QStringList({"95", "995", "455", "0", "1152", "1101", "1153", "1250",
                                            "1345", "1350"}));

    // Sections are numbered from 1, so the last one is hues.size() itself.
    for (int e = 1; e <= hues.size(); ++e) {
        SCOPED_TRACE(e);
        const QString section = QString::number(e);
        EXPECT_TRUE(file.snapshot().contains(section, "NAME"));
        EXPECT_TRUE(file.snapshot().contains(section, "COLOR"));
        EXPECT_TRUE(file.snapshot().contains(section, "SPHERE"));
        const ColourEntry entry = library.readEntry(e); // throws on a bad COLOR
        EXPECT_FALSE(entry.name.isEmpty());
        EXPECT_TRUE(tryToInt(entry.sphere).has_value()) << entry.sphere.toStdString();
        // Written the way the designer itself writes colours.
        EXPECT_EQ(file.read(section, "COLOR"), colourToText(entry.colour));
    }
    // Distinct hues: a repeated one would never be shown in its own colour.
    EXPECT_EQ(QSet<QString>(hues.begin(), hues.end()).size(), hues.size());

    // CR LF throughout.
    const QByteArray bytes = test::readBytes(path);
    // Equal counts here mean no LF stands without a CR before it; the next check rules out a CR
    // without an LF.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    EXPECT_EQ(bytes.count('\r'), bytes.count("\r\n"));
}
