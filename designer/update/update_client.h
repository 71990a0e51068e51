// The update client: the news and version checks of start-up, the downloads of a new
// build one after another, and "Next Version". The version file is accepted only with a
// valid release signature, and every file it lists only with its own signature and the
// SHA-256 and size the version file gives for it, so no other signed file (an older
// build, say) can stand in for it. Only a version newer than the running build is
// offered. The downloads are staged in the program's folder and put under their local
// names only once all are verified. The windows around it answer through UpdateHost.
#pragma once

#include "update/update_source.h"
#include "update/version_file.h"

#include <QObject>

namespace morvane {

class Downloader;

// What the update client asks of the windows around it.
class UpdateHost {
public:
    virtual ~UpdateHost() = default;
    virtual void setStatus(const QString& text) = 0;
    // The running transfer: bytes received of the announced total (-1: not known).
    virtual void transferProgress(qint64 received, qint64 total) = 0;
    // The version file has arrived ("Total Progress" advances by 1).
    virtual void versionFileArrived() = 0;
    // Shows a non-empty news text modally.
    virtual void showNews(const QString& text) = 0;
    // "There is a new Version avalible download?"; true for Yes.
    virtual bool confirmUpdate() = 0;
    virtual void warning(const QString& text) = 0;
    // Start-up goes on without an update (Timer2).
    virtual void continueStartup() = 0;
    // The next download is due; it is started by calling downloadNext() from the
    // message loop (Timer3), not from inside the last transfer's event.
    virtual void scheduleNextDownload() = 0;
    // A listed file could not be downloaded or stored ("Error On update: NAME - why");
    // nothing of the update was kept.
    virtual void downloadFailed(const QString& reason) = 0;
    // Every listed file is in place: the designer ends and UPDATE runs.
    virtual void install() = 0;
};

class UpdateClient : public QObject {
    Q_OBJECT
public:
    UpdateClient(const UpdateSource& source, UpdateHost& host, QObject* parent = nullptr);
    ~UpdateClient() override;

    const UpdateSource& source() const { return m_source; }
    void setSource(const UpdateSource& source) { m_source = source; }

    // The network stage of start-up: the news when asked for (waits), then the version
    // check when asked for (runs in the background), or else start-up goes on at once.
    // With no update URL nothing is fetched.
    void startupChecks(bool showNews, bool checkForUpdates);
    // Fetches "NEWS.txt" and waits; a non-empty news text is shown. A failure is passed
    // over in silence.
    void checkNews();
    // The text of "NEWS.txt", waited for; empty when it could not be fetched.
    QString fetchNews();
    // Fetches the version file and its signature in the background.
    void startVersionCheck();
    // Starts the download of the pair at the download index (Timer3).
    void downloadNext();
    // Help > "Next Version": fetches "Insite.txt" and waits; shows it, or warns.
    void nextVersion();
    // Stops whatever runs (a check, a download, a waiting fetch) without a word to the
    // host; nothing of the update is kept.
    void cancel();
    // UPDATE could not be started: the files put in place for it are removed.
    void abandonInstall();

    // The lines of the version file (ListBox1).
    QStringList versionLines() const { return m_version.lines; }
    bool updating() const { return m_updating; }

private:
    enum class Step { Idle, VersionFile, VersionSignature, File, FileSignature };
    struct Staged {
        QString path;  // where the verified download waits
        QString local; // the name it goes under
        QByteArray signature;
    };

    void transferDone();
    void transferFailed(const QString& reason);
    void transferProgress(qint64 received, qint64 total);
    void versionVerified();
    bool stagedFileVerified(const DownloadPair& pair, const QString& staged) const;
    void pairDone();
    void finishDownloads();
    void refuse(const QString& downloaded);
    void discardStaged();
    QString stagingPath(const QString& local) const;

    UpdateSource m_source;
    UpdateHost& m_host;
    Downloader* m_transfer; // the version file and each listed file
    Downloader* m_signature;
    Downloader* m_waiting; // news and "Next Version"
    Step m_step = Step::Idle;
    VersionFile m_version;
    QByteArray m_versionBytes;
    int m_pair = 0; // the listed file being downloaded
    bool m_updating = false;
    bool m_cancelled = false;
    QList<Staged> m_staged;
    QStringList m_placed; // the files finishDownloads put in place for UPDATE
};

} // namespace morvane
