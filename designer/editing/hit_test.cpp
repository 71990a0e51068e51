#include "editing/hit_test.h"

#include "client/game_client.h"
#include "common/error.h"
#include "common/numbers.h"
#include "document/element_kinds.h"
#include "document/element_state.h"
#include "document/verbatim_line.h"
#include "document/element_list.h"
#include "rendering/image_library.h"
#include "rendering/library_pictures.h"

namespace morvane {

namespace {

QImage libraryPicture(const HitTestInputs& in, LibraryKind kind, const QString& field)
{
    if (!in.library)
        return QImage();
    return loadLibraryPicture(*in.library, in.pictures, kind, field);
}

// Positions and sizes come from the file as 32-bit numbers; sums and differences are
// taken in 64 bits so an element at the integer limit is tested, not wrapped around.
bool hitsPicture(const QImage& picture, qint64 x, qint64 y, qint64 px, qint64 py, bool transparent)
{
    if (picture.isNull())
        return false;
    if (px > x + picture.width() || py > y + picture.height())
        return false;
    if (!transparent)
        return true;
    // The line just right of or below the picture lies outside it and counts as not black.
    const qint64 cx = px - x;
    const qint64 cy = py - y;
    if (cx >= picture.width() || cy >= picture.height())
        return true;
    return (picture.pixel(int(cx), int(cy)) & 0xFFFFFF) != 0;
}

// An element of a later kind: its box when it has a width and height, its picture for
// the picture kinds (the shown state's art for check boxes and radio buttons), an
// item's art from the game client or else the square that marks it; a button with an
// item picture is hit on either.
bool hitsLater(const QStringList& lines, int r, int x, int y, qint64 px, qint64 py, const HitTestInputs& in)
{
    const QString& kind = lines[r];
    auto field = [&](const char* name) -> const QString& {
        const int at = r + fieldOffset(kind, QLatin1String(name));
        if (at >= lines.size())
            throw Error(listIndexOutOfBounds(at));
        return lines[at];
    };
    if (fieldOffset(kind, QStringLiteral("width")) > 0)
        return px <= qint64(x) + toInt(field("width")) && py <= qint64(y) + toInt(field("height"));
    if (kind == kw::VERBATIM) {
        // Only a kept line that names a place has a mark to hit.
        constexpr int kMarkSide = 7;
        return verbatimPosition(field("line")) && px < qint64(x) + kMarkSide && py < qint64(y) + kMarkSide;
    }
    // The item over a button is drawn only inside the picture that holds both, which
    // starts at the button's corner.
    const auto hitsItem = [&](qint64 ix, qint64 iy) {
        if (px < ix || py < iy)
            return false;
        const GameClient* client = in.library ? in.library->client().get() : nullptr;
        const QImage item = client ? client->items().picture(toInt(field("item"))) : QImage();
        if (!item.isNull())
            return hitsPicture(item, ix, iy, px, py, in.transparent);
        constexpr int kItemMarkerSide = 44;
        return px <= ix + kItemMarkerSide && py <= iy + kItemMarkerSide;
    };
    QString picture;
    if (kind == kw::BUTTONTILEART) {
        const QString plate = gumpPictureName(toInt(field("up")));
        const QImage image = libraryPicture(in, LibraryKind::Gumppic, plate);
        return hitsPicture(image, x, y, px, py, in.transparent) ||
               hitsItem(qint64(x) + toInt(field("itemx")), qint64(y) + toInt(field("itemy")));
    }
    if (kind == kw::GUMPPICHUE) {
        picture = field("picture");
    } else if (kind == kw::CHECKBOX || kind == kw::RADIO) {
        const int art = toInt(field(field("checked") != QLatin1String("0") ? "on" : "off"));
        picture = gumpPictureName(art);
    } else {
        // An item the game client has is hit where its art is; any other is marked by a
        // square, as the compositor draws it.
        return hitsItem(x, y);
    }
    const QImage image = libraryPicture(in, LibraryKind::Gumppic, picture);
    return hitsPicture(image, x, y, px, py, in.transparent);
}

// The size the element at r is drawn in.
QSize drawnSize(const HitTestInputs& in, const QStringList& lines, int r)
{
    auto field = [&](int index) -> const QString& {
        if (index < 0 || index >= lines.size())
            throw Error(listIndexOutOfBounds(index));
        return lines[index];
    };
    const QString& kind = lines[r];
    if (kind == kw::GUMPPIC || kind == kw::BUTTON) {
        const LibraryKind libraryKind = kind == kw::GUMPPIC ? LibraryKind::Gumppic : LibraryKind::Button;
        return libraryPicture(in, libraryKind, field(r + 3)).size();
    }
    if (kind == kw::TEXT)
        return in.textSize ? in.textSize(field(r + 4)) : QSize();
    if (kind == kw::RESIZEPIC)
        return QSize(toInt(field(r + 4)), toInt(field(r + 5)));
    if (!hasLaterFormat(lines) || !laterKind(kind))
        return QSize();
    auto named = [&](const char* name) -> const QString& {
        return field(r + fieldOffset(kind, QLatin1String(name)));
    };
    if (fieldOffset(kind, QStringLiteral("width")) > 0)
        return QSize(toInt(named("width")), toInt(named("height")));
    QString picture;
    if (kind == kw::GUMPPICHUE) {
        picture = named("picture");
    } else if (kind == kw::CHECKBOX || kind == kw::RADIO) {
        picture = gumpPictureName(toInt(named(named("checked") != QLatin1String("0") ? "on" : "off")));
    } else {
        const GameClient* client = in.library ? in.library->client().get() : nullptr;
        const QImage item = client ? client->items().picture(toInt(named("item"))) : QImage();
        return item.isNull() ? QSize(44, 44) : item.size();
    }
    return libraryPicture(in, LibraryKind::Gumppic, picture).size();
}

} // namespace

QRect elementBounds(const HitTestInputs& in, int r)
{
    if (!in.lines || r <= 0 || r + 2 >= in.lines->size())
        return {};
    const QStringList& lines = *in.lines;
    const QSize size = drawnSize(in, lines, r);
    if (size.width() <= 0 || size.height() <= 0)
        return {};
    return QRect(QPoint(toInt(lines[r + 1]), toInt(lines[r + 2])), size);
}

QList<int> elementsTouching(const HitTestInputs& in, const QRect& area)
{
    QList<int> found;
    if (!in.candidates)
        return found;
    for (const QString& candidate : *in.candidates) {
        const auto r = tryToInt(candidate);
        if (r && isPickable(*in.lines, *r) && elementBounds(in, *r).intersects(area))
            found.append(*r);
    }
    return found;
}

int hitTest(const HitTestInputs& in, int px, int py)
{
    if (!in.lines || !in.candidates)
        return 0;
    const QStringList& lines = *in.lines;
    auto field = [&](int index) -> const QString& {
        if (index < 0 || index >= lines.size())
            throw Error(listIndexOutOfBounds(index));
        return lines[index];
    };
    for (int e = in.candidates->size() - 1; e >= 0; --e) {
        const auto r = tryToInt(in.candidates->at(e));
        if (!r || *r <= 0 || *r >= lines.size())
            continue;
        const QString& kind = lines[*r];
        if (kind == kw::TOOLTIP && hasLaterFormat(lines))
            continue; // listed, but nowhere on the page
        if (!isPickable(lines, *r))
            continue; // hidden or locked: the pointer reaches what lies beneath
        const int x = toInt(field(*r + 1));
        const int y = toInt(field(*r + 2));
        if (x > px || y > py)
            continue;
        bool hit = false;
        if (kind == kw::GUMPPIC || kind == kw::BUTTON) {
            const LibraryKind libraryKind = kind == kw::GUMPPIC ? LibraryKind::Gumppic : LibraryKind::Button;
            const QImage picture = libraryPicture(in, libraryKind, field(*r + 3));
            hit = hitsPicture(picture, x, y, px, py, in.transparent);
        } else if (kind == kw::TEXT) {
            const QSize size = in.textSize ? in.textSize(field(*r + 4)) : QSize();
            hit = px <= qint64(x) + size.width() && py <= qint64(y) + size.height();
        } else if (kind == kw::RESIZEPIC) {
            hit = px <= qint64(x) + toInt(field(*r + 4)) && py <= qint64(y) + toInt(field(*r + 5));
        } else if (hasLaterFormat(lines) && laterKind(kind)) {
            hit = hitsLater(lines, *r, x, y, px, py, in);
        }
        if (hit)
            return *r;
    }
    return 0;
}

} // namespace morvane
