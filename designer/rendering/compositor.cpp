#include "rendering/compositor.h"

#include "client/game_client.h"
#include "client/gump_rows.h"
#include "client/hued_picture.h"
#include "common/error.h"
#include "common/numbers.h"
#include "document/element_kinds.h"
#include "document/element_state.h"
#include "document/verbatim_line.h"
#include "rendering/image_cache.h"
#include "rendering/image_library.h"
#include "rendering/keyed_picture.h"
#include "rendering/library_pictures.h"
#include "rendering/picture_limits.h"
#include "text/html_text.h"

#include <QHash>
#include <QPainter>
#include <QStringBuilder>
#include <algorithm>
#include <limits>

namespace morvane {

namespace {

const QString kNoPage = QStringLiteral("-1");
const QString kPage0 = QStringLiteral("0");
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kVisibleBlack = 0xFF080808; // the darkest grey that is never see-through
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kNearWhite = 0xFFF7F7F7; // white letters where white is see-through
constexpr QRgb kParchment = 0xFFE8DCB8;
constexpr QRgb kParchmentEdge = 0xFF5A4A2A;
constexpr QRgb kScrollBar = 0xFF9C8C6C;
constexpr QRgb kEntryEdge = 0xFF808080;
constexpr int kItemMarkerSide = 44;
constexpr QRgb kVerbatimMark = 0xFFFF00FF;

// Is an element of this later kind drawn under the show flags? Pictures go with the
// gump pictures, text kinds with the texts, check boxes and radio buttons with the
// buttons (a button with an item picture too), see-through areas and HTML panels (the
// localised ones too) with the frames; tooltips are listed whatever is shown.
bool laterKindShown(const QString& kind, const ShowFlags& show)
{
    if (kind == kw::VERBATIM)
        return true; // a script line belongs to no kind the Show menu hides
    if (kind == kw::CHECKBOX || kind == kw::RADIO || kind == kw::BUTTONTILEART)
        return show.buttons;
    if (kind == kw::CHECKERTRANS || kind == kw::HTMLGUMP || kind == kw::DHTMLGUMP ||
        kind.startsWith(QLatin1String("xmfhtml")))
        return show.frames;
    if (kind == kw::TOOLTIP)
        return true; // listed, never drawn
    if (kind.contains(QLatin1String("text")))
        return show.text;
    return show.gumppics;
}

QImage asRgb32(const QImage& image)
{
    if (image.isNull() || image.format() == QImage::Format_RGB32)
        return image;
    return image.convertToFormat(QImage::Format_RGB32);
}

// A run of tiles starts at offset 0 and adds the tile's size after each tile until the
// offset reaches the limit. A part of zero size would never advance: it draws
// nothing, so its run is skipped. The tile at offset o covers base + o to base + o +
// step; only the tiles that reach into lo..hi (hi exclusive) are drawn, since the rest
// would be clipped away, so a run costs what is shown, not what the frame measures.
template <typename Draw>
void tileRun(int step, int limit, int base, int lo, int hi, Draw draw)
{
    if (step <= 0)
        return;
    qint64 offset = 0;
    if (lo > base)
        offset = (qint64(lo) - base) / step * step;
    for (; offset < limit && base + offset < hi; offset += step)
        draw(int(offset));
}

// Fills what area (frame coordinates; frame is its picture) shows of the frame from
// origin to the frame's far edges with tile repeated, as the tile drawn at origin and
// then every whole step of its width and height from there would leave it. Each row is
// the tile's row repeated, made by copying what is already made, and a row a tile's
// height below another is a copy of it.
void fillWithTiles(QImage& frame, const QRect& area, const QImage& tile, QPoint origin)
{
    const int tw = tile.width();
    const int th = tile.height();
    const int x0 = qMax(origin.x(), area.left());
    const int x1 = area.left() + area.width();
    const int y0 = qMax(origin.y(), area.top());
    const int y1 = area.top() + area.height();
    if (tw <= 0 || th <= 0 || x0 >= x1 || y0 >= y1)
        return;
    const int n = x1 - x0;
    const int phase = (x0 - origin.x()) % tw;
    const int head = qMin(n, tw - phase); // the columns before the first whole tile
    auto row = [&](int y) { return reinterpret_cast<QRgb*>(frame.scanLine(y - area.top())) + (x0 - area.left()); };
    for (int y = y0; y < y1; ++y) {
        QRgb* d = row(y);
        if (y - th >= y0) {
            const QRgb* above = row(y - th);
            std::copy(above, above + n, d);
            continue;
        }
        const QRgb* s = reinterpret_cast<const QRgb*>(tile.constScanLine((y - origin.y()) % th));
        std::copy(s + phase, s + phase + head, d);
        if (head < n)
            std::copy(s, s + qMin(tw, n - head), d + head);
        for (int i = head + tw; i < n;) {
            const int m = qMin(i - head, n - i);
            std::copy(d + head, d + head + m, d + i);
            i += m;
        }
    }
}

// Clamps a 64-bit coordinate to half the int range, so that a rectangle between two
// clamped coordinates still has a width that is an int.
int clampToHalfInt(qint64 v)
{
    constexpr qint64 limit = std::numeric_limits<int>::max() / 2;
    return int(qBound<qint64>(-limit, v, limit));
}

void outline(QImage& img, int left, int top, int right, int bottom, QRgb colour)
{
    // right and bottom are exclusive, as for a rectangle drawn with a one-pixel pen.
    const int w = img.width();
    const int h = img.height();
    auto set = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < w && y < h)
            reinterpret_cast<QRgb*>(img.scanLine(y))[x] = colour;
    };
    if (right <= left || bottom <= top)
        return;
    for (int x = left; x < right; ++x) {
        set(x, top);
        set(x, bottom - 1);
    }
    for (int y = top; y < bottom; ++y) {
        set(left, y);
        set(right - 1, y);
    }
}

