/*
 * Swaps in the new designer build once, then starts the designer and closes the window. The
 * constructor arms a single-shot timer, so the swap waits until the event loop runs. An outcome
 * without detail text goes straight to finish(). Otherwise the text stays on screen until the
 * button, reject() or a second timer calls finish(), where m_finished lets only the first call
 * act.
 */
#include "updater_window.h"

#include "update/executable_swap.h"
#include "update/update_source.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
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
    m_label = new QLabel(QStringLiteral("Completeing Update"), this);
    m_label->setObjectName(QStringLiteral("Label1"));
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(32);
    m_label->setFont(font);
    m_label->setAlignment(Qt::AlignCenter);
    m_ok = new QPushButton(QStringLiteral("Ok"), this);
    m_ok->setObjectName(QStringLiteral("Button1"));
    m_ok->hide();
    connect(m_ok, &QPushButton::clicked, this, &UpdaterWindow::finish);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_label);
    box->addWidget(m_ok);
    setFixedSize(qMax(292, m_label->sizeHint().width()), 36);
    // Needs the final size: on a 1920 by 1040 area at the origin, a 292 by 36 window moves to 959
    // - 145, 519 - 17, that is 814, 502.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    startDesigner = [](const QString& program, const QString& where) {
        // A failure to start the designer is not reported.
        QProcess::startDetached(program, {}, where);
    };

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
    // Stored before finish(), because exitStatus() is read once the window has closed. The detail
    // text, not this flag, decides whether the window stays.
    m_installed = outcome.kind == SwapOutcome::Kind::Swapped;
    if (outcome.detail.isEmpty()) {
        finish();
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(outcome.detail));
    // The user sees why the running build comes back.
    QFont font = m_label->font();
    font.setPixelSize(14);
    m_label->setFont(font);
    m_label->setWordWrap(true);
    m_label->setText(outcome.detail + QStringLiteral("\n\nThe designer starts as it was."));
    m_ok->show();
    m_ok->setDefault(true);
    m_ok->setFocus();
    layout()->setContentsMargins(12, 12, 12, 12);
    // Lifts the constructor's fixed size, which would otherwise clip the message. Width is set
    // before height, since the height of wrapped text depends on it.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setFixedWidth(qMax(width(), 360));
    setFixedHeight(layout()->totalHeightForWidth(width()));
    setWindowTitle(QStringLiteral("UPDATE"));
    QTimer::singleShot(kMessageMs, this, &UpdaterWindow::finish);
}

// Escape and a window close both arrive here; with the button still hidden they are ignored.
void UpdaterWindow::reject()
{
    // Before the swap the window stays; after a refusal closing it goes on.
    if (m_finished)
        QDialog::reject();
    else if (m_ok->isVisible())
        finish();
}

void UpdaterWindow::finish()
{
    if (m_finished)
        return;
    // Set before done(), so a late click or timer cannot start the designer twice.
    m_finished = true;
    // The designer starts again in every case: the new build, or the old one when the
    // swap could not be made.
    startDesigner(m_folder.absoluteFilePath(kDesignerProgram), m_folder.absolutePath());
    done(QDialog::Accepted);
}

} // namespace morvane
