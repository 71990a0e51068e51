// The main window's editing surface apart from the mouse: the selection list and the
// Modify panel, the element commands, the add commands with their dialogs, the Show
// switches, the pop-up menu and the keyboard nudge.
#include "app/main_window.h"

#include "client/game_client.h"
#include "common/numbers.h"
#include "document/add_element_command.h"
#include "document/add_page_block_command.h"
#include "document/change_button_options_command.h"
#include "document/change_picture_command.h"
#include "document/change_text_command.h"
#include "document/clone_element_command.h"
#include "document/move_element_command.h"
#include "document/remove_element_command.h"
#include "document/reorder_element_command.h"
#include "document/resize_frame_command.h"
#include "editing/button_options_dialog.h"
#include "editing/element_records.h"
#include "editing/picture_picker_dialog.h"
#include "editing/text_entry_dialog.h"
#include "hues/text_colour_dialog.h"
#include "rendering/text_hues.h"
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
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

namespace morvane {

namespace {

void setShown(std::initializer_list<QWidget*> widgets, bool shown)
{
    for (QWidget* w : widgets)
        w->setVisible(shown);
}

template <typename T> void enableAll(std::initializer_list<T*> items, bool enabled)
{
    for (T* item : items)
        item->setEnabled(enabled);
}

} // namespace

void MainWindow::setPeers(const MainWindowPeers& peers)
{
    m_peers = peers;
    TextRenderer* renderer = peers.TForm5 ? &peers.TForm5->renderer : nullptr;
    if (PicturePickerDialog* picker = peers.TForm2) {
        picker->setLibrary(&library);
        picker->setQuestions(m_questions);
        picker->setEntryDialogs(peers.TForm6, peers.TForm7);
    }
    if (TextColourDialog* colours = peers.TForm3) {
        TextColourDialog::Context context;
        context.library = &colourLibrary;
        context.renderer = renderer;
        context.textColour = &textColour;
        context.hueList = &TEXTINDEX;
        context.perfectText = [this] { return settings.perfectText; };
        colours->setContext(context);
        colours->setQuestions(m_questions);
        colours->setAddColourDialog(peers.TForm17);
    }
    if (TextEntryDialog* entry = peers.TForm4) {
        entry->setQuestions(m_questions);
        // The preview shows the text in the colour of the hue picked last.
        entry->renderPreview = [this, renderer](const QString& text) {
            const int hue = m_peers.TForm3 ? m_peers.TForm3->pickedHue() : 0;
            textColour = textColourOfHue(colourLibrary, TEXTINDEX, gameClient ? &gameClient->hues() : nullptr,
                                         QString::number(hue));
            return renderer ? renderer->render(text, textColour, settings.perfectText) : QImage();
        };
    }
    if (peers.TForm11)
        peers.TForm11->setQuestions(m_questions);
}

QMenu* MainWindow::buildShowMenu(const QString& name, const QString& suffix, QWidget* parent)
{
    auto* menu = new QMenu(QStringLiteral("Show"), parent);
    menu->setObjectName(name);
    const struct {
        const char* caption;
        const char* name;
        bool ShowFlags::*flag;
    } entries[] = {{"Text", "Text", &ShowFlags::text},
                   {"Buttons", "Buttons", &ShowFlags::buttons},
                   {"GumpPics", "GumpPics", &ShowFlags::gumppics},
                   {"ResizePics", "ResizePics", &ShowFlags::frames}};
    for (const auto& e : entries) {
        QAction* a = menu->addAction(QString::fromLatin1(e.caption));
        a->setObjectName(QString::fromLatin1(e.name) + suffix);
        a->setCheckable(true);
        const auto flag = e.flag;
        // Flipping takes effect at the next full redraw; it does not redraw by itself.
        connect(a, &QAction::triggered, this, [this, flag] { showFlags.*flag = !(showFlags.*flag); });
        // The check marks are set from the flags every time the menu opens.
        connect(menu, &QMenu::aboutToShow, a, [this, a, flag] { a->setChecked(showFlags.*flag); });
    }
    return menu;
}

void MainWindow::buildPopupMenus()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto action = [this](const QString& caption, const QString& name) {
        QAction* a = PopupMenu1->addAction(caption);
        a->setObjectName(name);
        return a;
    };
    Clone1 = action(QStringLiteral("Clone"), QStringLiteral("Clone1"));
    RemoveSelected1 = action(QStringLiteral("Remove Selected"), QStringLiteral("RemoveSelected1"));
    // These two kept each other's names; each does what its caption says.
    SendSelectedtoFront1 =
        action(QStringLiteral("Send Selected to Back"), QStringLiteral("SendSelectedtoFront1"));
    SemdSelectedtoBack1 =
        action(QStringLiteral("Send Selected to Front"), QStringLiteral("SemdSelectedtoBack1"));
    enableAll<QAction>({Clone1, RemoveSelected1, SendSelectedtoFront1, SemdSelectedtoBack1}, false);
    PopupMenu1->addSeparator();
    HighlightSelected1 = action(QStringLiteral("Highlight Selected"), QStringLiteral("HighlightSelected1"));
    AlwaysDrawPage01 = action(QStringLiteral("Always Draw Page 0"), QStringLiteral("AlwaysDrawPage01"));
    HighlightSelected1->setCheckable(true);
    AlwaysDrawPage01->setCheckable(true);
    PopupMenu1->addSeparator();
    QMenu* show = buildShowMenu(QStringLiteral("Show1"), QStringLiteral("1"), PopupMenu1);
    PopupMenu1->addMenu(show);
    PopupMenu1->addSeparator();
    AutoSave1 = action(QStringLiteral("AutoSave"), QStringLiteral("AutoSave1"));

    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] {
        HighlightSelected1->setChecked(CheckBox1->isChecked());
        AlwaysDrawPage01->setChecked(ToolButton13->isChecked());
    });
    connect(Clone1, &QAction::triggered, this, [this] { guarded([this] { cloneSelected(); }); });
    connect(RemoveSelected1, &QAction::triggered, this, [this] { guarded([this] { removeSelected(); }); });
    connect(SendSelectedtoFront1, &QAction::triggered, this,
            [this] { guarded([this] { sendSelectedToBack(); }); });
    connect(SemdSelectedtoBack1, &QAction::triggered, this,
            [this] { guarded([this] { sendSelectedToFront(); }); });
    // From the menu the switches only request a redraw: the press that opened the menu
    // already emptied the draw cache.
    connect(HighlightSelected1, &QAction::triggered, this, [this] {
        CheckBox1->toggle();
        guarded([this] { DRAWClick(); });
    });
    connect(AlwaysDrawPage01, &QAction::triggered, this, [this] {
        ToolButton13->toggle();
        guarded([this] { DRAWClick(); });
    });
    connect(AutoSave1, &QAction::triggered, this, [this] {
        if (autosave)
            guarded([this] { autosave(); });
    });

    PopupMenu2 = buildShowMenu(QStringLiteral("PopupMenu2"), QStringLiteral("2"), this);
}

