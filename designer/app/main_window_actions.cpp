/*
 * Builds the main window's menus, tool bars, shortcuts and pop-up menus, and turns what the user
 * does with them into signals. The constructor builds the tool bars first, then the menu bar, then
 * the pop-up menus, and the later steps rely on controls made by the earlier ones. Documents are
 * not touched here: a choice leaves as a signal, and the state of the commands comes back through
 * calls such as showHistory and enableSelectionCommands. The two view switches live in the checked
 * state of their tool bar buttons, which the canvas menu copies when it opens. The "Show" menus
 * write straight into the shared ShowFlags and then announce the change.
 */
#include "app/main_window_actions.h"

#include "app/main_window_controls.h"
#include "document/element_kinds.h"
#include "editing/later_records.h"
#include "rendering/compositor.h"
#include "widgets/number_edit_widget.h"

#include <QAction>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>

namespace morvane {

// The window is passed on as the QObject parent, so it deletes this object along with itself. The
// tool bars have to be built before the page keys are connected, because m_pageEdit is the context
// object of those connections and is null until buildToolBars has run.
MainWindowActions::MainWindowActions(QMainWindow* window, ShowFlags* showFlags)
    : QObject(window), m_window(window), m_showFlags(showFlags)
{
    setObjectName(QStringLiteral("MainWindowActions"));
    buildToolBars();
    buildMenus();
    buildPopupMenus();

    // F10 opens the menu bar's first menu; Ctrl+PgUp and Ctrl+PgDn step through the pages.
    auto* toMenuBar = new QShortcut(QKeySequence(Qt::Key_F10), window);
    toMenuBar->setObjectName(QStringLiteral("MenuBarKey"));
    connect(toMenuBar, &QShortcut::activated, this, [window] {
        QMenuBar* bar = window->menuBar();
        // constFirst() must not be called on an empty list, so F10 does nothing while the menu bar
        // has no menus.
        if (!bar->actions().isEmpty())
            bar->setActiveAction(bar->actions().constFirst());
    });
    // The keys act on the spin box and not on the document: from page 3, Ctrl+PgUp steps by -1 to
    // page 2, and it is the changed value that then emits pageChanged, just as a click on the
    // arrows does.
    const std::pair<QKeyCombination, int> pageKeys[] = {{Qt::CTRL | Qt::Key_PageUp, -1},
                                                        {Qt::CTRL | Qt::Key_PageDown, 1}};
    for (const auto& [key, step] : pageKeys) {
        auto* shortcut = new QShortcut(QKeySequence(key), window);
        // The step is copied under its own name because C++17 does not let a lambda capture a
        // structured binding directly.
        connect(shortcut, &QShortcut::activated, m_pageEdit, [this, step = step] { m_pageEdit->stepBy(step); });
    }
}

// Controls that are read or switched later are kept in members; the plain command buttons stay
// local, since their connections are all that is needed of them. The signals are connected at the
// very end, so setting up the page field and the switches emits nothing.
void MainWindowActions::buildToolBars()
{
    QMainWindow* window = m_window;
    auto* row1 = new QToolBar(QStringLiteral("ToolBar1"), window);
    row1->setObjectName(QStringLiteral("ToolBar1"));
    row1->setMovable(false);
    row1->setIconSize(QSize(16, 16));
    window->addToolBar(Qt::TopToolBarArea, row1);
    // Makes an icon button for either row. It already adds the button to the bar, so a caller must
    // not add it again; the button is returned for callers that connect it, keep it or make it
    // checkable.
    auto tool = [window](QToolBar* bar, const QString& name, const QString& hint,
                         QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(bar);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setIcon(window->style()->standardIcon(icon));
        b->setAutoRaise(true);
        bar->addWidget(b);
        return b;
    };
    row1->addWidget(spacer(3, row1));
    auto* newButton =
        tool(row1, QStringLiteral("ToolButton1"), QStringLiteral("New project"), QStyle::SP_FileIcon);
    row1->addWidget(spacer(3, row1));
    auto* openButton = tool(row1, QStringLiteral("ToolButton3"), QStringLiteral("Open Project"),
                            QStyle::SP_DialogOpenButton);
    row1->addWidget(spacer(3, row1));
    auto* saveButton = tool(row1, QStringLiteral("ToolButton5"), QStringLiteral("Save Project"),
                            QStyle::SP_DialogSaveButton);
    row1->addWidget(spacer(3, row1));
    auto* importButton = tool(row1, QStringLiteral("ToolButton7"), QStringLiteral("Import  (55i - 99g only"),
                              QStyle::SP_ArrowDown);
    row1->addWidget(spacer(3, row1));
    auto* exportButton =
        tool(row1, QStringLiteral("ToolButton9"), QStringLiteral("Export"), QStyle::SP_ArrowUp);
    row1->addWidget(spacer(8, row1));
    row1->addWidget(bigLabel(QStringLiteral("Select"), row1));
    m_selectionList = new QComboBox(row1);
    m_selectionList->setObjectName(QStringLiteral("ComboBox1"));
    m_selectionList->setToolTip(QStringLiteral("Use this to select items that are on your dialog"));
    m_selectionList->setFixedWidth(226);
    row1->addWidget(m_selectionList);
    // Serves as storage and is never put on a bar. Its entry n belongs to entry n of
    // m_selectionList, so the two have to be filled and cleared together or a chosen label would
    // lead to the wrong record.
    m_selectionRecords = new QComboBox(window);
    m_selectionRecords->setObjectName(QStringLiteral("ComboBox2"));
    m_selectionRecords->hide();

    // Without the break the second tool bar would be placed beside the first one instead of below
    // it.
    window->addToolBarBreak(Qt::TopToolBarArea);
    auto* row2 = new QToolBar(QStringLiteral("ToolBar2"), window);
    row2->setObjectName(QStringLiteral("ToolBar2"));
    row2->setMovable(false);
    row2->setIconSize(QSize(16, 16));
    window->addToolBar(Qt::TopToolBarArea, row2);
    m_removeButton = panelButton(QStringLiteral("Remove"), QStringLiteral("REMOVEBUT"),
                                 QStringLiteral("Removes selected item"), row2);
    m_removeButton->setFixedWidth(57);
    // Nothing is selected at the start; enableSelectionCommands and enableRemoveButton switch the
    // button later.
    m_removeButton->setEnabled(false);
    row2->addWidget(m_removeButton);
    m_highlight = tool(row2, QStringLiteral("CheckBox1"), QStringLiteral("Highlight Selected"),
                       QStyle::SP_DialogApplyButton);
    m_highlight->setCheckable(true);
    m_highlight->setChecked(true);
    row2->addWidget(bigLabel(QStringLiteral("Page"), row2));
    m_pageEdit = spinEdit(QStringLiteral("CSpinEdit3"), QStringLiteral("Current page being edited"), row2,
                          new NumberEdit(row2));
    m_pageEdit->setFixedWidth(52);
    // A page can be typed as well as spun to; it is switched to once the number is
    // committed (Enter, leaving the field, the arrows), not at every digit.
    m_pageEdit->setKeyboardTracking(false);
    leaveUndoToWindow(m_pageEdit);
    row2->addWidget(m_pageEdit);
    m_alwaysPage0 =
        tool(row2, QStringLiteral("ToolButton13"), QStringLiteral("With this on Page 0 is always drawn"),
             QStyle::SP_FileDialogDetailedView);
    m_alwaysPage0->setCheckable(true);
    m_alwaysPage0->setChecked(true);
    row2->addWidget(spacer(4, row2));
    m_showButton =
        tool(row2, QStringLiteral("ToolButton15"), QStringLiteral("Show"), QStyle::SP_FileDialogContentsView);

    connect(newButton, &QToolButton::clicked, this, &MainWindowActions::newRequested);
    connect(openButton, &QToolButton::clicked, this, &MainWindowActions::openRequested);
    connect(saveButton, &QToolButton::clicked, this, &MainWindowActions::saveRequested);
    connect(exportButton, &QToolButton::clicked, this, &MainWindowActions::exportRequested);
    connect(importButton, &QToolButton::clicked, this, &MainWindowActions::importRequested);
    // clicked is used here and not toggled, because toggled would also fire when the canvas menu
    // calls toggle() on these buttons. That path sends viewSwitchedFromMenu, and with toggled both
    // signals would go out for one choice.
    connect(m_highlight, &QToolButton::clicked, this, &MainWindowActions::viewSwitched);
    connect(m_alwaysPage0, &QToolButton::clicked, this, &MainWindowActions::viewSwitched);
    // activated comes from a choice by the user, even of the entry already shown, and not from
    // setCurrentIndex. The window can therefore move the list to match the document, as
    // clearSelection does with -1, without that coming back as entryChosen.
    connect(m_selectionList, qOverload<int>(&QComboBox::activated), this, &MainWindowActions::entryChosen);
    connect(m_removeButton, &QPushButton::clicked, this, &MainWindowActions::removeRequested);
    // valueChanged also fires when code sets the page. Whoever puts a number into the field
    // without wanting a page switch has to block its signals around setValue, as
    // MainWindow::newProject does. The signal carries no number; the receiver reads it from
    // pageEdit().
    connect(m_pageEdit, qOverload<int>(&QSpinBox::valueChanged), this, &MainWindowActions::pageChanged);
    connect(m_showButton, &QToolButton::clicked, this, &MainWindowActions::popupShowMenu);
}

// Menus appear in the order they are added, and the F10 shortcut opens whichever comes first,
// which is File.
void MainWindowActions::buildMenus()
{
    auto action = [](QMenu* menu, const QString& caption, const QString& name) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        return a;
    };
    QMenuBar* bar = m_window->menuBar();
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File1"));
    QAction* newAction = action(file, QStringLiteral("New"), QStringLiteral("New1"));
    newAction->setShortcut(QKeySequence::New);
    QAction* openAction = action(file, QStringLiteral("Open"), QStringLiteral("Open1"));
    openAction->setShortcut(QKeySequence::Open);
    QAction* openAutosave = action(file, QStringLiteral("Open Autosave..."), QStringLiteral("OpenAutosave1"));
    // Filled by the window from the settings file.
    m_recentProjects = file->addMenu(QStringLiteral("Recent Projects"));
    m_recentProjects->setObjectName(QStringLiteral("RecentProjects1"));
    m_recentProjects->setEnabled(false);
    file->addSeparator();
    QAction* save = action(file, QStringLiteral("Save"), QStringLiteral("Save1"));
    save->setShortcut(QKeySequence::Save);
    QAction* saveAs = action(file, QStringLiteral("Save As..."), QStringLiteral("SaveAs1"));
    saveAs->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    file->addSeparator();
    QAction* exitAction = action(file, QStringLiteral("Exit"), QStringLiteral("Exit1"));

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("Edit1"));
    m_undo = action(edit, QStringLiteral("Undo"), QStringLiteral("Undo1"));
    m_undo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    m_redo = action(edit, QStringLiteral("Redo"), QStringLiteral("Redo1"));
    // The first sequence is the primary one, which the menu shows beside the entry; Ctrl+Y works
    // as a second key for the same action.
    m_redo->setShortcuts(
        {QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))});
    edit->addSeparator();
    // Delete removes the selected element, as users expect of an editor.
    QAction* deleteAction = action(edit, QStringLiteral("Delete"), QStringLiteral("DeleteKey"));
    deleteAction->setShortcut(QKeySequence::Delete);
    deleteAction->setShortcutContext(Qt::WindowShortcut);
    connect(m_undo, &QAction::triggered, this, &MainWindowActions::undoRequested);
    connect(m_redo, &QAction::triggered, this, &MainWindowActions::redoRequested);
    // The Delete key has a signal of its own, while the "Remove" button and the pop-up entry share
    // removeRequested, so the receiver can treat the key differently from the two commands.
    connect(deleteAction, &QAction::triggered, this, &MainWindowActions::deleteRequested);
    // The clipboard; a focused text field keeps these keys for its own text.
    edit->addSeparator();
    QAction* cut = action(edit, QStringLiteral("Cut"), QStringLiteral("Cut1"));
    cut->setShortcut(QKeySequence::Cut);
    QAction* copy = action(edit, QStringLiteral("Copy"), QStringLiteral("Copy1"));
    copy->setShortcut(QKeySequence::Copy);
    QAction* paste = action(edit, QStringLiteral("Paste"), QStringLiteral("Paste1"));
    paste->setShortcut(QKeySequence::Paste);
    QAction* duplicate = action(edit, QStringLiteral("Duplicate"), QStringLiteral("Duplicate1"));
    duplicate->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
    connect(cut, &QAction::triggered, this, &MainWindowActions::cutRequested);
    connect(copy, &QAction::triggered, this, &MainWindowActions::copyRequested);
    connect(paste, &QAction::triggered, this, &MainWindowActions::pasteRequested);
    connect(duplicate, &QAction::triggered, this, &MainWindowActions::duplicateRequested);
    edit->addSeparator();
    // Every element of the page, and none: a focused field keeps Ctrl+A for its text.
    QAction* selectAll = action(edit, QStringLiteral("Select All"), QStringLiteral("SelectAll1"));
    selectAll->setShortcut(QKeySequence::SelectAll);
    QAction* selectNone = action(edit, QStringLiteral("Select None"), QStringLiteral("SelectNone1"));
    selectNone->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(selectAll, &QAction::triggered, this, &MainWindowActions::selectAllRequested);
    connect(selectNone, &QAction::triggered, this, &MainWindowActions::selectNoneRequested);
    // Both stay off until showHistory is given a history that has a step to take.
    m_undo->setEnabled(false);
    m_redo->setEnabled(false);

    // Insert: every kind of element, added where the Insert panel adds (the first four
    // through their dialogs, the later kinds with values to edit in their options).
    QMenu* insert = bar->addMenu(QStringLiteral("&Insert"));
    insert->setObjectName(QStringLiteral("InsertMenu"));
    for (const auto& [caption, keyword] :
         {std::pair{"Text...", "text"}, std::pair{"Button...", "button"}, std::pair{"Gumppic...", "gumppic"},
          std::pair{"Resizepic...", "resizepic"}}) {
        // The keyword is copied into each lambda, as the loop variable is gone by the time the
        // entry is chosen. For "gumppic" the action is named InsertGumppic, and choosing it emits
        // insertRequested("gumppic").
        const QString word = QString::fromLatin1(keyword);
        QAction* a = action(insert, QString::fromLatin1(caption),
                            QStringLiteral("Insert") + word.left(1).toUpper() + word.mid(1));
        connect(a, &QAction::triggered, this, [this, word] { Q_EMIT insertRequested(word); });
    }
    insert->addSeparator();
    // The later kinds in submenus by what they are, each short enough that every entry
    // has a letter of its own.
    const struct {
        const char* caption;
        const char* name;
        QStringList keywords;
    } groups[] = {
        {"Pictures", "InsertPictures", {kw::GUMPPICHUE, kw::GUMPPICTILED, kw::CHECKERTRANS, kw::TILEPIC, kw::TILEPICHUE}},
        {"Texts", "InsertTexts",
         {kw::HTMLGUMP, kw::DHTMLGUMP, kw::CROPPEDTEXT, kw::DCROPPEDTEXT, kw::XMFHTMLGUMP, kw::XMFHTMLGUMPCOLOR,
          kw::XMFHTMLTOK}},
        {"Entries and Buttons", "InsertEntries",
         {kw::TEXTENTRY, kw::DTEXTENTRY, kw::TEXTENTRYLIMITED, kw::DTEXTENTRYLIMITED, kw::CHECKBOX, kw::RADIO,
          kw::BUTTONTILEART}},
        {"Other", "InsertOther", {}},
    };
    // The groups above only decide where an entry goes. Which entries exist, and their order
    // within a submenu, follows from laterKinds(): a keyword that stands in a group but not in
    // that list adds nothing to the menu.
    QHash<QString, QMenu*> submenuOf;
    QMenu* other = nullptr;
    for (const auto& g : groups) {
        QMenu* submenu = insert->addMenu(QString::fromLatin1(g.caption));
        submenu->setObjectName(QString::fromLatin1(g.name));
        for (const QString& keyword : g.keywords)
            submenuOf.insert(keyword, submenu);
        // After the loop this points at the submenu of the last group, so "Other" has to stay last
        // in the table. Putting a group after it would send the unlisted kinds there instead.
        other = submenu;
    }
    for (const LaterKind& kind : laterKinds()) {
        const QString word = kind.keyword;
        // A kind that takes a picture gets the dots after its caption, the usual sign that a
        // choice is still to be made before the command takes effect.
        QString caption = laterKindCaption(word);
        if (laterKindTakesPicture(word))
            caption += QStringLiteral("...");
        // A keyword found in no group falls back to "Other", so a kind newly added to laterKinds()
        // shows up in the menu without any change here.
        QAction* a = action(submenuOf.value(word, other), caption,
                            QStringLiteral("Insert") + word.left(1).toUpper() + word.mid(1));
        connect(a, &QAction::triggered, this, [this, word] { Q_EMIT insertRequested(word); });
    }

    // Arrange: the selected elements lined up on the first one, spread evenly, or given
    // its size; the same commands stand in a tool bar of their own.
    QMenu* arrange = bar->addMenu(QStringLiteral("&Arrange"));
    arrange->setObjectName(QStringLiteral("ArrangeMenu"));
    auto* arrangeBar = new QToolBar(QStringLiteral("Arrange"), m_window);
    arrangeBar->setObjectName(QStringLiteral("ToolBarArrange"));
    arrangeBar->setMovable(false);
    arrangeBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const struct {
        const char* caption;
        const char* shortCaption;
        // This name is more than a label: it is sent with arrangeRequested, and
        // MainWindow::arrange looks the command up by it. A name changed here and not there leaves
        // an entry that does nothing.
        const char* name;
    } arrangeCommands[] = {
        {"Align Left", "L", "AlignLeft1"},
        {"Align Right", "R", "AlignRight1"},
        {"Align Top", "T", "AlignTop1"},
        {"Align Bottom", "B", "AlignBottom1"},
        {"Align Centres Across", "C", "AlignCentres1"},
        {"Align Centres Down", "M", "AlignMiddles1"},
        {"Distribute Horizontally", "H", "DistributeAcross1"},
        {"Distribute Vertically", "V", "DistributeDown1"},
        {"Same Width", "W", "SameWidth1"},
        {"Same Height", "E", "SameHeight1"},
    };
    // Every command gets two actions, one for the menu and one for the tool bar, because their
    // captions differ. Both send the same name, but the tool bar's own object name has "Tool" in
    // front, as in ToolAlignLeft1, so that the two can be told apart.
    for (const auto& c : arrangeCommands) {
        const QString name = QString::fromLatin1(c.name);
        QAction* a = action(arrange, QString::fromLatin1(c.caption), name);
        connect(a, &QAction::triggered, this, [this, name] { Q_EMIT arrangeRequested(name); });
        QAction* tool = arrangeBar->addAction(QString::fromLatin1(c.shortCaption));
        tool->setObjectName(QStringLiteral("Tool") + name);
        tool->setToolTip(QString::fromLatin1(c.caption));
        connect(tool, &QAction::triggered, this, [this, name] { Q_EMIT arrangeRequested(name); });
        // The separators follow the last command of a group, which splits the ten commands into
        // six that align, two that distribute and two that set a size. If the table is reordered,
        // these two names have to be chosen again.
        if (QString::fromLatin1(c.name) == QLatin1String("AlignMiddles1") ||
            QString::fromLatin1(c.name) == QLatin1String("DistributeDown1")) {
            arrange->addSeparator();
            arrangeBar->addSeparator();
        }
    }
    m_window->addToolBar(Qt::LeftToolBarArea, arrangeBar);

    QMenu* sphere = bar->addMenu(QStringLiteral("&Sphere"));
    sphere->setObjectName(QStringLiteral("Sphere1"));
    QAction* importAction =
        action(sphere, QStringLiteral("Import (55i - 99g only)"), QStringLiteral("Import1"));
    QAction* exportAction = action(sphere, QStringLiteral("Export"), QStringLiteral("Export1"));

    QMenu* helpMenu = bar->addMenu(QStringLiteral("&Help"));
    helpMenu->setObjectName(QStringLiteral("Help1"));
    QAction* next = action(helpMenu, QStringLiteral("Next Version"), QStringLiteral("NextVersion1"));
    next->setEnabled(false); // enabled where the windows are assembled, with the update client
    QAction* helpAction = action(helpMenu, QStringLiteral("Help"), QStringLiteral("Help2"));
    QAction* aboutAction = action(helpMenu, QStringLiteral("About"), QStringLiteral("About1"));

    // New, Open, Save, Import and Export send the same signals as their tool bar buttons, so a
    // receiver cannot tell the two apart and one handler serves both.
    connect(newAction, &QAction::triggered, this, &MainWindowActions::newRequested);
    connect(openAction, &QAction::triggered, this, &MainWindowActions::openRequested);
    connect(openAutosave, &QAction::triggered, this, &MainWindowActions::openAutosaveRequested);
    connect(save, &QAction::triggered, this, &MainWindowActions::saveRequested);
    connect(saveAs, &QAction::triggered, this, &MainWindowActions::saveAsRequested);
    connect(exitAction, &QAction::triggered, this, &MainWindowActions::exitRequested);
    connect(exportAction, &QAction::triggered, this, &MainWindowActions::exportRequested);
    connect(importAction, &QAction::triggered, this, &MainWindowActions::importRequested);
    connect(helpAction, &QAction::triggered, this, &MainWindowActions::helpRequested);
    connect(aboutAction, &QAction::triggered, this, &MainWindowActions::aboutRequested);
}

