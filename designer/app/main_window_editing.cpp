// The main window's editing commands: the selection list and the Modify panel, the
// element commands, the add commands with their dialogs and the keyboard nudge.
#include "app/main_window.h"
#include "app/main_window_view.h"

#include "app/canvas_widget.h"
#include "app/main_window_actions.h"
#include "app/side_panel_widget.h"
#include "client/game_client_page_widget.h"

#include "common/numbers.h"
#include "document/element_kinds.h"
#include "document/move_element_command.h"
#include "editing/button_options_dialog.h"
#include "editing/element_records.h"
#include "editing/later_records.h"
#include "editing/picture_picker_dialog.h"
#include "editing/text_entry_dialog.h"
#include "hues/text_colour_dialog.h"
#include "rendering/compositor.h"
#include "settings/options_dialog.h"
#include "text/renderer_host_window.h"
#include "widgets/questions_dialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

namespace morvane {

// Stores the peers and wires up each dialog that is present; a null peer is skipped, and the
// commands that need it test for it again. Meant to run once per window, since each run adds the
// option pages and the signal connections anew.
void MainWindow::setPeers(const MainWindowPeers& peers)
{
    m_peers = peers;
    TextRenderer* renderer = textRenderer();
    if (PicturePickerDialog* picker = peers.picturePicker) {
        picker->setLibrary(&m_session.library());
        picker->setQuestions(m_questions);
        picker->setEntryDialogs(peers.newButtonEntry, peers.newGumppicEntry);
    }
    if (TextColourDialog* colours = peers.textColours) {
        TextColourDialog::Context context;
        context.library = &m_session.colourLibrary();
        context.renderer = renderer;
        context.textColour = &m_session.textColour();
        context.hueList = &m_session.hueList();
        // Passed as a function rather than a value, so the dialog reads the setting as it stands
        // at the moment of use.
        context.perfectText = [this] { return settings().perfectText; };
        colours->setContext(context);
        colours->setQuestions(m_questions);
        colours->setAddColourDialog(peers.addColour);
    }
    if (TextEntryDialog* entry = peers.textEntry) {
        entry->setQuestions(m_questions);
        // The preview shows the text in the colour of the hue picked last.
        entry->renderPreview = [this, renderer](const QString& text) {
            // The hue is looked up through m_peers at each preview, so it follows the colour
            // dialog's latest pick; without that dialog the preview uses hue 0.
            const int hue = m_peers.textColours ? m_peers.textColours->pickedHue() : 0;
            const QRgb colour = m_session.colourOfHue(QString::number(hue));
            return renderer ? renderer->render(text, colour, settings().perfectText) : QImage();
        };
    }
    if (peers.buttonOptions)
        peers.buttonOptions->setQuestions(m_questions);
    if (OptionsDialog* options = peers.options) {
        options->showError = [this, options](const QString& message) {
            m_questions->showError(options, message);
        };
        m_view->addOptionsPage(options);
        auto* page = new GameClientPageWidget;
        options->addPage(page, QStringLiteral("Game Client"),
                         [this, page] { page->setFolder(settings().gameClientFolder); });
        connect(page, &GameClientPageWidget::folderChanged, this,
                [this](const QString& folder) { settings().gameClientFolder = folder; });
        connect(options, &OptionsDialog::saved, this,
                [this] { guarded([this] { applyChangedSettings(); }); });
        connect(options, &OptionsDialog::reloaded, this,
                [this] { guarded([this] { applyChangedSettings(); }); });
        connect(options, &OptionsDialog::rulersChanged, this,
                [this] { guarded([this] { m_canvas->drawRulers(); }); });
    }
}

// Returns true only when an arrow key led to a move. Other keys, no shown selection and kinds
// without a place give false, though a redraw is requested in every case.
bool MainWindow::nudgeKey(int key)
{
    bool nudged = false;
    const int s = m_actions->selectionList()->currentIndex() >= 0 ? selectedRecord() : 0;
    if (s) {
        QPoint by;
        switch (key) {
        case Qt::Key_Down:
            by = QPoint(0, 1);
            break;
        case Qt::Key_Up:
            by = QPoint(0, -1);
            break;
        case Qt::Key_Left:
            by = QPoint(-1, 0);
            break;
        case Qt::Key_Right:
            by = QPoint(1, 0);
            break;
        default:
            break;
        }
        // A key other than an arrow leaves the step at (0, 0), which isNull catches. The step is
        // one unit times the panel's rate: at a rate of 5, Left turns (-1, 0) into (-5, 0). Only
        // the first selected record's kind is tested for a place.
        if (!by.isNull() && kindControls(document().list().line(s)).place) {
            by *= m_panel->rate();
            editor().moveSelectedBy(by.x(), by.y(), MoveElementCommand::Origin::Nudge);
            nudged = true;
        }
    }
    requestRedraw();
    return nudged;
}

QStringList MainWindow::listedRecords() const
{
    QStringList records;
    const QComboBox* list = m_actions->selectionRecords();
    for (int i = 0; i < list->count(); ++i)
        records.append(list->itemText(i));
    return records;
}

// Records are known by the line they start on, so once the document's lines differ from the ones
// kept here, the numbers in the list may point at other elements.
bool MainWindow::selectionListIsStale() const
{
    return m_listedLines != document().lines();
}

// Gives the line of the first selected element, or 0 for none. A selected element whose kind is
// currently not shown also counts as none, which keeps the commands that start with this call from
// changing something the user cannot see.
int MainWindow::selectedRecord() const
{
    const int s = m_session.editor().first();
    if (!s || !kindShown(document().list().line(s), m_session.showFlags()))
        return 0;
    return s;
}

// The position counts entries in the records combo, whose texts are line numbers; the visible
// selection list runs parallel to it. A position outside it, such as the -1 of an empty choice,
// changes nothing. The selection becomes this one record.
void MainWindow::chooseEntry(int position)
{
    if (position < 0 || position >= m_actions->selectionRecords()->count())
        return;
    document().setSelection(toInt(m_actions->selectionRecords()->itemText(position)));
    showChosenEntry(position);
}

// Common last step of chooseEntry and followSelection. It reads the document's selection but does
// not set it, so the caller must have done so already, and a selection of several records
// survives.
void MainWindow::showChosenEntry(int position)
{
    m_actions->selectionRecords()->setCurrentIndex(position);
    forceFullRedraw();
    m_actions->enableSelectionCommands(true, true);
    const int selection = document().selection();
    m_panel->showElement(selection < document().list().count() ? document().list().line(selection)
                                                               : QString());
    // The panel shows the element's place at once rather than at the next tick; a
    // drag that is starting stops the refresh until it ends, as the timer does.
    if (!m_session.isDragging())
        refreshPanel();
}

// Returns false, with nothing changed, when the list does not offer the record.
bool MainWindow::selectRecord(int recordIndex)
{
    const int position =
        m_actions->selectionRecords()->findText(QString::number(recordIndex), Qt::MatchExactly);
    if (position < 0)
        return false;
    {
        // Signals are blocked so that moving the list does not set off its own handlers; the
        // chooseEntry call below does that work exactly once.
        const QSignalBlocker block(m_actions->selectionList());
        m_actions->selectionList()->setCurrentIndex(position);
    }
    chooseEntry(position);
    return true;
}

// Trims the editor's selection to the listed records and brings both combos and the panel in line
// with it. With records 12, 30 and 45 selected and only 12 and 45 listed, 12 and 45 stay selected
// and the combos move to the entry of 12.
void MainWindow::followSelection()
{
    // Only elements the selection list offers stay selected.
    const QStringList listed = listedRecords();
    const QSet<QString> offered(listed.cbegin(), listed.cend());
    QList<int> records;
    for (int r : editor().selection())
        if (offered.contains(QString::number(r)))
            records.append(r);
    if (records.isEmpty()) {
        releaseSelection();
        return;
    }
    document().setSelectedRecords(records);
    // The index is always found, because the record passed the filter against this same list.
    const int position = int(listed.indexOf(QString::number(records.first())));
    {
        const QSignalBlocker block(m_actions->selectionList());
        m_actions->selectionList()->setCurrentIndex(position);
    }
    showChosenEntry(position);
}

// The editor changes the selection first, without regard to what is listed; followSelection then
// drops what the list does not offer. addSelected and selectRecords work the same way.
void MainWindow::toggleSelected(int recordIndex)
{
    editor().toggle(recordIndex);
    followSelection();
}

void MainWindow::addSelected(int recordIndex)
{
    editor().add(recordIndex);
    followSelection();
}

void MainWindow::selectRecords(const QList<int>& records)
{
    editor().selectRecords(records);
    followSelection();
}

void MainWindow::selectAll()
{
    // The records are taken from the list, not from the document, so a list out of step with the
    // document has to be renewed before it is read.
    if (selectionListIsStale())
        requestRedraw();
    QList<int> records;
    for (const QString& r : listedRecords())
        records.append(toInt(r));
    selectRecords(records);
}

void MainWindow::selectNone()
{
    releaseSelection();
    forceFullRedraw();
}

// Clears the document's selection together with both combos, the commands and the panel, so that
// none of them still refers to an element. It asks for no redraw; selectNone, switchPage and
// others add their own.
void MainWindow::releaseSelection()
{
    document().setSelection(0);
    m_actions->selectionList()->setCurrentIndex(-1);
    m_actions->selectionRecords()->setCurrentIndex(-1);
    m_actions->enableSelectionCommands(false, false);
    m_panel->releaseElement();
}

// Leaves the panel as it is when no entry is chosen or the chosen element's kind is not shown.
void MainWindow::refreshPanel(bool following)
{
    if (m_actions->selectionList()->currentIndex() < 0)
        return;
    if (const int s = selectedRecord())
        m_panel->showPlace(document().list(), s, following);
}

// Writes one panel field back to the document. Offset 1 is x, 2 is y, 4 is the width and 5 the
// height. The document is changed through the editor, which takes both values of a pair, so the
// one not edited is read from the record.
void MainWindow::writeCoordinate(int offset, int value)
{
    const int s = selectedRecord();
    if (!s)
        return;
    const ElementList& list = document().list();
    if (!kindControls(list.line(s)).place)
        return; // a tooltip: its lines are no place
    // The panel's offsets 4 and 5 are a size: a frame's, or a later kind's where its
    // fields say; another kind's lines there are not sizes.
    const int widthAt = offset >= 4 ? DocumentEditor::sizeOffset(list.lines(), s) : 0;
    if (offset >= 4 && !widthAt)
        return;
    const int line = offset <= 2 ? s + offset : s + widthAt + (offset - 4);
    if (line >= list.count())
        return;
    // The panel's refresh sets the value it read: that is no edit.
    if (list.line(line) == QString::number(value))
        return;
    if (offset <= 2) {
        // With x 50 and y 80 in the record, offset 2 and value 90 move the selection to (50, 90).
        const int x = offset == 1 ? value : toInt(list.line(s + 1));
        const int y = offset == 2 ? value : toInt(list.line(s + 2));
        editor().moveSelectedTo(x, y, MoveElementCommand::Origin::Panel);
    } else {
        // The earlier check covered only the edited line. For a width edit the height line after
        // it must exist too, as it is read below.
        if (s + widthAt + 1 >= list.count())
            return;
        const int width = offset == 4 ? value : toInt(list.line(s + widthAt));
        const int height = offset == 5 ? value : toInt(list.line(s + widthAt + 1));
        editor().resizeFirst(width, height);
    }
    requestRedraw();
}

void MainWindow::pausePanelRefresh()
{
    m_panelRefresh->stop();
}

void MainWindow::resumePanelRefresh()
{
    // Starting a timer that is already running only restarts its interval, so calls need not be
    // paired with pausePanelRefresh.
    m_panelRefresh->start();
}

// Ends a drag before the page changes and releases the selection afterwards, so that no element of
// the page just left stays chosen.
void MainWindow::switchPage()
{
    m_actions->selectionList()->setFocus();
    endDrag();
    editor().switchPage(QString::number(m_actions->pageEdit()->value()));
    releaseSelection();
    forceFullRedraw();
}

void MainWindow::showKindsChanged()
{
    // A document selection for which selectedRecord gives 0 is one whose kind has just been
    // hidden; it is let go so the panel does not keep showing it.
    if (document().selection() && !selectedRecord())
        releaseSelection();
    forceFullRedraw();
}

void MainWindow::removeSelected()
{
    const int s = selectedRecord();
    if (!s)
        return;
    editor().removeSelected();
    endDrag();
    m_actions->selectionList()->setCurrentIndex(-1);
    m_actions->selectionRecords()->setCurrentIndex(-1);
    m_actions->enableSelectionCommands(false, false);
    // The combos and commands are reset as in releaseSelection, but here the panel hides the
    // element and the document's selection is not set.
    m_panel->hideElement();
    requestRedraw();
}

void MainWindow::cloneSelected()
{
    const int s = selectedRecord();
    if (!s)
        return;
    // Copied before each clone, so a setting changed since the last one takes effect.
    editor().offsetClone = settings().offsetClone;
    editor().cloneSelected();
    // The redraw request comes before followSelection, which keeps only listed records: the list
    // has to offer the clone by then, or the selection would be released. The add commands keep
    // the same order.
    requestRedraw();
    followSelection();
}

void MainWindow::sendSelectedToBack()
{
    const int s = selectedRecord();
    if (!s)
        return;
    editor().sendSelectedToBack();
    releaseSelection();
    endDrag();
    requestRedraw();
}

void MainWindow::sendSelectedToFront()
{
    const int s = selectedRecord();
    if (!s)
        return;
    editor().sendSelectedToFront();
    releaseSelection();
    endDrag();
    requestRedraw();
}

// Returns the chosen file, or nothing with m_dialogCancelled set. The caller must clear that flag
// first, because one left over from an earlier dialog makes even an accepted choice count as
// cancelled.
std::optional<QString> MainWindow::pickPicture(LibraryKind kind, const QString& current)
{
    PicturePickerDialog* picker = m_peers.picturePicker;
    if (!picker) {
        m_dialogCancelled = true;
        return std::nullopt;
    }
    picker->setMode(kind);
    picker->setFolder(kind);
    picker->highlight(current);
    if (m_questions->exec(picker) != QDialog::Accepted)
        m_dialogCancelled = true;
    const QString chosen = picker->chosenFile();
    // Nothing highlighted is nothing chosen: no record gets an empty picture.
    if (chosen.isEmpty())
        m_dialogCancelled = true;
    if (m_dialogCancelled)
        return std::nullopt;
    return chosen;
}

void MainWindow::changeImage()
{
    const int s = selectedRecord();
    if (!s)
        return;
    // A later kind in a document of the later format is handled apart, before pictureKindOf is
    // asked about the record.
    if (hasLaterFormat(document().lines()) && laterKind(document().list().line(s))) {
        changeLaterImage(s);
        return;
    }
    const auto kind = pictureKindOf(document().list().line(s));
    if (!kind)
        return;
    m_dialogCancelled = false;
    // The record's fourth line, s + 3, holds the present picture, which the picker highlights on
    // opening.
    if (const auto chosen = pickPicture(*kind, document().list().line(s + 3)))
        editor().changePicture(*chosen);
    requestRedraw();
    endDrag();
}

// Asks for the colour, then for the text. Only rejecting the text dialog cancels; however the
// colour dialog is closed, the hue it then reports is used. Returns true once the element is
// inserted.
bool MainWindow::addText(int x, int y)
{
    m_dialogCancelled = false;
    endDrag();
    TextColourDialog* colours = m_peers.textColours;
    TextEntryDialog* entry = m_peers.textEntry;
    if (!colours || !entry)
        return false;
    colours->refresh();
    m_questions->exec(colours);
    entry->clearPreview();
    if (m_questions->exec(entry) == QDialog::Rejected) {
        m_dialogCancelled = true;
        return false;
    }
    const QString text = entry->Edit1->text();
    // Its result is not used, so it can refuse a text only by throwing. Standing before the
    // insert, it then leaves the document unchanged.
    checkValueIsNoKeyword(text);
    editor().insert(textRecord(x, y, QString::number(colours->pickedHue()), text));
    requestRedraw();
    followSelection();
    return true;
}

// Asks for the picture, then for the options. Only the picker can cancel: the button is inserted
// with whatever the options dialog holds, however that is closed.
bool MainWindow::addButton(int x, int y)
{
    m_dialogCancelled = false;
    endDrag();
    const auto picture = pickPicture(LibraryKind::Button);
    ButtonOptionsDialog* options = m_peers.buttonOptions;
    if (!picture || !options)
        return false;
    // The same dialog also edits existing buttons, so the values of the last one are cleared
    // first.
    options->startBlank();
    m_questions->exec(options);
    const QString events = options->events();
    checkValueIsNoKeyword(events);
    editor().insert(buttonRecord(x, y, *picture, options->Check1->isChecked(), options->pageToSwitchTo(), events));
    requestRedraw();
    followSelection();
    return true;
}

bool MainWindow::addGumppic(int x, int y)
{
    m_dialogCancelled = false;
    endDrag();
    const auto picture = pickPicture(LibraryKind::Gumppic);
    if (!picture)
        return false;
    editor().insert(gumppicRecord(x, y, *picture));
    requestRedraw();
    followSelection();
    return true;
}

bool MainWindow::addResizepic(int x, int y, int width, int height)
{
    m_dialogCancelled = false;
    endDrag();
    const auto frame = pickPicture(LibraryKind::Resizepic);
    if (!frame)
        return false;
    editor().insert(resizepicRecord(x, y, *frame, width, height));
    requestRedraw();
    followSelection();
    return true;
}

// Acts only when the given record is the first selected one and shown. A kind that has both
// options and an image opens its options.
void MainWindow::editElementAt(int recordIndex)
{
    if (!recordIndex || recordIndex != selectedRecord())
        return;
    const KindControls controls = kindControls(document().list().line(recordIndex));
    if (controls.options)
        editOptions();
    else if (controls.changeImage)
        changeImage();
}

// Edits a text or button in the dialogs the add commands use, and passes later kinds to
// editProperties. When the dialogs needed are missing, or for another kind, nothing is edited.
void MainWindow::editOptions()
{
    const int s = selectedRecord();
    if (!s)
        return;
    const ElementList& list = document().list();
    const QString kind = list.line(s);
    if (hasLaterFormat(list.lines()) && laterKind(kind)) {
        editProperties();
        return;
    }
    if (kind == kw::TEXT && m_peers.textColours && m_peers.textEntry) {
        TextColourDialog* colours = m_peers.textColours;
        // The picker opens on the text's own hue wherever it stands in the library; a
        // hue the library does not hold leaves it as it was last drawn, a preset hue
        // checking its row.
        if (!colours->selectHue(list.line(s + 3)))
            if (const int row = presetHueRow(list.line(s + 3)))
                colours->selectRow(row);
        m_questions->exec(colours);
        const QString hue = QString::number(colours->pickedHue());
        TextEntryDialog* entry = m_peers.textEntry;
        entry->Edit1->setText(list.line(s + 4));
        entry->clearPreview();
        // Left without a text: the element keeps its own, with the hue just picked.
        const bool typed = m_questions->exec(entry) != QDialog::Rejected;
        // For a text "Hello", picking hue 40 and then cancelling the text dialog still calls
        // changeText with 40 and "Hello".
        const QString text = typed ? entry->Edit1->text() : list.line(s + 4);
        // A refused text keeps the hue picked before it was typed, as one step.
        try {
            editor().changeText(hue, text);
        } catch (...) {
            editor().changeText(hue, list.line(s + 4));
            throw;
        }
    } else if (kind == kw::BUTTON && m_peers.buttonOptions) {
        ButtonOptionsDialog* options = m_peers.buttonOptions;
        const int page = toInt(list.line(s + 5));
        const QString events = list.line(s + 7);
        // The dialog is filled from the record before it opens: the closing flag at s + 4, the
        // page at s + 5 and the events at s + 7. Its result is not looked at, so the values it
        // holds are written back however it is closed.
        options->Check1->setChecked(list.line(s + 4) == QLatin1String("1"));
        options->CSpinEdit1->setValue(page);
        options->Memo1->setPlainText(events);
        m_questions->exec(options);
        editor().changeButtonOptions(options->closeOnClick(), options->pageToSwitchTo(), options->events());
    }
    endDrag();
    requestRedraw();
}

} // namespace morvane
