#include "rendering/compositor.h"

#include "common/error.h"
#include "common/numbers.h"
#include "rendering/image_cache.h"
#include "rendering/image_library.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace morvane {

namespace {

const QString kNoPage = QStringLiteral("-1");
const QString kPage0 = QStringLiteral("0");
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;

QImage asRgb32(const QImage& image)
{
    if (image.isNull() || image.format() == QImage::Format_RGB32)
        return image;
    return image.convertToFormat(QImage::Format_RGB32);
}

// A run of tiles starts at offset 0 and adds the tile's size after each tile until the
// offset reaches the limit. A part of zero size would never advance: it draws
// nothing, so its run is skipped.
template <typename Draw>
void tileRun(int step, int limit, Draw draw)
{
    if (step <= 0)
        return;
    for (int offset = 0; offset < limit; offset += step)
        draw(offset);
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

// Copies a row, leaving out the pixels of the key colour; four pixels at a time where
// the processor has SSE2 (every x86-64 does), since this loop is where a composition
// spends most of its time.
void keyedCopy(const QRgb* s, QRgb* d, int n, QRgb key)
{
    int c = 0;
#ifdef __SSE2__
    const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
    const __m128i k = _mm_set1_epi32(int(key & 0xFFFFFF));
    for (; c + 4 <= n; c += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + c));
        const __m128i isKey = _mm_cmpeq_epi32(_mm_and_si128(v, rgb), k);
        __m128i out = v;
        // Most runs of four hold no see-through pixel: then the page is not even read.
        if (_mm_movemask_epi8(isKey) != 0) {
            const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + c));
            out = _mm_or_si128(_mm_and_si128(isKey, old), _mm_andnot_si128(isKey, v));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + c), out);
    }
#endif
    for (; c < n; ++c) {
        const QRgb v = s[c];
        if ((v & 0xFFFFFF) != key)
            d[c] = v;
    }
}

class Composer {
public:
    explicit Composer(const CompositionInputs& in) : in(in), lines(in.list->lines()) {}

    CompositionResult run();

private:
    const QString& field(int index) const
    {
        if (index < 0 || index >= lines.size())
            throw Error(listIndexOutOfBounds(index));
        return lines[index];
    }
    QImage libraryPicture(LibraryKind kind, const QString& picture, const QString& key);
    QImage framePicture(int r);
    QImage textPicture(int r);
    void place(int r, QImage picture, bool isText, int x, int y);

    const CompositionInputs& in;
    const QStringList& lines;
    CompositionResult out;
    bool useCache = false;
};

QImage Composer::libraryPicture(LibraryKind kind, const QString& picture, const QString& key)
{
    if (useCache) {
        int entry = in.cache->lookup(key);
        if (entry < 0) {
            in.cache->append(key, in.library ? in.library->load(kind, picture) : QImage());
            entry = in.cache->lookup(key);
        }
        return in.cache->copyOut(entry);
    }
    return in.library ? in.library->load(kind, picture) : QImage();
}

QImage Composer::framePicture(int r)
{
    const QString& picture = field(r + 3);
    const QString& width = field(r + 4);
    const QString& height = field(r + 5);
    QString key;
    if (useCache) {
        key = ImageCache::frameKey(width, height, picture);
        const int entry = in.cache->lookup(key);
        if (entry >= 0)
            return in.cache->copyOut(entry);
    }
    std::array<QImage, 9> parts;
    // The first part that fails to load ends the loading; it and the later parts stay
    // empty.
    for (int k = 0; k < 9 && in.library; ++k) {
        parts[k] = in.library->loadFramePart(picture, k);
        if (parts[k].isNull())
            break;
    }
    const QImage frame = composeFrame(parts, toInt(width), toInt(height));
    if (useCache)
        in.cache->append(key, frame);
    return frame;
}

QImage Composer::textPicture(int r)
{
    const QString& hue = field(r + 3);
    const QString& text = field(r + 4);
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

void Composer::place(int r, QImage picture, bool isText, int x, int y)
{
    const QRgb key = isText ? kWhite : kBlack;
    if (!picture.isNull())
        out.drawnBounds |= QRect(QPoint(x, y), picture.size());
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
            drawHighlight(picture, in.selectionColour, in.blackColorBlack);
        }
    }
    blit(out.page, picture, x - in.scrollX, y - in.scrollY, isText || in.transparent, key);
}

