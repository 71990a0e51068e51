#include "update/executable_swap.h"

#include "update/release_signature.h"
#include "update/update_source.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvane {

namespace {

// The permissions the new build gets: the old one's; with no old one, executable for
// everyone who may read it.
mode_t permissionsFor(const QString& designer)
{
    struct stat st;
    if (::stat(QFile::encodeName(designer).constData(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 07777))
        return st.st_mode & 07777;
    return 0755;
}

} // namespace

SwapOutcome swapInNewBuild(const QDir& folder, const QByteArray& publicKey)
{
    const QString newBuild = folder.absoluteFilePath(kNewBuild);
    const QString signature = newBuild + kSignatureSuffix;
    const QString designer = folder.absoluteFilePath(kDesignerProgram);
    const QByteArray newBuildName = QFile::encodeName(newBuild);
    struct stat named;
    if (::lstat(newBuildName.constData(), &named) != 0)
        return {SwapOutcome::Kind::NothingToSwap, {}};
    // Only a file of the program folder itself becomes the designer: a link would make
    // its target the designer (and have its mode changed), a FIFO would block.
    if (!S_ISREG(named.st_mode)) {
        QFile::remove(newBuild); // a link itself, never what it points to
        QFile::remove(signature);
        return {SwapOutcome::Kind::Refused,
                QStringLiteral("%1 is not a regular file; it was not installed").arg(newBuild)};
    }
    if (!verifyFile(newBuild, signature, publicKey)) {
        QFile::remove(newBuild);
        QFile::remove(signature);
        return {SwapOutcome::Kind::Refused, QStringLiteral("The update could not be verified")};
    }
    // The mode is set on the file that was checked, through a descriptor that cannot
    // follow a link put in its place meanwhile.
    const int fd = ::open(newBuildName.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat opened;
    const bool same = fd >= 0 && ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
                      opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
    const bool modeSet = same && ::fchmod(fd, permissionsFor(designer)) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!same)
        return {SwapOutcome::Kind::Failed,
                QStringLiteral("%1 changed while it was being installed; it was not installed").arg(newBuild)};
    if (!modeSet || std::rename(newBuildName.constData(), QFile::encodeName(designer).constData()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        return {SwapOutcome::Kind::Failed, QStringLiteral("Unable to write to %1: %2").arg(designer, reason)};
    }
    QFile::remove(signature);
    return {SwapOutcome::Kind::Swapped, {}};
}

} // namespace morvane