// An element's picture: the whole of it, or for a large frame only the part that is
// shown, whose top-left lies at origin within the element.
struct ElementPicture {
    QImage picture;
    QPoint origin;
    QSize full; // the whole element's size
};

// The three nested outlines of the highlight, for an element whose whole rectangle is
// `element` in the picture's coordinates.
void highlightAt(QImage& picture, const QRect& element, QColor selectionColour, bool blackColorBlack)
{
    if (picture.isNull())
        return;
    if (picture.format() != QImage::Format_RGB32)
        picture = picture.convertToFormat(QImage::Format_RGB32);
    QRgb sel = selectionColour.rgb() | 0xFF000000;
    if ((sel & 0xFFFFFF) == 0)
        sel = kNearBlack;
    const QRgb edge = blackColorBlack ? kNearBlack : sel;
    const int l = element.left();
    const int t = element.top();
    const int r = l + element.width();
    const int b = t + element.height();
    outline(picture, l, t, r, b, edge);
    outline(picture, l + 1, t + 1, r - 1, b - 1, sel);
    outline(picture, l + 2, t + 2, r - 2, b - 2, edge);
}

// A frame is cached whole (and so composed whole) only up to this size; a larger one is
// composed anew for the part the page shows.
constexpr qint64 kWholeFrameBytes = qint64(16) * 1024 * 1024;
// The part of a large frame handed over for a drag: its top-left corner up to this size.
constexpr int kDragFrameSide = 4096;

class Composer {
public:
    explicit Composer(const CompositionInputs& in) : in(in), lines(*in.list) {}

    CompositionResult run();

private:
    QString field(int index) const
    {
        if (index < 0 || index >= lines.size())
            throw Error(listIndexOutOfBounds(index));
        return lines[index];
    }
    QImage libraryPicture(int r, LibraryKind kind, const QString& picture, const QString& key);
    ElementPicture framePicture(int r, int x, int y);
    // A library picture coloured by a hue of the game client (hue 0, a hue the client
    // lacks, or no client's hues: the plain picture).
    QImage huedLibraryPicture(int r, const QString& picture, const QString& hue);
    // An item's art from the game client, hued when hue is not empty; the outlined
    // marker when there is no client or it lacks the item.
    QImage itemPicture(const QString& item, const QString& hue);
    std::optional<ClientHue> clientHue(const QString& hue) const;
    const GameClient* client() const { return in.library ? in.library->client().get() : nullptr; }
    QImage textPicture(int r);
    QImage textPicture(const QString& hue, const QString& text);
    // An HTML element's picture: the text laid out in the box, on the parchment panel
    // when background is set, with a scroll bar when scrollBar is; colour, when valid,
    // is the colour of text that names none.
    QImage htmlPicture(QSize box, bool background, bool scrollBar, const QString& html, QColor colour = {});
    // The client's localised text of a number with its arguments put in; the number
    // itself without a client or when the client lacks the text.
    QString localisedText(const QString& number, const QString& arguments) const;
    // Draws the record of a later kind at r (document/element_kinds.h).
    void placeLater(int r, const QString& kind, int x, int y);
    void place(int r, ElementPicture element, bool isText, int x, int y);
    void place(int r, QImage picture, bool isText, int x, int y)
    {
        const QSize size = picture.isNull() ? QSize() : picture.size();
        place(r, ElementPicture{std::move(picture), QPoint(), size}, isText, x, y);
    }
    // Throws the limit message when a library picture failed to load for its size.
    void refuseOversize(int r, const QString& path) const;
    // The page's background and edge go in just before the first thing drawn on it.
    void preparePage();
    // Draws a picture on the page (page coordinates).
    void draw(const QImage& picture, qint64 x, qint64 y, bool keyed, QRgb key);
    // The same on a page already prepared.
    void blitOnPage(const QImage& picture, qint64 x, qint64 y, bool keyed, QRgb key);

    const CompositionInputs& in;
    const ListLines lines;
    CompositionResult out;
    bool useCache = false;
    // Without the cache, the library pictures (by cache key) and frame parts (by picture
    // field) loaded so far: a picture drawn several times on one page is read once.
    QHash<QString, QImage> loaded;
    QHash<QString, std::array<QImage, 9>> loadedFrameParts;
    bool pagePrepared = false;
    qint64 reachLeft = 0;
    qint64 reachTop = 0;
};

void Composer::refuseOversize(int r, const QString& path) const
{
    if (path.isEmpty() || !in.library)
        return;
    const QSize size = in.library->pictureSize(path);
    if (size.isValid() && !fitsPictureLimits(size.width(), size.height()))
        throw Error(pictureTooLarge(selectionLabel(lines, r), size.width(), size.height()));
}

