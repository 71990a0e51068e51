// The realtime engine's composition (`LQUICKTimer`): the element list and the view
// state in, the page picture and the selection list out. It draws the current page,
// and page 0 beneath it when so chosen, element by element in list order.
#pragma once

#include "document/element_list.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace morvane {

class ImageLibrary;
class ImageCache;
class LibraryPictures;

// Colour used where a highlight line would be pure black, so it stays visible when
// black is see-through.
inline constexpr QRgb kNearBlack = 0xFF101021; // red 16, green 16, blue 33

struct ShowFlags {
    bool text = true;
    bool buttons = true;
    bool gumppics = true;
    bool frames = true;
};

struct CompositionInputs {
    const ElementList* list = nullptr;
    QString currentPage = QStringLiteral("0");
    bool alwaysDrawPage0 = true;   // tool button "With this on Page 0 is always drawn"
    bool highlightSelected = true; // tool button "Highlight Selected"
    ShowFlags show;
    int selection = 0; // record index of the selected element, 0 = none
    // The other selected elements: outlined like it, never handed over for a drag.
    QSet<int> alsoSelected;
    bool dragging = false;
    int scrollX = 0;
    int scrollY = 0;
    QSize canvasSize{400, 300};
    QColor background = Qt::white;
    QColor selectionColour = Qt::green;
    bool transparent = true;
    bool cacheImages = true;
    bool perfectText = true;
    bool blackColorBlack = true; // "Black Color Black"; false means "All Selection Color"
    // Fill the result's labels and indices; a picture alone needs neither.
    bool listElements = true;

    const ImageLibrary* library = nullptr;
    ImageCache* cache = nullptr; // used only while cacheImages is on
    // When set, library pictures are read through it (it reads `library`), so compositions
    // that follow one another over an unchanged library read each file once between them;
    // with the cache off the pictures are still composed anew every time.
    LibraryPictures* pictures = nullptr;
    // The screen colour of a hue, as the colour library gives it (may throw).
    std::function<QRgb(const QString& hue)> colourOfHue;
    // The glyph renderer: the text image (white background, 21 rows) of a text.
    std::function<QImage(const QString& text, QRgb colour, bool perfectText)> renderText;
    // Draw meter: the maximum once, then the line being scanned.
    std::function<void(int maximum)> progressMaximum;
    std::function<void(int position)> progress;
};

struct CompositionResult {
    QImage page;            // the canvas picture
    QStringList labels;     // the "Select" drop-down (ComboBox1)
    QStringList indices;    // its hidden companion (ComboBox2): record indices as text
    int locationLine = -1;  // index of "LOCATION", -1 when absent
    int miscLine = -1;      // index of "MISC", -1 when absent
    bool hasDragPicture = false;
    QImage dragPicture;     // the selected element while dragging (Image3)
    QRgb dragKeyColour = 0; // black, or white for text
    bool dragTransparent = false;
    // Document rectangle covering every element drawn (page 0 beneath included),
    // whether or not it fell inside the canvas; its edges are clamped to half the int
    // range, so its width and height are ints.
    QRect drawnBounds;
    // How far the drawn elements reach, right and down (exclusive edges, in 64 bits so
    // an element at the integer limit is measured exactly), and the record index of the
    // element that reaches furthest each way; hasReach is false when nothing was drawn.
    bool hasReach = false;
    qint64 reachRight = 0;
    qint64 reachBottom = 0;
    int rightmostElement = 0;
    int bottommostElement = 0;
};

// Composes the page. Throws morvane::Error ("'%s' is not a valid integer value",
// "List index out of bounds (%d)") when a field the drawing needs is no number, and a
// message naming the element when a frame or a library picture passes the size limits
// (picture_limits.h), or the page itself does; the caller then keeps its previous
// picture and draw cache. A large frame is made only where the page shows it.
CompositionResult compose(const CompositionInputs& in);

// A frame of width w and height h from its nine parts (null parts draw nothing),
// on black, the frame's transparent colour.
QImage composeFrame(const std::array<QImage, 9>& parts, int w, int h);
// Only the part of that frame inside area (frame coordinates): a picture of area's
// intersection with the frame, whose top-left is that intersection's top-left. Only the
// tiles that reach into it are drawn.
QImage composeFrame(const std::array<QImage, 9>& parts, int w, int h, const QRect& area);

// Whether the page is drawn with elements of this kind (and lists them) under the show
// flags.
bool kindShown(const QString& kind, const ShowFlags& show);

// The selection list label of the record at r (x and y as stored).
QString selectionLabel(ListLines lines, int r);

// Draws the three nested outlines of the selected element into its picture.
void drawHighlight(QImage& picture, QColor selectionColour, bool blackColorBlack);

// Draws src onto dst at (x, y), clipped; with keyed set, pixels of the key colour are
// left out.
// Positions are taken in 64 bits, so one at the integer limit plus a width never wraps.
void blit(QImage& dst, const QImage& src, qint64 x, qint64 y, bool keyed, QRgb key);

} // namespace morvane
