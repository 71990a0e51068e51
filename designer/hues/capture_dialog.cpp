#include "hues/capture_dialog.h"

#include <QCloseEvent>
#include <QCursor>
#include <QLabel>
#include <QTimer>

namespace morvane {

namespace {

constexpr int kLastStep = 5;

QString countdownText(int seconds)
{
    return QStringLiteral("Capture in %1 Seconds").arg(seconds);
}

// The prompt runs the dialog's full width: where the system font is wider, it gets a
// smaller font rather than losing its last letters.
QLabel* label(const char* name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont font = l->font();
    font.setPixelSize(19);
    while (QFontMetrics(font).horizontalAdvance(text) > 316 && font.pixelSize() > 10)
        font.setPixelSize(font.pixelSize() - 1);
    l->setFont(font);
    return l;
}

} // namespace

CaptureDialog::CaptureDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm18"));
    setWindowTitle(QStringLiteral("Capture"));
    setModal(true);
    // No close box and no system menu.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(319, 50);

    QLabel* prompt = label("Label1", QStringLiteral("MOVE THE MOUSE INTO POSISION"), this);
    prompt->setGeometry(0, 0, 318, 24);
    m_countdown = label("Label2", countdownText(5), this);
    m_countdown->setGeometry(65, 24, 254, 24);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &CaptureDialog::Timer1Timer);
}

void CaptureDialog::start()
{
    m_countdown->setText(countdownText(3));
    m_step = 2;
    m_last = ScreenPixel();
    m_timer->start();
}

void CaptureDialog::Timer1Timer()
{
    if (m_step != kLastStep) {
        ++m_step;
        m_countdown->setText(countdownText(kLastStep - m_step));
        return;
    }
    m_last = m_readPixel ? m_readPixel(QCursor::pos()) : ScreenPixel();
    m_timer->stop();
    m_step = 0;
    done(QDialog::Accepted);
}

void CaptureDialog::closeEvent(QCloseEvent* event)
{
    // The window manager's close does not stop a running countdown either.
    if (m_timer->isActive())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

} // namespace morvane