void MainWindow::connectEditing()
{
    connect(ComboBox1, qOverload<int>(&QComboBox::activated), this,
            [this](int position) { guarded([this, position] { chooseEntry(position); }); });
    connect(REMOVEBUT, &QPushButton::clicked, this, [this] { guarded([this] { removeSelected(); }); });
    connect(CSpinEdit3, qOverload<int>(&QSpinBox::valueChanged), this,
            [this] { guarded([this] { switchPage(); }); });
    connect(CSpinEdit4, qOverload<int>(&QSpinBox::valueChanged), this, [this] { setRate(); });
    connect(ToolButton15, &QToolButton::clicked, this, [this] { showMenuUnderButton(); });
    connect(CHANGEIMAGE, &QPushButton::clicked, this, [this] { guarded([this] { changeImage(); }); });
    connect(EDITOPTIONS, &QPushButton::clicked, this, [this] { guarded([this] { editOptions(); }); });
    const std::pair<QSpinBox*, int> coordinates[] = {
        {CSpinEdit1, 1}, {CSpinEdit2, 2}, {CSpinEdit6, 4}, {CSpinEdit5, 5}};
    for (const auto& [edit, offset] : coordinates) {
        QSpinBox* e = edit;
        const int o = offset;
        connect(e, qOverload<int>(&QSpinBox::valueChanged), this,
                [this, e, o] { guarded([this, e, o] { writeCoordinate(e, o); }); });
    }

    auto insertButton = [this](const char* name) {
        return Insert->findChild<QPushButton*>(QString::fromLatin1(name));
    };
    QPushButton* addTextButton = insertButton("AddText");
    QPushButton* addButtonButton = insertButton("AddButton");
    QPushButton* addGumppicButton = insertButton("AddGumppic");
    QPushButton* addResizepicButton = insertButton("AddResizepic");
    connect(addTextButton, &QPushButton::clicked, this, [this] { guarded([this] { addText(0, 0); }); });
    connect(addButtonButton, &QPushButton::clicked, this, [this] { guarded([this] { addButton(0, 0); }); });
    connect(addGumppicButton, &QPushButton::clicked, this, [this] { guarded([this] { addGumppic(0, 0); }); });
    connect(addResizepicButton, &QPushButton::clicked, this,
            [this] { guarded([this] { addResizepic(0, 0, 100, 100); }); });

    // One key handler for the window and these controls.
    m_nudgeControls = {ComboBox1,     REMOVEBUT,       CHANGEIMAGE,      EDITOPTIONS,
                       CSpinEdit1,    CSpinEdit2,      CSpinEdit5,       CSpinEdit6,
                       addTextButton, addButtonButton, addGumppicButton, addResizepicButton};
    for (const char* name : {"LOCATIONBUT", "MISCBUT", "OPTIONSBUT", "ABOUTBUT"})
        m_nudgeControls.append(GroupBox3->findChild<QPushButton*>(QString::fromLatin1(name)));
    m_nudgeControls.append(Button22);
    // A spin edit's inner edit line receives its keys when it holds the focus.
    for (QObject* control : QList<QObject*>(m_nudgeControls))
        for (QWidget* inner : control->findChildren<QWidget*>())
            m_nudgeControls.append(inner);
    m_nudgeControls.append(this);
    for (QObject* control : m_nudgeControls)
        control->installEventFilter(this);
}

