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

// A library file written beside its target under a temporary name and renamed over it
// by commit(). Unlike QSaveFile it never follows a link at the target: the rename
// replaces the folder entry itself, so nothing outside the folder is ever written.
// Until commit() the target keeps its old content; a staged file never committed is
// removed.
class StagedLibraryFile {
public:
    explicit StagedLibraryFile(QString path);
    ~StagedLibraryFile();
    StagedLibraryFile(const StagedLibraryFile&) = delete;
    StagedLibraryFile& operator=(const StagedLibraryFile&) = delete;

    const QString& path() const { return m_path; }
    // Writes and syncs bytes into the temporary file; false when that fails.
    bool stage(const QByteArray& bytes);
    // Puts the staged file in place; false when it cannot (the target is untouched).
    bool commit();

private:
    QString m_path;
    QByteArray m_temporary; // the staged file's name on disk, empty when none
};

} // namespace morvane