QImage Composer::libraryPicture(int r, LibraryKind kind, const QString& picture, const QString& key)
{
    auto load = [&] {
        if (!in.library)
            return QImage();
        QImage image = loadLibraryPicture(*in.library, in.pictures, kind, picture);
        if (image.isNull())
            refuseOversize(r, in.library->resolve(ImageLibrary::folder(kind) + picture));
        return image;
    };
    if (useCache) {
        int entry = in.cache->lookup(key);
        if (entry < 0) {
            in.cache->append(key, load());
            entry = in.cache->lookup(key);
        }
        return in.cache->copyOut(entry);
    }
    const auto it = loaded.constFind(key);
    if (it != loaded.constEnd())
        return *it;
    QImage image = load();
    loaded.insert(key, image);
    return image;
}

std::optional<ClientHue> Composer::clientHue(const QString& hue) const
{
    const int n = toInt(hue);
    const GameClient* c = client();
    if (n == 0 || !c)
        return std::nullopt;
    return c->hues().hue(n);
}

QImage Composer::huedLibraryPicture(int r, const QString& picture, const QString& hue)
{
    const QImage plain = libraryPicture(r, LibraryKind::Gumppic, picture, ImageCache::gumpKey(picture));
    const std::optional<ClientHue> h = clientHue(hue);
    if (!h || plain.isNull())
        return plain;
    if (!useCache)
        return huedPicture(plain, *h);
    const QString key = ImageCache::huedGumpKey(picture, hue);
    int entry = in.cache->lookup(key);
    if (entry < 0) {
        in.cache->append(key, huedPicture(plain, *h));
        entry = in.cache->lookup(key);
    }
    return in.cache->copyOut(entry);
}

QImage Composer::itemPicture(const QString& itemField, const QString& hue)
{
    const int item = toInt(itemField);
    const std::optional<ClientHue> h = hue.isEmpty() ? std::nullopt : clientHue(hue);
    const QString key = useCache ? ImageCache::itemKey(itemField, hue) : QString();
    if (useCache) {
        const int entry = in.cache->lookup(key);
        if (entry >= 0)
            return in.cache->copyOut(entry);
    }
    const GameClient* c = client();
    QImage picture = c ? c->items().picture(item) : QImage();
    if (picture.isNull()) {
        // Without the item's art its place is marked by an outlined square.
        picture = QImage(kItemMarkerSide, kItemMarkerSide, QImage::Format_RGB32);
        picture.fill(kBlack);
        outline(picture, 0, 0, kItemMarkerSide, kItemMarkerSide, kEntryEdge);
    } else if (h) {
        picture = huedPicture(picture, *h);
    }
    if (useCache)
        in.cache->append(key, picture);
    return picture;
}

ElementPicture Composer::framePicture(int r, int x, int y)
{
    const QString& picture = field(r + 3);
    const QString& width = field(r + 4);
    const QString& height = field(r + 5);
    const int W = qMax(0, toInt(width));
    const int H = qMax(0, toInt(height));
    if (W > kMaxFrameSide || H > kMaxFrameSide)
        throw Error(QStringLiteral("%1: a frame of %2 x %3 pixels is too large; frames may be at most %4 x %4 "
                                   "pixels")
                        .arg(selectionLabel(lines, r))
                        .arg(W)
                        .arg(H)
                        .arg(kMaxFrameSide));
    const QSize full(W, H);
    const bool whole = qint64(W) * H * 4 <= kWholeFrameBytes;
    QString key;
    if (useCache && whole) {
        key = ImageCache::frameKey(width, height, picture);
        const int entry = in.cache->lookup(key);
        if (entry >= 0)
            return {in.cache->copyOut(entry), QPoint(), full};
    }
    // A huge frame is drawn anew for every view of it: the part the page shows and the
    // frame's nine parts are remembered (with the cache on) so a redraw of the same view
    // costs a look-up, and a scroll costs the tiling of the page alone.
    QRect area;
    if (!(useCache && whole)) {
        if (r == in.selection && in.dragging) {
            area = QRect(0, 0, qMin(W, kDragFrameSide), qMin(H, kDragFrameSide));
        } else {
            const qint64 left = qint64(in.scrollX) - x; // the page's left edge in frame coordinates
            const qint64 top = qint64(in.scrollY) - y;
            const qint64 l = std::clamp<qint64>(left, 0, W);
            const qint64 t = std::clamp<qint64>(top, 0, H);
            const qint64 rr = std::clamp<qint64>(left + out.page.width(), 0, W);
            const qint64 b = std::clamp<qint64>(top + out.page.height(), 0, H);
            area = QRect(int(l), int(t), int(rr - l), int(b - t));
        }
        if (area.isEmpty())
            return {QImage(), QPoint(), full};
    }
    const QString viewKey = useCache && !whole ? ImageCache::frameKey(width, height, picture) +
                                                     QStringLiteral("@%1,%2,%3,%4")
                                                         .arg(area.x())
                                                         .arg(area.y())
                                                         .arg(area.width())
                                                         .arg(area.height())
                                               : QString();
    if (!viewKey.isEmpty()) {
        const QImage shown = in.cache->view(viewKey);
        if (!shown.isNull())
            return {shown, area.topLeft(), full};
    }
    std::array<QImage, 9> parts;
    const bool keepParts = useCache && !whole;
    const ImageCache::FrameParts* kept = keepParts ? in.cache->frameParts(picture) : nullptr;
    const auto loadedParts = loadedFrameParts.constFind(picture);
    if (kept) {
        parts = *kept;
    } else if (loadedParts != loadedFrameParts.constEnd()) {
        parts = *loadedParts;
    } else {
        // The first part that fails to load ends the loading; it and the later parts
        // stay empty.
        for (int k = 0; k < 9 && in.library; ++k) {
            parts[k] = loadLibraryFramePart(*in.library, in.pictures, picture, k);
            if (parts[k].isNull()) {
                refuseOversize(r, in.library->resolve(ImageLibrary::folder(LibraryKind::Resizepic) +
                                                      ImageLibrary::framePartName(picture, k)));
                break;
            }
        }
        if (keepParts)
            in.cache->keepFrameParts(picture, parts);
        else
            loadedFrameParts.insert(picture, parts);
    }
    if (useCache && whole) {
        const QImage frame = composeFrame(parts, W, H);
        in.cache->append(key, frame);
        return {frame, QPoint(), full};
    }
    // Only the part of the frame that lies on the page is made; a frame being dragged
    // hands over its top-left corner, since it may be moved anywhere.
    const QImage shown = composeFrame(parts, W, H, area);
    if (!viewKey.isEmpty() && !shown.isNull())
        in.cache->keepView(viewKey, shown);
    return {shown, area.topLeft(), full};
}

