#include "updater_window.h"

#include "update/executable_swap.h"
#include "update/update_source.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

namespace morvane {

UpdaterWindow::UpdaterWindow(const QDir& folder, const QByteArray& publicKey, QWidget* parent)
    : QDialog(parent), m_folder(folder), m_publicKey(publicKey)
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Please stand by..."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* label = new QLabel(QStringLiteral("Completeing Update"), this);
    label->setObjectName(QStringLiteral("Label1"));
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(32);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(label);
    setFixedSize(qMax(292, label->sizeHint().width()), 36);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(1000);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &UpdaterWindow::Timer1Timer);
    m_timer->start();
}

void UpdaterWindow::Timer1Timer()
{
    const SwapOutcome outcome = swapInNewBuild(m_folder, m_publicKey);
    m_installed = outcome.kind == SwapOutcome::Kind::Swapped;
    if (!outcome.detail.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(outcome.detail));
    // The designer starts again in every case: the new build, or the old one when the
    // swap could not be made. A failure to start it is not reported.
    QProcess::startDetached(m_folder.absoluteFilePath(kDesignerProgram), {}, m_folder.absolutePath());
    close();
}

} // namespace morvane
