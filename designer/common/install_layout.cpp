/*
 * Picks the library folder by whether a marker file lies beside the program.
 */
#include "common/install_layout.h"

#include <QDir>
#include <QFileInfo>

namespace morvane {

bool isPackagedCopy(const QString& programFolder)
{
    return QFileInfo(QDir(programFolder).filePath(kPackageMarker)).isFile();
}

QString shippedLibraryFolder(const QString& programFolder)
{
    if (!isPackagedCopy(programFolder))
        return QDir::cleanPath(programFolder);
    // From /usr/lib/morvane this gives /usr/share/morvane; cleanPath resolves the dots textually.
    return QDir::cleanPath(QDir(programFolder).filePath(QStringLiteral("../../share/morvane")));
}

} // namespace morvane
