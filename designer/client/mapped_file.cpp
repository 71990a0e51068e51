/*
 * Opens a client file in one of two ways, whole into memory or through a kept descriptor, and
 * serves byte ranges from either. Both ways take the stamp from the descriptor just opened, so it
 * belongs to the file being read even if the path is replaced meanwhile. Later reads are held to
 * the size recorded at opening.
 */
#include "client/mapped_file.h"

#include "common/regular_file.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvane {

namespace {

FileStamp stampOf(const struct stat& st)
{
    FileStamp s;
    s.device = qint64(st.st_dev);
    s.inode = qint64(st.st_ino);
    s.size = qint64(st.st_size);
    s.modifiedNs = qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    return s;
}

// Opens a regular file for reading and tells its stamp; false when it cannot.
bool openStamped(QFile& file, const QString& path, struct stat& st)
{
    return openRegularFile(file, path) == FileRefusal::None && ::fstat(file.handle(), &st) == 0;
}

} // namespace

FileStamp FileStamp::of(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return FileStamp();
    return stampOf(st);
}

MappedFile::~MappedFile() { close(); }

bool MappedFile::open(const QString& path)
{
    close();
    QFile file;
    struct stat st;
    if (!openStamped(file, path, st) || st.st_size > kMaxWholeBytes)
        return false;
    QByteArray bytes = file.read(qint64(st.st_size));
    if (file.error() != QFileDevice::NoError)
        return false;
    m_bytes = std::move(bytes);
    // The size comes from the bytes actually got, not from st_size, so a file that shrank in
    // between still has holds() agree with the buffer.
    opened(path, m_bytes.size(), stampOf(st));
    return true;
}

bool MappedFile::openForParts(const QString& path)
{
    close();
    QFile file;
    struct stat st;
    if (!openStamped(file, path, st))
        return false;
    // A descriptor of its own, which outlives the QFile.
    const int fd = ::fcntl(file.handle(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return false;
    m_fd = fd;
    opened(path, qint64(st.st_size), stampOf(st));
    return true;
}

void MappedFile::opened(const QString& path, qint64 size, const FileStamp& stamp)
{
    m_size = size;
    m_stamp = stamp;
    m_path = path;
    m_open = true;
}

void MappedFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Reset so that a second close(), from open() or the destructor, cannot close a descriptor
    // number since given to another file.
    m_fd = -1;
    m_bytes = QByteArray();
    m_size = 0;
    m_open = false;
    m_path.clear();
    m_stamp = FileStamp();
}

const uchar* MappedFile::read(qint64 offset, qint64 length, QByteArray& scratch) const
{
    if (!m_open || !holds(offset, length))
        return nullptr;
    if (m_fd < 0)
        return reinterpret_cast<const uchar*>(m_bytes.constData()) + offset;
    scratch.resize(qsizetype(length));
    qint64 done = 0;
    while (done < length) {
        // pread takes its own offset and moves no shared position, so this const method keeps no
        // state between calls. It may return fewer bytes than asked, hence the loop.
        const ssize_t n = ::pread(m_fd, scratch.data() + done, size_t(length - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return nullptr; // the file ends sooner than it did when it was opened
        done += n;
    }
    return reinterpret_cast<const uchar*>(scratch.constData());
}

} // namespace morvane
