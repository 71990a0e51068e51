/*
 * Assembles the update settings from build constants and the environment, and resolves file names
 * against the program's folder.
 */
#include "update/update_source.h"

#include "update/release_signature.h"
#include "update/update_build.h"

#include <QCoreApplication>
#include <QDir>

namespace morvane {

UpdateSource UpdateSource::fromBuild()
{
    UpdateSource source;
    source.baseUrl = QString::fromUtf8(MORVANE_BUILD_UPDATE_URL);
    const QString mirror = qEnvironmentVariable("MORVANE_UPDATE_URL");
    if (!mirror.isEmpty())
        source.baseUrl = mirror;
    // Text that is not hexadecimal becomes an empty key, with which verifyDetached returns false.
    source.publicKey = fromHex(QString::fromLatin1(MORVANE_BUILD_RELEASE_PUBLIC_KEY));
    source.localVersion = MORVANE_BUILD_NUMBER_VALUE;
    return source;
}

QString UpdateSource::programFolder() const
{
    return QDir(folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder).absolutePath();
}

QString UpdateSource::localPath(const QString& name) const
{
    // absoluteFilePath returns an absolute name unchanged, so names from a version file need
    // isPlainLocalName first.
    return QDir(programFolder()).absoluteFilePath(name);
}

} // namespace morvane
