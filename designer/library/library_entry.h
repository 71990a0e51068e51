// Growing the image library from a picture file on disk: "Create New Button" and
// "Create New GumpPic" load the picture the user names and add it as a library entry.
#pragma once

#include "rendering/image_library.h"

#include <QImage>
#include <QString>

namespace morvane {

// Pictures wider or taller than this are no gump art and are refused before loading.
inline constexpr int kMaxEntryPictureSide = 4096;

// Loads the picture a user names for a new entry, by the rules of the picture loader:
// the extension must be one of a picture format the designer reads ("Unknown picture
// file extension (.%s)"), the file must exist ("Cannot open file %s"), and its content
// must be a readable picture of at most kMaxEntryPictureSide pixels each way.
QImage loadEntryPicture(const QString& path);

// "Add to Libary" of the two dialogs: loads the picture, then writes the entry through
// the library; an entry the library already has is replaced only when replace is set.
// Any failure throws before anything is written.
void addButtonEntry(ImageLibrary& library, const QString& picturePath, const QString& name,
                    const QString& upHex, const QString& downHex, bool replace = false);
void addGumpEntry(ImageLibrary& library, const QString& picturePath, const QString& hexName,
                  bool replace = false);

} // namespace morvane
