// A client file opened read-only and mapped into memory, so opening a client costs no
// read of its art; every access is checked against the file's size by the caller.
#pragma once

#include <QFile>
#include <QString>
#include <memory>

namespace morvane {

class MappedFile {
public:
    MappedFile() = default;
    // Maps the file; false when it is missing, unreadable or cannot be mapped. An empty
    // file opens with size 0.
    bool open(const QString& path);
    void close();

    bool isOpen() const { return m_open; }
    const QString& path() const { return m_path; }
    const uchar* data() const { return m_data; }
    qint64 size() const { return m_size; }
    // True when [offset, offset + length) lies inside the file (no overflow).
    bool holds(qint64 offset, qint64 length) const
    {
        return offset >= 0 && length >= 0 && offset <= m_size && length <= m_size - offset;
    }

private:
    std::unique_ptr<QFile> m_file;
    const uchar* m_data = nullptr;
    qint64 m_size = 0;
    bool m_open = false;
    QString m_path;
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
