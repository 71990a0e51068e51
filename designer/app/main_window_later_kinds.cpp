// The main window's commands for the later element kinds: adding one from the Insert
// menu or the brush, its property dialog and Change Image.
#include "app/main_window.h"

#include "app/main_window_actions.h"
#include "common/error.h"
#include "document/element_kinds.h"
#include "editing/element_properties_dialog.h"
#include "editing/element_records.h"
#include "editing/item_picker_dialog.h"
#include "editing/later_records.h"
#include "hues/text_colour_dialog.h"
#include "widgets/questions_dialog.h"

namespace morvane {

namespace {

// The hue a new element starts with: the one picked last in the colour picker.
QString lastPickedHue(TextColourDialog* colours)
{
    return QString::number(colours ? colours->pickedHue() : 0);
}

} // namespace

void MainWindow::insertKind(const QString& keyword)
{
    if (keyword == kw::TEXT)
        addText(0, 0);
    else if (keyword == kw::BUTTON)
        addButton(0, 0);
    else if (keyword == kw::GUMPPIC)
        addGumppic(0, 0);
    else if (keyword == kw::RESIZEPIC)
        addResizepic(0, 0, 100, 100);
    else if (laterKind(keyword))
        addLaterKind(keyword, 0, 0);
}

bool MainWindow::addLaterKind(const QString& keyword, int x, int y, QSize size)
{
    m_dialogCancelled = false;
    endDrag();
    if (!laterKind(keyword))
        return false;
    QString picture;
    if (laterKindTakesPicture(keyword)) {
        const auto chosen = pickPicture(LibraryKind::Gumppic);
        if (!chosen)
            return false;
        picture = *chosen;
    }
    const QStringList record =
        laterRecord(keyword, qMax(0, x), qMax(0, y), size, picture, lastPickedHue(m_peers.textColours),
                    nextFreeId(document().lines()));
    // A tooltip belongs to the element before it: the selected one, when there is one.
    const int after = keyword == kw::TOOLTIP ? selectedRecord() : 0;
    editor().insert(record, after);
    requestRedraw();
    followSelection();
    return true;
}

ElementPropertiesDialog* MainWindow::propertiesDialog()
{
    if (m_properties)
        return m_properties;
    m_properties = new ElementPropertiesDialog(this);
    m_properties->setQuestions(m_questions);
    m_properties->pickPicture = [this](const QString& current) {
        m_dialogCancelled = false;
        return pickPicture(LibraryKind::Gumppic, current);
    };
    auto* items = new ItemPickerDialog(m_properties);
    items->setQuestions(m_questions);
    m_properties->pickItem = [this, items](int current) -> std::optional<int> {
        items->setClient(session().gameClient());
        items->choose(current);
        if (m_questions->exec(items) != QDialog::Accepted)
            return std::nullopt;
        return items->chosenItem();
    };
    m_properties->pickHue = [this](const QString& current) -> std::optional<QString> {
        TextColourDialog* colours = m_peers.textColours;
        if (!colours)
            return std::nullopt;
        colours->refresh();
        if (!colours->selectHue(current))
            if (const int row = presetHueRow(current))
                colours->selectRow(row);
        m_questions->exec(colours);
        return QString::number(colours->pickedHue());
    };
    return m_properties;
}

void MainWindow::editProperties()
{
    const int s = selectedRecord();
    if (!s || !hasLaterFormat(document().lines()) || !laterKind(document().list().line(s)))
        return;
    ElementPropertiesDialog* dialog = propertiesDialog();
    dialog->showRecord(document().list().recordAt(s));
    // Values that could not be drawn (a box beyond the picture limits) are refused while
    // the dialog is open, so nothing the user typed is lost.
    dialog->checkValues = [this, s](const QStringList& values) {
        QStringList after = document().lines();
        for (int i = 0; i < values.size() && s + 1 + i < after.size(); ++i)
            after[s + 1 + i] = values[i];
        checkCanBeDrawn(after);
    };
    const int result = m_questions->exec(dialog);
    endDrag();
    if (result == QDialog::Accepted && selectedRecord() == s)
        editor().changeFields(dialog->values());
    requestRedraw();
}

void MainWindow::changeLaterImage(int s)
{
    const QString kind = document().list().line(s);
    const int at = fieldOffset(kind, QStringLiteral("picture"));
    if (at <= 0) {
        // An item or a switch's two pictures: their numbers are in the options.
        editProperties();
        return;
    }
    m_dialogCancelled = false;
    QStringList values = document().list().recordAt(s).mid(1);
    if (const auto chosen = pickPicture(LibraryKind::Gumppic, values.value(at - 1))) {
        values[at - 1] = *chosen;
        editor().changeFields(values);
    }
    requestRedraw();
    endDrag();
}

} // namespace morvane
