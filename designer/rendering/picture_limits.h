// The largest pictures the designer makes, so an absurd number in a file is refused
// with a message instead of asking for gigabytes: page pictures and library pictures
// up to kMaxPictureSide on a side and kMaxPictureBytes in all; frames up to
// kMaxFrameSide on a side (only the part of a frame that is shown is ever made).
#pragma once

#include <QSize>
#include <QString>

namespace morvane {

inline constexpr int kMaxPictureSide = 16384;
// 4 bytes a pixel. A fuzzing build lowers it (the sides stay as they are): every picture
// within the limits costs its whole size in memory and in the sanitizer's bookkeeping,
// and a fuzzer trying thousands of bitmap headers a second would spend its time
// allocating and clearing pictures rather than reading headers. The checks and the
// messages are the same code at either ceiling.
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
inline constexpr qint64 kMaxPictureBytes = qint64(4) * 1024 * 1024;
#else
inline constexpr qint64 kMaxPictureBytes = qint64(256) * 1024 * 1024;
#endif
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
