// The update client at work in the designer's windows: the network stage of start-up
// in the "System Update" window, the news window, Help > "Next Version", and the end of
// the designer once an update is in place and UPDATE has been started.
#pragma once

#include "update/update_client.h"

#include <QObject>
#include <functional>

namespace morvane {

class MainWindow;
class NewsWindow;
class OptionsDialog;
class Questions;
class SystemUpdateWindow;

class UpdateChecks : public QObject, public UpdateHost {
    Q_OBJECT
public:
    UpdateChecks(const UpdateSource& source, MainWindow* main, NewsWindow* news, Questions& questions);

    UpdateClient& client() { return m_client; }

    // How UPDATE is started: the program with the folder it works in; true when it
    // started. Tests record the start instead.
    std::function<bool(const QString& program, const QString& folder)> startProgram;
    // How "There is a new Version avalible download?" is asked; true for Yes.
    std::function<bool(QWidget* parent)> confirm;
    // Whether this copy may replace itself: false for an installed package, whose
    // program folder the user cannot write and whose updates come with the package.
    std::function<bool()> mayReplaceItself;
    // Whether the package manager installed this copy (see isPackagedCopy).
    std::function<bool()> packaged;
    // The Options dialog, whose update check a packaged copy disables.
    OptionsDialog* options = nullptr;

    // The network stage of start-up in the "System Update" window; it ends by going on
    // to the window's second stage, or by ending the designer for UPDATE.
    void startupChecks(SystemUpdateWindow* window);
    // Help > "Next Version".
    void nextVersion();
    // Stops the start-up checks or the update in progress and goes on with start-up.
    void cancel();

    // UpdateHost
    void setStatus(const QString& text) override;
    void transferProgress(qint64 received, qint64 total) override;
    void versionFileArrived() override;
    void showNews(const QString& text) override;
    bool confirmUpdate() override;
    void warning(const QString& text) override;
    void continueStartup() override;
    void scheduleNextDownload() override;
    void downloadFailed(const QString& reason) override;
    void install() override;

private:
    QWidget* dialogParent() const;

    UpdateClient m_client;
    MainWindow* m_main;
    NewsWindow* m_news;
    Questions& m_questions;
    SystemUpdateWindow* m_window = nullptr;
    bool m_checking = false; // the network stage of start-up runs
};

} // namespace morvane
