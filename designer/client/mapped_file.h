// A client file opened read-only. Small files (indexes, hues, texts) are read whole into
// memory when opened; an art file is read entry by entry. Nothing is mapped: a file that
// a patcher cuts short or rewrites while the designer runs gives short reads, which the
// readers report as damaged entries, never a bus error. Every access is checked against
// the file's size by the caller.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace morvane {

// What identifies one version of a file on disk: another file under its name, another
// size or another modification time make another stamp. A missing file has the empty
// stamp.
struct FileStamp {
    qint64 device = 0;
    qint64 inode = 0;
    qint64 size = -1;
    qint64 modifiedNs = 0;
    bool operator==(const FileStamp& o) const
    {
        return device == o.device && inode == o.inode && size == o.size && modifiedNs == o.modifiedNs;
    }
    bool operator!=(const FileStamp& o) const { return !(*this == o); }
    // The stamp of the file a path names now (through links).
    static FileStamp of(const QString& path);
};

class MappedFile {
public:
    // The largest file read whole; a larger index or table is no client file.
    static constexpr qint64 kMaxWholeBytes = 256 * 1024 * 1024;

    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Reads the whole file into memory (data() holds it); false when it is missing, not
    // a regular file, unreadable or larger than kMaxWholeBytes. An empty file opens
    // with size 0.
    bool open(const QString& path);
    // Opens the file to be read in parts with read(); data() is then null.
    bool openForParts(const QString& path);
    void close();

    bool isOpen() const { return m_open; }
    const QString& path() const { return m_path; }
    // The whole file after open(); null after openForParts().
    const uchar* data() const { return m_fd < 0 && m_open ? reinterpret_cast<const uchar*>(m_bytes.constData()) : nullptr; }
    // The size when the file was opened.
    qint64 size() const { return m_size; }
    // True when [offset, offset + length) lies inside the file as opened (no overflow).
    bool holds(qint64 offset, qint64 length) const
    {
        return offset >= 0 && length >= 0 && offset <= m_size && length <= m_size - offset;
    }
    // The bytes [offset, offset + length): a pointer into data() for a file read whole,
    // otherwise read into scratch. Null when the range is outside the file as opened or
    // the file no longer holds it (cut short since).
    const uchar* read(qint64 offset, qint64 length, QByteArray& scratch) const;

    // The version of the file that was opened, and whether the file on disk is another
    // one now.
    const FileStamp& stamp() const { return m_stamp; }
    bool changedOnDisk() const { return m_open && FileStamp::of(m_path) != m_stamp; }

private:
    void opened(const QString& path, qint64 size, const FileStamp& stamp);

    QByteArray m_bytes;
    int m_fd = -1; // open for reading in parts
    qint64 m_size = 0;
    bool m_open = false;
    QString m_path;
    FileStamp m_stamp;
};

// Little-endian reads from a byte pointer; the caller has checked the bounds.
inline quint16 readU16(const uchar* p)
{
    return quint16(p[0] | (p[1] << 8));
}
inline quint32 readU32(const uchar* p)
{
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}
inline quint64 readU64(const uchar* p)
{
    return quint64(readU32(p)) | (quint64(readU32(p + 4)) << 32);
}

} // namespace morvane
