/*
 * Narrows the choice by one test after another, starting with the one that needs no disk access;
 * the project and the copy are read and compared only when the run state and the times already
 * speak for recovery.
 */
#include "document/autosave_recovery.h"

#include "common/error.h"
#include "document/project_file.h"

namespace morvane {

std::optional<AutosaveFile> recoveryCandidate(const QString& folder, bool lastRunStillRunning,
                                              const QDateTime& lastCleanExit, const QString& lastProject)
{
    if (!lastRunStillRunning)
        return std::nullopt;
    const QList<AutosaveFile> copies = Autosave::list(folder);
    if (copies.isEmpty())
        return std::nullopt;
    const AutosaveFile& newest = copies.front();
    // A copy with exactly the time of the clean exit counts as older.
    if (lastCleanExit.isValid() && newest.modified <= lastCleanExit)
        return std::nullopt;
    if (!lastProject.isEmpty()) {
        try {
            if (project_file::readProject(newest.path) == project_file::readProject(lastProject))
                return std::nullopt;
        } catch (const Error&) {
            // A copy or project that cannot be read is offered: the user decides.
        }
    }
    return newest;
}

} // namespace morvane
