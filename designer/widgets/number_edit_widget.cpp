#include "widgets/number_edit_widget.h"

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

NumberEdit::NumberEdit(QWidget* parent) : QSpinBox(parent)
{
    leaveUndoToWindow(this);
    setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    // A value counts once committed: "-5" is not cut short at "-", and a number typed
    // digit by digit is not taken up at every digit.
    setKeyboardTracking(false);
}

QString NumberEdit::refusedKeyHint()
{
    return QStringLiteral("Only whole numbers can be typed here");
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
