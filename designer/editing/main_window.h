// The designer's main window (TForm1): owns the document and the editing state, lays
// out the tool bar, side panel, view and status line, and wires every control to the
// core's operations. Handlers keep the names users of the designer know them by.
#pragma once

#include "app/settings.h"
#include "document/element_list.h"
#include "hues/colour_library.h"
#include "rendering/compositor.h"
#include "rendering/draw_cache.h"
#include "rendering/image_cache.h"
#include "rendering/image_library.h"
#include "scripts/sphere_export.h"

#include <QMainWindow>
#include <functional>
#include <memory>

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

class ExportWindow;
class ImportDialog;
class LocationDialog;
class MiscDialog;
class PictureWidget;
class Questions;
class RendererHostWindow;
class SystemUpdateWindow;
class TextRenderer;

// The other windows the main window opens; all live as long as it does.
struct MainWindowPeers {
    RendererHostWindow* TForm5 = nullptr;
    ExportWindow* TForm8 = nullptr;
    LocationDialog* TForm9 = nullptr;
    QDialog* TForm10 = nullptr;
    MiscDialog* TForm13 = nullptr;
    ImportDialog* TForm14 = nullptr;
    SystemUpdateWindow* TForm15 = nullptr;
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
    ElementList DATA;
    DrawCache drawCache;     // DATACACHE, the last picture Image4, the draw time text
    ImageCache imageCache;   // CACHE / CACHEINDEX
    QStringList TEXTINDEX;   // the hue list
    SphereExport exporter;   // TEXTHOLDER, BUTTONHOLDER, BUTTONDECODER
    Settings settings;       // the live settings
    ImageLibrary library;
    ColourLibrary colourLibrary{QString()};
    QString baseFolder;      // the working directory at start-up followed by "/"
    int selection = 0;       // record index of the selected element, 0 = none
    bool dragging = false;
    ShowFlags showFlags;
    QRgb textColour = 0xFF000000;
    bool dialogCancelled = false;
    bool suppressScroll = false;
    bool shuttingDown = false;
    int locationLine = -1;
    int miscLine = -1;
    QImage Image3;  // the drag picture
    QImage Image9;  // clean copy of the top ruler
    QImage Image10; // clean copy of the left ruler

    // Seams for features that arrive with their own windows.
    std::function<void()> autosave;          // the autosave on redraw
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
    void saveProjectAs();
    void exportToSphere();
    void importFromSphere();
    void locationOnScreen();
    void miscDialog();
    void about();
    void help();
    void endDrag();
    void clearSelection();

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

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildToolBar();
    void buildSidePanel();
    void buildView();
    void buildStatusLine();
    void buildMenus();
    void applyCreationMode();
    void setProgress(int position);

    QList<QWidget*> m_modifyLabels; // "X" and "Y"
    Questions* m_questions;
    std::unique_ptr<Questions> m_ownQuestions;
    MainWindowPeers m_peers;
    int m_progressStep = 1;
    QTimer* m_resizeRedraw = nullptr;
};

} // namespace morvane