QImage Composer::textPicture(int r)
{
    return textPicture(field(r + 3), field(r + 4));
}

QImage Composer::textPicture(const QString& hue, const QString& text)
{
    QString key;
    if (useCache) {
        key = ImageCache::textKey(hue, text);
        const int entry = in.cache->lookup(key);
        if (entry >= 0)
            return in.cache->copyOut(entry);
    }
    const QRgb colour = in.colourOfHue ? in.colourOfHue(hue) : kBlack;
    QImage image = in.renderText ? asRgb32(in.renderText(text, colour, in.perfectText)) : QImage();
    if (useCache)
        in.cache->append(key, image);
    return image;
}

void Composer::place(int r, ElementPicture element, bool isText, int x, int y)
{
    const QRgb key = isText ? kWhite : kBlack;
    QImage& picture = element.picture;
    if (!element.full.isEmpty()) {
        // Positions and sizes are 32-bit numbers from the file: their sums are taken in
        // 64 bits, so an element at the integer limit is measured, not wrapped.
        const qint64 right = qint64(x) + element.full.width();
        const qint64 bottom = qint64(y) + element.full.height();
        if (!out.hasReach || right > out.reachRight) {
            out.reachRight = right;
            out.rightmostElement = r;
        }
        if (!out.hasReach || bottom > out.reachBottom) {
            out.reachBottom = bottom;
            out.bottommostElement = r;
        }
        reachLeft = out.hasReach ? qMin<qint64>(reachLeft, x) : x;
        reachTop = out.hasReach ? qMin<qint64>(reachTop, y) : y;
        out.hasReach = true;
    }
    if (r == in.selection) {
        if (in.dragging) {
            out.hasDragPicture = true;
            out.dragPicture = picture;
            out.dragKeyColour = key;
            out.dragTransparent = in.transparent;
            return;
        }
        if (in.highlightSelected && !picture.isNull()) {
            picture.detach();
            highlightAt(picture, QRect(-element.origin, element.full), in.selectionColour, in.blackColorBlack);
        }
    } else if (in.highlightSelected && !picture.isNull() && in.alsoSelected.contains(r)) {
        picture.detach();
        highlightAt(picture, QRect(-element.origin, element.full), in.selectionColour, in.blackColorBlack);
    }
    draw(picture, qint64(x) + element.origin.x() - in.scrollX, qint64(y) + element.origin.y() - in.scrollY,
         isText || in.transparent, key);
}

void Composer::preparePage()
{
    if (pagePrepared)
        return;
    pagePrepared = true;
    out.page.fill(in.background.rgb());
    outline(out.page, 0, 0, out.page.width(), out.page.height(), kBlack);
}

void Composer::blitOnPage(const QImage& picture, qint64 x, qint64 y, bool keyed, QRgb key)
{
    // A picture straight from the cache is drawn keyed from its prepared runs, made once
    // for all redraws.
    if (keyed && useCache)
        if (const KeyedPicture* prepared = in.cache->keyed(picture, key)) {
            prepared->draw(out.page, x, y);
            return;
        }
    blit(out.page, picture, x, y, keyed, key);
}

void Composer::draw(const QImage& picture, qint64 x, qint64 y, bool keyed, QRgb key)
{
    if (pagePrepared || !useCache || picture.isNull() || out.page.isNull()) {
        preparePage();
        blitOnPage(picture, x, y, keyed, key);
        return;
    }
    // The first picture on the page: when it covers much of the page (a dialog's
    // background, a huge frame's shown part), the page as it stood after it is kept, and
    // a redraw that starts with the same picture in the same place takes that page up
    // instead of filling the page and drawing the picture again.
    const qint64 w = out.page.width();
    const qint64 h = out.page.height();
    const QRect covered = QRect(0, 0, picture.width(), picture.height())
                              .translated(int(qBound<qint64>(-w, x, w)), int(qBound<qint64>(-h, y, h))) &
                          out.page.rect();
    if (qint64(covered.width()) * covered.height() * 2 < w * h) {
        preparePage();
        blitOnPage(picture, x, y, keyed, key);
        return;
    }
    const ImageCache::FirstPicture first{out.page.size(), in.background.rgb(), picture.cacheKey(), x, y, keyed,
                                         key & 0xFFFFFF};
    if (const QImage* kept = in.cache->pageAfter(first)) {
        out.page = *kept;
        pagePrepared = true;
        return;
    }
    preparePage();
    blitOnPage(picture, x, y, keyed, key);
    in.cache->keepPageAfter(first, out.page);
}

