// What the main window remembers between runs (recent projects, its place, the last
// folders, a clean exit), the offer to recover autosaved work after a crash, and files
// dropped on the window.
#include "app/main_window.h"

#include "app/main_window_actions.h"
#include "common/error.h"
#include "document/autosave_recovery.h"
#include "document/project_file.h"
#include "settings/remembered_places.h"
#include "widgets/questions_dialog.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

namespace morvane {

namespace {

enum class DroppedKind { None, Project, Script };

DroppedKind droppedKind(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("mvn"))
        return DroppedKind::Project;
    if (suffix == QLatin1String("scp") || suffix == QLatin1String("txt"))
        return DroppedKind::Script;
    return DroppedKind::None;
}

// The one local file a drop carries, when it carries exactly one.
QString droppedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().front().isLocalFile())
        return QString();
    return data->urls().front().toLocalFile();
}

} // namespace

void MainWindow::restorePlaces()
{
    ProfileSnapshot snapshot;
    try {
        snapshot = ProfileFile(settingsPath()).snapshot();
    } catch (const Error&) {
        // A settings file refused as too large was reported when the settings were
        // read: the window starts with nothing remembered.
        return;
    }
    const WindowPlace place = readWindowPlace(snapshot);
    if (!place.geometry.isEmpty())
        restoreGeometry(place.geometry);
    if (!place.state.isEmpty())
        restoreState(place.state);
    if (auto* own = dynamic_cast<WidgetQuestions*>(m_questions)) {
        own->setLastFolders(readLastFolders(snapshot));
        const QString path = settingsPath();
        own->folderRemembered = [path](const QString& filter, const QString& folder) {
            try {
                ProfileFile settingsFile(path);
                writeLastFolder(settingsFile, filter, folder);
            } catch (const Error&) {
                // A folder that cannot be remembered costs nothing but the next start.
            }
        };
    }
    showRecentProjects();
}

bool MainWindow::offerRecovery()
{
    std::optional<AutosaveFile> copy;
    try {
        ProfileFile file(settingsPath());
        const ProfileSnapshot snapshot = file.snapshot();
        const SessionRecord record = readSessionRecord(snapshot);
        copy = recoveryCandidate(autosaveFolder(), record.running, record.cleanExit,
                                 readRecentProjects(snapshot).value(0));
        markSessionRunning(file);
    } catch (const Error&) {
        // A settings file that cannot be read or written was reported when the settings
        // were read; this run then goes unrecorded.
    }
    if (!copy)
        return false;
    const QString question =
        QStringLiteral("Morvane did not close properly last time. Recover the work autosaved at %1 "
                       "(%2 elements)?")
            .arg(QLocale::system().toString(copy->modified, QLocale::ShortFormat))
            .arg(copy->elementCount);
    if (!m_questions->confirm(this, question, QStringLiteral("Recover"), QStringLiteral("Discard")))
        return false;
    openAutosaveCopy(copy->path);
    return true;
}

void MainWindow::recordCleanExit()
{
    ProfileFile file(settingsPath());
    writeWindowPlace(file, {saveGeometry(), saveState()});
    markCleanExit(file, QDateTime::currentDateTimeUtc());
}

void MainWindow::rememberRecentProject(const QString& path)
{
    try {
        ProfileFile file(settingsPath());
        writeRecentProjects(file, withRecentProject(readRecentProjects(file.snapshot()), path));
    } catch (const Error&) {
        // The project is open or saved all the same; only the list misses it.
    }
    showRecentProjects();
}

void MainWindow::importScript(const QString& path)
{
    m_pendingImportScript = path;
    importFromSphere();
    m_pendingImportScript.clear();
}

void MainWindow::showRecentProjects()
{
    QMenu* menu = m_actions->recentProjectsMenu();
    menu->clear();
    menu->setToolTipsVisible(true); // each entry's tip is its whole path
    QStringList paths;
    try {
        paths = readRecentProjects(ProfileFile(settingsPath()).snapshot());
    } catch (const Error&) {
        // A settings file refused as too large is reported where the settings are read.
    }
    for (int k = 0; k < paths.size(); ++k) {
        // "&1 name" for the first nine, so each can be picked by its digit.
        const QString number = k < 9 ? QStringLiteral("&%1 ").arg(k + 1) : QStringLiteral("1&0 ");
        QAction* entry = menu->addAction(number + QFileInfo(paths[k]).fileName().replace(QLatin1Char('&'),
                                                                                         QStringLiteral("&&")));
        entry->setObjectName(QStringLiteral("RecentProject%1").arg(k + 1));
        entry->setToolTip(paths[k]);
        const QString path = paths[k];
        connect(entry, &QAction::triggered, this, [this, path] { guarded([this, path] { openRecentProject(path); }); });
    }
    menu->setEnabled(!paths.isEmpty());
}

void MainWindow::openRecentProject(const QString& path)
{
    ProfileFile file(settingsPath());
    QStringList missing;
    const QStringList paths = readRecentProjects(file.snapshot());
    const QStringList existing = existingRecentProjects(paths, &missing);
    if (!missing.isEmpty()) {
        // Entries whose file has gone are taken off the list, and the user hears which.
        writeRecentProjects(file, existing);
        showRecentProjects();
        m_questions->warning(this, QStringLiteral("These projects no longer exist and were removed from "
                                                  "\"Recent Projects\":\n%1")
                                       .arg(missing.join(QLatin1Char('\n'))));
    }
    if (!existing.contains(path) || !maySetDocumentAside())
        return;
    openProjectFile(path);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (droppedKind(droppedFile(event->mimeData())) != DroppedKind::None)
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QString path = droppedFile(event->mimeData());
    const DroppedKind kind = droppedKind(path);
    if (kind == DroppedKind::None)
        return;
    event->acceptProposedAction();
    // The drop returns before the file is opened, so a question asked on the way does
    // not keep the other program's drag waiting.
    QMetaObject::invokeMethod(
        this,
        [this, path, kind] {
            guarded([this, path, kind] {
                if (kind == DroppedKind::Project) {
                    if (maySetDocumentAside())
                        openProjectFile(path);
                } else {
                    importScript(path);
                }
            });
        },
        Qt::QueuedConnection);
}

} // namespace morvane
