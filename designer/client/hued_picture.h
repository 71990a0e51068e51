// A picture coloured by a hue as the game colours hued gumps and items: each visible
// pixel's intensity picks an entry of the hue's 32-colour ramp.
#pragma once

#include "client/hue_table.h"

#include <QImage>

namespace morvane {

// The ramp entry (0 to 31) of a pixel: the 5-bit red channel of a gray pixel, the mean
// of the three 5-bit channels of a coloured one.
int hueRampEntry(QRgb pixel);

// The picture with every visible pixel replaced by its ramp entry's colour; black
// (see-through) pixels stay black, and a ramp colour that would be black is lifted to
// the darkest visible blue, so the pixel stays visible.
QImage huedPicture(const QImage& picture, const ClientHue& hue);

} // namespace morvane