QImage Composer::htmlPicture(QSize box, bool background, bool scrollBar, const QString& html, QColor colour)
{
    // HTML text laid out in the element's width; with the background flag on a
    // parchment panel with a dark edge, with the scroll bar flag a bar on the right.
    const int barWidth = scrollBar ? qMin(15, box.width()) : 0;
    QImage picture(box, QImage::Format_RGB32);
    picture.fill(background ? kParchment : kWhite);
    if (picture.isNull())
        return picture;
    QPainter painter(&picture);
    if (background) {
        painter.setPen(QColor(kParchmentEdge));
        painter.drawRect(0, 0, box.width() - 1, box.height() - 1);
    }
    if (scrollBar)
        painter.fillRect(box.width() - barWidth, 0, barWidth, box.height(), QColor(kScrollBar));
    // The client's own subset of HTML, nothing loaded, its layout bounded.
    const QSize textBox(qMax(0, box.width() - barWidth), box.height());
    painter.setClipRect(QRect(QPoint(), textBox));
    HtmlLayout layout = layOutHtml(html, textBox);
    if (colour.isValid()) {
        // The element's colour is that of the text no tag colours; white letters off the
        // panel would fall into the see-through white.
        QRgb rgb = colour.rgb();
        if (!background && (rgb & 0xFFFFFF) == (kWhite & 0xFFFFFF))
            rgb = kNearWhite;
        for (HtmlPiece& piece : layout.pieces)
            if (!piece.style.link && piece.style.colour == kHtmlTextColour)
                piece.style.colour = rgb;
    }
    drawHtml(painter, layout);
    painter.end();
    // On the panel nothing is see-through: black letters, which the key colour
    // would drop, are lifted to the darkest visible grey.
    if (background)
        for (int py = 0; py < picture.height(); ++py) {
            QRgb* row = reinterpret_cast<QRgb*>(picture.scanLine(py));
            for (int px = 0; px < picture.width(); ++px)
                if (row[px] == kBlack)
                    row[px] = kVisibleBlack;
        }
    return picture;
}

QString Composer::localisedText(const QString& number, const QString& arguments) const
{
    const qint64 n = toInt(number);
    const GameClient* c = client();
    const std::optional<QString> text = c && n >= 0 ? c->texts().text(quint32(n)) : std::nullopt;
    return text ? fillClilocArguments(*text, arguments) : QString::number(n);
}

