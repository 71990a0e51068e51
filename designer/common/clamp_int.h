// A 64-bit value held to the 32-bit range: a coordinate moved past the limit stays at
// it rather than wrapping round to the far side.
#pragma once

#include <QtGlobal>

#include <limits>

namespace morvane {

inline int clampToInt(qint64 value)
{
    const qint64 low = std::numeric_limits<int>::min();
    const qint64 high = std::numeric_limits<int>::max();
    return int(value < low ? low : value > high ? high : value);
}

} // namespace morvane
