// The two dialogs for the dialog-wide settings records: "Location on Screen" (TForm9)
// and "Misc" (TForm13). They keep their control values between uses and are answered
// with "Ok" only: Escape and the window manager's close leave them open, so a value
// typed and then abandoned is never taken as the answer.
#pragma once

#include <QDialog>

class QCheckBox;
class QSpinBox;

namespace morvane {

class LocationDialog : public QDialog {
    Q_OBJECT
public:
    explicit LocationDialog(QWidget* parent = nullptr);
    QSpinBox* CSpinEdit1; // X
    QSpinBox* CSpinEdit2; // Y

public Q_SLOTS:
    void reject() override {}
};

class MiscDialog : public QDialog {
    Q_OBJECT
public:
    explicit MiscDialog(QWidget* parent = nullptr);
    QCheckBox* canNotClose;
    QCheckBox* canNotMove;

public Q_SLOTS:
    void reject() override {}
};

} // namespace morvane
