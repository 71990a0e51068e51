#include "common/file_limits.h"

#include "common/error.h"

#include <QFile>
#include <QFileInfo>

namespace morvane {

QString fileTooLarge(const QString& path, const QString& what, qint64 limit)
{
    return QStringLiteral("'%1' is too large for a %2: the designer reads at most %3 MB")
        .arg(QFileInfo(path).fileName(), what)
        .arg(limit / (1024 * 1024));
}

QString tooManySections(const QString& path, const QString& what, int limit)
{
    return QStringLiteral("'%1' holds too many sections for a %2: the designer reads at most %3")
        .arg(QFileInfo(path).fileName(), what)
        .arg(limit);
}

QByteArray readAtMost(QFile& file, qint64 limit, const QString& what, const QString& name)
{
    // A file opened from a descriptor has no name of its own: the caller gives it.
    const QString shown = name.isEmpty() ? file.fileName() : name;
    const qint64 size = file.isSequential() ? 0 : file.size() - file.pos();
    if (size > limit)
        throw Error(fileTooLarge(shown, what, limit));
    QByteArray bytes;
    bytes.reserve(qsizetype(size) + 1);
    constexpr qint64 kChunk = 1 << 16;
    for (;;) {
        // Room for one chunk, or one byte past the limit: enough to tell it is passed.
        const qsizetype at = bytes.size();
        qint64 want = qMin(kChunk, limit + 1 - at);
        // Within the room reserved for the size the file told, so its bytes are never
        // copied to a larger buffer on the way.
        if (bytes.capacity() > at)
            want = qMin<qint64>(want, bytes.capacity() - at);
        bytes.resize(at + qsizetype(want));
        const qint64 got = file.read(bytes.data() + at, want);
        if (got < 0)
            throw Error(cannotOpenFile(shown));
        bytes.resize(at + qsizetype(got));
        if (bytes.size() > limit)
            throw Error(fileTooLarge(shown, what, limit));
        if (got == 0)
            return bytes;
    }
}

} // namespace morvane
