#include "common/regular_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvane {

FileRefusal openRegularFile(QFile& file, const QString& path, QIODevice::OpenMode mode)
{
    if (path.isEmpty())
        return FileRefusal::Missing;
    // O_NONBLOCK: opening a FIFO that has no writer would otherwise wait for one.
    int fd = -1;
    do
        fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? FileRefusal::Missing : FileRefusal::Unreadable;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return FileRefusal::Unreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return FileRefusal::NotRegular;
    }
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
    const auto refuse = [&](FileRefusal r) -> std::optional<QByteArray> {
        if (why)
            *why = r;
        return std::nullopt;
    };
    QFile file;
    refusal = openRegularFile(file, path, QIODevice::ReadOnly | QIODevice::Unbuffered);
    if (refusal != FileRefusal::None)
        return refuse(refusal);
    if (file.size() > maxBytes)
        return refuse(FileRefusal::TooLarge);
    // One byte more than its size tells a file that grew since its size was taken.
    QByteArray bytes = file.read(file.size() + 1);
    if (file.error() != QFileDevice::NoError)
        return refuse(FileRefusal::Unreadable);
    if (bytes.size() > maxBytes)
        return refuse(FileRefusal::TooLarge);
    if (bytes.size() > file.size() && !file.atEnd()) {
        bytes += file.read(maxBytes + 1 - bytes.size());
        if (bytes.size() > maxBytes)
            return refuse(FileRefusal::TooLarge);
    }
    if (why)
        *why = FileRefusal::None;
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
