#include "common/atomic_file.h"

#include <cerrno>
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

} // namespace morvane
