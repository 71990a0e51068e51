// The plate that stands for a button whose art the library and the game client lack: a
// plain grey plate showing the two art numbers in hexadecimal, one above the other.
#pragma once

#include <QImage>

namespace morvane {

QImage buttonArtPlate(int up, int down);

} // namespace morvane
