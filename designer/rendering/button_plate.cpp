#include "rendering/button_plate.h"

#include <QColor>
#include <QPainter>

#include <algorithm>

namespace morvane {

namespace {

int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    return u <= u'9' ? u - u'0' : u - u'A' + 10;
}

// Digits 0-9 and A-F, three pixels wide and five high, one row per entry, bit 2 the left.
const unsigned char kDigitRows[16][5] = {{7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7},
                                         {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1},
                                         {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}, {7, 5, 7, 5, 5}, {6, 5, 6, 5, 6},
                                         {7, 4, 4, 4, 7}, {6, 5, 5, 5, 6}, {7, 4, 7, 4, 7}, {7, 4, 7, 4, 4}};

} // namespace

QImage buttonArtPlate(int up, int down)
{
    const QString rows[2] = {QString::number(quint32(up), 16).toUpper(), QString::number(quint32(down), 16).toUpper()};
    constexpr int kScale = 2;
    constexpr int kCell = 4 * kScale; // three pixels of digit, one of gap
    constexpr int kMargin = 3;
    const int columns = int(std::max(rows[0].size(), rows[1].size()));
    const int width = std::max(2 * kMargin + columns * kCell - kScale, 16);
    const int height = 2 * kMargin + 2 * 5 * kScale + 2 * kScale;
    QImage image(width, height, QImage::Format_RGB32);
    // Grey with a darker border and dark blue digits: nothing is black, which the canvas
    // draws as transparent.
    image.fill(QColor(0xC0, 0xC0, 0xC0));
    QPainter painter(&image);
    painter.setPen(QColor(0x60, 0x60, 0x60));
    painter.drawRect(0, 0, width - 1, height - 1);
    for (int r = 0; r < 2; ++r) {
        const int top = kMargin + r * (5 + 1) * kScale;
        for (int c = 0; c < rows[r].size(); ++c) {
            const int digit = hexDigitValue(rows[r][c]);
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 3; ++x)
                    if (kDigitRows[digit][y] & (4 >> x))
                        painter.fillRect(kMargin + c * kCell + x * kScale, top + y * kScale, kScale, kScale,
                                         QColor(0x10, 0x10, 0x80));
        }
    }
    painter.end();
    return image;
}

} // namespace morvane
