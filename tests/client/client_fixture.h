// Pictures and folders the client reader tests share.
#pragma once

#include "client/gump_rows.h"
#include "client_files.h"

#include <QImage>
#include <QMap>
#include <QRandomGenerator>

namespace morvane::test {

// A w x h picture of widened 15-bit colours from a fixed seed, with see-through (black)
// pixels and runs of equal colours mixed in, as gump art has them.
inline QImage gumpPicture(int w, int h, quint32 seed)
{
    QRandomGenerator rng(seed);
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w;) {
            const int n = 1 + int(rng.bounded(5));
            const quint16 c = rng.bounded(4) == 0 ? 0 : quint16(1 + rng.bounded(0x7FFF));
            for (int k = 0; k < n && x < w; ++k, ++x)
                row[x] = widen15(c);
        }
    }
    return image;
}

inline QMap<int, QImage> sampleGumps()
{
    return {{0, gumpPicture(3, 2, 1)},
            {7, gumpPicture(17, 9, 2)},
            {0x13BE, gumpPicture(40, 31, 3)},
            {0xFFFF, gumpPicture(1, 1, 4)}};
}

} // namespace morvane::test
