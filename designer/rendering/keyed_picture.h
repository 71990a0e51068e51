// A picture drawn with its see-through colour (the key) left out, prepared once for the
// many redraws that draw it: each row is held as the runs of pixels that are drawn, so
// a row without a see-through pixel costs one copy, a row that is all see-through costs
// nothing, and only a row broken into many short runs is tested pixel by pixel. The
// page comes out exactly as a keyed blit leaves it.
#pragma once

#include <QImage>

#include <utility>
#include <vector>

namespace morvane {

class KeyedPicture {
public:
    // Only the colour of key counts, not its alpha.
    KeyedPicture(const QImage& picture, QRgb key);

    QRgb key() const { return m_key; }
    // Draws onto dst, a 32-bit page, with the picture's top-left at (x, y), clipped.
    void draw(QImage& dst, qint64 x, qint64 y) const;

private:
    struct Row {
        int first = 0;  // index of the row's first run
        int count = 0;  // runs of the row; kPixelByPixel for a row tested pixel by pixel
    };
    static constexpr int kPixelByPixel = -1;

    QImage m_picture; // in 32-bit RGB
    QRgb m_key;
    std::vector<Row> m_rows;
    std::vector<std::pair<int, int>> m_runs; // the columns drawn: begin, end (exclusive)
};

// The part of dst that a picture of size placed at (x, y) covers; empty when none.
QRect coveredPart(const QImage& dst, QSize size, qint64 x, qint64 y);

// Copies n pixels from s to d, leaving out the pixels whose colour is key (no alpha).
void keyedCopy(const QRgb* s, QRgb* d, int n, QRgb key);

} // namespace morvane
