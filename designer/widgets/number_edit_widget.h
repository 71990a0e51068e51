// The Modify panel's number fields (X, Y, X2, Y2): wide enough for five digits and a
// sign, a value reported only when the user commits it (Enter, leaving the field, the
// arrows), so "-5" can be typed whole, and a word for every key they refuse.
#pragma once

#include <QSpinBox>

namespace morvane {

// The window's Undo and Redo keys (Ctrl+Z, Ctrl+Shift+Z, Ctrl+Y) reach the window's
// history while the number field has the focus, instead of the field's own undo of
// its typing, which after Enter has nothing left to take back.
void leaveUndoToWindow(QAbstractSpinBox* field);

class NumberEdit : public QSpinBox {
    Q_OBJECT
public:
    explicit NumberEdit(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // What the status line says when a key was refused.
    static QString refusedKeyHint();

Q_SIGNALS:
    // A character key that a whole number cannot hold was typed and ignored.
    void keyRefused(const QString& hint);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QSize sizeFor(const QString& widest) const;
};

} // namespace morvane
