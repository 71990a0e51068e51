/*
 * Builds each message by putting one path, text or number into a fixed sentence, and leaves
 * throwing or showing it to the caller.
 */
#include "common/error.h"

namespace morvane {

QString cannotOpenFile(const QString& path) { return QStringLiteral("Cannot open file %1").arg(path); }
QString cannotCreateFile(const QString& path) { return QStringLiteral("Cannot create file %1").arg(path); }
QString notAnInteger(const QString& text) { return QStringLiteral("'%1' is not a valid integer value").arg(text); }
// The index appears as given, sign included, as in (-1).
QString listIndexOutOfBounds(int index) { return QStringLiteral("List index out of bounds (%1)").arg(index); }
QString unableToWrite(const QString& path) { return QStringLiteral("Unable to write to %1").arg(path); }

} // namespace morvane
