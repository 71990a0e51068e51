#include "editing/hit_test.h"

#include "common/error.h"
#include "common/numbers.h"
#include "document/element_list.h"
#include "rendering/image_library.h"

namespace morvane {

namespace {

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

} // namespace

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
        const int x = toInt(field(*r + 1));
        const int y = toInt(field(*r + 2));
        if (x > px || y > py)
            continue;
        bool hit = false;
        if (kind == kw::GUMPPIC || kind == kw::BUTTON) {
            const LibraryKind libraryKind = kind == kw::GUMPPIC ? LibraryKind::Gumppic : LibraryKind::Button;
            const QImage picture = in.library ? in.library->load(libraryKind, field(*r + 3)) : QImage();
            hit = hitsPicture(picture, x, y, px, py, in.transparent);
        } else if (kind == kw::TEXT) {
            const QSize size = in.textSize ? in.textSize(field(*r + 4)) : QSize();
            hit = px <= qint64(x) + size.width() && py <= qint64(y) + size.height();
        } else if (kind == kw::RESIZEPIC) {
            hit = px <= qint64(x) + toInt(field(*r + 4)) && py <= qint64(y) + toInt(field(*r + 5));
        }
        if (hit)
            return *r;
    }
    return 0;
}

} // namespace morvane