CompositionResult Composer::run()
{
    useCache = in.cacheImages && in.cache;
    const QSize size = in.canvasSize.expandedTo(QSize(0, 0));
    out.page = QImage(size, QImage::Format_RGB32);
    out.page.fill(in.background.rgb());
    outline(out.page, 0, 0, size.width(), size.height(), kBlack);

    const int count = lines.size();
    if (in.progressMaximum)
        in.progressMaximum(count - 1);
    QString drawn = kNoPage;
    const QString& current = in.currentPage;
    int i = 0;
    while (i <= count - 1) {
        if (in.progress)
            in.progress(i);
        const QString& line = lines[i];
        if (line == kw::LOCATION)
            out.locationLine = i;
        else if (line == kw::MISC)
            out.miscLine = i;
        if (line == kw::BOP)
            drawn = i + 1 < count ? lines[i + 1] : QString();
        if (drawn != current && drawn != kPage0)
            drawn = kNoPage;
        if (drawn == kPage0 && current != kPage0 && !in.alwaysDrawPage0)
            drawn = kNoPage;
        if (drawn == kNoPage) {
            ++i;
            continue;
        }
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
        }
        if (consumed == 0) {
            ++i;
            continue;
        }
        if (drawn == current) {
            out.labels.append(selectionLabel(lines, i));
            out.indices.append(QString::number(i));
        }
        const int x = toInt(field(i + 1));
        const int y = toInt(field(i + 2));
        if (line == kw::TEXT) {
            place(i, textPicture(i), true, x, y);
        } else if (line == kw::RESIZEPIC) {
            place(i, framePicture(i), false, x, y);
        } else {
            const QString& picture = field(i + 3);
            const QString key = kind == LibraryKind::Button ? ImageCache::buttonKey(picture)
                                                            : ImageCache::gumpKey(picture);
            place(i, libraryPicture(kind, picture, key), false, x, y);
        }
        i += consumed;
    }
    return std::move(out);
}

} // namespace

QString selectionLabel(const QStringList& lines, int r)
{
    auto at = [&](int k) -> const QString& {
        if (r + k < 0 || r + k >= lines.size())
            throw Error(listIndexOutOfBounds(r + k));
        return lines[r + k];
    };
    const QString& kind = at(0);
    const QString where = at(1) + QLatin1Char(' ') + at(2);
    if (kind == kw::RESIZEPIC)
        return QStringLiteral("Resizepic at ") + where + QStringLiteral(" Useing ") + pictureName(at(3));
    if (kind == kw::GUMPPIC)
        return QStringLiteral("Gumppic at ") + where + QStringLiteral(" Useing ") +
               QString::number(gumpArtNumber(at(3)));
    if (kind == kw::BUTTON)
        return QStringLiteral("Button at ") + where + QStringLiteral(" Useing ") + pictureName(at(3));
    if (kind == kw::TEXT) {
        const QString& text = at(4);
        return QStringLiteral("Text at ") + where + QStringLiteral(" Saying ") +
               (text.size() > 8 ? text.left(8) + QStringLiteral("...") : text);
    }
    return QString();
}

QImage composeFrame(const std::array<QImage, 9>& partsIn, int W, int H)
{
    W = qMax(0, W);
    H = qMax(0, H);
    QImage frame(W, H, QImage::Format_RGB32);
    if (frame.isNull())
        return QImage(0, 0, QImage::Format_RGB32);
    frame.fill(kBlack);
    std::array<QImage, 9> p;
    for (int k = 0; k < 9; ++k)
        p[k] = asRgb32(partsIn[k]);
    auto w = [&](int k) { return p[k].isNull() ? 0 : p[k].width(); };
    auto h = [&](int k) { return p[k].isNull() ? 0 : p[k].height(); };
    auto draw = [&](int k, int x, int y) { blit(frame, p[k], x, y, false, 0); };

    draw(0, 0, 0);
    tileRun(w(1), W, [&](int o) { draw(1, w(0) + o, 0); });
    draw(2, W - w(2), 0);
    tileRun(h(3), H, [&](int o) { draw(3, 0, h(0) + o); });
    if (w(4) > 0 && h(4) > 0) {
        for (int row = 0; row < H; row += h(4))
            for (int col = 0; col < W; col += w(4))
                draw(4, w(0) + col, h(0) + row);
    }
    tileRun(h(5), H, [&](int o) { draw(5, W - w(5), h(2) + o); });
    draw(6, 0, H - h(6));
    tileRun(w(7), W, [&](int o) { draw(7, w(6) + o, H - h(6)); });
    draw(8, W - w(8), H - h(8));
    return frame;
}

void drawHighlight(QImage& picture, QColor selectionColour, bool blackColorBlack)
{
    if (picture.isNull())
        return;
    if (picture.format() != QImage::Format_RGB32)
        picture = picture.convertToFormat(QImage::Format_RGB32);
    QRgb sel = selectionColour.rgb() | 0xFF000000;
    if ((sel & 0xFFFFFF) == 0)
        sel = kNearBlack;
    const QRgb edge = blackColorBlack ? kNearBlack : sel;
    const int W = picture.width();
    const int H = picture.height();
    outline(picture, 0, 0, W, H, edge);
    outline(picture, 1, 1, W - 1, H - 1, sel);
    outline(picture, 2, 2, W - 2, H - 2, edge);
}

void blit(QImage& dst, const QImage& srcIn, int x, int y, bool keyed, QRgb key)
{
    if (srcIn.isNull() || dst.isNull())
        return;
    const QImage src = asRgb32(srcIn);
    const int x0 = qMax(0, x);
    const int y0 = qMax(0, y);
    const int x1 = qMin(dst.width(), x + src.width());
    const int y1 = qMin(dst.height(), y + src.height());
    if (x0 >= x1 || y0 >= y1)
        return;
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