// Copies the state of the history at the moment of the call. The actions are not bound to the
// stack, so this has to be called again whenever the history changes. With an undoText of "Cut"
// the entry reads "Undo Cut"; with nothing to undo it is the plain word, disabled.
void MainWindowActions::showHistory(const QUndoStack& history)
{
    m_undo->setEnabled(history.canUndo());
    m_undo->setText(history.canUndo() ? QStringLiteral("Undo ") + history.undoText()
                                      : QStringLiteral("Undo"));
    m_redo->setEnabled(history.canRedo());
    m_redo->setText(history.canRedo() ? QStringLiteral("Redo ") + history.redoText()
                                      : QStringLiteral("Redo"));
}

// Called once for the canvas menu and once for the tool bar button. The suffix keeps the object
// names of the two sets distinct (Text1 and Text2), while both sets switch the same ShowFlags. The
// menu belongs to the parent given.
QMenu* MainWindowActions::buildShowMenu(const QString& name, const QString& suffix, QWidget* parent)
{
    auto* menu = new QMenu(QStringLiteral("Show"), parent);
    menu->setObjectName(name);
    const struct {
        const char* caption;
        const char* name;
        // A pointer to the member lets one loop serve all the switches: a further kind needs only
        // a line in the table and a bool in ShowFlags.
        bool ShowFlags::*flag;
    } entries[] = {{"Text", "Text", &ShowFlags::text},
                   {"Buttons", "Buttons", &ShowFlags::buttons},
                   {"GumpPics", "GumpPics", &ShowFlags::gumppics},
                   {"ResizePics", "ResizePics", &ShowFlags::frames}};
    ShowFlags* flags = m_showFlags;
    for (const auto& e : entries) {
        QAction* a = menu->addAction(QString::fromLatin1(e.caption));
        a->setObjectName(QString::fromLatin1(e.name) + suffix);
        a->setCheckable(true);
        const auto flag = e.flag;
        connect(a, &QAction::triggered, this, [this, flags, flag] {
            // The flag decides, not the check mark. Qt flips the mark of a checkable action by
            // itself when it is triggered, and as the mark was set from the flag when the menu
            // opened, the two still agree after this flip. The flag is changed before the signal,
            // so a redraw started by it sees the new value.
            flags->*flag = !(flags->*flag);
            Q_EMIT showFlagsChanged();
        });
        // The check marks are set from the flags every time the menu opens.
        connect(menu, &QMenu::aboutToShow, a, [a, flags, flag] { a->setChecked(flags->*flag); });
    }
    return menu;
}

