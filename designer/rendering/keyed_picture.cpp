#include "rendering/keyed_picture.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace morvane {

namespace {

// A row is held as runs while its runs are on average at least this many pixels apart;
// below that, testing four pixels at a time is the cheaper copy.
constexpr int kShortestRunSpacing = 16;

} // namespace

QRect coveredPart(const QImage& dst, QSize size, qint64 x, qint64 y)
{
    // In 64 bits: a position at the integer limit plus a width must not wrap around.
    const qint64 left = qMax<qint64>(0, x);
    const qint64 top = qMax<qint64>(0, y);
    const qint64 right = qMin<qint64>(dst.width(), x + size.width());
    const qint64 bottom = qMin<qint64>(dst.height(), y + size.height());
    if (left >= right || top >= bottom)
        return QRect();
    return QRect(int(left), int(top), int(right - left), int(bottom - top));
}

// Four pixels at a time where the processor has SSE2 (every x86-64 does).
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
        if ((v & 0xFFFFFF) != (key & 0xFFFFFF))
            d[c] = v;
    }
}

KeyedPicture::KeyedPicture(const QImage& picture, QRgb key) : m_key(key & 0xFFFFFF)
{
    if (picture.isNull())
        return;
    m_picture = picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
    const int w = m_picture.width();
    m_rows.resize(std::size_t(m_picture.height()));
    for (int y = 0; y < m_picture.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(m_picture.constScanLine(y));
        Row& r = m_rows[std::size_t(y)];
        r.first = int(m_runs.size());
        for (int x = 0; x < w;) {
            while (x < w && (row[x] & 0xFFFFFF) == m_key)
                ++x;
            const int begin = x;
            while (x < w && (row[x] & 0xFFFFFF) != m_key)
                ++x;
            if (x > begin)
                m_runs.emplace_back(begin, x);
        }
        r.count = int(m_runs.size()) - r.first;
        if (r.count > 1 && w < r.count * kShortestRunSpacing) {
            m_runs.resize(std::size_t(r.first));
            r.count = kPixelByPixel;
        }
    }
}

void KeyedPicture::draw(QImage& dst, qint64 x, qint64 y) const
{
    if (m_picture.isNull() || dst.isNull())
        return;
    const QRect covered = coveredPart(dst, m_picture.size(), x, y);
    if (covered.isEmpty())
        return;
    const int left = covered.left();
    const int top = covered.top();
    const int right = covered.right() + 1;
    const int bottom = covered.bottom() + 1;
    // The picture's columns that land on the page.
    const int c0 = int(left - x);
    const int c1 = int(right - x);
    const int pageX = left - c0; // page column of picture column 0 (may lie off the page)
    uchar* dstBits = dst.bits();
    const qsizetype dstStride = dst.bytesPerLine();
    const uchar* srcBits = m_picture.constBits();
    const qsizetype srcStride = m_picture.bytesPerLine();
    for (int row = top; row < bottom; ++row) {
        const int sy = int(row - y);
        const QRgb* s = reinterpret_cast<const QRgb*>(srcBits + sy * srcStride);
        QRgb* d = reinterpret_cast<QRgb*>(dstBits + row * dstStride);
        const Row& r = m_rows[std::size_t(sy)];
        if (r.count == kPixelByPixel) {
            keyedCopy(s + c0, d + left, c1 - c0, m_key);
            continue;
        }
        for (int k = r.first; k < r.first + r.count; ++k) {
            const int b = std::max(m_runs[std::size_t(k)].first, c0);
            const int e = std::min(m_runs[std::size_t(k)].second, c1);
            if (b < e)
                std::copy(s + b, s + e, d + (pageX + b));
        }
    }
}

} // namespace morvane
