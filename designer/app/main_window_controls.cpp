/*
 * Builds ready-set widgets and timers for the main window's panels and tool bars, each a new
 * object handed to the parent it is given, so Qt deletes it with that parent.
 */
#include "app/main_window_controls.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <limits>

namespace morvane {

QLabel* bigLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setPixelSize(16);
    label->setFont(f);
    return label;
}

QWidget* spacer(int width, QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setFixedWidth(width);
    return w;
}

QPushButton* panelButton(const QString& caption, const QString& name, const QString& hint, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    // The side panel is narrow: a long caption gets a smaller font rather than losing
    // its first and last letters.
    QFont f = b->font();
    // A font sized in points reports a pixel size of -1, so the first step starts from the size
    // QFontInfo resolves. From 12 pixels the steps are 11, 10, 9, ending early once the caption
    // fits 86 pixels.
    while (QFontMetrics(f).horizontalAdvance(caption) > 86 && f.pixelSize() != 9) {
        f.setPixelSize(f.pixelSize() > 0 ? f.pixelSize() - 1 : QFontInfo(f).pixelSize() - 1);
        b->setFont(f);
    }
    return b;
}

QSpinBox* spinEdit(const QString& name, const QString& hint, QWidget* parent, QSpinBox* made)
{
    QSpinBox* s = made ? made : new QSpinBox(parent);
    s->setObjectName(name);
    s->setToolTip(hint);
    // The range is set explicitly because a new QSpinBox stops at 99.
    s->setRange(0, std::numeric_limits<int>::max());
    return s;
}

QTimer* namedTimer(QObject* parent, const QString& name, int interval)
{
    auto* t = new QTimer(parent);
    t->setObjectName(name);
    t->setInterval(interval);
    return t;
}

} // namespace morvane
