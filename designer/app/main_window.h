// The designer's main window (TForm1): assembles the tool bars and menus, the side
// panel, the canvas and the status line around the designer's session, and runs the
// commands they ask for on the document.
#pragma once

#include "app/designer_session.h"
#include "settings/settings.h"

#include <QMainWindow>
#include <QSize>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QDragEnterEvent;
class QDropEvent;
class QTimer;

namespace morvane {

class ButtonOptionsDialog;
class ElementPanelWidget;
class ElementPropertiesDialog;
class HelpWindow;
struct CompositionInputs;
class CanvasWidget;
class DrawMeterWidget;
class ExportWindow;
class ImportDialog;
class LocationDialog;
class MainWindowActions;
class CanvasViewControls;
class MiscDialog;
class OptionsDialog;
class Autosave;
class AutosaveListDialog;
class PicturePickerDialog;
class Questions;
class RendererHostWindow;
class SidePanelWidget;
class SystemUpdateWindow;
class TextColourDialog;
class TextEntryDialog;
class TextRenderer;

// The other windows the main window opens; all live as long as it does.
struct MainWindowPeers {
    PicturePickerDialog* picturePicker = nullptr; // TForm2
    TextColourDialog* textColours = nullptr;      // TForm3
    TextEntryDialog* textEntry = nullptr;         // TForm4
    RendererHostWindow* rendererHost = nullptr;   // TForm5
    QDialog* newButtonEntry = nullptr;            // TForm6, "Create New Button"
    QDialog* newGumppicEntry = nullptr;           // TForm7, "Create New GumpPic"
    ExportWindow* exportWindow = nullptr;         // TForm8
    LocationDialog* location = nullptr;           // TForm9
    QDialog* about = nullptr;                     // TForm10
    ButtonOptionsDialog* buttonOptions = nullptr; // TForm11
    OptionsDialog* options = nullptr;             // TForm12
    MiscDialog* misc = nullptr;                   // TForm13
    ImportDialog* importDialog = nullptr;         // TForm14
    SystemUpdateWindow* systemUpdate = nullptr;   // TForm15
    QDialog* addColour = nullptr;                 // TForm17, "Add Text Color"
};

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // questions: how modal questions are asked (the real dialogs when null).
    explicit MainWindow(Questions* questions = nullptr, QWidget* parent = nullptr);
    ~MainWindow() override;

    void setPeers(const MainWindowPeers& peers);
    Questions& questions() { return *m_questions; }

    // Runs a user command: a morvane::Error (or any other exception) it raises is shown
    // in the application's error box, and the program goes on.
    void guarded(const std::function<void()>& command);

    // --- the session and its parts ---
    DesignerSession& session() { return m_session; }
    const DesignerSession& session() const { return m_session; }
    Document& document() { return m_session.document(); }
    const Document& document() const { return m_session.document(); }
    DocumentEditor& editor() { return m_session.editor(); }
    Settings& settings() { return m_session.settings(); }
    const Settings& settings() const { return m_session.settings(); }
    // The settings file the designer reads at start-up.
    const QString& settingsPath() const { return m_session.settingsPath(); }
    void setSettingsPath(const QString& path) { m_session.setSettingsPath(path); }
    // A project to open once start-up has drawn the first page (named on the command
    // line).
    void setStartupProject(const QString& path) { m_startupProject = path; }
    bool isShuttingDown() const { return m_session.isShuttingDown(); }
    void setShuttingDown() { m_session.setShuttingDown(); }

    CanvasWidget& canvas() { return *m_canvas; }
    // The element panel, docked beside the canvas.
    ElementPanelWidget& elementPanel();
    SidePanelWidget& sidePanel() { return *m_panel; }
    MainWindowActions& actions() { return *m_actions; }
    // The text renderer of the renderer window, when there is one.
    TextRenderer* textRenderer() const;

