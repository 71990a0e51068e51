#include "common/regular_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvane {

namespace {

// The descriptor of path opened for reading when it is a regular file (still
// non-blocking, which a regular file's reads ignore), or -1 with why it is not.
int openRegularDescriptor(const QString& path, FileRefusal& why, struct stat& st)
{
    why = FileRefusal::Missing;
    if (path.isEmpty())
        return -1;
    // O_NONBLOCK: opening a FIFO that has no writer would otherwise wait for one.
    int fd = -1;
    do
        fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        why = errno == ENOENT || errno == ENOTDIR ? FileRefusal::Missing : FileRefusal::Unreadable;
        return -1;
    }
    why = ::fstat(fd, &st) != 0 ? FileRefusal::Unreadable : !S_ISREG(st.st_mode) ? FileRefusal::NotRegular
                                                                                  : FileRefusal::None;
    if (why != FileRefusal::None) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

FileRefusal openRegularFile(QFile& file, const QString& path, QIODevice::OpenMode mode)
{
    FileRefusal why = FileRefusal::None;
    struct stat st;
    const int fd = openRegularDescriptor(path, why, st);
    if (fd < 0)
        return why;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return FileRefusal::Unreadable;
    }
    return FileRefusal::None;
}

std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes, FileRefusal* why)
{
    FileRefusal refusal = FileRefusal::None;
    struct stat st;
    const int fd = openRegularDescriptor(path, refusal, st);
    if (fd >= 0 && st.st_size > maxBytes)
        refusal = FileRefusal::TooLarge;
    // Read straight from the descriptor until its end, into room for one byte more than
    // its size (which tells a file that grew since its size was taken), growing the room
    // while the file goes on, up to one byte past the limit.
    QByteArray bytes;
    if (refusal == FileRefusal::None) {
        const qint64 limit = maxBytes + 1;
        qint64 length = 0;
        bytes.resize(qsizetype(qMin<qint64>(qint64(st.st_size) + 1, limit)));
        while (length < limit) {
            if (length == bytes.size())
                bytes.resize(qsizetype(qMin<qint64>(limit, qMax<qint64>(length * 2, 4096))));
            const ssize_t n = ::read(fd, bytes.data() + length, std::size_t(bytes.size() - length));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                refusal = FileRefusal::Unreadable;
                break;
            }
            if (n == 0)
                break;
            length += n;
        }
        if (refusal == FileRefusal::None && length > maxBytes)
            refusal = FileRefusal::TooLarge;
        bytes.truncate(qsizetype(length));
    }
    if (fd >= 0)
        ::close(fd);
    if (why)
        *why = refusal;
    if (refusal != FileRefusal::None)
        return std::nullopt;
    return bytes;
}

QString refusalReason(FileRefusal why, qint64 maxBytes)
{
    switch (why) {
    case FileRefusal::None:
        return QString();
    case FileRefusal::Missing:
        return QStringLiteral("does not exist");
    case FileRefusal::NotRegular:
        return QStringLiteral("is not a regular file");
    case FileRefusal::TooLarge:
        return QStringLiteral("is larger than %1 bytes").arg(maxBytes);
    case FileRefusal::Unreadable:
        return QStringLiteral("cannot be read");
    }
    return QString();
}

} // namespace morvane