bool MainWindow::isNudgeReceiver(QObject* watched) const
{
    // A key the focused control leaves alone travels on to its parents; only the
    // control it was meant for (the focused one, or the window when none is) handles
    // it, so one key nudges once.
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return watched == this && isActiveWindow();
    return watched == focus && m_nudgeControls.contains(watched);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && isNudgeReceiver(watched)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        guarded([this, key] { nudgeKey(key); });
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::nudgeKey(int key)
{
    const int s = ComboBox1->currentIndex() >= 0 ? selectedRecord() : 0;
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
        if (!by.isNull()) {
            const ElementList& list = m_document.list();
            const int x = toInt(list.line(s + 1)) + by.x();
            const int y = toInt(list.line(s + 2)) + by.y();
            m_document.push(new MoveElementCommand(m_document, s, x, y, MoveElementCommand::Origin::Nudge));
        }
    }
    DRAWClick();
}

int MainWindow::selectedRecord() const
{
    const int selection = m_document.selection();
    if (selection <= 0 || selection >= m_document.list().count())
        return 0;
    return isKindKeyword(m_document.list().line(selection)) ? selection : 0;
}

void MainWindow::showSelectionControls(const QString& kind)
{
    const KindControls controls = kindControls(kind);
    setShown({Label4, CSpinEdit6, Label5, CSpinEdit5}, controls.size);
    CHANGEIMAGE->setVisible(controls.changeImage);
    EDITOPTIONS->setVisible(controls.options);
}