void Composer::placeLater(int r, const QString& kind, int x, int y)
{
    const auto at = [&](const char* name) { return field(r + fieldOffset(kind, QLatin1String(name))); };
    const auto number = [&](const char* name) { return toInt(at(name)); };
    const bool sized = fieldOffset(kind, QStringLiteral("width")) > 0;
    const QSize box = sized ? QSize(qMax(0, number("width")), qMax(0, number("height"))) : QSize();
    // A box is drawn whole, so it must fit the picture limits; a see-through area only
    // changes the page, whatever its size.
    if (sized && kind != kw::CHECKERTRANS && !fitsPictureLimits(box.width(), box.height()))
        throw Error(pictureTooLarge(selectionLabel(lines, r), box.width(), box.height()));

    if (kind == kw::GUMPPICHUE) {
        place(r, huedLibraryPicture(r, at("picture"), at("hue")), false, x, y);
    } else if (kind == kw::GUMPPICTILED) {
        // The picture repeats from the element's top-left corner, the last row and column
        // cut at the element's edge.
        const QString& picture = at("picture");
        const QImage tile = libraryPicture(r, LibraryKind::Gumppic, picture, ImageCache::gumpKey(picture));
        QImage tiled(box, QImage::Format_RGB32);
        tiled.fill(kBlack);
        if (!tile.isNull())
            for (int ty = 0; ty < box.height(); ty += tile.height())
                for (int tx = 0; tx < box.width(); tx += tile.width())
                    blit(tiled, tile, tx, ty, false, kBlack);
        place(r, tiled, false, x, y);
    } else if (kind == kw::CHECKERTRANS) {
        // What lies beneath shows through at half strength, over the page background.
        const QRgb back = in.background.rgb();
        const auto blend = [back](QRgb p) {
            return qRgb((qRed(p) + qRed(back)) / 2, (qGreen(p) + qGreen(back)) / 2,
                        (qBlue(p) + qBlue(back)) / 2);
        };
        preparePage();
        const qint64 left = qint64(x) - in.scrollX;
        const qint64 top = qint64(y) - in.scrollY;
        if (r == in.selection && in.dragging) {
            // While it moves, the area travels as a picture of itself: the page beneath
            // its place blended as it is drawn (its top-left corner only, for a huge
            // one), and the page under it is left as it is. A blend that comes out black
            // is lifted, so the moving area never vanishes into the see-through colour.
            const QSize shown(qMin(box.width(), kDragFrameSide), qMin(box.height(), kDragFrameSide));
            QImage moving(shown, QImage::Format_RGB32);
            for (int py = 0; py < shown.height(); ++py) {
                QRgb* row = reinterpret_cast<QRgb*>(moving.scanLine(py));
                const qint64 pageY = top + py;
                const QRgb* pageRow = pageY >= 0 && pageY < out.page.height()
                                          ? reinterpret_cast<const QRgb*>(out.page.constScanLine(int(pageY)))
                                          : nullptr;
                for (int px = 0; px < shown.width(); ++px) {
                    const qint64 pageX = left + px;
                    const QRgb under =
                        pageRow && pageX >= 0 && pageX < out.page.width() ? pageRow[pageX] : back;
                    const QRgb v = blend(under);
                    row[px] = (v & 0xFFFFFF) == 0 ? kNearBlack : v;
                }
            }
            place(r, ElementPicture{moving, QPoint(), box}, false, x, y);
            return;
        }
        const QRect area =
            QRect(QPoint(clampToHalfInt(left), clampToHalfInt(top)),
                  QPoint(clampToHalfInt(left + box.width() - 1), clampToHalfInt(top + box.height() - 1))) &
            out.page.rect();
        for (int py = area.top(); py <= area.bottom() && !area.isEmpty(); ++py) {
            QRgb* row = reinterpret_cast<QRgb*>(out.page.scanLine(py));
            for (int px = area.left(); px <= area.right(); ++px)
                row[px] = blend(row[px]);
        }
        QImage outlineOnly;
        if ((r == in.selection || in.alsoSelected.contains(r)) && fitsPictureLimits(box.width(), box.height())) {
            outlineOnly = QImage(box, QImage::Format_RGB32);
            outlineOnly.fill(kBlack);
        }
        place(r, ElementPicture{outlineOnly, QPoint(), box}, false, x, y);
    } else if (kind == kw::HTMLGUMP || kind == kw::DHTMLGUMP) {
        const bool background = at("background") != QLatin1String("0");
        place(r,
              ElementPicture{htmlPicture(box, background, at("scrollbar") != QLatin1String("0"), at("text")),
                             QPoint(), box},
              !background, x, y);
    } else if (kind == kw::XMFHTMLGUMP || kind == kw::XMFHTMLGUMPCOLOR || kind == kw::XMFHTMLTOK) {
        // The client's text drawn as HTML; the colour is the game's 15-bit colour.
        const bool background = at("background") != QLatin1String("0");
        const QString arguments = kind == kw::XMFHTMLTOK ? at("arguments") : QString();
        QColor colour;
        if (kind != kw::XMFHTMLGUMP)
            colour = QColor::fromRgb(widen15(quint16(number("colour") & 0x7FFF)));
        place(r,
              ElementPicture{htmlPicture(box, background, at("scrollbar") != QLatin1String("0"),
                                         localisedText(at("cliloc"), arguments), colour),
                             QPoint(), box},
              !background, x, y);
    } else if (kind == kw::BUTTONTILEART) {
        // The button's released picture with the item drawn over it at its offset; the
        // element starts at the button's corner, so an item reaching above or left of it
        // is cut there.
        const QString button = gumpPictureName(number("up"));
        const QImage plate = libraryPicture(r, LibraryKind::Gumppic, button, ImageCache::gumpKey(button));
        const QImage item = itemPicture(at("item"), at("hue"));
        const qint64 ix = number("itemx");
        const qint64 iy = number("itemy");
        const qint64 right = qMax<qint64>(plate.isNull() ? 0 : plate.width(), ix + item.width());
        const qint64 bottom = qMax<qint64>(plate.isNull() ? 0 : plate.height(), iy + item.height());
        if (!fitsPictureLimits(right, bottom))
            throw Error(pictureTooLarge(selectionLabel(lines, r), right, bottom));
        QImage picture(int(right), int(bottom), QImage::Format_RGB32);
        picture.fill(kBlack);
        blit(picture, plate, 0, 0, false, kBlack);
        blit(picture, item, ix, iy, true, kBlack);
        place(r, picture, false, x, y);
    } else if (kind == kw::CROPPEDTEXT || kind == kw::DCROPPEDTEXT || kind == kw::TEXTENTRY ||
               kind == kw::DTEXTENTRY || kind == kw::TEXTENTRYLIMITED || kind == kw::DTEXTENTRYLIMITED) {
        // The text cut at the element's box; an entry also shows its box's edge.
        const QImage text = textPicture(at("hue"), at("text"));
        QImage picture(box, QImage::Format_RGB32);
        picture.fill(kWhite);
        if (!text.isNull())
            blit(picture, text, 0, 0, false, kWhite);
        const bool entry = kind.contains(QLatin1String("textentry"));
        if (entry)
            outline(picture, 0, 0, box.width(), box.height(), kEntryEdge);
        place(r, ElementPicture{picture, QPoint(), box}, true, x, y);
    } else if (kind == kw::CHECKBOX || kind == kw::RADIO) {
        const int art = at("checked") != QLatin1String("0") ? number("on") : number("off");
        const QString picture = gumpPictureName(art);
        place(r, libraryPicture(r, LibraryKind::Gumppic, picture, ImageCache::gumpKey(picture)), false, x, y);
    } else if (kind == kw::TILEPIC || kind == kw::TILEPICHUE) {
        place(r, itemPicture(at("item"), kind == kw::TILEPICHUE ? at("hue") : QString()), false, x, y);
    } else if (kind == kw::VERBATIM && verbatimPosition(at("line"))) {
        // A kept script line is not drawn; one that names a place shows a small mark
        // there, hollow so that it hides nothing.
        constexpr int kMark = 7;
        QImage mark(kMark, kMark, QImage::Format_RGB32);
        mark.fill(kBlack);
        outline(mark, 0, 0, kMark, kMark, kVerbatimMark);
        place(r, ElementPicture{mark, QPoint(), mark.size()}, false, x, y);
    }
}

