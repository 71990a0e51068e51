// Whole-file saves that either replace a file with every byte or leave it as it was.
//
// QSaveFile alone is not enough: a small write stays in its buffer until commit, and
// when flushing it there fails (a full disk) commit still renames the short temporary
// file over the old one, so the old file is lost and the save reports success. Here the
// bytes go out unbuffered, are synced, and every step is checked before the rename.
#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace morvane {

// True when path now holds exactly bytes; false when anything failed, and the file
// (or its absence) is then as it was.
bool writeFileAtomically(const QString& path, const QByteArray& bytes);

// The first half of such a save, for saves of several files that are put in place
// together: opens file (a QSaveFile not yet open) and writes, flushes and syncs bytes.
// True when file.commit() may follow; false when it must not (the target is untouched).
bool stageFileBytes(QSaveFile& file, const QByteArray& bytes);

} // namespace morvane
