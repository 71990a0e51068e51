// The largest pictures the designer makes, so an absurd number in a file is refused
// with a message instead of asking for gigabytes: page pictures and library pictures
// up to kMaxPictureSide on a side and kMaxPictureBytes in all; frames up to
// kMaxFrameSide on a side (only the part of a frame that is shown is ever made).
#pragma once

#include <QSize>
#include <QString>

namespace morvane {

inline constexpr int kMaxPictureSide = 16384;
inline constexpr qint64 kMaxPictureBytes = qint64(256) * 1024 * 1024; // 4 bytes a pixel
inline constexpr int kMaxFrameSide = 65535;

inline bool fitsPictureLimits(qint64 width, qint64 height)
{
    return width <= kMaxPictureSide && height <= kMaxPictureSide &&
           qMax<qint64>(0, width) * qMax<qint64>(0, height) * 4 <= kMaxPictureBytes;
}

// "A picture of W x H pixels is too large: ..." with what, when given, in front.
inline QString pictureTooLarge(const QString& what, qint64 width, qint64 height)
{
    return (what.isEmpty() ? QString() : what + QStringLiteral(": ")) +
           QStringLiteral("a picture of %1 x %2 pixels is too large; the designer draws pictures of at most "
                          "%3 x %3 pixels and %4 MB")
               .arg(width)
               .arg(height)
               .arg(kMaxPictureSide)
               .arg(kMaxPictureBytes / (1024 * 1024));
}

} // namespace morvane