CompositionResult Composer::run()
{
    useCache = in.cacheImages && in.cache;
    const QSize size = in.canvasSize.expandedTo(QSize(0, 0));
    if (!fitsPictureLimits(size.width(), size.height()))
        throw Error(pictureTooLarge(QStringLiteral("The page"), size.width(), size.height()));
    out.page = QImage(size, QImage::Format_RGB32);
    if (out.page.isNull() && !size.isEmpty())
        throw Error(QStringLiteral("Not enough memory for a page picture of %1 x %2 pixels")
                        .arg(size.width())
                        .arg(size.height()));

    const int count = lines.size();
    if (in.progressMaximum)
        in.progressMaximum(count - 1);
    QString drawn = kNoPage;
    const QString& current = in.currentPage;
    const bool laterFormat = hasLaterFormat(lines);
    int i = 0;
    while (i <= count - 1) {
        if (in.progress)
            in.progress(i);
        // Lines outside the drawn pages are only compared, never copied out of the list.
        if (lines.is(i, kw::LOCATION))
            out.locationLine = i;
        else if (lines.is(i, kw::MISC))
            out.miscLine = i;
        if (lines.is(i, kw::BOP))
            drawn = i + 1 < count ? lines[i + 1] : QString();
        if (drawn != current && drawn != kPage0)
            drawn = kNoPage;
        if (drawn == kPage0 && current != kPage0 && !in.alwaysDrawPage0)
            drawn = kNoPage;
        if (drawn == kNoPage) {
            ++i;
            continue;
        }
        const QString line = lines[i];
        if (line == kw::EOP)
            drawn = kNoPage;

        int consumed = 0;
        LibraryKind kind = LibraryKind::Gumppic;
        if (in.show.frames && line == kw::RESIZEPIC) {
            consumed = 6;
            kind = LibraryKind::Resizepic;
        } else if (in.show.gumppics && line == kw::GUMPPIC) {
            consumed = 4;
            kind = LibraryKind::Gumppic;
        } else if (in.show.buttons && line == kw::BUTTON) {
            consumed = 6;
            kind = LibraryKind::Button;
        } else if (in.show.text && line == kw::TEXT) {
            consumed = 5;
        } else if (const LaterKind* later = laterFormat ? laterKind(line) : nullptr) {
            if (laterKindShown(line, in.show))
                consumed = 1 + int(later->fields.size());
        }
        if (consumed == 0) {
            ++i;
            continue;
        }
        if (drawn == current) {
            // Made even when it is not listed: an element that cannot be labelled stops
            // the drawing either way.
            QString label = selectionLabel(lines, i);
            if (in.listElements) {
                out.labels.append(std::move(label));
                out.indices.append(QString::number(i));
            }
        }
        if (line == kw::TOOLTIP || (laterFormat && elementStateOf(lines, i).hidden)) {
            // Listed so it can be chosen and edited; the game shows a tooltip only under
            // the pointer, over the element before it, and a hidden element not at all
            // while it is designed.
            i += consumed;
            continue;
        }
        const int x = toInt(field(i + 1));
        const int y = toInt(field(i + 2));
        if (consumed > 0 && recordLength(line) == 0) {
            if (i + consumed > count)
                throw Error(listIndexOutOfBounds(count));
            placeLater(i, line, x, y);
        } else if (line == kw::TEXT) {
            place(i, textPicture(i), true, x, y);
        } else if (line == kw::RESIZEPIC) {
            place(i, framePicture(i, x, y), false, x, y);
        } else {
            const QString& picture = field(i + 3);
            const QString key = kind == LibraryKind::Button ? ImageCache::buttonKey(picture)
                                                            : ImageCache::gumpKey(picture);
            place(i, libraryPicture(i, kind, picture, key), false, x, y);
        }
        i += consumed;
    }
    preparePage();
    if (out.hasReach)
        out.drawnBounds = QRect(QPoint(clampToHalfInt(reachLeft), clampToHalfInt(reachTop)),
                                QPoint(clampToHalfInt(out.reachRight - 1), clampToHalfInt(out.reachBottom - 1)));
    return std::move(out);
}

} // namespace

bool kindShown(const QString& kind, const ShowFlags& show)
{
    if (kind == kw::RESIZEPIC)
        return show.frames;
    if (kind == kw::GUMPPIC)
        return show.gumppics;
    if (kind == kw::BUTTON)
        return show.buttons;
    if (kind == kw::TEXT)
        return show.text;
    return laterKindShown(kind, show);
}

