#include "app/system_update_window.h"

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
    connect(cancelUpdate, &QPushButton::clicked, this, &QDialog::close);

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
    setFixedSize(QSize(320, sizeHint().height()));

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

void SystemUpdateWindow::startSecondStage() { Timer2->start(); }

void SystemUpdateWindow::Timer1Timer()
{
    ProgressBar2->setValue(0);
    Timer1->stop();
    setStatus(QStringLiteral("Loading Saved data"));
    if (loadSettings)
        loadSettings();
    ProgressBar2->setValue(ProgressBar2->value() + 1);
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
    // A note delivered with an update is shown once, then removed.
    QFile note(QStringLiteral("NEW.TEMP"));
    if (note.exists()) {
        if (note.open(QIODevice::ReadOnly)) {
            const QString text = QString::fromLatin1(note.readAll());
            note.close();
            if (showNote)
                showNote(text);
        }
        QFile::remove(QStringLiteral("NEW.TEMP"));
    }
    setStatus(QStringLiteral("Loading Font engine..."));
    Label1->repaint();
    ProgressBar2->setValue(ProgressBar2->value() + 1);
    QApplication::processEvents();
    if (QFile::exists(QStringLiteral("UO0.CORE")) && loadFont) {
        ProgressBar1->setRange(0, 1);
        ProgressBar1->setValue(0);
        loadFont([this] { ProgressBar1->setValue(1); });
    }
    ProgressBar2->setValue(ProgressBar2->value() + 1);
    accept();
}

} // namespace morvane
