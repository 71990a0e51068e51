// The designer's number field: takes a number as the scripts write it (decimal, or
// hexadecimal after "0x"; for an art or hue number a leading 0 means hexadecimal too, as
// the server reads it), shows art numbers in hexadecimal and everything else in decimal,
// is wide enough for five digits and a sign, reports a value only when the user commits
// it (Enter, leaving the field, the arrows), so "-5" can be typed whole, and has a word
// for every key it refuses.
#pragma once

#include <QSpinBox>
#include <optional>

namespace morvane {

// The window's Undo and Redo keys (Ctrl+Z, Ctrl+Shift+Z, Ctrl+Y) reach the window's
// history while the number field has the focus, instead of the field's own undo of
// its typing, which after Enter has nothing left to take back.
void leaveUndoToWindow(QAbstractSpinBox* field);

class NumberEdit : public QSpinBox {
    Q_OBJECT
public:
    // What the field holds, which decides how it reads and shows numbers.
    enum class Kind {
        Plain, // places, sizes, ids, pages: decimal shown; "0x" read as hexadecimal
        Art,   // a gump or item number: shown as "0x13BE"; a leading 0 is hexadecimal
        Hue,   // a hue: shown in decimal; a leading 0 is hexadecimal
    };

    explicit NumberEdit(QWidget* parent = nullptr, Kind kind = Kind::Plain);

    Kind kind() const { return m_kind; }
    void setKind(Kind kind);

    // The number the field's text stands for when it is one in range; nothing otherwise.
    // Unlike value(), it follows the text before the user commits it.
    std::optional<int> typedValue() const;
    // The number a text stands for in a field of this kind, in range or not.
    static std::optional<int> read(const QString& text, Kind kind);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // What the status line says when a key was refused.
    static QString refusedKeyHint();

Q_SIGNALS:
    // A character key that a whole number cannot hold was typed and ignored.
    void keyRefused(const QString& hint);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    QValidator::State validate(QString& text, int& pos) const override;
    int valueFromText(const QString& text) const override;
    QString textFromValue(int value) const override;

private:
    QSize sizeFor(const QString& widest) const;

    Kind m_kind;
};

} // namespace morvane
