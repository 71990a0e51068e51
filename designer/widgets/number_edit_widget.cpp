#include "widgets/number_edit_widget.h"

#include "common/numbers.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <limits>

namespace morvane {

namespace {

// The widest value the field is sized for.
const QString kWidest = QStringLiteral("-99999");

bool isHistoryKey(const QKeyEvent* key)
{
    const QKeyCombination combination = key->keyCombination();
    for (const QKeySequence& sequence :
         {QKeySequence(QKeySequence::Undo), QKeySequence(QKeySequence::Redo),
          QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))})
        if (sequence.count() == 1 && sequence[0] == combination)
            return true;
    return false;
}

// Declines the field's claim on the history keys, so the window's shortcuts take them.
class HistoryKeysToWindow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride && isHistoryKey(static_cast<QKeyEvent*>(event))) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void leaveUndoToWindow(QAbstractSpinBox* field)
{
    auto* filter = new HistoryKeysToWindow(field);
    field->installEventFilter(filter);
    for (QLineEdit* edit : field->findChildren<QLineEdit*>())
        edit->installEventFilter(filter);
}

NumberEdit::NumberEdit(QWidget* parent, Kind kind) : QSpinBox(parent), m_kind(kind)
{
    leaveUndoToWindow(this);
    setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    // A value counts once committed: "-5" is not cut short at "-", and a number typed
    // digit by digit is not taken up at every digit.
    setKeyboardTracking(false);
}

void NumberEdit::setKind(Kind kind)
{
    const int held = value();
    m_kind = kind;
    // Shown again in the new form.
    lineEdit()->setText(textFromValue(held));
}

QString NumberEdit::refusedKeyHint()
{
    return QStringLiteral("Only whole numbers can be typed here, decimal or hexadecimal (0x...)");
}

std::optional<int> NumberEdit::read(const QString& text, Kind kind)
{
    return kind == Kind::Plain ? tryToInt(text.trimmed()) : tryToServerNumber(text);
}

std::optional<int> NumberEdit::typedValue() const
{
    QString text = lineEdit()->text();
    int pos = 0;
    if (validate(text, pos) != QValidator::Acceptable)
        return std::nullopt;
    return read(text, m_kind);
}

QValidator::State NumberEdit::validate(QString& text, int& /*pos*/) const
{
    // Blanks are no part of a number, even at its ends.
    if (text.contains(QLatin1Char(' ')))
        return QValidator::Invalid;
    const QString& t = text;
    const bool negative = t.startsWith(QLatin1Char('-'));
    if (negative && minimum() >= 0)
        return QValidator::Invalid;
    // What is typed on the way to a number: a sign, a "0x" or "$" not yet followed by
    // digits.
    const QString body = t.mid(negative || t.startsWith(QLatin1Char('+')) ? 1 : 0);
    if (body.isEmpty() || body.compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0 ||
        body == QLatin1String("$"))
        return QValidator::Intermediate;
    const std::optional<int> value = read(t, m_kind);
    if (!value)
        return QValidator::Invalid;
    if (*value >= minimum() && *value <= maximum())
        return QValidator::Acceptable;
    // Below a positive minimum more digits may still reach it; past the maximum or
    // below zero where no sign is allowed (a hexadecimal number wrapped past 31 bits),
    // no typing can.
    if (*value >= 0 && *value < minimum())
        return QValidator::Intermediate;
    return QValidator::Invalid;
}

int NumberEdit::valueFromText(const QString& text) const
{
    return read(text, m_kind).value_or(value());
}

QString NumberEdit::textFromValue(int value) const
{
    if (m_kind != Kind::Art)
        return QString::number(value);
    const QString hex = QString::number(qAbs(qint64(value)), 16).toUpper();
    return (value < 0 ? QStringLiteral("-0x") : QStringLiteral("0x")) + hex;
}

void NumberEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    const bool character = typed.size() == 1 && typed.at(0).isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const QString before = lineEdit()->text();
    QSpinBox::keyPressEvent(event);
    if (character && lineEdit()->text() == before && !typed.at(0).isDigit())
        Q_EMIT keyRefused(refusedKeyHint());
}

QSize NumberEdit::sizeFor(const QString& widest) const
{
    ensurePolished();
    const QFontMetrics metrics(font());
    // Room for the text, the cursor and the line edit's own margins.
    QSize text(metrics.horizontalAdvance(widest) + 6, lineEdit()->sizeHint().height());
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_SpinBox, &option, text, this);
}

QSize NumberEdit::sizeHint() const
{
    return sizeFor(kWidest);
}

QSize NumberEdit::minimumSizeHint() const
{
    return sizeFor(kWidest);
}

} // namespace morvane
