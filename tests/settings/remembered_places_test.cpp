/*
 * Checks what the program remembers between runs: recent projects, last folders, window place and
 * session state, all kept in the same INI file as the preferences. Writers take a ProfileFile and
 * readers a snapshot; the checks open the path anew, so the values come from disk and not from the
 * object that wrote them.
 */
#include "settings/remembered_places.h"
#include "settings/settings.h"
#include "test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace morvane;

TEST(RememberedPlaces, RecentProjectsKeepTheNewestTenOnceEach)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a.MVN");
    test::writeBytes(a, "{BOP\r\n0\r\n}EOP\r\n");
    QStringList list;
    for (int k = 0; k < 12; ++k)
        list = withRecentProject(list, dir.filePath(QStringLiteral("p%1.MVN").arg(k)));
    ASSERT_EQ(list.size(), kMaxRecentProjects);
    // p0 to p11 go in with the newest in front, so the ten kept run from p11 to p2.
    EXPECT_EQ(list.front(), dir.filePath("p11.MVN"));
    EXPECT_EQ(list.back(), dir.filePath("p2.MVN"));

    // The same file named another way moves to the front instead of appearing twice.
    list = withRecentProject(list, a);
    list = withRecentProject(list, dir.path() + "/./a.MVN");
    // Either spelling may be the one that stays, so the two counts are added and must give one.
    EXPECT_EQ(list.count(a) + list.count(dir.path() + "/./a.MVN"), 1);
    EXPECT_EQ(list.size(), kMaxRecentProjects);

    // Only a.MVN exists.
    QStringList missing;
    EXPECT_EQ(existingRecentProjects(list, &missing), QStringList{a});
    EXPECT_EQ(missing.size(), kMaxRecentProjects - 1);
}

TEST(RememberedPlaces, EverySectionSurvivesTheFileAndLeavesThePreferencesAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Kestrin.INI");
    ProfileFile file(path);
    Settings preferences;
    // Differs from the default 9, so reading 7 later proves that the key survived the other
    // writes.
    preferences.rulerSkip = 7;
    preferences.write(file);

    // Names outside Latin-1 and with the profile's own signs come back as they were.
    const QStringList recent{"/home/ana/Diálogos/tienda [v2]; 50%.MVN", "/tmp/ключ=значение.MVN", "/tmp/#1.MVN"};
    writeRecentProjects(file, recent);
    writeLastFolder(file, "Sphere Script|*.Scp", "/home/ana/Scripts = ñ");
    // The length is given because the bytes contain a zero, where a plain C string would end: 3
    // bytes and the 8 letters make 11.
    writeWindowPlace(file, {QByteArray("\x01\x00\xFFgeometry", 11), QByteArray("state\n")});
    markSessionRunning(file);

    const ProfileSnapshot snapshot = ProfileFile(path).snapshot();
    EXPECT_EQ(readRecentProjects(snapshot), recent);
    // Written in mixed case but looked up in lower case.
    EXPECT_EQ(readLastFolders(snapshot).value("sphere script|*.scp"), "/home/ana/Scripts = ñ");
    EXPECT_EQ(readWindowPlace(snapshot).geometry, QByteArray("\x01\x00\xFFgeometry", 11));
    EXPECT_EQ(readWindowPlace(snapshot).state, QByteArray("state\n"));
    EXPECT_TRUE(readSessionRecord(snapshot).running);
    EXPECT_FALSE(readSessionRecord(snapshot).cleanExit.isValid());
    EXPECT_EQ(Settings::read(ProfileFile(path)).rulerSkip, 7);

    // A shorter list leaves no old entries behind.
    writeRecentProjects(file, {recent[1]});
    EXPECT_EQ(readRecentProjects(ProfileFile(path).snapshot()), QStringList{recent[1]});

    const QDateTime exit = QDateTime::fromString("2026-12-15T21:00:01.250Z", Qt::ISODateWithMs);
    markCleanExit(file, exit);
    const SessionRecord record = readSessionRecord(ProfileFile(path).snapshot());
    EXPECT_FALSE(record.running);
    EXPECT_EQ(record.cleanExit, exit);
}
