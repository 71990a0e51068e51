#include "client/mapped_file.h"

namespace morvane {

bool MappedFile::open(const QString& path)
{
    close();
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file->size();
    if (size > 0) {
        uchar* data = file->map(0, size);
        if (!data)
            return false;
        m_data = data;
    }
    m_size = size;
    m_file = std::move(file);
    m_path = path;
    m_open = true;
    return true;
}

void MappedFile::close()
{
    m_file.reset(); // closing the file unmaps it
    m_data = nullptr;
    m_size = 0;
    m_open = false;
    m_path.clear();
}

} // namespace morvane
