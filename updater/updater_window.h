// UPDATE's one window ("Please stand by..."): one second after it appears it puts the
// downloaded designer build in place, starts the designer and closes.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QDir>

class QTimer;

namespace morvane {

class UpdaterWindow : public QDialog {
    Q_OBJECT
public:
    UpdaterWindow(const QDir& folder, const QByteArray& publicKey, QWidget* parent = nullptr);

    // UPDATE's exit status: 0 when the new build was installed, 1 otherwise (nothing
    // to install, refused, or the swap failed).
    int exitStatus() const { return m_installed ? 0 : 1; }

private:
    void Timer1Timer();

    QDir m_folder;
    QByteArray m_publicKey;
    QTimer* m_timer;
    bool m_installed = false;
};

} // namespace morvane