void MainWindowActions::buildPopupMenus()
{
    m_canvasMenu = new QMenu(m_window);
    m_canvasMenu->setObjectName(QStringLiteral("PopupMenu1"));
    auto action = [this](const QString& caption, const QString& name) {
        QAction* a = m_canvasMenu->addAction(caption);
        a->setObjectName(name);
        return a;
    };
    m_clone = action(QStringLiteral("Clone"), QStringLiteral("Clone1"));
    m_remove = action(QStringLiteral("Remove Selected"), QStringLiteral("RemoveSelected1"));
    // These two kept each other's names; each does what its caption says.
    m_sendToBack = action(QStringLiteral("Send Selected to Back"), QStringLiteral("SendSelectedtoFront1"));
    m_sendToFront = action(QStringLiteral("Send Selected to Front"), QStringLiteral("SemdSelectedtoBack1"));
    // Disabled actions do not answer to their shortcuts either, so the keys given below stay
    // without effect until something is selected.
    for (QAction* a : {m_clone, m_remove, m_sendToBack, m_sendToFront})
        a->setEnabled(false);
    // Their keys work whenever the window is active, not only while the menu is open.
    m_clone->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+D")));
    m_sendToBack->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+[")));
    m_sendToFront->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+]")));
    // A shortcut is only heard through a widget that its action belongs to and that the context
    // covers; the hidden pop-up menu is not enough, so these actions are added to the window as
    // well. m_remove has no key and is left out.
    for (QAction* a : {m_clone, m_sendToBack, m_sendToFront}) {
        a->setShortcutContext(Qt::WindowShortcut);
        m_window->addAction(a);
    }
    m_canvasMenu->addSeparator();
    QAction* highlight = action(QStringLiteral("Highlight Selected"), QStringLiteral("HighlightSelected1"));
    QAction* alwaysPage0 = action(QStringLiteral("Always Draw Page 0"), QStringLiteral("AlwaysDrawPage01"));
    highlight->setCheckable(true);
    alwaysPage0->setCheckable(true);
    m_canvasMenu->addSeparator();
    m_canvasMenu->addMenu(buildShowMenu(QStringLiteral("Show1"), QStringLiteral("1"), m_canvasMenu));
    m_canvasMenu->addSeparator();
    QAction* autosave = action(QStringLiteral("AutoSave"), QStringLiteral("AutoSave1"));

    // The two entries hold no state of their own. Their marks are taken from the tool bar buttons
    // at each opening, and choosing an entry toggles the button, which highlightSelected() and
    // alwaysDrawPage0() then report.
    connect(m_canvasMenu, &QMenu::aboutToShow, this, [this, highlight, alwaysPage0] {
        highlight->setChecked(m_highlight->isChecked());
        alwaysPage0->setChecked(m_alwaysPage0->isChecked());
    });
    connect(m_clone, &QAction::triggered, this, &MainWindowActions::cloneRequested);
    connect(m_remove, &QAction::triggered, this, &MainWindowActions::removeRequested);
    connect(m_sendToBack, &QAction::triggered, this, &MainWindowActions::sendToBackRequested);
    connect(m_sendToFront, &QAction::triggered, this, &MainWindowActions::sendToFrontRequested);
    // From the menu the switches only request a redraw: the press that opened the menu
    // already emptied the draw cache.
    connect(highlight, &QAction::triggered, this, [this] {
        m_highlight->toggle();
        Q_EMIT viewSwitchedFromMenu();
    });
    connect(alwaysPage0, &QAction::triggered, this, [this] {
        m_alwaysPage0->toggle();
        Q_EMIT viewSwitchedFromMenu();
    });
    connect(autosave, &QAction::triggered, this, &MainWindowActions::autosaveRequested);

    m_showMenu = buildShowMenu(QStringLiteral("PopupMenu2"), QStringLiteral("2"), m_window);
}

