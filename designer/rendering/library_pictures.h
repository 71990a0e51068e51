// Library pictures read once for several drawings of an unchanged library: every page of
// a list composed in turn, two views of one list and the hit tests on them. A picture is
// read and decoded at its first use and handed out again after; one that fails to load is
// remembered as a null picture. The disk is not looked at again, so the pictures are kept
// no longer than the library may be taken as unchanged.
#pragma once

#include "rendering/image_library.h"

#include <QHash>
#include <QImage>
#include <QString>

namespace morvane {

class LibraryPictures {
public:
    explicit LibraryPictures(const ImageLibrary& library) : m_library(library) {}

    const ImageLibrary& library() const { return m_library; }

    // ImageLibrary::load and loadFramePart, the file read at the first call only.
    QImage load(LibraryKind kind, const QString& field);
    QImage loadFramePart(const QString& frameField, int part);

private:
    template <typename Read>
    QImage remembered(const QString& key, Read read);

    const ImageLibrary& m_library;
    // By a key naming the kind (a letter) or the frame part (its number and a bar) before
    // the field, so no two requests share one.
    QHash<QString, QImage> m_pictures;
};

// A picture through the shared pictures when there are some, else read from the library.
QImage loadLibraryPicture(const ImageLibrary& library, LibraryPictures* pictures, LibraryKind kind,
                          const QString& field);
QImage loadLibraryFramePart(const ImageLibrary& library, LibraryPictures* pictures, const QString& frameField,
                            int part);

} // namespace morvane
