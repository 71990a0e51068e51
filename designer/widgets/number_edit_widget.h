// The Modify panel's number fields (X, Y, X2, Y2): wide enough for five digits and a
// sign, a value reported only when the user commits it (Enter, leaving the field, the
// arrows), so "-5" can be typed whole, and a word for every key they refuse.
#pragma once

#include <QSpinBox>

namespace morvane {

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