void MainWindow::chooseEntry(int position)
{
    if (position < 0 || position >= ComboBox2->count())
        return;
    m_document.setSelection(toInt(ComboBox2->itemText(position)));
    ComboBox2->setCurrentIndex(position);
    forceFullRedraw();
    GroupBox1->show();
    for (QWidget* w : {m_modifyLabels.value(0), m_modifyLabels.value(1), static_cast<QWidget*>(CSpinEdit1),
                       static_cast<QWidget*>(CSpinEdit2)}) {
        w->show();
        w->setEnabled(true);
    }
    enableAll<QWidget>({REMOVEBUT, CHANGEIMAGE, EDITOPTIONS}, true);
    enableAll<QAction>({SendSelectedtoFront1, SemdSelectedtoBack1, Clone1, RemoveSelected1}, true);
    const int selection = m_document.selection();
    showSelectionControls(selection < m_document.list().count() ? m_document.list().line(selection)
                                                                : QString());
    // The panel shows the element's place at once rather than at the next tick; a
    // drag that is starting stops the refresh until it ends, as the timer does.
    if (!dragging)
        Timer1Timer();
}

bool MainWindow::selectRecord(int recordIndex)
{
    const int position = ComboBox2->findText(QString::number(recordIndex), Qt::MatchExactly);
    if (position < 0)
        return false;
    {
        const QSignalBlocker block(ComboBox1);
        ComboBox1->setCurrentIndex(position);
    }
    chooseEntry(position);
    return true;
}

void MainWindow::followSelection()
{
    const int s = m_document.selection();
    if (!s || !selectRecord(s))
        releaseSelection();
}

void MainWindow::releaseSelection()
{
    m_document.setSelection(0);
    ComboBox1->setCurrentIndex(-1);
    ComboBox2->setCurrentIndex(-1);
    enableAll<QWidget>({REMOVEBUT, EDITOPTIONS, CHANGEIMAGE, CSpinEdit1, CSpinEdit2}, false);
    enableAll<QAction>({SendSelectedtoFront1, SemdSelectedtoBack1, RemoveSelected1}, false);
    setShown({Label4, CSpinEdit6, Label5, CSpinEdit5}, false);
}

void MainWindow::Timer1Timer()
{
    if (ComboBox1->currentIndex() < 0)
        return;
    const int s = selectedRecord();
    if (!s)
        return;
    // A field that holds no number is left for the commands that use it to report;
    // the refresh runs ten times a second and must not raise a message each time.
    const ElementList& list = m_document.list();
    auto copy = [&list](QSpinBox* edit, int line) {
        if (line >= list.count())
            return;
        const auto value = tryToInt(list.line(line));
        // The same value is not set again: that would rewrite a text being typed.
        if (value && (*value != edit->value() || *value < 0))
            edit->setValue(*value);
    };
    copy(CSpinEdit1, s + 1);
    copy(CSpinEdit2, s + 2);
    if (list.line(s) == kw::RESIZEPIC) {
        copy(CSpinEdit6, s + 4);
        copy(CSpinEdit5, s + 5);
    }
}

void MainWindow::writeCoordinate(QSpinBox* edit, int offset)
{
    if (edit->value() < 0) {
        // Shown as 0; that change writes "0".
        edit->setValue(0);
        return;
    }
    const int s = selectedRecord();
    if (!s)
        return;
    const ElementList& list = m_document.list();
    // Width and height belong to frames only; another kind's lines there are not sizes.
    if (offset >= 4 && list.line(s) != kw::RESIZEPIC)
        return;
    if (s + offset >= list.count())
        return;
    const QString value = QString::number(edit->value());
    // The panel's refresh sets the value it read: that is no edit.
    if (list.line(s + offset) == value)
        return;
    if (offset <= 2) {
        const int x = offset == 1 ? edit->value() : toInt(list.line(s + 1));
        const int y = offset == 2 ? edit->value() : toInt(list.line(s + 2));
        m_document.push(new MoveElementCommand(m_document, s, x, y, MoveElementCommand::Origin::Panel));
    } else {
        if (s + 5 >= list.count())
            return;
        const int width = offset == 4 ? edit->value() : toInt(list.line(s + 4));
        const int height = offset == 5 ? edit->value() : toInt(list.line(s + 5));
        m_document.push(new ResizeFrameCommand(m_document, s, width, height));
    }
    DRAWClick();
}

