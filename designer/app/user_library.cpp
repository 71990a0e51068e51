#include "app/user_library.h"

#include "common/error.h"
#include "common/user_folders.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>

namespace morvane::user_library {

const QStringList kSeededEntries = {QStringLiteral("DATA"), QStringLiteral("ColorLibary.INI"),
                                    QStringLiteral("UO0.CORE"), QStringLiteral("samples")};
const QString kManifestName = QStringLiteral(".seeded");

namespace {

// One copied file as the manifest remembers it: the checksum of the bytes copied and
// the shipped file's size and time then, which tell cheaply whether it moved since.
struct Seeded {
    QByteArray sha1;
    qint64 size = -1;
    qint64 modifiedMs = 0;
};
using Manifest = QMap<QString, Seeded>;

// Manifest lines: checksum, size, time in ms, relative path (last, as it may hold blanks).
Manifest readManifest(const QString& path)
{
    Manifest manifest;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return manifest;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const QStringList parts = line.split(QLatin1Char(' '));
        if (line.startsWith(QLatin1Char('#')) || parts.size() < 4)
            continue;
        Seeded s;
        s.sha1 = parts[0].toLatin1();
        s.size = parts[1].toLongLong();
        s.modifiedMs = parts[2].toLongLong();
        manifest.insert(parts.mid(3).join(QLatin1Char(' ')), s);
    }
    return manifest;
}

void writeManifest(const QString& path, const Manifest& manifest)
{
    QByteArray bytes = "# Files copied from the shipped library: checksum, size, time, path\n";
    for (auto it = manifest.cbegin(); it != manifest.cend(); ++it)
        bytes += it->sha1 + ' ' + QByteArray::number(it->size) + ' ' + QByteArray::number(it->modifiedMs) +
                 ' ' + it.key().toUtf8() + '\n';
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Error(cannotCreateFile(path));
}

QByteArray checksum(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(cannotOpenFile(path));
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&file);
    return hash.result().toHex();
}

// The file's bytes into target, whole or not at all.
void copyFile(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw Error(cannotOpenFile(source));
    const QByteArray bytes = in.readAll();
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        throw Error(cannotCreateFile(target));
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw Error(cannotCreateFile(target));
}

// Every file of the seeded entries, relative to the shipped folder, in a stable order.
QStringList shippedFiles(const QDir& shipped)
{
    QStringList files;
    for (const QString& entry : kSeededEntries) {
        const QFileInfo info(shipped.filePath(entry));
        if (info.isFile()) {
            files << entry;
        } else if (info.isDir()) {
            QDirIterator it(info.filePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext())
                files << shipped.relativeFilePath(it.next());
        }
    }
    files.sort();
    return files;
}

} // namespace

QString folder()
{
    return userDataHome() + QStringLiteral("/morvane");
}

SeedReport seed(const QString& shippedFolder, const QString& userFolder)
{
    const QDir shipped(shippedFolder);
    const QDir user(userFolder);
    if (!QDir().mkpath(user.path()))
        throw Error(cannotCreateFile(user.path()));
    const QString manifestPath = user.filePath(kManifestName);
    Manifest manifest = readManifest(manifestPath);
    const Manifest before = manifest;
    SeedReport report;

    for (const QString& relative : shippedFiles(shipped)) {
        const QFileInfo source(shipped.filePath(relative));
        const QString target = user.filePath(relative);
        const qint64 size = source.size();
        const qint64 modifiedMs = source.lastModified().toMSecsSinceEpoch();
        const auto known = manifest.find(relative);
        if (known != manifest.end()) {
            if (known->size == size && known->modifiedMs == modifiedMs)
                continue; // the shipped file has not moved since it was copied
            const QByteArray sourceSum = checksum(source.filePath());
            if (sourceSum != known->sha1 && QFileInfo::exists(target)) {
                const QByteArray targetSum = checksum(target);
                if (targetSum == known->sha1) {
                    copyFile(source.filePath(), target);
                    known->sha1 = sourceSum;
                    report.updated << relative;
                } else if (targetSum == sourceSum) {
                    known->sha1 = sourceSum; // already the new version
                } else {
                    report.kept << relative;
                }
            }
            // A copy the user deleted stays deleted.
            known->size = size;
            known->modifiedMs = modifiedMs;
            continue;
        }
        const QByteArray sourceSum = checksum(source.filePath());
        if (!QFileInfo::exists(target)) {
            copyFile(source.filePath(), target);
            report.copied << relative;
        } else if (checksum(target) != sourceSum) {
            // A file of the user's own under a shipped name: it is theirs, not a copy.
            report.kept << relative;
            continue;
        }
        // Copied now, or by a start that ended before it wrote the manifest.
        manifest.insert(relative, Seeded{sourceSum, size, modifiedMs});
    }

    const QString autosave = user.filePath(QStringLiteral("AutoSave"));
    if (!QDir().mkpath(autosave))
        throw Error(cannotCreateFile(autosave));
    bool changed = manifest.size() != before.size();
    for (auto it = manifest.cbegin(); !changed && it != manifest.cend(); ++it) {
        const Seeded& old = before.value(it.key());
        changed = old.sha1 != it->sha1 || old.size != it->size || old.modifiedMs != it->modifiedMs;
    }
    if (changed)
        writeManifest(manifestPath, manifest);
    return report;
}

void enter(const QString& shippedFolder)
{
    const QString target = folder();
    seed(shippedFolder, target);
    if (!QDir::setCurrent(target))
        throw Error(cannotOpenFile(target));
}

} // namespace morvane::user_library
