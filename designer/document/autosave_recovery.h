// After a run that did not end cleanly: which autosave copy, if any, holds work the
// user has not saved.
#pragma once

#include "document/autosave.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace morvane {

// The newest copy in folder when the last run was still running (it never recorded a
// clean exit), the copy is newer than the last clean exit (when one was recorded) and
// its lines differ from those of lastProject, the project saved or opened last (empty
// for none). A project that cannot be read differs from every copy.
std::optional<AutosaveFile> recoveryCandidate(const QString& folder, bool lastRunStillRunning,
                                              const QDateTime& lastCleanExit, const QString& lastProject);

} // namespace morvane
