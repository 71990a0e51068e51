#include "update/executable_swap.h"

#include "update/release_signature.h"
#include "update/update_source.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace morvane {

SwapOutcome swapInNewBuild(const QDir& folder, const QByteArray& publicKey)
{
    const QString newBuild = folder.absoluteFilePath(kNewBuild);
    const QString signature = newBuild + kSignatureSuffix;
    const QString designer = folder.absoluteFilePath(kDesignerProgram);
    if (!QFile::exists(newBuild))
        return {SwapOutcome::Kind::NothingToSwap, {}};
    if (!verifyFile(newBuild, signature, publicKey)) {
        QFile::remove(newBuild);
        QFile::remove(signature);
        return {SwapOutcome::Kind::Refused, QStringLiteral("The update could not be verified")};
    }
    // The new build takes the old one's permissions; with no old one it is made
    // executable for everyone who may read it.
    QFile::Permissions permissions = QFile::permissions(designer);
    if (!QFile::exists(designer) || permissions == QFile::Permissions())
        permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
                      QFile::WriteUser | QFile::ExeUser | QFile::ReadGroup | QFile::ExeGroup |
                      QFile::ReadOther | QFile::ExeOther;
    QFile::setPermissions(newBuild, permissions);
    if (std::rename(QFile::encodeName(newBuild).constData(), QFile::encodeName(designer).constData()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        return {SwapOutcome::Kind::Failed, QStringLiteral("Unable to write to %1: %2").arg(designer, reason)};
    }
    QFile::remove(signature);
    return {SwapOutcome::Kind::Swapped, {}};
}

} // namespace morvane
