// The "System Update" window (TForm15) shown during start-up: its one-shot timers load
// the settings, leave room for the news and version checks, and load the glyph font,
// reporting each stage in its label and in "Total Progress".
#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;

namespace morvane {

class SystemUpdateWindow : public QDialog {
    Q_OBJECT
public:
    explicit SystemUpdateWindow(QWidget* parent = nullptr);

    // The stages' work, supplied by the main window.
    std::function<void()> loadSettings;
    // Whether load settings ran for Defaults or Cancel: then the start-up checks stop.
    std::function<bool()> defaultsFlag;
    // The news and version checks. They must end by calling startSecondStage() (at once
    // or when an asynchronous check is over); without them it is called directly.
    std::function<void()> networkChecks;
    // Loads the glyph font; calls stripSized() once its strip is sized.
    std::function<void(const std::function<void()>& stripSized)> loadFont;
    // Shows a delivered note (the text of "NEW.TEMP").
    std::function<void(const QString& text)> showNote;
    // Where a delivered note waits: "NEW.TEMP" in the program's folder.
    std::function<QString()> notePath;
    // The window is asked to close (its close box, Escape) before start-up is through:
    // an update in progress stops and start-up goes on. Without it the request waits
    // for the stages, which close the window themselves.
    std::function<void()> closeRequested;

    // Closes the window for good: the designer ends for UPDATE.
    void closeForUpdate();

    void startSecondStage();
    void setStatus(const QString& text);

    QLabel* Label1;
    QProgressBar* ProgressBar1;
    QProgressBar* ProgressBar2; // "Total Progress"
    QPushButton* cancelUpdate;
    QLineEdit* Edit1; // local version number
    QLineEdit* Edit2; // update base URL
    QListWidget* ListBox1; // lines of the version file
    QTimer* Timer1;
    QTimer* Timer2;
    QTimer* Timer3;

    // Every status text shown, in order (what a user watching the label saw).
    QStringList statusHistory;

Q_SIGNALS:
    void statusChanged(const QString& text);

public:
    void reject() override;

private:
    void Timer1Timer();
    void Timer2Timer();
    void showDeliveredNote();

    bool m_stagesDone = false;
};

} // namespace morvane
