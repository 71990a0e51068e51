/*
 * Reads and writes the text that lists an update: a version number, then for each file its remote
 * and local names followed by a line pair with its hash and size. parse does not stop at damage
 * but records it, so callers ask offersUpdate first and then refusal, which turns a bad line, an
 * unsuitable name, a missing digest or a missing new build into a message.
 */
#include "update/version_file.h"

#include "common/numbers.h"
#include "common/text_lines.h"
#include "update/update_source.h"

#include <QCryptographicHash>

namespace morvane {

namespace {

const QString kDigestPrefix = QStringLiteral("sha256:");
const QString kSizePrefix = QStringLiteral("size:");

bool isDigestPair(const QString& remote, const QString& local)
{
    return remote.startsWith(kDigestPrefix) && local.startsWith(kSizePrefix);
}

std::optional<FileDigest> readDigest(const QString& remote, const QString& local)
{
    const QString hex = remote.mid(kDigestPrefix.size());
    const QString size = local.mid(kSizePrefix.size());
    FileDigest digest;
    digest.sha256 = QByteArray::fromHex(hex.toLatin1());
    bool ok = false;
    digest.size = size.toLongLong(&ok);
    // Exactly 64 hexadecimal digits: fromHex skips what is not a digit.
    const bool hexOk = digest.sha256.size() == 32 && digest.sha256.toHex() == hex.toLower().toLatin1();
    // toLongLong accepts a leading plus sign, so "+5" is turned away separately; writeVersionFile
    // does not produce that form.
    if (!hexOk || !ok || digest.size < 0 || size.startsWith(QLatin1Char('+')))
        return std::nullopt;
    return digest;
}

} // namespace

bool isPlainLocalName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QLatin1Char(':'));
}

VersionFile VersionFile::parse(const QByteArray& bytes)
{
    VersionFile file;
    file.lines = splitLines(bytes);
    if (file.lines.isEmpty())
        return file;
    file.newest = tryToInt(file.lines.first());
    for (int i = 1; i + 1 < file.lines.size(); i += 2) {
        const QString& remote = file.lines.at(i);
        const QString& local = file.lines.at(i + 1);
        if (isDigestPair(remote, local)) {
            const std::optional<FileDigest> digest = readDigest(remote, local);
            // Only the first bad line is kept. A digest is bad when it is unreadable, comes before
            // any file, or follows a file that already has one.
            if (file.badLine < 0 && (!digest || file.pairs.isEmpty() || file.pairs.last().digest))
                file.badLine = i;
            if (digest && !file.pairs.isEmpty() && !file.pairs.last().digest)
                file.pairs.last().digest = digest;
            continue;
        }
        file.pairs.append({remote, local, std::nullopt});
    }
    return file;
}

bool VersionFile::offersUpdate(int localVersion) const
{
    // A first line that gave no number leaves newest empty, and no update is offered.
    return newest && *newest > localVersion && !pairs.isEmpty();
}

QString VersionFile::refusal() const
{
    if (badLine >= 0)
        return QStringLiteral("The update's version file is damaged at line %1").arg(badLine + 1);
    bool newBuild = false;
    for (const DownloadPair& pair : pairs) {
        if (!isPlainLocalName(pair.local))
            return QStringLiteral("The update would write outside the program's folder: %1").arg(pair.local);
        if (!pair.digest)
            return kNotVerifiedMessage;
        // At least one file must go under the new build's name, otherwise UPDATE would have
        // nothing to swap in.
        newBuild = newBuild || pair.local == kNewBuild;
    }
    if (!newBuild)
        return QStringLiteral("The update holds no new build of the designer");
    return {};
}

FileDigest digestOf(const QByteArray& bytes)
{
    return {QCryptographicHash::hash(bytes, QCryptographicHash::Sha256), bytes.size()};
}

QByteArray writeVersionFile(int version, const QList<ReleaseFile>& files)
{
    QByteArray text = QByteArray::number(version) + '\n';
    // Each file adds four lines in the order parse expects, so one file makes five lines with the
    // version.
    for (const ReleaseFile& file : files) {
        const FileDigest digest = digestOf(file.bytes);
        text += file.remote.toLatin1() + '\n' + file.local.toLatin1() + '\n';
        text += kDigestPrefix.toLatin1() + digest.sha256.toHex() + '\n';
        text += kSizePrefix.toLatin1() + QByteArray::number(digest.size) + '\n';
    }
    return text;
}

} // namespace morvane
