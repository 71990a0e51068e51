// The designer's main window (TForm1): owns the document and the editing state, lays
// out the tool bar, side panel, view and status line, and wires every control to the
// core's operations. Handlers keep the names users of the designer know them by.
#pragma once

#include "document/document.h"
#include "hues/colour_library.h"
#include "rendering/compositor.h"
#include "rendering/draw_cache.h"
#include "rendering/image_cache.h"
#include "rendering/image_library.h"
#include "scripts/sphere_export.h"
#include "settings/settings.h"

#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QScrollBar;
class QSpinBox;
class QTimer;
class QToolButton;

namespace morvane {

class GameClient;

class ButtonOptionsDialog;
class ExportWindow;
class ImportDialog;
class LocationDialog;
class MiscDialog;
class PicturePickerDialog;
class PictureWidget;
class Questions;
class RendererHostWindow;
struct RulerMarks;
class SystemUpdateWindow;
class TextColourDialog;
class TextEntryDialog;
class TextRenderer;

// The other windows the main window opens; all live as long as it does.
struct MainWindowPeers {
    PicturePickerDialog* TForm2 = nullptr;
    TextColourDialog* TForm3 = nullptr;
    TextEntryDialog* TForm4 = nullptr;
    RendererHostWindow* TForm5 = nullptr;
    QDialog* TForm6 = nullptr; // "Create New Button"
    QDialog* TForm7 = nullptr; // "Create New GumpPic"
    ExportWindow* TForm8 = nullptr;
    LocationDialog* TForm9 = nullptr;
    QDialog* TForm10 = nullptr;
    ButtonOptionsDialog* TForm11 = nullptr;
    MiscDialog* TForm13 = nullptr;
    ImportDialog* TForm14 = nullptr;
    SystemUpdateWindow* TForm15 = nullptr;
    QDialog* TForm17 = nullptr; // "Add Text Color"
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

    // --- document and editing state ---
    // The document: element list, file, current page, selection and undo history.
    Document& document() { return m_document; }
    const Document& document() const { return m_document; }
    DrawCache drawCache;   // DATACACHE, the last picture Image4, the draw time text
    ImageCache imageCache; // CACHE / CACHEINDEX
    QStringList TEXTINDEX; // the hue list
    SphereExport exporter; // TEXTHOLDER, BUTTONHOLDER, BUTTONDECODER
    Settings settings;     // the live settings
    ImageLibrary library;
    // The game client of the settings' "Game Client" folder, when one is set and found.
    std::shared_ptr<GameClient> gameClient;
    // Opens the settings' client folder (or drops the client when none is set) and
    // makes the next redraw compose anew.
    void applyGameClient();
    ColourLibrary colourLibrary{QString()};
    QString baseFolder; // the working directory at start-up followed by "/"
    bool dragging = false;
    ShowFlags showFlags;
    QRgb textColour = 0xFF000000;
    bool dialogCancelled = false;
    bool suppressScroll = false;
    bool shuttingDown = false;
    int locationLine = -1;
    int miscLine = -1;
    QImage Image2;                // the canvas snapshot under a drag or a rubber band
    QImage Image3;                // the drag picture
    QRgb dragKeyColour = 0;       // the drag picture's transparent colour (black, or white for text)
    bool dragTransparent = false; // whether the drag picture is drawn keyed
    QImage Image9;                // clean copy of the top ruler
    QImage Image10;               // clean copy of the left ruler

    // Seams for features that arrive with their own windows.
    std::function<void()> autosave; // one autosave (on redraw, or from the pop-up menu)
    std::function<void(SystemUpdateWindow*)> networkChecks; // news and version checks

    // --- operations, by the names the designer's handlers have always had ---
    void BOOTTimer();         // start-up, once
    void DRAWClick();         // request a redraw
    QImage LQUICKTimer();     // compose the page
    void RULERDRAWTimer();    // redraw the rulers
    void ScrollBar2Change();  // view change: force a full redraw
    void Button22Click();     // "Reset View"
    void CacheCLEANUPTimer(); // compact the image cache
    void forceFullRedraw();

    void newProject();
    void openProject();
    // Opens a project without asking for it (a file named on the command line).
    void openProjectFile(const QString& path);
    // A project to open once start-up has drawn the first page.
    QString startupProject;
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
    void help();
    // Turns the drag state off; the panel refresh runs again.
    void endDrag();

    // --- mouse tools on the canvas (view positions: canvas pixels) ---
    QPoint grabOffset;        // press point minus the dragged element's x and y (document)
    int selectionAtPress = 0; // the selection as the button went down
    bool rubberBand = false;  // a frame's rectangle is being drawn
    QPoint rubberBandStart;   // its start, a document point
    void Image1MouseDown(Qt::MouseButton button, const QPoint& at);
    void Image1MouseMove(Qt::MouseButtons held, const QPoint& at);
    void Image1MouseUp(Qt::MouseButton button, const QPoint& at);
    // Wipes the ruler markers once the pointer has left the canvas.
    void MouseRemoveTimer();
    // The brush that is down ("BrushText", "BrushButton", "BrushGumppic",
    // "BrushResizepic"), or none.
    QPushButton* downBrush() const;
    // Selection 0 and the list showing no entry (New, Open).
    void clearSelection();

