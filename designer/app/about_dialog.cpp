/*
 * Builds the about box: a picture painted in code, a title, a line of text that reacts to clicks,
 * and a button that closes it. The constructor sets up everything, including an event filter on
 * the clickable label. That filter is the only behaviour added afterwards and relies on m_site to
 * recognise the label.
 */
#include "app/about_dialog.h"

#include "common/app_info.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace morvane {

namespace {

// A small emblem drawn in code: a stone gump frame with a gold gem.
QPixmap emblem()
{
    // The shapes are centred on the 96 pixel square. With its outline, a rectangle at 8 of size 79
    // covers pixels 8 to 87 and leaves a margin of 8 on both sides; the inner one covers 16 to 79.
    QImage image(96, 96, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setPen(QColor(120, 110, 95));
    p.setBrush(QColor(88, 82, 72));
    p.drawRect(8, 8, 79, 79);
    p.setBrush(QColor(150, 140, 120));
    p.drawRect(16, 16, 63, 63);
    p.setBrush(QColor(212, 170, 60));
    p.setPen(QColor(120, 90, 20));
    // A diamond around the centre (48, 48), reaching 20 pixels sideways and 22 up and down.
    const QPoint gem[] = {{48, 26}, {68, 48}, {48, 70}, {28, 48}};
    p.drawPolygon(gem, 4);
    return QPixmap::fromImage(image);
}

} // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm10"));
    setWindowTitle(kApplicationTitle);
    setModal(true);
    setAutoFillBackground(true);
    // Set on the dialog, the palette also reaches its child labels, so the title shows white on
    // black without a style of its own.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(emblem());
    picture->setAlignment(Qt::AlignCenter);
    auto* title = new QLabel(kMainWindowCaption, this);
    title->setAlignment(Qt::AlignCenter);
    auto* site = new QLabel(QStringLiteral("Website is closed."), this);
    site->setObjectName(QStringLiteral("Label1"));
    site->setAlignment(Qt::AlignCenter);
    site->setStyleSheet(QStringLiteral("color: #4080ff;"));
    site->setCursor(Qt::PointingHandCursor);
    // A click asks the system to open the label's text as a document, as it always has.
    site->installEventFilter(this);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("Button1"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* box = new QVBoxLayout(this);
    box->addWidget(picture);
    box->addWidget(title);
    box->addWidget(site);
    box->addWidget(close, 0, Qt::AlignCenter);
    // Must follow the last addWidget(): the size hint comes from the filled layout, and the window
    // can't be resized afterwards.
    setFixedSize(sizeHint());
    // Until this is set, the filter installed above matches no object and passes events on.
    m_site = site;
}

// Reacts to the release of any mouse button over the label. The event then goes on to the base
// class, so the click isn't swallowed here.
bool AboutDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_site && event->type() == QEvent::MouseButtonRelease)
        QDesktopServices::openUrl(QUrl::fromUserInput(m_site->text()));
    return QDialog::eventFilter(watched, event);
}

} // namespace morvane
