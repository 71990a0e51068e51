// One pixel of the screen, read where the pointer is: how "Capture" samples a colour.
#pragma once

#include "hues/colour_text.h"

#include <QPoint>
#include <QString>
#include <optional>

namespace morvane {

struct ScreenPixel {
    std::optional<ColourValue> colour; // nothing when the screen could not be read
    QString failure;                   // then: why, in words for the user
};

// The colour of the screen pixel at a global position (screen coordinates), through
// the platform's screen grab of a 1 by 1 area. Some platforms (Wayland, the offscreen
// platform) do not let a program read the screen; the result then says so.
ScreenPixel readScreenPixel(const QPoint& globalPosition);

} // namespace morvane