    // Replaces what one autosave does (on redraw, on time, from the pop-up menu or the
    // mouse tool); nothing (the default) writes the next autosave copy.
    void setAutosave(std::function<void()> autosave) { m_autosave = std::move(autosave); }
    // The news and version checks of start-up.
    void setNetworkChecks(std::function<void(SystemUpdateWindow*)> checks)
    {
        m_networkChecks = std::move(checks);
    }
    // An autosave the user asked for (the pop-up menu, the mouse tool): the next copy
    // is written whatever changed; a failure is raised.
    void autosaveNow();
    // An autosave of the timer or the redraw: written only when the list changed since
    // the last copy; a failure is shown once and never raised.
    void autosaveIfChanged();
    // The folder of the autosave copies: the base folder's "AutoSave/".
    QString autosaveFolder() const;

    // --- drawing ---
    void startUp();           // BOOTTimer: start-up, once
    void requestRedraw();     // DRAWClick: compose when the list changed
    QImage composePage();     // LQUICKTimer
    void viewChanged();       // ScrollBar2Change: a view switch or a scroll forces a full redraw
    void compactImageCache(); // CacheCLEANUPTimer
    void forceFullRedraw();
    // Re-applies what the settings decide outside the redraw: the game client, the
    // Brush-or-Insert panel and the autosave timer.
    void applySettings();
    // After Ok, Cancel or Defaults of the Options dialog: the settings above, the image
    // cache index emptied, the rulers and the page drawn anew.
    void applyChangedSettings();
    // The "Options" button: the Options dialog on the live settings.
    void openOptions();

    // --- file commands ---
    void newProject();
    void openProject();
    // File > "Open Autosave...": the chosen autosave copy becomes an unsaved document
    // (the copy itself is never written through).
    void openAutosave();
    // Opens a project without asking for it (a file named on the command line).
    void openProjectFile(const QString& path);
    // Save writes to the document's file, or asks like Save As when it has none; both
    // return false when the user cancelled the file question.
    bool saveProject();
    bool saveProjectAs();
    // Before New, Open, Import and Exit: a modified document asks "Save changes to
    // NAME?". True when the work may be set aside (saved or discarded), false on Cancel.
    bool maySetDocumentAside();
    // Undo and Redo of the Edit menu: the list, page and selection as they were, drawn.
    void undo();
    void redo();
    void exportToSphere();
    void importFromSphere();
    void locationOnScreen();
    void miscDialog();
    void about();
    // Shows the help page in the designer's own help window.
    void help();
    // The composition's inputs as the canvas draws now, without the draw meter.
    CompositionInputs canvasInputs();
    // Throws, and so refuses a new document whole, when it cannot be drawn.
    void checkCanBeDrawn(const QStringList& lines);
    // Turns the drag state off; the panel refresh runs again.
    void endDrag();

    // --- selection and the Modify panel ---
    // Selection 0 and the list showing no entry (New, Open).
    void clearSelection();
    // Choosing entry `position` of the selection list: the selection becomes its record
    // index, the page is drawn anew and the Modify panel shows that element's controls.
    void chooseEntry(int position);
    // The same for an element given by its record index (the mouse tools' hit); false,
    // and nothing chosen, when the record is not in the selection list.
    bool selectRecord(int recordIndex);
    // The selection while it still names an element record, else 0: a selection that
    // went stale is never written through.
    int selectedRecord() const;
    // Selection 0, the list showing no entry, the selection's commands disabled and
    // the size controls hidden (page switch, Send Selected to Back/Front).
    void releaseSelection();
    // The selection list, Modify panel and highlight show the document's selection:
    // the list and the panel its first element, the canvas outlines every one.
    void followSelection();
    // Several elements at once. Ctrl+click: the element leaves or joins the selection;
    // Shift+click: it joins it; a rubber band or Ctrl+A: these elements.
    void toggleSelected(int recordIndex);
    void addSelected(int recordIndex);
    void selectRecords(const QList<int>& records);
    // Ctrl+A: every element of the selection list; Escape: none.
    void selectAll();
    void selectNone();
    // The record indices the selection list offers, in its order.
    QStringList listedRecords() const;
    // Whether the selection list was built from another element list than the
    // document's.
    bool selectionListIsStale() const;
    // Timer1: copies the selected record's position (and a frame's size) into the
    // Modify panel every 100 ms. A drag stops it while it lasts.
    // A change of the document shows the place without writing anything (`following`).
    void refreshPanel(bool following = false);
    void pausePanelRefresh();
    void resumePanelRefresh();
    // The keyboard nudge: arrows move the selected element by the X Y rate; every key
    // requests a redraw. True when the key moved the element: it is then consumed, so
    // the focused control neither moves the focus nor picks another element with it.
    bool nudgeKey(int key);
    // A place or size field of the Modify panel changed (offsets as the panel gives
    // them).
    void writeCoordinate(int offset, int value);

