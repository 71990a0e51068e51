/*
 * Checks how the user's own copy of the shipped library is made and kept up to date from one
 * program start to the next. The tests build a shipped folder and a user folder in one temporary
 * directory, and a call to seed() stands for a start. Between calls they edit, delete or add files
 * on either side, then compare the names reported as copied, updated or kept with the bytes on
 * disk. What one seed() notes in the user folder decides what the next may replace, so the order
 * of the calls matters. The last test changes the environment and the current directory, which
 * belong to the whole process, and puts both back.
 */
#include "app/user_library.h"
#include "common/error.h"
#include "test_support.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using morvane::test::readBytes;
using morvane::test::writeBytes;
namespace user_library = morvane::user_library;

namespace {

// A shipped library beside a program and an empty home for the user's copy.
struct Libraries {
    // Declared first because the two paths below are initialised from it in order of declaration.
    // Its destructor removes the whole tree, so nothing may use the paths after that.
    QTemporaryDir dir;
    QString shipped = dir.path() + "/opt/morvane";
    QString user = dir.path() + "/home/.local/share/morvane";

    Libraries()
    {
        ship("DATA/13BE.bmp", "gump picture");
        ship("DATA/buttons/Blue dot.bmp", "button picture");
        ship("DATA/buttons/Blue dot.CS", "4B9\r\n4BA\r\n");
        ship("ColorLibary.INI", "[NORMALS]\r\nTOTAL=0\r\n");
        ship("UO0.CORE", "glyphs");
        ship("samples/Welcome.MVN", "{BOP\r\n0\r\n}EOP\r\n");
        // Not part of the library: the programs and the help page stay where they are.
        ship("Kestrin", "program");
        ship("Morvane.html", "help");
    }
    // A shipped file, with a time of its own so that a new version is told apart even
    // within one millisecond.
    void ship(const QString& relative, const QByteArray& bytes)
    {
        // Shared by every Libraries in the process, so times only go up: the first file gets
        // 00:01, the next 00:02. A name shipped again is therefore newer than its earlier version.
        static int minute = 0;
        writeBytes(shipped + "/" + relative, bytes);
        // The time is set after the bytes are written, since writing would set it to the present.
        // ReadWrite opens the file without emptying it.
        QFile f(shipped + "/" + relative);
        // A failed ASSERT returns from ship() alone: the test is marked as failed, but the
        // constructor or test body that called it carries on.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2026, 1, 1), QTime(0, 0)).addSecs(60 * ++minute),
                                  QFileDevice::FileModificationTime));
    }
    QByteArray mine(const QString& relative) const { return readBytes(user + "/" + relative); }
    bool has(const QString& relative) const { return QFile::exists(user + "/" + relative); }
    user_library::SeedReport seed() const { return user_library::seed(shipped, user); }
};

} // namespace

TEST(UserLibrary, FirstStartCopiesTheShippedLibraryAndAnAutoSaveFolder)
{
    Libraries l;
    const auto report = l.seed();
    // The names are expected in character code order, capitals before small letters: "Blue dot.CS"
    // comes before "Blue dot.bmp", and "samples" comes last.
    EXPECT_EQ(report.copied, QStringList({"ColorLibary.INI", "DATA/13BE.bmp", "DATA/buttons/Blue dot.CS",
                                          "DATA/buttons/Blue dot.bmp", "UO0.CORE", "samples/Welcome.MVN"}));
    EXPECT_EQ(l.mine("DATA/buttons/Blue dot.CS"), "4B9\r\n4BA\r\n");
    EXPECT_EQ(l.mine("samples/Welcome.MVN"), "{BOP\r\n0\r\n}EOP\r\n");
    // No shipped file lies in AutoSave, so seed() has to make this folder itself.
    EXPECT_TRUE(QFileInfo(l.user + "/AutoSave").isDir());
    EXPECT_FALSE(l.has("Kestrin"));
    EXPECT_FALSE(l.has("Morvane.html"));
}

TEST(UserLibrary, LaterStartsKeepWhatTheUserChangedDeletedOrAdded)
{
    Libraries l;
    l.seed();
    writeBytes(l.user + "/ColorLibary.INI", "[NORMALS]\r\nTOTAL=1\r\n");
    // The shipped picture is still there, so a file missing from the user's folder is not reason
    // enough to copy it: seed() must know it was handed out before.
    ASSERT_TRUE(QFile::remove(l.user + "/DATA/13BE.bmp"));
    writeBytes(l.user + "/DATA/5000.bmp", "my own picture");

    const auto second = l.seed();
    EXPECT_TRUE(second.copied.isEmpty());
    EXPECT_TRUE(second.updated.isEmpty());
    EXPECT_EQ(l.mine("ColorLibary.INI"), "[NORMALS]\r\nTOTAL=1\r\n");
    EXPECT_FALSE(l.has("DATA/13BE.bmp"));
    EXPECT_EQ(l.mine("DATA/5000.bmp"), "my own picture");
}

