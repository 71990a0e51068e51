// The properties of an element of a later kind ("ElementProperties"): one field per line
// of its record, laid out from the kind's field list. Ok checks the values and closes;
// Cancel, Escape and the close box leave everything as it was. The caller reads the values.
#pragma once

#include <QDialog>
#include <QHash>
#include <QStringList>
#include <functional>
#include <optional>

class QCheckBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace morvane {

class NumberEdit;
class Questions;

class ElementPropertiesDialog : public QDialog {
    Q_OBJECT
public:
    explicit ElementPropertiesDialog(QWidget* parent = nullptr);

    void setQuestions(Questions* questions) { m_questions = questions; }

    // A gump picture's file name from the picture picker, opened on `current`; nothing
    // when it was cancelled.
    std::function<std::optional<QString>(const QString& current)> pickPicture;
    // An item number from the item picker, opened on `current`; nothing when it was
    // cancelled.
    std::function<std::optional<int>(int current)> pickItem;
    // A hue from the colour picker, opened on `current`.
    std::function<std::optional<QString>(const QString& current)> pickHue;
    // Refuses values that cannot stand in the document (throws morvane::Error with the
    // message to show); the dialog then stays open.
    std::function<void(const QStringList& values)> checkValues;

    // Shows the fields of a record: its kind line, then one line per field.
    void showRecord(const QStringList& record);
    // The fields as they are to be written, in the record's order. A field the user
    // left alone keeps its text exactly, even one that holds no number.
    QStringList values() const;

    // The editor of a field ("x", "text", ...) and its "Pick..." button, if any.
    QWidget* editor(const QString& field) const { return m_editors.value(field); }
    QPushButton* pickButton(const QString& field) const { return m_pickButtons.value(field); }

    // Checks every number and the values as a whole, then accepts; a refusal is shown
    // and keeps the dialog open.
    void okClick();

private:
    QWidget* makeEditor(const QString& field, const QString& value);
    void pick(const QString& field);
    void checkNumbers() const;

    Questions* m_questions = nullptr;
    QString m_kind;
    QStringList m_fields;
    QStringList m_shown;     // each field's value as the record held it
    QStringList m_shownText; // the text each editor showed when the dialog opened
    QWidget* m_form = nullptr;
    QFormLayout* m_formLayout = nullptr;
    QLabel* m_hint = nullptr;
    QHash<QString, QWidget*> m_editors;
    QHash<QString, QPushButton*> m_pickButtons;
};

} // namespace morvane
