/*
 * Each loader builds a text key and gives remembered() a closure that reads the library, so the
 * closure runs only on a miss. The two free functions go straight to the library when they are
 * given no LibraryPictures, and then nothing is remembered.
 */
#include "rendering/library_pictures.h"

namespace morvane {

template <typename Read>
QImage LibraryPictures::remembered(const QString& key, Read read)
{
    const auto it = m_pictures.constFind(key);
    if (it != m_pictures.constEnd())
        return *it;
    // The entry is made after read() returns, so a read that throws leaves none and the next
    // request tries again.
    const QImage picture = read();
    m_pictures.insert(key, picture);
    return picture;
}

QImage LibraryPictures::load(LibraryKind kind, const QString& field)
{
    return remembered(QChar(u'a' + int(kind)) + field, [&] { return m_library.load(kind, field); });
}

QImage LibraryPictures::loadFramePart(const QString& frameField, int part)
{
    return remembered(QString::number(part) + QLatin1Char('|') + frameField,
                      [&] { return m_library.loadFramePart(frameField, part); });
}

QImage loadLibraryPicture(const ImageLibrary& library, LibraryPictures* pictures, LibraryKind kind,
                          const QString& field)
{
    return pictures ? pictures->load(kind, field) : library.load(kind, field);
}

QImage loadLibraryFramePart(const ImageLibrary& library, LibraryPictures* pictures, const QString& frameField,
                            int part)
{
    return pictures ? pictures->loadFramePart(frameField, part) : library.loadFramePart(frameField, part);
}

} // namespace morvane
