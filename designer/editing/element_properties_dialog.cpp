/*
 * Turns one element record into a form and back, driven by the field list of its kind. A field's
 * name decides its editor, its caption and whether a pick button stands beside it. showRecord()
 * rebuilds the rows and stores two baselines per field, the record's value and the text its editor
 * shows; values() compares the editors with them, so untouched fields return their stored value
 * and edited ones are converted. Ok runs okClick(), where a check that throws prevents accept().
 * The lists share one index, so showRecord() has to fill them before the other methods have fields
 * to work on.
 */
#include "editing/element_properties_dialog.h"

#include "common/error.h"
#include "common/numbers.h"
#include "document/element_kinds.h"
#include "document/element_list.h"
#include "editing/later_records.h"
#include "rendering/image_library.h"
#include "widgets/number_edit_widget.h"
#include "widgets/questions_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>

namespace morvane {

namespace {

// Line and Picture share a one-line editor, Html and Events a multi-line one. Html and Events stay
// apart because values() treats their line breaks differently.
enum class FieldType { Number, Flag, Line, Html, Picture, Events };

bool isHtml(const QString& kind)
{
    return kind == kw::HTMLGUMP || kind == kw::DHTMLGUMP;
}

// Picks the editor by field name; the kind matters only for "text". A name not listed falls
// through to Number, so a new field that holds words must be added here, or its text would show as
// 0.
FieldType typeOf(const QString& kind, const QString& field)
{
    if (field == QLatin1String("background") || field == QLatin1String("scrollbar") ||
        field == QLatin1String("checked") || field == QLatin1String("close"))
        return FieldType::Flag;
    if (field == QLatin1String("line"))
        return FieldType::Line;
    if (field == QLatin1String("arguments"))
        return FieldType::Line;
    if (field == QLatin1String("events"))
        return FieldType::Events;
    if (field == QLatin1String("text"))
        return isHtml(kind) ? FieldType::Html : FieldType::Line;
    if (field == QLatin1String("picture"))
        return FieldType::Picture;
    return FieldType::Number;
}

QString labelOf(const QString& field)
{
    static const QHash<QString, QString> labels = {
        {QStringLiteral("x"), QStringLiteral("X")},
        {QStringLiteral("y"), QStringLiteral("Y")},
        {QStringLiteral("width"), QStringLiteral("Width")},
        {QStringLiteral("height"), QStringLiteral("Height")},
        {QStringLiteral("picture"), QStringLiteral("Picture")},
        {QStringLiteral("hue"), QStringLiteral("Hue")},
        {QStringLiteral("background"), QStringLiteral("Background")},
        {QStringLiteral("scrollbar"), QStringLiteral("Scroll bar")},
        {QStringLiteral("text"), QStringLiteral("Text")},
        {QStringLiteral("id"), QStringLiteral("Id")},
        {QStringLiteral("limit"), QStringLiteral("Longest text")},
        {QStringLiteral("off"), QStringLiteral("Unchecked art")},
        {QStringLiteral("on"), QStringLiteral("Checked art")},
        {QStringLiteral("checked"), QStringLiteral("Checked")},
        {QStringLiteral("group"), QStringLiteral("Group")},
        {QStringLiteral("item"), QStringLiteral("Item")},
        {QStringLiteral("line"), QStringLiteral("Script line")},
        {QStringLiteral("cliloc"), QStringLiteral("Text number")},
        {QStringLiteral("colour"), QStringLiteral("Colour (15 bits)")},
        {QStringLiteral("arguments"), QStringLiteral("Arguments")},
        {QStringLiteral("up"), QStringLiteral("Released art")},
        {QStringLiteral("down"), QStringLiteral("Pressed art")},
        {QStringLiteral("close"), QStringLiteral("Close on Click")},
        {QStringLiteral("page"), QStringLiteral("Page")},
        {QStringLiteral("itemx"), QStringLiteral("Item X")},
        {QStringLiteral("itemy"), QStringLiteral("Item Y")},
        {QStringLiteral("events"), QStringLiteral("Events")},
    };
    // A field without a caption here shows its own name.
    return labels.value(field, field);
}

// The objectName of a field's editor: "FieldX", "FieldScrollbar".
QString editorName(const QString& field)
{
    return QStringLiteral("Field") + field.left(1).toUpper() + field.mid(1);
}

// Art numbers show in hexadecimal, hues in decimal; both read a leading 0 as the server
// does.
NumberEdit::Kind numberKindOf(const QString& field)
{
    if (field == QLatin1String("hue"))
        return NumberEdit::Kind::Hue;
    if (field == QLatin1String("off") || field == QLatin1String("on") || field == QLatin1String("up") ||
        field == QLatin1String("down") || field == QLatin1String("item"))
        return NumberEdit::Kind::Art;
    return NumberEdit::Kind::Plain;
}

// Each field named here must get a one-line or a number editor from makeEditor(), because pick()
// casts without checking.
bool hasPicker(const QString& field)
{
    return field == QLatin1String("picture") || field == QLatin1String("hue") ||
           field == QLatin1String("off") || field == QLatin1String("on") || field == QLatin1String("up") ||
           field == QLatin1String("down") || field == QLatin1String("item");
}

} // namespace

ElementPropertiesDialog::ElementPropertiesDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ElementProperties"));
    setWindowTitle(QStringLiteral("Properties"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    m_form = new QWidget(this);
    m_form->setObjectName(QStringLiteral("Fields"));
    m_formLayout = new QFormLayout(m_form);
    m_formLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_form, 1);
    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("Hint"));
    column->addWidget(m_hint);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OkButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelButton"));
    column->addWidget(buttons);
    // Ok calls okClick() instead of accept(), so the checks run first. m_questions is read at the
    // click, which lets setQuestions() come after construction.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (m_questions)
            runGuarded(*m_questions, this, [this] { okClick(); });
        else
            okClick();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void ElementPropertiesDialog::showRecord(const QStringList& record)
{
    m_kind = record.value(0);
    const LaterKind* kind = laterKind(m_kind);
    // An unknown kind leaves the field list empty: the form then has no rows and values() returns
    // an empty list.
    m_fields = kind ? kind->fields : QStringList();
    m_shown.clear();
    m_shownText.clear();
    m_editors.clear();
    m_pickButtons.clear();
    m_hint->clear();
    // removeRow() also deletes the widgets of the row, so the editors of the previous record go
    // here. The hashes that pointed to them were emptied just above.
    while (m_formLayout->rowCount() > 0)
        m_formLayout->removeRow(0);
    setWindowTitle(laterKindCaption(m_kind));
    for (int i = 0; i < m_fields.size(); ++i) {
        const QString& field = m_fields[i];
        const QString value = record.value(i + 1);
        m_shown.append(value);
        QWidget* editor = makeEditor(field, value);
        editor->setObjectName(editorName(field));
        m_editors.insert(field, editor);
        QWidget* row = editor;
        if (hasPicker(field)) {
            row = new QWidget(m_form);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            line->addWidget(editor, 1);
            auto* pickButton = new QPushButton(QStringLiteral("Pick..."), row);
            pickButton->setObjectName(QStringLiteral("Pick") + field.left(1).toUpper() + field.mid(1));
            line->addWidget(pickButton);
            m_pickButtons.insert(field, pickButton);
            // The field name is captured by copy: `field` refers into m_fields, which the next
            // showRecord() replaces.
            connect(pickButton, &QPushButton::clicked, this, [this, field] {
                if (m_questions)
                    runGuarded(*m_questions, this, [this, field] { pick(field); });
                else
                    pick(field);
            });
        }
        // A check box carries its caption itself, so its row gets an empty label.
        const bool flag = typeOf(m_kind, field) == FieldType::Flag;
        m_formLayout->addRow(flag ? QString() : labelOf(field), row);
    }
    // The baseline is read back from the editors rather than taken from the record, because an
    // editor may show a value differently. A flag stored as "2" shows as checked and reads "1"
    // here; events stored with "\r\n" read back with "\n". Compared with the record itself, such
    // fields would look edited. The casts must match those in values().
    for (const QString& field : m_fields) {
        QWidget* editor = m_editors.value(field);
        if (auto* number = qobject_cast<NumberEdit*>(editor))
            m_shownText.append(number->text());
        else if (auto* line = qobject_cast<QLineEdit*>(editor))
            m_shownText.append(line->text());
        else if (auto* html = qobject_cast<QPlainTextEdit*>(editor))
            m_shownText.append(html->toPlainText());
        else if (auto* box = qobject_cast<QCheckBox*>(editor))
            m_shownText.append(box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        else
            m_shownText.append(QString());
    }
    if (!m_fields.isEmpty())
        if (QWidget* first = m_editors.value(m_fields.first()))
            first->setFocus();
    adjustSize();
}

QWidget* ElementPropertiesDialog::makeEditor(const QString& field, const QString& value)
{
    switch (typeOf(m_kind, field)) {
    case FieldType::Flag: {
        auto* box = new QCheckBox(labelOf(field), m_form);
        // Anything but "0" and the empty string counts as checked.
        box->setChecked(value != QLatin1String("0") && !value.isEmpty());
        return box;
    }
    case FieldType::Html:
    case FieldType::Events: {
        auto* edit = new QPlainTextEdit(m_form);
        edit->setPlainText(value);
        // Tab moves on to the next field instead of being typed into the text.
        edit->setTabChangesFocus(true);
        edit->setMinimumSize(280, 90);
        return edit;
    }
    case FieldType::Line:
    case FieldType::Picture: {
        auto* edit = new QLineEdit(value, m_form);
        edit->setMinimumWidth(200);
        return edit;
    }
    case FieldType::Number:
        break;
    }
    // Only Number leaves the switch; the other types have returned by now.
    auto* edit = new NumberEdit(m_form, numberKindOf(field));
    // checkNumbers() names this same range in its message, so the two have to change together.
    edit->setRange(0, std::numeric_limits<int>::max());
    // A value that holds no number shows 0; it is kept as it was unless edited.
    edit->setValue(qMax(0, toIntDefault(value, 0)));
    connect(edit, &NumberEdit::keyRefused, m_hint, &QLabel::setText);
    return edit;
}

// Opens the picker that suits the field and writes the choice into its editor. A picker that is
// not set, or one that returns nothing, leaves the editor as it was. The casts rely on typeOf()
// giving "picture" a QLineEdit and the other pickable fields a NumberEdit.
void ElementPropertiesDialog::pick(const QString& field)
{
    QWidget* editor = m_editors.value(field);
    if (field == QLatin1String("picture")) {
        auto* edit = static_cast<QLineEdit*>(editor);
        if (pickPicture)
            if (const auto chosen = pickPicture(edit->text()))
                edit->setText(*chosen);
        return;
    }
    auto* number = static_cast<NumberEdit*>(editor);
    if (field == QLatin1String("item")) {
        // The picker opens on the number as typed; when typedValue() has none, value() is used.
        if (pickItem)
            if (const auto item = pickItem(number->typedValue().value_or(number->value())))
                number->setValue(*item);
        return;
    }
    if (field == QLatin1String("hue")) {
        if (pickHue)
            if (const auto hue = pickHue(QString::number(number->typedValue().value_or(number->value()))))
                number->setValue(toInt(*hue));
        return;
    }
    // A switch's or a button plate's art is the gump picture named by its hexadecimal
    // number.
    if (!pickPicture)
        return;
    const QString current = gumpPictureName(number->typedValue().value_or(number->value()));
    const auto chosen = pickPicture(current);
    if (!chosen)
        return;
    bool ok = false;
    // Only the part before the first dot is read, as base 16: "00D2.png" gives 210. A name such as
    // "scroll.png" is no such number and is refused below, before the editor changes.
    const int art = chosen->section(QLatin1Char('.'), 0, 0).toInt(&ok, 16);
    if (!ok || art < 0)
        throw Error(QStringLiteral("'%1' is named by no art number; %2 shows only pictures named by their "
                                   "hexadecimal art number")
                        .arg(*chosen, field == QLatin1String("up") || field == QLatin1String("down")
                                          ? QStringLiteral("a button with an item picture")
                                          : QStringLiteral("a check box or radio button")));
    number->setValue(art);
}

// Throws at the first number editor whose input is not acceptable, in field order, naming the
// field by its caption. Editors of other types fail the cast and are skipped.
void ElementPropertiesDialog::checkNumbers() const
{
    for (const QString& field : m_fields) {
        auto* number = qobject_cast<NumberEdit*>(m_editors.value(field));
        if (!number)
            continue;
        if (!number->hasAcceptableInput())
            throw Error(QStringLiteral("%1: '%2' is not a valid integer value from 0 to %3")
                            .arg(labelOf(field), number->text())
                            .arg(std::numeric_limits<int>::max()));
    }
}

// Gives one value per field without the kind line, so entry i belongs on line i + 1 of the record.
QStringList ElementPropertiesDialog::values() const
{
    QStringList out;
    for (int i = 0; i < m_fields.size(); ++i) {
        QWidget* editor = m_editors.value(m_fields[i]);
        QString now;
        if (auto* number = qobject_cast<NumberEdit*>(editor))
            now = number->text();
        else if (auto* line = qobject_cast<QLineEdit*>(editor))
            now = line->text();
        else if (auto* html = qobject_cast<QPlainTextEdit*>(editor))
            now = html->toPlainText();
        else if (auto* box = qobject_cast<QCheckBox*>(editor))
            now = box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        // An editor that shows its opening text again counts as untouched, even if it was changed
        // in between. A number field that held "-5" shows 0 and returns "-5" here.
        if (now == m_shownText.value(i)) {
            out.append(m_shown.value(i));
            continue;
        }
        // Edited numbers are written in decimal whatever the editor displays: art shown as
        // hexadecimal D2 becomes "210".
        if (auto* number = qobject_cast<NumberEdit*>(editor))
            now = QString::number(number->typedValue().value_or(number->value()));
        else if (qobject_cast<QPlainTextEdit*>(editor) && typeOf(m_kind, m_fields[i]) == FieldType::Events)
            // Events keep their lines, as a button's do.
            now.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        else if (qobject_cast<QPlainTextEdit*>(editor))
            // The record keeps one line per field; in HTML a line break is a space.
            now.replace(QLatin1String("\r\n"), QLatin1String(" "))
                .replace(QLatin1Char('\n'), QLatin1Char(' '));
        out.append(now);
    }
    return out;
}

// Runs the checks from the single field to the whole: first the numbers, then each value, then the
// caller's rule. Each may throw, and accept() comes last, so a refusal leaves the dialog open with
// the user's input in place.
void ElementPropertiesDialog::okClick()
{
    checkNumbers();
    // Taken after checkNumbers(), so an unacceptable number is reported before its field is
    // converted.
    const QStringList changed = values();
    // Each value becomes a line of its own in a record that is told by its keyword line, so the
    // values are tested one by one.
    for (const QString& value : changed)
        checkValueIsNoKeyword(value);
    if (checkValues)
        checkValues(changed);
    accept();
}

} // namespace morvane
