// Which element of the current page lies under a document point: the candidates are
// the selection list's entries, tried from the last to the first, so the element drawn
// on top wins.
#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

namespace morvane {

class ImageLibrary;
class LibraryPictures;

struct HitTestInputs {
    const QStringList* lines = nullptr;      // the element list
    const QStringList* candidates = nullptr; // record indices as text, in selection list order
    bool transparent = true;                 // black pixels of pictures are see-through
    const ImageLibrary* library = nullptr;
    // When set, the pictures are taken from it (it reads `library`) rather than read anew.
    LibraryPictures* pictures = nullptr;
    std::function<QSize(const QString& text)> textSize; // the rendered size of a text
};

// The record index of the element hit at document point (px, py), or 0 for none.
// A record whose position or size is no whole number throws "'%s' is not a valid
// integer value". A picture that cannot be loaded is drawn as nothing and so is never
// hit; the search goes on with the element beneath it.
int hitTest(const HitTestInputs& in, int px, int py);

// The document rectangle the element at r covers (its picture, text, box or marker);
// empty when it draws nothing (a picture that cannot be loaded).
QRect elementBounds(const HitTestInputs& in, int r);

// The candidates whose rectangles touch `area` (a rubber band), in selection list order.
QList<int> elementsTouching(const HitTestInputs& in, const QRect& area);

} // namespace morvane
