/*
 * Keeps rotating copies of the element list on disk and lists them again later. A save reads total
 * and index from the settings file, writes the copy, remembers its lines and then stores the next
 * index, so the rotation is held in that file and not in the object. The automatic path wraps the
 * same save, comparing with the remembered lines first and turning a thrown Error into a result.
 * Listing needs only a folder and counts the records of the copies it can read.
 */
#include "document/autosave.h"

#include "common/error.h"
#include "common/profile_file.h"
#include "document/element_kinds.h"
#include "document/element_list.h"
#include "document/project_file.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace morvane {

namespace {

const QString kSection = QStringLiteral("Files");
const QString kTotalKey = QStringLiteral("AutoT");
const QString kIndexKey = QStringLiteral("AutoCurrent");
constexpr int kDefaultTotal = 5;
constexpr int kDefaultIndex = 0;

} // namespace

Autosave::Autosave(QString folder, QString settingsPath)
    : m_folder(std::move(folder)), m_settingsPath(std::move(settingsPath))
{
    // An empty folder stays empty, because a slash alone would make it the root directory; pathOf
    // relies on the slash being there.
    if (!m_folder.isEmpty() && !m_folder.endsWith(QLatin1Char('/')))
        m_folder += QLatin1Char('/');
}

QString Autosave::pathOf(int index) const
{
    return m_folder + QStringLiteral("Auto.") + QString::number(index);
}

namespace {

int totalOf(const ProfileSnapshot& settings)
{
    // A stored 0 counts as 1 and a stored 50 as 20.
    return std::clamp(settings.readInt(kSection, kTotalKey, kDefaultTotal), 1, Autosave::kMaxTotal);
}

} // namespace

// The clamp comes before the multiplication, so the largest product is 60 * 60000 = 3600000, well
// inside an int.
int Autosave::intervalMs(int everyMinutes) { return std::clamp(everyMinutes, 1, kMaxEveryMinutes) * 60000; }

int Autosave::total() const { return totalOf(ProfileFile(m_settingsPath).snapshot()); }

int Autosave::currentIndex() const
{
    // Returned as stored, even when negative; save raises a negative index to 0 before using it.
    return ProfileFile(m_settingsPath).readInt(kSection, kIndexKey, kDefaultIndex);
}

int Autosave::save(const QStringList& lines)
{
    // Both values are read afresh every time: a total changed by Ok counts from the
    // next copy on.
    const ProfileSnapshot settings = ProfileFile(m_settingsPath).snapshot();
    const int total = totalOf(settings);
    // A negative index from a hand-edited file would name "Auto.-1".
    const int index = std::max(0, settings.readInt(kSection, kIndexKey, kDefaultIndex));

    QDir().mkpath(m_folder);
    project_file::write(pathOf(index), lines);
    // Set as soon as the copy is on disk: if storing the index then throws, saveIfChanged still
    // takes these lines as saved.
    m_lastSaved = lines;

    // An index at or above the total (one from a larger total, or any number typed into
    // the file) was written once more and wraps to 0; nothing here can overflow.
    const int next = index >= total ? 0 : index + 1;
    // With a total of 5, index 4 stores 5 and index 5 stores 0, so six files take turns, Auto.0 to
    // Auto.5.
    ProfileFile(m_settingsPath).write(kSection, kIndexKey, QString::number(next));
    return next;
}

Autosave::Outcome Autosave::saveIfChanged(const QStringList& lines)
{
    Outcome outcome;
    // With no copy written and no baseline set, m_lastSaved is empty and the lines count as
    // changed.
    if (m_lastSaved && *m_lastSaved == lines)
        return outcome;
    try {
        outcome.nextIndex = save(lines);
        outcome.written = true;
        // Reached only after a full save; the early return above leaves the flag alone, so
        // unchanged lines do not end a run of failures.
        m_failing = false;
    } catch (const Error& e) {
        if (!m_failing)
            outcome.errorToShow = e.message();
        m_failing = true;
    }
    return outcome;
}

void Autosave::setBaseline(const QStringList& lines)
{
    m_lastSaved = lines;
}

QList<AutosaveFile> Autosave::list(const QString& folder)
{
    static const QRegularExpression name(QStringLiteral("^Auto\\.(-?\\d+)$"));
    QList<AutosaveFile> files;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files, QDir::NoSort);
    for (const QFileInfo& info : entries) {
        const QRegularExpressionMatch m = name.match(info.fileName());
        if (!m.hasMatch())
            continue;
        // The pattern accepts digits of any length, so a name like "Auto.99999999999" matches but
        // does not fit an int and is skipped.
        bool ok = false;
        const int index = m.captured(1).toInt(&ok);
        if (!ok)
            continue;
        AutosaveFile file;
        file.path = info.absoluteFilePath();
        file.index = index;
        file.modified = info.lastModified();
        try {
            file.elementCount = countElements(project_file::read(file.path));
        } catch (const Error&) {
            continue;
        }
        files.append(file);
    }
    // recoveryCandidate takes the first entry as the newest copy, so it depends on this order.
    std::sort(files.begin(), files.end(), [](const AutosaveFile& a, const AutosaveFile& b) {
        if (a.modified != b.modified)
            return a.modified > b.modified;
        return a.index > b.index;
    });
    return files;
}

int countElements(const QStringList& lines)
{
    int count = 0;
    for (int i = 0; i < lines.size();) {
        // A positive length means a record starts at i; it is stepped over whole, so its own lines
        // are not tried as starts. Otherwise the scan moves on one line, which keeps the loop
        // advancing.
        const int length = recordLengthIn(lines, i);
        if (length > 0) {
            ++count;
            i += length;
        } else {
            ++i;
        }
    }
    return count;
}

} // namespace morvane
