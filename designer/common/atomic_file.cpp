/*
 * Writes bytes to a temporary file, syncs them, and only then lets a rename put them in place. One
 * form relies on QSaveFile, the other manages its own temporary file; in both, staging must
 * succeed before commit.
 */
#include "common/atomic_file.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace morvane {

bool stageFileBytes(QSaveFile& file, const QByteArray& bytes)
{
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    // File systems that allocate late find a full disk only here. A file system that
    // cannot sync at all (EINVAL) has nothing pending to lose.
    const int fd = file.handle();
    if (fd >= 0 && ::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) {
        file.cancelWriting();
        return false;
    }
    return true;
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    return stageFileBytes(file, bytes) && file.commit();
}

StagedLibraryFile::StagedLibraryFile(QString path) : m_path(std::move(path)) {}

StagedLibraryFile::~StagedLibraryFile()
{
    if (!m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
}

bool StagedLibraryFile::stage(const QByteArray& bytes)
{
    // One staged file at a time: staging again is refused until commit() has cleared the name.
    if (!m_temporary.isEmpty())
        return false;
    const QFileInfo target(m_path);
    // The temporary file shares the target's folder because rename cannot cross file systems.
    // mkstemp replaces the X letters in place, so name then holds the real file name.
    QByteArray name = QFile::encodeName(target.path() + QStringLiteral("/.") + target.fileName() +
                                        QStringLiteral(".XXXXXX"));
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return false;
    m_temporary = name;
    // The file gets the mode a newly created file would have (mkstemp makes it private).
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a umask of 022 this gives 0666 & ~022 = 0644.
    bool ok = ::fchmod(fd, 0666 & ~mask) == 0;
    for (qsizetype done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as failure, or the loop could spin without progress.
        ok = n > 0;
        done += n > 0 ? n : 0;
    }
    ok = ok && (::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP);
    // close() stands first so the descriptor is released even after an earlier failure, and its
    // own error still counts.
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlink(m_temporary.constData());
        m_temporary.clear();
    }
    return ok;
}

bool StagedLibraryFile::commit()
{
    if (m_temporary.isEmpty() || ::rename(m_temporary.constData(), QFile::encodeName(m_path).constData()) != 0)
        return false;
    // Cleared so the destructor has nothing to unlink and a second commit() returns false.
    m_temporary.clear();
    return true;
}

} // namespace morvane
