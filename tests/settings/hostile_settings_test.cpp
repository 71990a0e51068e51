// Settings files as hand editing and other tools leave them: repeated sections and
// numbers at the integer limits.
#include "common/profile_file.h"
#include "settings/settings.h"
#include "test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace morvane;

namespace {

QString copyOfFixture(const QTemporaryDir& dir, const QString& name)
{
    const QString path = dir.filePath("Kestrin.INI");
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(QStringLiteral(MORVANE_FIXTURES_DIR "/hostile/") + name, path));
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

} // namespace

TEST(HostileSettings, RepeatedSectionIsReadAsOneAndOkWritesWhereItIsRead)
{
    QTemporaryDir dir;
    const QString path = copyOfFixture(dir, "duplicate_sections.INI");
    Settings s = Settings::read(ProfileFile(path));
    EXPECT_EQ(s.backgroundColour, colours::clRed); // only in the second copy
    EXPECT_FALSE(s.transparent);                   // the first copy's key counts
    EXPECT_EQ(s.rulerSkip, 12);

    s.backgroundColour = colours::clBlue;
    s.transparent = true;
    ProfileFile file(path);
    s.write(file);
    const Settings again = Settings::read(ProfileFile(path));
    EXPECT_EQ(again.backgroundColour, colours::clBlue);
    EXPECT_TRUE(again.transparent);
    EXPECT_EQ(again.rulerSkip, 12);
}

TEST(HostileSettings, SmallestHexadecimalNumbersReadWithoutOverflow)
{
    QTemporaryDir dir;
    const Settings s = Settings::read(ProfileFile(copyOfFixture(dir, "hex_min.INI")));
    EXPECT_EQ(s.backgroundColour, 0x80000000u);
    EXPECT_EQ(s.selectionColour, 0x80000000u);
    EXPECT_TRUE(s.transparent); // -0x80000000 is not 0
}
