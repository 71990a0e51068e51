// Small builders of the controls the main window's panels and tool bars share.
#pragma once

#include <QString>

class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;
class QObject;
class QWidget;

namespace morvane {

// A label in the panels' larger type.
QLabel* bigLabel(const QString& text, QWidget* parent);
// An empty widget of that width, to space tool bar entries.
QWidget* spacer(int width, QWidget* parent);
// A push button whose long caption gets a smaller font rather than losing letters.
QPushButton* panelButton(const QString& caption, const QString& name, const QString& hint, QWidget* parent);
// A spin edit taking 0 and above: a plain one, or the given one (a number field).
QSpinBox* spinEdit(const QString& name, const QString& hint, QWidget* parent, QSpinBox* made = nullptr);
// A named timer of that interval, not started.
QTimer* namedTimer(QObject* parent, const QString& name, int interval);

} // namespace morvane
