/*
 * Turns a gump's run-length rows into a 32-bit image, and widens 15-bit colours through a table of
 * all 32,768 values built on first use. decodeGumpRows checks the size and the row table before it
 * follows the runs, and gives up with a reason at the first damaged row.
 */
#include "client/gump_rows.h"

#include "client/mapped_file.h"

#include <array>

namespace morvane {

namespace {

struct WideTable {
    std::array<QRgb, 0x8000> rgb;
    WideTable()
    {
        for (int c = 0; c < 0x8000; ++c) {
            const int r = (c >> 10) & 31;
            const int g = (c >> 5) & 31;
            const int b = c & 31;
            // The top three bits fill the three low ones: 16 becomes 128 + 4 = 132.
            rgb[c] = qRgb((r << 3) | (r >> 2), (g << 3) | (g >> 2), (b << 3) | (b >> 2));
        }
    }
};

const WideTable& wideTable()
{
    static const WideTable table;
    return table;
}

QImage fail(QString* problem, const QString& text)
{
    if (problem)
        *problem = text;
    return QImage();
}

} // namespace

QRgb widen15(quint16 colour)
{
    // The mask drops the top bit, which keeps the index inside the table for any 16-bit value.
    return wideTable().rgb[colour & 0x7FFF];
}

QImage decodeGumpRows(const uchar* data, qint64 size, int width, int height, QString* problem)
{
    if (width <= 0 || height <= 0 || width > kMaxGumpSide || height > kMaxGumpSide)
        return fail(problem, QStringLiteral("size %1 x %2").arg(width).arg(height));
    if (!data || size < qint64(height) * 4)
        return fail(problem, QStringLiteral("row table past the end"));
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return fail(problem, QStringLiteral("out of memory"));
    const auto& table = wideTable().rgb;
    const QRgb seeThrough = qRgb(0, 0, 0);
    for (int y = 0; y < height; ++y) {
        const qint64 start = qint64(readU32(data + 4 * y)) * 4;
        // A row ends where the next begins, the last one with the data. With a height of 2, starts
        // of 2 and 5 put row 0 at bytes 8 to 20, three runs.
        const qint64 end = y + 1 < height ? qint64(readU32(data + 4 * (y + 1))) * 4 : size;
        if (start < qint64(height) * 4 || start > size || end > size || end < start)
            return fail(problem, QStringLiteral("row %1 starts outside the picture").arg(y));
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        int x = 0;
        for (qint64 p = start; p + 4 <= end && x < width; p += 4) {
            const quint16 colour = readU16(data + p);
            const int length = readU16(data + p + 2);
            // Checked before the fill, which would otherwise write past the row.
            if (length > width - x)
                return fail(problem, QStringLiteral("row %1 runs past its end").arg(y));
            const QRgb v = colour == 0 ? seeThrough : table[colour & 0x7FFF];
            std::fill(row + x, row + x + length, v);
            // A run of length 0 leaves x alone, but p still advances, so the loop ends.
            x += length;
        }
        // A row whose runs stop short is see-through to its end.
        std::fill(row + x, row + width, seeThrough);
    }
    return image;
}

} // namespace morvane
