/*
 * Recolours a picture by turning each visible pixel's brightness into one of 32 colours, widened
 * from the hue once per picture.
 */
#include "client/hued_picture.h"

#include "client/gump_rows.h"

namespace morvane {

namespace {
constexpr QRgb kDarkestVisible = 0xFF000008;
} // namespace

int hueRampEntry(QRgb pixel)
{
    const int r = qRed(pixel) >> 3;
    const int g = qGreen(pixel) >> 3;
    const int b = qBlue(pixel) >> 3;
    if (r == g && g == b)
        return r;
    // A pixel of 255, 128, 0 has channels 31, 16 and 0, so 47 / 3 gives entry 15.
    return (r + g + b) / 3;
}

QImage huedPicture(const QImage& pictureIn, const ClientHue& hue)
{
    if (pictureIn.isNull())
        return pictureIn;
    // Gives four bytes per pixel, as the row cast below needs; the caller's picture stays
    // unchanged.
    QImage picture = pictureIn.convertToFormat(QImage::Format_RGB32);
    std::array<QRgb, 32> ramp{};
    for (int i = 0; i < 32; ++i) {
        const QRgb c = widen15(hue.colours[std::size_t(i)]);
        ramp[std::size_t(i)] = (c & 0xFFFFFF) == 0 ? kDarkestVisible : c;
    }
    for (int y = 0; y < picture.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if ((row[x] & 0xFFFFFF) != 0)
                row[x] = ramp[std::size_t(hueRampEntry(row[x]))];
    }
    return picture;
}

} // namespace morvane
