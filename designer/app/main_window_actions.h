// The main window's menus and tool bars: File, Edit, Sphere and Help, the two tool bar
// rows with the selection list and the page, the canvas pop-up menu and the "Show"
// menu. They say what the user asked for through their signals.
#pragma once

#include <QObject>

class QAction;
class QComboBox;
class QMainWindow;
class QMenu;
class QPoint;
class QPushButton;
class QSpinBox;
class QToolButton;
class QUndoStack;
class QWidget;

namespace morvane {

struct ShowFlags;

class MainWindowActions : public QObject {
    Q_OBJECT
public:
    // Builds the menu bar and tool bars on window. showFlags: the switches of the
    // "Show" menus; they outlive the actions.
    MainWindowActions(QMainWindow* window, ShowFlags* showFlags);

    // The selection list (ComboBox1) and the record indices of its entries (ComboBox2).
    QComboBox* selectionList() const { return m_selectionList; }
    QComboBox* selectionRecords() const { return m_selectionRecords; }
    // The page being edited (CSpinEdit3).
    QSpinBox* pageEdit() const { return m_pageEdit; }
    bool highlightSelected() const;
    bool alwaysDrawPage0() const;

    // The commands on the selected element: "Remove" and the pop-up menu's entries.
    // Clone stays as it is when releasing.
    void enableSelectionCommands(bool enabled, bool cloneToo);
    // "Remove" alone (a new or opened document).
    void enableRemoveButton(bool enabled);
    // Undo and Redo name the step they would take.
    void showHistory(const QUndoStack& history);

    void popupCanvasMenu(const QPoint& globalPos);
    // The "Show" menu under its tool bar button.
    void popupShowMenu();

    // Controls of the tool bars whose keys nudge the selected element.
    QList<QWidget*> nudgeControls() const;
    // The width the tool bars need to show all their controls.
    int toolBarsWidth() const;
    // File > "Recent Projects", whose entries the window fills.
    QMenu* recentProjectsMenu() const { return m_recentProjects; }

Q_SIGNALS:
    void newRequested();
    void openRequested();
    void openAutosaveRequested();
    void saveRequested();
    void saveAsRequested();
    void exitRequested();
    void undoRequested();
    void redoRequested();
    void deleteRequested();
    void selectAllRequested();
    // An Arrange command, by its action's objectName ("AlignLeft1", "SameWidth1", ...).
    void arrangeRequested(const QString& command);
    void copyRequested();
    void cutRequested();
    void pasteRequested();
    void duplicateRequested();
    void selectNoneRequested();
    void importRequested();
    void exportRequested();
    // An Insert menu entry: the keyword of the kind to add.
    void insertRequested(const QString& keyword);
    void helpRequested();
    void aboutRequested();
    void removeRequested();
    void cloneRequested();
    void sendToBackRequested();
    void sendToFrontRequested();
    void autosaveRequested();
    // "Highlight Selected" or "Always Draw Page 0" was switched on the tool bar.
    void viewSwitched();
    // The same from the pop-up menu: only a redraw is asked for.
    void viewSwitchedFromMenu();
    void pageChanged();
    // A kind was hidden or shown again in a "Show" menu.
    void showFlagsChanged();
    // The user chose entry `position` of the selection list.
    void entryChosen(int position);

private:
    void buildToolBars();
    void buildMenus();
    void buildPopupMenus();
    QMenu* buildShowMenu(const QString& name, const QString& suffix, QWidget* parent);

    QMainWindow* m_window;
    ShowFlags* m_showFlags;
    QComboBox* m_selectionList = nullptr;    // ComboBox1
    QComboBox* m_selectionRecords = nullptr; // ComboBox2
    QPushButton* m_removeButton = nullptr;   // REMOVEBUT
    QToolButton* m_highlight = nullptr;      // CheckBox1
    QSpinBox* m_pageEdit = nullptr;          // CSpinEdit3
    QToolButton* m_alwaysPage0 = nullptr;    // ToolButton13
    QToolButton* m_showButton = nullptr;     // ToolButton15
    QAction* m_undo = nullptr;
    QAction* m_redo = nullptr;
    QMenu* m_recentProjects = nullptr;
    QMenu* m_canvasMenu = nullptr;    // PopupMenu1
    QMenu* m_showMenu = nullptr;      // PopupMenu2
    QAction* m_clone = nullptr;       // Clone1
    QAction* m_remove = nullptr;      // RemoveSelected1
    QAction* m_sendToBack = nullptr;  // SendSelectedtoFront1
    QAction* m_sendToFront = nullptr; // SemdSelectedtoBack1
};

} // namespace morvane
