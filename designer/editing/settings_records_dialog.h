// The two dialogs for the dialog-wide settings records: "Location on Screen" (TForm9)
// and "Misc" (TForm13). They keep their control values between uses.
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
};

class MiscDialog : public QDialog {
    Q_OBJECT
public:
    explicit MiscDialog(QWidget* parent = nullptr);
    QCheckBox* canNotClose;
    QCheckBox* canNotMove;
};

} // namespace morvane