QString selectionLabel(ListLines lines, int r)
{
    auto at = [&](int k) -> QString {
        if (r + k < 0 || r + k >= lines.size())
            throw Error(listIndexOutOfBounds(r + k));
        return lines[r + k];
    };
    // Every redraw labels every element of the page: each label is built in one piece.
    const QString& kind = at(0);
    const QString& x = at(1);
    const QString& y = at(2);
    if (kind == kw::RESIZEPIC)
        return QStringLiteral("Resizepic at ") % x % QLatin1Char(' ') % y % QStringLiteral(" Useing ") %
               pictureName(at(3));
    if (kind == kw::GUMPPIC)
        return QStringLiteral("Gumppic at ") % x % QLatin1Char(' ') % y % QStringLiteral(" Useing ") %
               QString::number(gumpArtNumber(at(3)));
    if (kind == kw::BUTTON)
        return QStringLiteral("Button at ") % x % QLatin1Char(' ') % y % QStringLiteral(" Useing ") %
               pictureName(at(3));
    if (kind == kw::TEXT) {
        const QString& text = at(4);
        if (text.size() > 8)
            return QStringLiteral("Text at ") % x % QLatin1Char(' ') % y % QStringLiteral(" Saying ") %
                   QStringView(text).left(8) % QStringLiteral("...");
        return QStringLiteral("Text at ") % x % QLatin1Char(' ') % y % QStringLiteral(" Saying ") % text;
    }
    if (kind == kw::VERBATIM && hasLaterFormat(lines))
        return verbatimLabel(at(fieldOffset(kind, QStringLiteral("line"))));
    if (hasLaterFormat(lines) && kind == kw::TOOLTIP)
        return QStringLiteral("Tooltip ") + at(1);
    if (hasLaterFormat(lines) && laterKind(kind)) {
        // "Checkbox at 10 20", and the start of the text for the text kinds, the text's
        // number for the localised ones.
        QString label = kind.left(1).toUpper() % QStringView(kind).mid(1) % QStringLiteral(" at ") % x %
                        QLatin1Char(' ') % y;
        const int textField = fieldOffset(kind, QStringLiteral("text"));
        if (textField > 0) {
            const QString& text = at(textField);
            label +=
                QStringLiteral(" Saying ") + (text.size() > 8 ? text.left(8) + QStringLiteral("...") : text);
        }
        const int numberField = fieldOffset(kind, QStringLiteral("cliloc"));
        if (numberField > 0)
            label += QStringLiteral(" Saying #") + at(numberField);
        return label;
    }
    return QString();
}

QImage composeFrame(const std::array<QImage, 9>& parts, int W, int H)
{
    return composeFrame(parts, W, H, QRect(0, 0, qMax(0, W), qMax(0, H)));
}

QImage composeFrame(const std::array<QImage, 9>& partsIn, int W, int H, const QRect& areaIn)
{
    W = qMax(0, W);
    H = qMax(0, H);
    const QRect area = areaIn & QRect(0, 0, W, H);
    QImage frame(area.size(), QImage::Format_RGB32);
    if (frame.isNull() || area.isEmpty())
        return QImage(0, 0, QImage::Format_RGB32);
    frame.fill(kBlack);
    std::array<QImage, 9> p;
    for (int k = 0; k < 9; ++k)
        p[k] = asRgb32(partsIn[k]);
    auto w = [&](int k) { return p[k].isNull() ? 0 : p[k].width(); };
    auto h = [&](int k) { return p[k].isNull() ? 0 : p[k].height(); };
    // Frame coordinates to picture coordinates: the area's top-left is the picture's.
    auto draw = [&](int k, int x, int y) { blit(frame, p[k], qint64(x) - area.x(), qint64(y) - area.y(), false, 0); };
    const int ax0 = area.x();
    const int ax1 = area.x() + area.width();
    const int ay0 = area.y();
    const int ay1 = area.y() + area.height();
    auto columnShown = [&](int x, int width) { return x < ax1 && x + width > ax0; };
    auto rowShown = [&](int y, int height) { return y < ay1 && y + height > ay0; };

    draw(0, 0, 0);
    if (rowShown(0, h(1)))
        tileRun(w(1), W, w(0), ax0, ax1, [&](int o) { draw(1, w(0) + o, 0); });
    draw(2, W - w(2), 0);
    if (columnShown(0, w(3)))
        tileRun(h(3), H, h(0), ay0, ay1, [&](int o) { draw(3, 0, h(0) + o); });
    if (w(4) > 0 && h(4) > 0)
        fillWithTiles(frame, area, p[4], QPoint(w(0), h(0)));
    if (columnShown(W - w(5), w(5)))
        tileRun(h(5), H, h(2), ay0, ay1, [&](int o) { draw(5, W - w(5), h(2) + o); });
    draw(6, 0, H - h(6));
    if (rowShown(H - h(6), h(7)))
        tileRun(w(7), W, w(6), ax0, ax1, [&](int o) { draw(7, w(6) + o, H - h(6)); });
    draw(8, W - w(8), H - h(8));
    return frame;
}

void drawHighlight(QImage& picture, QColor selectionColour, bool blackColorBlack)
{
    highlightAt(picture, picture.rect(), selectionColour, blackColorBlack);
}

void blit(QImage& dst, const QImage& srcIn, qint64 x, qint64 y, bool keyed, QRgb key)
{
    if (srcIn.isNull() || dst.isNull())
        return;
    const QImage src = asRgb32(srcIn);
    const QRect covered = coveredPart(dst, src.size(), x, y);
    if (covered.isEmpty())
        return;
    const int x0 = covered.left();
    const int y0 = covered.top();
    const int x1 = covered.right() + 1;
    const int y1 = covered.bottom() + 1;
    const int n = x1 - x0;
    const QRgb k = key & 0xFFFFFF;
    // One detach of the page, then plain pointer steps from row to row.
    uchar* dstBits = dst.bits();
    const qsizetype dstStride = dst.bytesPerLine();
    const uchar* srcBits = src.constBits();
    const qsizetype srcStride = src.bytesPerLine();
    for (int row = y0; row < y1; ++row) {
        const QRgb* s = reinterpret_cast<const QRgb*>(srcBits + (row - y) * srcStride) + (x0 - x);
        QRgb* d = reinterpret_cast<QRgb*>(dstBits + row * dstStride) + x0;
        if (!keyed) {
            std::copy(s, s + n, d);
            continue;
        }
        keyedCopy(s, d, n, k);
    }
}

CompositionResult compose(const CompositionInputs& in)
{
    if (!in.list)
        return {};
    return Composer(in).run();
}

} // namespace morvane
