// The run-length rows of a gump picture as the client stores them: per row a 32-bit
// start (in 4-byte units from the rows' start), then runs of a 15-bit colour and a
// 16-bit length. Colour 0 is see-through.
#pragma once

#include <QImage>
#include <QString>

namespace morvane {

// The largest width and height a gump picture may have; larger ones are damage.
inline constexpr int kMaxGumpSide = 4096;

// A 15-bit colour (5 bits each of red, green, blue) widened to 8 bits per channel by
// repeating the top bits, so 0 stays 0 and 31 becomes 255.
QRgb widen15(quint16 colour);

// Decodes width x height rows from data[0, size). See-through pixels (colour 0) are
// black, the designer's transparent colour. Returns a null image and sets *problem when
// the rows are damaged: a side of 0 or above kMaxGumpSide, a row start outside the
// data, a run past the row's end.
QImage decodeGumpRows(const uchar* data, qint64 size, int width, int height, QString* problem = nullptr);

} // namespace morvane