    // --- the clipboard ---
    // Copy: the selected elements go to the clipboard as the designer's records and as
    // Sphere script text. Cut: copied, then removed as one step.
    void copySelected();
    void cutSelected();
    // Paste: the clipboard's records, or the elements of its script text (with the
    // import's messages), onto the current page as one step; they become the selection.
    void pasteClipboard();
    // Duplicate: the selected elements pasted again, the clipboard left as it is.
    void duplicateSelected();

    // An Arrange command by its action's objectName: align, distribute, same size.
    void arrange(const QString& command);

    // --- element commands ---
    void removeSelected();
    void cloneSelected();
    void sendSelectedToBack();  // drawn first, under all others
    void sendSelectedToFront(); // drawn last, over all others
    void switchPage();          // the page spin edit changed
    // A kind was hidden or shown: the page is drawn at once, and a selected element of a
    // hidden kind is let go, so no command reaches what the user cannot see.
    void showKindsChanged();
    void changeImage();
    void editOptions(); // "Options" of the Modify panel
    // The add commands at a document point; each asks its dialogs and adds its record
    // to the current page. They return whether a record was added (false when the
    // picture picker was cancelled). The Insert panel adds at 0, 0 (a frame 100 by 100).
    bool addText(int x, int y);
    bool addButton(int x, int y);
    bool addGumppic(int x, int y);
    bool addResizepic(int x, int y, int width, int height);
    // An element of a later kind at a document point: a kind with a picture asks for it
    // first, the rest take their first values (size: the dragged rectangle, or invalid
    // for the kind's own). A project without the later kinds' format line gets it in the
    // same step; one whose values forbid it is refused with a message naming them.
    bool addLaterKind(const QString& keyword, int x, int y, QSize size = QSize());
    // The Insert menu: any kind, added where the Insert panel adds.
    void insertKind(const QString& keyword);
    // The property dialog of the selected element of a later kind; Ok writes every
    // changed field as one step.
    void editProperties();
    // A double click on the canvas: the element there, when it is the selected one,
    // opens its Options (a text or a button) or its picture (a gumppic or a frame).
    void editElementAt(int recordIndex);
    // Opens the picture picker on a library folder in that folder's mode; the chosen
    // file, or nothing when it was cancelled (the dialog cancelled flag is then set).
    // The picker opens with `current` highlighted when the folder lists it.
    std::optional<QString> pickPicture(LibraryKind kind, const QString& current = QString());
    // Whether the last dialog of an add or change command was cancelled.
    bool dialogCancelled() const { return m_dialogCancelled; }

    // Elements chosen in the element panel: the page of the first becomes the current
    // page, and it the selection.
    void chooseElements(const QList<int>& records);
    // A page chosen in the element panel becomes the current page.
    void showPage(const QString& page);

    // The canvas pop-up menu at a screen point.
    void popupMenuAt(const QPoint& globalPos);

    // The current page: the text of the page spin edit.
    QString currentPage() const;

    // The status line: the pointer or the last command, and the draw time.
    void showPointerText(const QString& text);
    void showDrawTime(const QString& text);

