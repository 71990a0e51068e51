#include "common/user_folders.h"

#include <QDir>

namespace morvane {

namespace {

// The rules ignore a relative path: it would depend on where the program was started.
QString xdgFolder(const char* variable, const QString& fallbackBelowHome)
{
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::cleanPath(QDir::homePath() + QLatin1Char('/') + fallbackBelowHome);
}

} // namespace

QString userDataHome()
{
    return xdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share"));
}

QString userConfigHome()
{
    return xdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

} // namespace morvane
