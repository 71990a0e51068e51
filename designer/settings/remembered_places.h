// What the designer remembers between runs besides the preferences, each in a section
// of its own in the settings file: the projects opened last ("Recent Projects"), the
// folder last used for each kind of file ("Folders"), the window's place ("Window")
// and whether the last run ended cleanly ("Session").
#pragma once

#include "common/profile_file.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

namespace morvane {

inline constexpr int kMaxRecentProjects = 10;

// The recent projects, newest first: keys "File1" to "File10". Paths are kept
// percent-encoded, so a name in any script survives the file's Latin-1 lines.
QStringList readRecentProjects(const ProfileSnapshot& file);
void writeRecentProjects(ProfileFile& file, const QStringList& paths);
// The list with path in front: an entry for the same file moves there instead of
// appearing twice, and the oldest fall off past kMaxRecentProjects.
QStringList withRecentProject(const QStringList& paths, const QString& path);
// The entries whose file still exists; the others go to missing (when given).
QStringList existingRecentProjects(const QStringList& paths, QStringList* missing = nullptr);

// The folder last used for each file dialog filter.
QHash<QString, QString> readLastFolders(const ProfileSnapshot& file);
void writeLastFolder(ProfileFile& file, const QString& filter, const QString& folder);

// The window's geometry and its tool bars' and docks' layout as Qt saves them.
struct WindowPlace {
    QByteArray geometry;
    QByteArray state;
};
WindowPlace readWindowPlace(const ProfileSnapshot& file);
void writeWindowPlace(ProfileFile& file, const WindowPlace& place);

// "Running" is 1 from start-up to a clean exit, which also records its time.
struct SessionRecord {
    bool running = false;
    QDateTime cleanExit; // invalid when no clean exit was ever recorded
};
SessionRecord readSessionRecord(const ProfileSnapshot& file);
void markSessionRunning(ProfileFile& file);
void markCleanExit(ProfileFile& file, const QDateTime& when);

} // namespace morvane