void MainWindow::pausePanelRefresh()
{
    Timer1->stop();
}

void MainWindow::resumePanelRefresh()
{
    Timer1->start();
}

void MainWindow::setRate()
{
    ComboBox1->setFocus();
    for (QSpinBox* edit : {CSpinEdit1, CSpinEdit2, CSpinEdit6, CSpinEdit5})
        edit->setSingleStep(CSpinEdit4->value());
}

void MainWindow::switchPage()
{
    ComboBox1->setFocus();
    endDrag();
    const QString page = QString::number(CSpinEdit3->value());
    if (m_document.list().findPageLine(page) < 0)
        m_document.push(new AddPageBlockCommand(m_document, page));
    m_document.setCurrentPage(page);
    releaseSelection();
    forceFullRedraw();
}

void MainWindow::removeSelected()
{
    const int s = selectedRecord();
    if (!s)
        return;
    m_document.push(new RemoveElementCommand(m_document, s));
    endDrag();
    ComboBox1->setCurrentIndex(-1);
    ComboBox2->setCurrentIndex(-1);
    REMOVEBUT->setEnabled(false);
    enableAll<QAction>({SendSelectedtoFront1, SemdSelectedtoBack1, RemoveSelected1}, false);
    setShown({EDITOPTIONS, CHANGEIMAGE, Label4, CSpinEdit6, Label5, CSpinEdit5, CSpinEdit1, CSpinEdit2,
              m_modifyLabels.value(0), m_modifyLabels.value(1)},
             false);
    DRAWClick();
}

void MainWindow::cloneSelected()
{
    const int s = selectedRecord();
    if (!s)
        return;
    m_document.push(new CloneElementCommand(m_document, s, currentPage(), settings.offsetClone));
    DRAWClick();
    followSelection();
}

void MainWindow::sendSelectedToBack()
{
    const int s = selectedRecord();
    if (!s)
        return;
    m_document.push(
        new ReorderElementCommand(m_document, s, currentPage(), ReorderElementCommand::Placement::Back));
    releaseSelection();
    endDrag();
    DRAWClick();
}

void MainWindow::sendSelectedToFront()
{
    const int s = selectedRecord();
    if (!s)
        return;
    m_document.push(
        new ReorderElementCommand(m_document, s, currentPage(), ReorderElementCommand::Placement::Front));
    releaseSelection();
    endDrag();
    DRAWClick();
}

std::optional<QString> MainWindow::pickPicture(LibraryKind kind)
{
    PicturePickerDialog* picker = m_peers.TForm2;
    if (!picker) {
        dialogCancelled = true;
        return std::nullopt;
    }
    picker->setMode(kind);
    picker->setFolder(kind);
    if (m_questions->exec(picker) != QDialog::Accepted)
        dialogCancelled = true;
    const QString chosen = picker->chosenFile();
    // Nothing highlighted is nothing chosen: no record gets an empty picture.
    if (chosen.isEmpty())
        dialogCancelled = true;
    if (dialogCancelled)
        return std::nullopt;
    return chosen;
}

void MainWindow::changeImage()
{
    const int s = selectedRecord();
    if (!s)
        return;
    const auto kind = pictureKindOf(m_document.list().line(s));
    if (!kind)
        return;
    dialogCancelled = false;
    if (const auto chosen = pickPicture(*kind))
        m_document.push(new ChangePictureCommand(m_document, s, *chosen));
    DRAWClick();
    endDrag();
}

