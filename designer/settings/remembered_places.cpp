#include "settings/remembered_places.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace morvane {

namespace {

const QString kRecentSection = QStringLiteral("Recent Projects");
const QString kFoldersSection = QStringLiteral("Folders");
const QString kWindowSection = QStringLiteral("Window");
const QString kSessionSection = QStringLiteral("Session");

// Keeps a text readable in the file while surviving its Latin-1 lines: every byte of
// its UTF-8 form beyond plain ASCII, and the few that a profile line gives a meaning
// (blanks, "=", ";", "[", "#", "%"), is written as %XX.
QString encoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, "/\\:._-~()+,!@$&'"));
}

QString decoded(const QString& text)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toLatin1()));
}

QString sameFileKey(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

QStringList readRecentProjects(const ProfileSnapshot& file)
{
    QStringList paths;
    for (int k = 1; k <= kMaxRecentProjects; ++k) {
        const QString value = file.read(kRecentSection, QStringLiteral("File%1").arg(k));
        if (!value.isEmpty())
            paths.append(decoded(value));
    }
    return paths;
}

void writeRecentProjects(ProfileFile& file, const QStringList& paths)
{
    QList<ProfileValue> values;
    for (int k = 1; k <= kMaxRecentProjects; ++k)
        values.append({kRecentSection, QStringLiteral("File%1").arg(k),
                       k <= paths.size() ? encoded(paths[k - 1]) : QString()});
    file.write(values);
}

QStringList withRecentProject(const QStringList& paths, const QString& path)
{
    const QString key = sameFileKey(path);
    QStringList out{QDir::cleanPath(QFileInfo(path).absoluteFilePath())};
    for (const QString& p : paths)
        if (out.size() < kMaxRecentProjects && sameFileKey(p) != key)
            out.append(p);
    return out;
}

QStringList existingRecentProjects(const QStringList& paths, QStringList* missing)
{
    QStringList out;
    for (const QString& p : paths) {
        if (QFileInfo(p).isFile())
            out.append(p);
        else if (missing)
            missing->append(p);
    }
    return out;
}

QHash<QString, QString> readLastFolders(const ProfileSnapshot& file)
{
    // Keys are the filters, encoded like the values (a filter holds "|" and "*").
    QHash<QString, QString> folders;
    for (const QString& key : file.keys(kFoldersSection)) {
        const QString value = file.read(kFoldersSection, key);
        if (!value.isEmpty())
            folders.insert(decoded(key), decoded(value));
    }
    return folders;
}

void writeLastFolder(ProfileFile& file, const QString& filter, const QString& folder)
{
    // Profile keys are matched without regard to case: the encoded filter keeps its
    // letters, which is all a key needs to be told apart from the others.
    file.write(kFoldersSection, encoded(filter.toLower()), encoded(folder));
}

WindowPlace readWindowPlace(const ProfileSnapshot& file)
{
    return {QByteArray::fromBase64(file.read(kWindowSection, QStringLiteral("Geometry")).toLatin1()),
            QByteArray::fromBase64(file.read(kWindowSection, QStringLiteral("State")).toLatin1())};
}

void writeWindowPlace(ProfileFile& file, const WindowPlace& place)
{
    file.write({{kWindowSection, QStringLiteral("Geometry"), QString::fromLatin1(place.geometry.toBase64())},
                {kWindowSection, QStringLiteral("State"), QString::fromLatin1(place.state.toBase64())}});
}

SessionRecord readSessionRecord(const ProfileSnapshot& file)
{
    SessionRecord record;
    record.running = file.readInt(kSessionSection, QStringLiteral("Running"), 0) != 0;
    record.cleanExit = QDateTime::fromString(file.read(kSessionSection, QStringLiteral("CleanExit")), Qt::ISODateWithMs);
    return record;
}

void markSessionRunning(ProfileFile& file)
{
    file.write(kSessionSection, QStringLiteral("Running"), QStringLiteral("1"));
}

void markCleanExit(ProfileFile& file, const QDateTime& when)
{
    file.write({{kSessionSection, QStringLiteral("Running"), QStringLiteral("0")},
                {kSessionSection, QStringLiteral("CleanExit"), when.toUTC().toString(Qt::ISODateWithMs)}});
}

} // namespace morvane