TEST(UserLibrary, ANewerPackageReplacesOnlyCopiesTheUserLeftAlone)
{
    Libraries l;
    l.seed();
    writeBytes(l.user + "/ColorLibary.INI", "[NORMALS]\r\nTOTAL=1\r\n");
    ASSERT_TRUE(QFile::remove(l.user + "/DATA/13BE.bmp"));
    // The next version changes three files and adds one.
    l.ship("ColorLibary.INI", "[NORMALS]\r\nTOTAL=2\r\n");
    l.ship("UO0.CORE", "better glyphs");
    l.ship("DATA/13BE.bmp", "better gump picture");
    l.ship("DATA/1400.bmp", "new gump picture");

    // Each file takes a different path: 1400.bmp was never shipped before and is copied, UO0.CORE
    // is untouched and updated, ColorLibary.INI was edited and is kept. The deleted 13BE.bmp
    // appears in none of the lists, although its shipped version is newer.
    const auto report = l.seed();
    EXPECT_EQ(report.copied, QStringList({"DATA/1400.bmp"}));
    EXPECT_EQ(report.updated, QStringList({"UO0.CORE"}));
    EXPECT_EQ(report.kept, QStringList({"ColorLibary.INI"}));
    EXPECT_EQ(l.mine("UO0.CORE"), "better glyphs");
    EXPECT_EQ(l.mine("ColorLibary.INI"), "[NORMALS]\r\nTOTAL=1\r\n");
    EXPECT_FALSE(l.has("DATA/13BE.bmp"));
    EXPECT_EQ(l.mine("DATA/1400.bmp"), "new gump picture");

    // The user's change outlives the next version too.
    l.ship("ColorLibary.INI", "[NORMALS]\r\nTOTAL=3\r\n");
    l.seed();
    EXPECT_EQ(l.mine("ColorLibary.INI"), "[NORMALS]\r\nTOTAL=1\r\n");
}

TEST(UserLibrary, AFileOfTheUsersOwnUnderAShippedNameIsNeverTakenForACopy)
{
    Libraries l;
    // Written before the first seed(), so there is no note of where it came from, and its bytes
    // differ from the shipped "glyphs". That must count as the user's own file.
    writeBytes(l.user + "/UO0.CORE", "a font of my own");
    const auto first = l.seed();
    EXPECT_EQ(first.kept, QStringList({"UO0.CORE"}));
    EXPECT_EQ(l.mine("UO0.CORE"), "a font of my own");
    // A newer shipped font does not replace it either.
    l.ship("UO0.CORE", "better glyphs");
    l.seed();
    EXPECT_EQ(l.mine("UO0.CORE"), "a font of my own");
}

TEST(UserLibrary, CopiesOfAStartThatEndedEarlyAreRecognised)
{
    Libraries l;
    // Copied, but the start ended before it could note them.
    l.seed();
    ASSERT_TRUE(QFile::remove(l.user + "/" + user_library::kManifestName));
    // With the notes gone, the files still equal the shipped ones byte for byte, so they are
    // reported neither as copied nor as kept. In the test above the differing bytes led to kept.
    const auto again = l.seed();
    EXPECT_TRUE(again.copied.isEmpty());
    EXPECT_TRUE(again.kept.isEmpty());
    // They count as copies again: a newer version follows.
    l.ship("UO0.CORE", "better glyphs");
    EXPECT_EQ(l.seed().updated, QStringList({"UO0.CORE"}));
}

TEST(UserLibrary, AFolderThatCannotBeMadeIsReported)
{
    Libraries l;
    // A plain file in the folder's place makes creating it fail whatever rights the tests run
    // with.
    writeBytes(l.user, "a file where the folder should be");
    try {
        l.seed();
        FAIL() << "no error";
    } catch (const morvane::Error& e) {
        EXPECT_EQ(e.message(), "Cannot create file " + l.user);
    }
}

TEST(UserLibrary, LivesUnderTheDataHomeAndBecomesTheCurrentDirectory)
{
    Libraries l;
    // qgetenv() gives a null array for an unset variable and an empty one for a variable set to
    // nothing. The isNull() test at the end relies on this to unset or restore it.
    const QByteArray oldHome = qgetenv("XDG_DATA_HOME");
    const QString oldCurrent = QDir::currentPath();
    // The data home stops short of the last part of l.user, so folder() has to add "/morvane"
    // itself.
    qputenv("XDG_DATA_HOME", QFile::encodeName(l.dir.path() + "/home/.local/share"));
    EXPECT_EQ(user_library::folder(), l.user);
    user_library::enter(l.shipped);
    EXPECT_EQ(QDir::currentPath(), l.user);
    // The relative name is looked up in the current directory. The test never calls seed(), so
    // finding the font there shows that enter() fills the folder as well as changing to it.
    EXPECT_EQ(readBytes("UO0.CORE"), "glyphs");
    // Done before l is destroyed, so the process does not stay in a directory that is being
    // removed. The checks above are EXPECTs, which carry on after a failure, so this is still
    // reached.
    QDir::setCurrent(oldCurrent);
    if (oldHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", oldHome);
}
