#include "editing/hit_test.h"

#include "common/error.h"
#include "common/numbers.h"
#include "document/element_list.h"
#include "rendering/image_library.h"

namespace morvane {

namespace {

bool hitsPicture(const QImage& picture, int x, int y, int px, int py, bool transparent)
{
    if (picture.isNull())
        return false;
    if (px > x + picture.width() || py > y + picture.height())
        return false;
    if (!transparent)
        return true;
    // The line just right of or below the picture lies outside it and counts as not black.
    const int cx = px - x;
    const int cy = py - y;
    if (cx >= picture.width() || cy >= picture.height())
        return true;
    return (picture.pixel(cx, cy) & 0xFFFFFF) != 0;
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
            hit = px <= x + size.width() && py <= y + size.height();
        } else if (kind == kw::RESIZEPIC) {
            hit = px <= x + toInt(field(*r + 4)) && py <= y + toInt(field(*r + 5));
        }
        if (hit)
            return *r;
    }
    return 0;
}

} // namespace morvane