bool MainWindow::addText(int x, int y)
{
    dialogCancelled = false;
    endDrag();
    TextColourDialog* colours = m_peers.TForm3;
    TextEntryDialog* entry = m_peers.TForm4;
    if (!colours || !entry)
        return false;
    colours->refresh();
    m_questions->exec(colours);
    entry->clearPreview();
    m_questions->exec(entry);
    const QString text = entry->Edit1->text();
    checkValueIsNoKeyword(text);
    m_document.push(new AddElementCommand(m_document, currentPage(),
                                          textRecord(x, y, QString::number(colours->pickedHue()), text)));
    DRAWClick();
    followSelection();
    return true;
}

bool MainWindow::addButton(int x, int y)
{
    dialogCancelled = false;
    endDrag();
    const auto picture = pickPicture(LibraryKind::Button);
    ButtonOptionsDialog* options = m_peers.TForm11;
    if (!picture || !options)
        return false;
    m_questions->exec(options);
    const QString events = options->events();
    checkValueIsNoKeyword(events);
    m_document.push(new AddElementCommand(
        m_document, currentPage(),
        buttonRecord(x, y, *picture, options->Check1->isChecked(), options->pageToSwitchTo(), events)));
    DRAWClick();
    followSelection();
    return true;
}

bool MainWindow::addGumppic(int x, int y)
{
    dialogCancelled = false;
    endDrag();
    const auto picture = pickPicture(LibraryKind::Gumppic);
    if (!picture)
        return false;
    m_document.push(new AddElementCommand(m_document, currentPage(), gumppicRecord(x, y, *picture)));
    DRAWClick();
    followSelection();
    return true;
}

bool MainWindow::addResizepic(int x, int y, int width, int height)
{
    dialogCancelled = false;
    endDrag();
    const auto frame = pickPicture(LibraryKind::Resizepic);
    if (!frame)
        return false;
    m_document.push(
        new AddElementCommand(m_document, currentPage(), resizepicRecord(x, y, *frame, width, height)));
    DRAWClick();
    followSelection();
    return true;
}

void MainWindow::editOptions()
{
    const int s = selectedRecord();
    if (!s)
        return;
    const ElementList& list = m_document.list();
    const QString kind = list.line(s);
    if (kind == kw::TEXT && m_peers.TForm3 && m_peers.TForm4) {
        TextColourDialog* colours = m_peers.TForm3;
        // The picker is shown as it was last drawn; a preset hue checks its row.
        if (const int row = presetHueRow(list.line(s + 3)))
            colours->selectRow(row);
        m_questions->exec(colours);
        const QString hue = QString::number(colours->pickedHue());
        TextEntryDialog* entry = m_peers.TForm4;
        entry->Edit1->setText(list.line(s + 4));
        entry->clearPreview();
        m_questions->exec(entry);
        const QString text = entry->Edit1->text();
        // A refused text keeps the hue picked before it was typed, as one step.
        try {
            m_document.push(new ChangeTextCommand(m_document, s, hue, text));
        } catch (...) {
            m_document.push(new ChangeTextCommand(m_document, s, hue, list.line(s + 4)));
            throw;
        }
    } else if (kind == kw::BUTTON && m_peers.TForm11) {
        ButtonOptionsDialog* options = m_peers.TForm11;
        const int page = toInt(list.line(s + 5));
        const QString events = list.line(s + 7);
        options->Check1->setChecked(list.line(s + 4) == QLatin1String("1"));
        options->CSpinEdit1->setValue(page);
        options->Memo1->setPlainText(events);
        m_questions->exec(options);
        m_document.push(new ChangeButtonOptionsCommand(m_document, s, options->closeOnClick(),
                                                       options->pageToSwitchTo(), options->events()));
    }
    endDrag();
    DRAWClick();
}

void MainWindow::popupMenuAt(const QPoint& globalPos)
{
    PopupMenu1->popup(globalPos);
}

void MainWindow::showMenuUnderButton()
{
    PopupMenu2->popup(ToolButton15->mapToGlobal(QPoint(3, ToolButton15->height())));
}

} // namespace morvane
