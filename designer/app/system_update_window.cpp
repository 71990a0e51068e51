/*
 * Runs the start-up work in two stages behind a modal progress window. Timer1's handler loads the
 * settings, then stops, hands over to the network checks or starts Timer2, whose handler shows a
 * delivered note, loads the font and accepts the dialog. The outside work is done by callbacks,
 * each tested before it is called. Until m_stagesDone is set, a request to close goes to
 * closeRequested instead of closing the window.
 */
#include "app/system_update_window.h"

#include "common/text_lines.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace morvane {

namespace {

// The timer fires once, from the event loop, so whoever starts it returns before the handler runs.
// The parent owns it.
QTimer* oneShot(QObject* parent, const QString& name)
{
    auto* t = new QTimer(parent);
    t->setObjectName(name);
    t->setInterval(1);
    t->setSingleShot(true);
    return t;
}

} // namespace

SystemUpdateWindow::SystemUpdateWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm15"));
    setWindowTitle(QStringLiteral("System Update"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    Label1 = new QLabel(QStringLiteral("Error On update"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // A long error wraps, and the window grows to show it whole.
    Label1->setWordWrap(true);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar2 = new QProgressBar(this);
    ProgressBar2->setObjectName(QStringLiteral("ProgressBar2"));
    ProgressBar2->setRange(0, 4);
    ProgressBar2->setValue(0);
    cancelUpdate = new QPushButton(QStringLiteral("Cancel Update"), this);
    cancelUpdate->setObjectName(QStringLiteral("Button1"));
    cancelUpdate->hide();
    connect(cancelUpdate, &QPushButton::clicked, this, &QDialog::reject);

    // Hidden data of the update client and the glyph font.
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->hide();
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->hide();
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->hide();

    auto* box = new QVBoxLayout(this);
    box->addWidget(Label1);
    box->addWidget(ProgressBar1);
    box->addWidget(new QLabel(QStringLiteral("Total Progress"), this));
    box->addWidget(ProgressBar2);
    box->addWidget(cancelUpdate);
    // The width is fixed; the height follows the status text and the button.
    box->setSizeConstraint(QLayout::SetFixedSize);
    // The label gets what the margins leave of 320 pixels: with 9 on each side, 302. A fixed width
    // makes long text wrap and add height.
    Label1->setFixedWidth(320 - box->contentsMargins().left() - box->contentsMargins().right());

    Timer1 = oneShot(this, QStringLiteral("Timer1"));
    Timer2 = oneShot(this, QStringLiteral("Timer2"));
    Timer3 = oneShot(this, QStringLiteral("Timer3"));
    connect(Timer1, &QTimer::timeout, this, &SystemUpdateWindow::Timer1Timer);
    connect(Timer2, &QTimer::timeout, this, &SystemUpdateWindow::Timer2Timer);
}

void SystemUpdateWindow::setStatus(const QString& text)
{
    Label1->setText(text);
    statusHistory.append(text);
    Q_EMIT statusChanged(text);
}

// Cancel Update and the Escape key both arrive here; while the stages run, the dialog stays open
// unless the callback closes it.
void SystemUpdateWindow::reject()
{
    if (m_stagesDone) {
        QDialog::reject();
        return;
    }
    if (closeRequested)
        closeRequested();
}

// Calls done() directly, so closeRequested is not asked; the Rejected result differs from the
// Accepted one of a completed start.
void SystemUpdateWindow::closeForUpdate()
{
    m_stagesDone = true;
    done(QDialog::Rejected);
}

void SystemUpdateWindow::startSecondStage() { Timer2->start(); }

void SystemUpdateWindow::Timer1Timer()
{
    ProgressBar2->setValue(0);
    Timer1->stop();
    setStatus(QStringLiteral("Loading Saved data"));
    if (loadSettings)
        loadSettings();
    ProgressBar2->setValue(ProgressBar2->value() + 1);
    // A true result ends the stage with the window still open: Timer2 is not started, so going on
    // takes a call to startSecondStage(). The same holds once networkChecks has taken over.
    if (defaultsFlag && defaultsFlag())
        return;
    if (networkChecks)
        networkChecks();
    else
        startSecondStage();
}

void SystemUpdateWindow::Timer2Timer()
{
    Timer2->stop();
    setStatus(QStringLiteral("Checking Data"));
    showDeliveredNote();
    setStatus(QStringLiteral("Loading Font engine..."));
    // Paints the new status at once, since loading the font may keep the event loop from doing so.
    Label1->repaint();
    ProgressBar2->setValue(ProgressBar2->value() + 1);
    QApplication::processEvents();
    if (QFile::exists(QStringLiteral("UO0.CORE")) && loadFont) {
        // With a range of 0 to 1 the bar jumps from empty to full when loadFont calls the function
        // it is given.
        ProgressBar1->setRange(0, 1);
        ProgressBar1->setValue(0);
        loadFont([this] { ProgressBar1->setValue(1); });
    }
    ProgressBar2->setValue(ProgressBar2->value() + 1);
    m_stagesDone = true;
    accept();
}

void SystemUpdateWindow::showDeliveredNote()
{
    // A note delivered with an update is shown once: it is gone before it shows, so
    // not even a designer ended while it is open shows it again.
    const QString path = notePath ? notePath() : QString();
    QFile note(path);
    if (path.isEmpty() || !note.exists())
        return;
    const bool read = note.open(QIODevice::ReadOnly);
    const QString text = read ? splitLines(note.readAll()).join(QLatin1Char('\n')) : QString();
    // Closed before removal, because Windows does not normally delete a file that is still open.
    note.close();
    QFile::remove(path);
    if (read && showNote)
        showNote(text);
}

} // namespace morvane