bool MainWindowActions::highlightSelected() const
{
    return m_highlight->isChecked();
}

bool MainWindowActions::alwaysDrawPage0() const
{
    return m_alwaysPage0->isChecked();
}

// With cloneToo false the Clone entry and its key keep their state: after a call with true, true
// and then one with false, false, the other commands are off but Clone is still on. cloneRequested
// can therefore arrive while nothing is selected.
void MainWindowActions::enableSelectionCommands(bool enabled, bool cloneToo)
{
    m_removeButton->setEnabled(enabled);
    for (QAction* a : {m_sendToBack, m_sendToFront, m_remove})
        a->setEnabled(enabled);
    if (cloneToo)
        m_clone->setEnabled(enabled);
}

// Touches the tool bar button alone; the entries of the canvas menu keep the state that
// enableSelectionCommands last gave them.
void MainWindowActions::enableRemoveButton(bool enabled)
{
    m_removeButton->setEnabled(enabled);
}

// popup() returns at once instead of waiting for a choice, so the caller goes on before the user
// has picked anything and the result arrives later as a signal.
void MainWindowActions::popupCanvasMenu(const QPoint& globalPos)
{
    m_canvasMenu->popup(globalPos);
}

void MainWindowActions::popupShowMenu()
{
    // The point is in the button's own coordinates, 3 pixels in from its left edge and just below
    // it: for a button 24 pixels high it is (3, 24), mapped to the screen.
    m_showMenu->popup(m_showButton->mapToGlobal(QPoint(3, m_showButton->height())));
}

// Takes the widest bar and not the sum, since the two rows stand below each other: hints of 500,
// 420 and 30 give 500. Every tool bar found under the window counts, the Arrange bar included.
int MainWindowActions::toolBarsWidth() const
{
    int width = 0;
    for (QToolBar* bar : m_window->findChildren<QToolBar*>())
        width = qMax(width, bar->sizeHint().width());
    return width;
}

// The page field is not in the list, as a spin box uses the Up and Down keys to step its own
// value.
QList<QWidget*> MainWindowActions::nudgeControls() const
{
    return {m_selectionList, m_removeButton};
}

} // namespace morvane