    // --- remembered between runs ---
    // File > "Recent Projects": opens that project (asking to save first); entries
    // whose file has gone are removed from the list with a note.
    void openRecentProject(const QString& path);
    // The Import dialog opened on a script, as Browse would have chosen it.
    void importScript(const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;
    // A project dropped on the window opens; a script opens the Import dialog on it.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildStatusLine();
    void buildTimers();
    void connectActions();
    void connectPanel();
    void connectNudge();
    void buildElementPanel();
    bool isNudgeReceiver(QObject* watched) const;
    // After an undo or a redo: the page spin edit, the selection and the picture
    // follow the document.
    void showHistoryStep();
    // Shows the entry at `position` of the selection list as the chosen one (the
    // document's selection is set by the caller).
    void showChosenEntry(int position);
    void pasteRecords(const QList<QStringList>& records, const QString& text);
    void updateDocumentStatus();
    ElementPropertiesDialog* propertiesDialog();
    // Change Image of a later kind: a picture through the picker, the other art
    // through the property dialog.
    void changeLaterImage(int record);
    // The rotation of autosave copies, for the current base folder and settings file.
    Autosave& autosaves();
    // A new, opened or recovered document is not copied until it changes.
    void setAutosaveBaseline();
    // The new index of the rotation, so Ok of the Options dialog writes it as it is.
    void keepAutosaveIndex(int next);
    // An autosave copy opened as a new, unsaved document.
    void openAutosaveCopy(const QString& path);
    // Start-up: the window's place, the last folders and the recent projects as the
    // settings file keeps them.
    void restorePlaces();
    // Start-up: after a run that did not end cleanly, "Recover" or "Discard" for the
    // newest autosave copy when it holds unsaved work; true when it was recovered.
    bool offerRecovery();
    // A clean exit: the window's place and the time, so the next start offers nothing.
    void recordCleanExit();
    // The project just opened or saved goes to the front of "Recent Projects".
    void rememberRecentProject(const QString& path);
    void showRecentProjects();

    DesignerSession m_session;
    Questions* m_questions;
    std::unique_ptr<Questions> m_ownQuestions;
    MainWindowPeers m_peers;
    MainWindowActions* m_actions = nullptr;
    CanvasViewControls* m_view = nullptr;
    SidePanelWidget* m_panel = nullptr;
    CanvasWidget* m_canvas = nullptr;
    ElementPanelWidget* m_elementPanel = nullptr;
    QLabel* m_status = nullptr;          // Label8
    QLabel* m_drawTime = nullptr;        // Label9
    DrawMeterWidget* m_drawMeter = nullptr; // DrawMeter
    QLabel* m_documentStatus = nullptr;  // DocumentName
    QTimer* m_startUp = nullptr;         // BOOT
    QTimer* m_panelRefresh = nullptr;    // Timer1
    QTimer* m_cacheCleanup = nullptr;    // CacheCLEANUP
    QTimer* m_autosaveTimer = nullptr;   // AutoSave
    QTimer* m_resizeRedraw = nullptr;
    std::function<void()> m_autosave;
    std::unique_ptr<Autosave> m_autosaves; // the rotation of copies
    AutosaveListDialog* m_autosaveList = nullptr;
    std::function<void(SystemUpdateWindow*)> m_networkChecks;
    QString m_startupProject;
    QString m_pendingImportScript; // the script the next Import dialog opens on
    bool m_dialogCancelled = false;
    QStringList m_listedLines; // the element list the selection list was built from
    // The entries the selection list holds, and their records.
    QStringList m_listedLabels;
    QStringList m_listedRecords;
    QList<QObject*> m_nudgeControls; // the controls that share the keyboard nudge
    HelpWindow* m_help = nullptr;    // made on the first use of Help
    // The property dialog of the later kinds, made on its first use.
    ElementPropertiesDialog* m_properties = nullptr;
};

} // namespace morvane
