// The largest files the designer reads, far beyond any real one: a file past its limit
// (a disk image given a project's name, an endless device, a generated monster) is
// refused with a message before it is read, instead of costing gigabytes.
#pragma once

#include <QByteArray>
#include <QString>

class QFile;

namespace morvane {

inline constexpr qint64 kMaxProjectBytes = qint64(64) * 1024 * 1024;
inline constexpr qint64 kMaxScriptBytes = qint64(64) * 1024 * 1024;
inline constexpr qint64 kMaxSettingsBytes = qint64(1) * 1024 * 1024;
inline constexpr qint64 kMaxColourLibraryBytes = qint64(8) * 1024 * 1024;
// Entries of a colour library: the game has some 3000 hues.
inline constexpr int kMaxColourLibrarySections = 65536;

// "'NAME' is too large for a WHAT: the designer reads at most N MB", NAME being the
// file's name.
QString fileTooLarge(const QString& path, const QString& what, qint64 limit);
// "'NAME' holds too many sections for a WHAT: the designer reads at most N".
QString tooManySections(const QString& path, const QString& what, int limit);

// All bytes of an open file, or throws fileTooLarge when it holds more than limit bytes:
// refused on its size before anything is read, and the read stops once past the limit,
// so a file that grows meanwhile, or a device that tells no size, costs no more. Throws
// "Cannot open file %s" when the read fails.
QByteArray readAtMost(QFile& file, qint64 limit, const QString& what, const QString& name = QString());

} // namespace morvane
