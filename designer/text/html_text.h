// The HTML text of an htmlgump panel, drawn the way the game client draws it: a small
// set of tags (basefont with colour and size, b, i, u, big, small, center, div with
// align, br, p and a with href) over plain, wrapped text. Every other tag is dropped
// and the text around it drawn as plain text; nothing is ever loaded (no pictures, no
// style sheets, no files), and the work is bounded: the markup is read once, at most
// kMaxHtmlMarkup characters of it, and the layout stops at the bottom of the box.
#pragma once

#include <QList>
#include <QPoint>
#include <QRgb>
#include <QSize>
#include <QString>

class QFont;
class QPainter;

namespace morvane {

// Markup beyond this many characters is not read: more than fills the largest panel.
inline constexpr int kMaxHtmlMarkup = 1 << 18;
// The basefont sizes run from 1 to 7; text starts at 3.
inline constexpr int kHtmlSmallestSize = 1;
inline constexpr int kHtmlDefaultSize = 3;
inline constexpr int kHtmlLargestSize = 7;
inline constexpr QRgb kHtmlTextColour = 0xFF000000;
inline constexpr QRgb kHtmlLinkColour = 0xFF0000FF;
// The blank border between the panel's edge and its text.
inline constexpr int kHtmlMargin = 2;

struct HtmlStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false; // u, or a link
    bool link = false;
    int size = kHtmlDefaultSize;
    QRgb colour = kHtmlTextColour;
    bool operator==(const HtmlStyle& o) const
    {
        return bold == o.bold && italic == o.italic && underline == o.underline && link == o.link &&
               size == o.size && colour == o.colour;
    }
};

// One run of text in one style on one line: its left end on the baseline and its width.
struct HtmlPiece {
    QString text;
    HtmlStyle style;
    QPoint baseline;
    int width = 0;
};

struct HtmlLayout {
    QList<HtmlPiece> pieces;
    // Whether text was left out: below the box, or beyond kMaxHtmlMarkup.
    bool cut = false;
};

// The font a style draws in: the application's font at the style's size, never smoothed
// (the game's fonts are bitmaps, and smoothing would leave a pale fringe round letters
// drawn over a see-through ground).
QFont htmlFont(const HtmlStyle& style);

// Lays markup out in a box of that size (the margin inside it), top-aligned, each line
// wrapped at word boundaries (a word wider than the box breaks between its letters).
HtmlLayout layOutHtml(const QString& markup, QSize box);

// Draws a layout with its top-left corner at origin.
void drawHtml(QPainter& painter, const HtmlLayout& layout, QPoint origin = QPoint());

} // namespace morvane