    // --- selection and the Modify panel ---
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
    // The selection list, Modify panel and highlight show the document's selection.
    void followSelection();
    // Timer1: copies the selected record's position (and a frame's size) into the
    // Modify panel every 100 ms. A drag stops it while it lasts.
    void Timer1Timer();
    void pausePanelRefresh();
    void resumePanelRefresh();
    // The keyboard nudge: arrows move the selected element by one pixel; every key
    // requests a redraw. The key is not consumed.
    void nudgeKey(int key);

    // --- element commands ---
    void removeSelected();
    void cloneSelected();
    void sendSelectedToBack();  // drawn first, under all others
    void sendSelectedToFront(); // drawn last, over all others
    void switchPage();          // the page spin edit changed
    void changeImage();
    void editOptions(); // "Options" of the Modify panel
    void setRate();     // "X Y rate" changed
    // The add commands at a document point; each asks its dialogs and adds its record
    // to the current page. They return whether a record was added (false when the
    // picture picker was cancelled). The Insert panel adds at 0, 0 (a frame 100 by 100).
    bool addText(int x, int y);
    bool addButton(int x, int y);
    bool addGumppic(int x, int y);
    bool addResizepic(int x, int y, int width, int height);
    // Opens the picture picker on a library folder in that folder's mode; the chosen
    // file, or nothing when it was cancelled (the dialog cancelled flag is then set).
    std::optional<QString> pickPicture(LibraryKind kind);

    // The canvas pop-up menu at a screen point, and the "Show" menu under its button.
    void popupMenuAt(const QPoint& globalPos);
    void showMenuUnderButton();

    // The current page: the text of the page spin edit.
    QString currentPage() const;
    // The settings file the designer reads at start-up.
    QString settingsPath;
    // The help document opened by Help > "Help".
    QString helpPath;

    // --- controls (objectNames as the designer's users and tests know them) ---
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QPushButton* REMOVEBUT;
    QToolButton* CheckBox1;
    QSpinBox* CSpinEdit3;
    QToolButton* ToolButton13;
    QToolButton* ToolButton15;
    QGroupBox* GroupBox1;
    QSpinBox* CSpinEdit1;
    QSpinBox* CSpinEdit2;
    QLabel* Label4;
    QSpinBox* CSpinEdit6;
    QLabel* Label5;
    QSpinBox* CSpinEdit5;
    QPushButton* EDITOPTIONS;
    QPushButton* CHANGEIMAGE;
    QSpinBox* CSpinEdit4;
    QGroupBox* Insert;
    QGroupBox* Brush;
    QGroupBox* GroupBox3;
    QWidget* Panel1;
    QWidget* Panel3;
    PictureWidget* Image1;
    PictureWidget* Image6;
    PictureWidget* Image7;
    PictureWidget* Image8;
    QScrollBar* ScrollBar1;
    QScrollBar* ScrollBar2;
    QPushButton* Button22;
    QLabel* Label8;
    QLabel* Label9;
    QProgressBar* DrawMeter;
    QTimer* BOOT;
    QTimer* Timer1;
    QTimer* CacheCLEANUP;
    QTimer* MouseRemove;
    QTimer* AutoSave;
    // The canvas pop-up menu and the Show menu of ToolButton15.
    QMenu* PopupMenu1;
    QMenu* PopupMenu2;
    QAction* Clone1;
    QAction* RemoveSelected1;
    QAction* SendSelectedtoFront1; // captioned "Send Selected to Back"
    QAction* SemdSelectedtoBack1;  // captioned "Send Selected to Front"
    QAction* HighlightSelected1;
    QAction* AlwaysDrawPage01;
    QAction* AutoSave1;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolBar();
    void buildSidePanel();
    void buildView();
    void buildStatusLine();
    void buildMenus();
    void buildPopupMenus();
    QMenu* buildShowMenu(const QString& name, const QString& suffix, QWidget* parent);
    void connectEditing();
    void connectMouse();
    void placeWithBrush(QPushButton* brush, const QPoint& document);
    void startDrag(int record, const QPoint& document);
    void moveDraggedElement(const QPoint& at);
    void finishRubberBand(const QPoint& document);
    // Puts the clean rulers back and draws the marks over them.
    void showRulerMarks(const RulerMarks& marks);
    QPoint scrollOffset() const;
    void applyCreationMode();
    void setProgress(int position);
    void showSelectionControls(const QString& kind);
    void writeCoordinate(QSpinBox* edit, int offset);
    bool isNudgeReceiver(QObject* watched) const;

    // After an undo or a redo: the page spin edit, the selection and the picture
    // follow the document.
    void showHistoryStep();
    void updateDocumentStatus();
    void updateEditActions();

    Document m_document;
    int m_dragNumber = 0; // the moves of one drag share its number and merge
    QAction* m_undoAction = nullptr;
    QAction* m_redoAction = nullptr;
    QLabel* m_documentStatus = nullptr;
    QList<QWidget*> m_modifyLabels;  // "X" and "Y"
    QList<QObject*> m_nudgeControls; // the controls that share the keyboard nudge
    Questions* m_questions;
    std::unique_ptr<Questions> m_ownQuestions;
    MainWindowPeers m_peers;
    int m_progressStep = 1;
    QTimer* m_resizeRedraw = nullptr;
    QStringList m_listedLines; // the element list the selection list was built from
};

} // namespace morvane
