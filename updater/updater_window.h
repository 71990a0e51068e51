// UPDATE's one window ("Please stand by..."): one second after it appears it puts the
// downloaded designer build in place, starts the designer and closes. When the build is
// refused or cannot be put in place, the window says why before the running build is
// started again: until "Ok", the close box, or a few seconds have passed.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QDir>
#include <functional>

class QLabel;
class QPushButton;
class QTimer;

namespace morvane {

class UpdaterWindow : public QDialog {
    Q_OBJECT
public:
    UpdaterWindow(const QDir& folder, const QByteArray& publicKey, QWidget* parent = nullptr);

    // UPDATE's exit status: 0 when the new build was installed, 1 otherwise (nothing
    // to install, refused, or the swap failed).
    int exitStatus() const { return m_installed ? 0 : 1; }

    // How the designer is started in the folder; tests record it instead.
    std::function<void(const QString& program, const QString& folder)> startDesigner;
    // How long a refusal stays on screen by itself.
    static constexpr int kMessageMs = 8000;

    void reject() override;

private:
    void Timer1Timer();
    void finish();

    QDir m_folder;
    QByteArray m_publicKey;
    QLabel* m_label;
    QPushButton* m_ok;
    QTimer* m_timer;
    bool m_installed = false;
    bool m_finished = false;
};

} // namespace morvane
