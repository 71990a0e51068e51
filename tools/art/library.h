// The shipped image library as the generator draws it from the recipe folder: gump
// pictures, buttons with their description files, and frames with previews and parts.
#pragma once

#include "frame.h"

#include <QByteArray>

namespace morvane::art {

struct DrawnPicture {
    enum Kind { Gump, Button, FramePreview, FramePart, Item };
    Kind kind;
    QString path; // relative to the app folder; for an item "items/" and its number
    Canvas picture;
};

struct DrawnFrame {
    QString number;
    std::array<Canvas, 9> parts;
};

struct DrawnLibrary {
    std::vector<DrawnPicture> pictures;
    std::vector<std::pair<QString, QByteArray>> texts; // relative path, bytes
    std::vector<DrawnFrame> frames;
};

// Reads every "*.txt" recipe file of the folder (in name order) and draws the library.
// Throws std::runtime_error with "file:line: message" for a faulty recipe.
DrawnLibrary drawLibrary(const QString& recipeFolder);

// Writes the library into the app folder (DATA/, DATA/buttons/, DATA/resizepic/) and
// makes sure AutoSave/ exists. Item art belongs to a game client and is not written. Existing files of the same names are replaced.
void writeLibrary(const DrawnLibrary& library, const QString& appFolder);

// One picture showing everything, see-through pixels over a checker pattern, for looking
// the art over: gump pictures, buttons, previews, then each frame's parts and two sizes.
Canvas contactSheet(const DrawnLibrary& library);

} // namespace morvane::art
