/*
 * Builds the designer's main window and ties menus, side panel, canvas, timers and keys to the
 * commands that work on the session. Signals arrive in small lambdas that run the command through
 * guarded(), so a thrown error ends that command and not the event loop. The constructor creates
 * the parts first and connects them afterwards, then starts the timers that need the event loop.
 * Autosaving and closing also live here: a close first asks whether the document may be set aside,
 * then marks the session as shutting down.
 */
#include "app/main_window.h"

#include "app/canvas_widget.h"
#include "app/main_window_actions.h"
#include "app/main_window_view.h"
#include "app/main_window_controls.h"
#include "app/side_panel_widget.h"
#include "common/app_info.h"
#include "common/error.h"
#include "common/install_layout.h"
#include "document/autosave.h"
#include "text/renderer_host_window.h"
#include "widgets/draw_meter_widget.h"
#include "widgets/questions_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QUndoStack>

namespace morvane {

// The order of the steps matters. buildTimers and connectActions connect to the canvas,
// connectActions and connectPanel need the actions and the panel, and connectNudge gathers
// controls from all three, so these parts must exist by then.
MainWindow::MainWindow(Questions* questions, QWidget* parent) : QMainWindow(parent), m_questions(questions)
{
    // A questions object passed in is not owned and has to outlive its use by the window. With
    // null the window makes and owns one.
    if (!m_questions) {
        m_ownQuestions = std::make_unique<WidgetQuestions>();
        m_questions = m_ownQuestions.get();
    }
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(kMainWindowCaption);
    setAcceptDrops(true);
    // The designer's first size, held to the screen's free area with room for the
    // window's title bar: at 2x scaling it would otherwise open taller than a
    // 1,024-pixel screen.
    constexpr int kTitleBarRoom = 40;
    // Width and height are limited separately. A free area of 960 by 512 leaves 472 in height
    // after the title bar, so 671 by 518 becomes 671 by 472.
    QSize firstSize(671, 518);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        firstSize = firstSize.boundedTo(screen->availableGeometry().size() - QSize(0, kTitleBarRoom));
    resize(firstSize);
    m_session.setSettingsPath(settingsFilePath());
    m_session.setHelpPath(shippedLibraryFolder(QCoreApplication::applicationDirPath()) +
                          QStringLiteral("/Morvane.html"));

    m_actions = new MainWindowActions(this, &m_session.showFlags());
    buildStatusLine();

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("Panel2"));
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_panel = new SidePanelWidget;
    m_canvas = new CanvasWidget(m_session, *this, central);
    row->addWidget(new SidePanelScrollArea(m_panel, central));
    row->addWidget(m_canvas, 1);
    setCentralWidget(central);

    editor().checkDrawable = [this](const QStringList& lines) { checkCanBeDrawn(lines); };
    buildTimers();
    // The Modify panel shows the selected element's place as every change leaves it
    // (a command, an undo, a new selection); a drag updates it once it ends.
    connect(&document(), &Document::changed, this, [this] {
        if (!m_session.isDragging())
            guarded([this] { refreshPanel(true); });
    });
    // The settings path is handed over as a function, so it is looked up when needed and follows a
    // later setSettingsPath.
    m_view = new CanvasViewControls(this, m_canvas, [this] { return settingsPath(); });
    buildElementPanel(); // its entry goes into the View menu
    connectActions();
    connectPanel();
    connectNudge();
    m_panel->applyCreationMode(settings());
    // Never so narrow that the tool bars fold their controls (the Select list first)
    // behind their extension button.
    setMinimumWidth(m_actions->toolBarsWidth());
    m_cacheCleanup->start();
    m_panelRefresh->start();
    m_startUp->start();
}

MainWindow::~MainWindow()
{
    // Hiding lays out the element panel's view, which reads the document: the window is
    // hidden here, while the document still stands, not after it is gone.
    hide();
}

// Returns normally even when the command fails. A caller that needs a result therefore presets it
// to the failing value, as closeEvent and eventFilter do with false.
void MainWindow::guarded(const std::function<void()>& command)
{
    runGuarded(*m_questions, this, command);
}

// Null as long as there is no renderer host, so callers have to check.
TextRenderer* MainWindow::textRenderer() const
{
    return m_peers.rendererHost ? &m_peers.rendererHost->renderer : nullptr;
}

void MainWindow::buildTimers()
{
    // Fires once, when the event loop runs, so the start-up work is not done inside the
    // constructor.
    m_startUp = namedTimer(this, QStringLiteral("BOOT"), 1);
    m_startUp->setSingleShot(true);
    connect(m_startUp, &QTimer::timeout, this, [this] { guarded([this] { startUp(); }); });
    m_panelRefresh = namedTimer(this, QStringLiteral("Timer1"), 100);
    connect(m_panelRefresh, &QTimer::timeout, this, [this] { guarded([this] { refreshPanel(); }); });
    m_cacheCleanup = namedTimer(this, QStringLiteral("CacheCLEANUP"), 3000);
    connect(m_cacheCleanup, &QTimer::timeout, this, [this] { guarded([this] { compactImageCache(); }); });
    m_autosaveTimer = namedTimer(this, QStringLiteral("AutoSave"), 60000);
    connect(m_autosaveTimer, &QTimer::timeout, this, [this] {
        // The setting is read at each tick, so switching autosave on or off works without touching
        // the timer.
        if (settings().autosaveOnTime && !isShuttingDown())
            guarded([this] { autosaveIfChanged(); });
    });

    // The canvas follows the window: a new size composes the page anew, once the
    // resizing has settled.
    m_resizeRedraw = namedTimer(this, QStringLiteral("ResizeRedraw"), 0);
    // A resize that arrives while the timer is pending starts it again. With an interval of 0, a
    // burst of resize events ends in one redraw once the waiting events are handled.
    m_resizeRedraw->setSingleShot(true);
    // While the start-up timer is active startUp has not run yet, and without lines there is
    // nothing to compose. Both cases skip the redraw.
    connect(m_resizeRedraw, &QTimer::timeout, this, [this] {
        if (!m_startUp->isActive() && !document().lines().isEmpty())
            guarded([this] { forceFullRedraw(); });
    });
    connect(m_canvas, &CanvasWidget::resized, m_resizeRedraw, qOverload<>(&QTimer::start));
}

// Connects each request of the menus and tool bars to its command, then the undo history to the
// controls and the status line that show it.
void MainWindow::connectActions()
{
    MainWindowActions* a = m_actions;
    // Wraps a command without arguments or result in a guarded slot. The inner lambda copies the
    // member pointer, so it stays valid after this method returns. Commands of another shape get a
    // lambda of their own below.
    auto run = [this](void (MainWindow::*command)()) {
        return [this, command] { guarded([this, command] { (this->*command)(); }); };
    };
    connect(a, &MainWindowActions::newRequested, this, run(&MainWindow::newProject));
    connect(a, &MainWindowActions::openRequested, this, run(&MainWindow::openProject));
    connect(a, &MainWindowActions::openAutosaveRequested, this, run(&MainWindow::openAutosave));
    connect(a, &MainWindowActions::saveRequested, this, [this] { guarded([this] { saveProject(); }); });
    connect(a, &MainWindowActions::saveAsRequested, this, [this] { guarded([this] { saveProjectAs(); }); });
    // Goes to close() without a guard, because closeEvent guards its own question about unsaved
    // work.
    connect(a, &MainWindowActions::exitRequested, this, &QWidget::close);
    connect(a, &MainWindowActions::undoRequested, this, run(&MainWindow::undo));
    connect(a, &MainWindowActions::redoRequested, this, run(&MainWindow::redo));
    connect(a, &MainWindowActions::deleteRequested, this, run(&MainWindow::removeSelected));
    connect(a, &MainWindowActions::selectAllRequested, this, run(&MainWindow::selectAll));
    connect(a, &MainWindowActions::selectNoneRequested, this, run(&MainWindow::selectNone));
    connect(a, &MainWindowActions::arrangeRequested, this,
            [this](const QString& command) { guarded([this, command] { arrange(command); }); });
    connect(a, &MainWindowActions::copyRequested, this, run(&MainWindow::copySelected));
    connect(a, &MainWindowActions::cutRequested, this, run(&MainWindow::cutSelected));
    connect(a, &MainWindowActions::pasteRequested, this, run(&MainWindow::pasteClipboard));
    connect(a, &MainWindowActions::duplicateRequested, this, run(&MainWindow::duplicateSelected));
    connect(a, &MainWindowActions::importRequested, this, run(&MainWindow::importFromSphere));
    connect(a, &MainWindowActions::exportRequested, this, run(&MainWindow::exportToSphere));
    connect(a, &MainWindowActions::insertRequested, this,
            [this](const QString& keyword) { guarded([this, keyword] { insertKind(keyword); }); });
    connect(a, &MainWindowActions::helpRequested, this, run(&MainWindow::help));
    connect(a, &MainWindowActions::aboutRequested, this, run(&MainWindow::about));
    connect(a, &MainWindowActions::removeRequested, this, run(&MainWindow::removeSelected));
    connect(a, &MainWindowActions::cloneRequested, this, run(&MainWindow::cloneSelected));
    connect(a, &MainWindowActions::sendToBackRequested, this, run(&MainWindow::sendSelectedToBack));
    connect(a, &MainWindowActions::sendToFrontRequested, this, run(&MainWindow::sendSelectedToFront));
    connect(a, &MainWindowActions::autosaveRequested, this, run(&MainWindow::autosaveNow));
    connect(a, &MainWindowActions::viewSwitched, this, run(&MainWindow::viewChanged));
    connect(a, &MainWindowActions::viewSwitchedFromMenu, this, run(&MainWindow::requestRedraw));
    connect(a, &MainWindowActions::pageChanged, this, run(&MainWindow::switchPage));
    connect(a, &MainWindowActions::showFlagsChanged, this, run(&MainWindow::showKindsChanged));
    connect(a, &MainWindowActions::entryChosen, this,
            [this](int position) { guarded([this, position] { chooseEntry(position); }); });
    connect(m_canvas, &CanvasWidget::viewChanged, this, run(&MainWindow::viewChanged));

    QUndoStack& history = document().history();
    connect(&history, &QUndoStack::indexChanged, this,
            [this] { m_actions->showHistory(document().history()); });
    connect(&history, &QUndoStack::cleanChanged, this, [this] { updateDocumentStatus(); });
    connect(&document(), &Document::filePathChanged, this, [this] { updateDocumentStatus(); });
    // The history sends a signal only when it changes, so its starting state is shown by hand.
    m_actions->showHistory(history);
}

void MainWindow::connectPanel()
{
    SidePanelWidget* p = m_panel;
    auto run = [this](void (MainWindow::*command)()) {
        return [this, command] { guarded([this, command] { (this->*command)(); }); };
    };
    connect(p, &SidePanelWidget::coordinateEdited, this, [this](int offset, int value) {
        guarded([this, offset, value] { writeCoordinate(offset, value); });
    });
    connect(p, &SidePanelWidget::rateChanged, this, [this] { m_actions->selectionList()->setFocus(); });
    connect(p, &SidePanelWidget::changeImageClicked, this, run(&MainWindow::changeImage));
    connect(p, &SidePanelWidget::editOptionsClicked, this, run(&MainWindow::editOptions));
    // Elements added from the panel start at 0, 0, and a resizepic also gets 100 by 100 as its
    // first size.
    connect(p, &SidePanelWidget::addTextClicked, this, [this] { guarded([this] { addText(0, 0); }); });
    connect(p, &SidePanelWidget::addButtonClicked, this, [this] { guarded([this] { addButton(0, 0); }); });
    connect(p, &SidePanelWidget::addGumppicClicked, this, [this] { guarded([this] { addGumppic(0, 0); }); });
    connect(p, &SidePanelWidget::addResizepicClicked, this,
            [this] { guarded([this] { addResizepic(0, 0, 100, 100); }); });
    connect(p, &SidePanelWidget::addLaterKindClicked, this,
            [this](const QString& keyword) { guarded([this, keyword] { addLaterKind(keyword, 0, 0); }); });
    connect(p, &SidePanelWidget::locationClicked, this, run(&MainWindow::locationOnScreen));
    connect(p, &SidePanelWidget::miscClicked, this, run(&MainWindow::miscDialog));
    connect(p, &SidePanelWidget::aboutClicked, this, run(&MainWindow::about));
    connect(p, &SidePanelWidget::optionsClicked, this, run(&MainWindow::openOptions));
    // The hint goes away after four seconds. Meanwhile the status bar hides the labels added with
    // addWidget, while the document's name, a permanent widget, stays visible.
    connect(p, &SidePanelWidget::keyRefused, this,
            [this](const QString& hint) { statusBar()->showMessage(hint, 4000); });
}

// Collects the controls and their inner widgets, then puts this window's event filter on each. The
// second loop walks over a copy because it appends to the list itself. Widgets created inside
// these controls later are not covered.
void MainWindow::connectNudge()
{
    // One key handler for the window and these controls.
    for (QWidget* control : m_actions->nudgeControls() + m_panel->nudgeControls() + m_canvas->nudgeControls())
        m_nudgeControls.append(control);
    // A spin edit's inner edit line receives its keys when it holds the focus.
    for (QObject* control : QList<QObject*>(m_nudgeControls))
        for (QWidget* inner : control->findChildren<QWidget*>())
            m_nudgeControls.append(inner);
    // The window joins after the search for inner widgets. Before it, findChildren would gather
    // every widget in the window, and keys typed anywhere could nudge.
    m_nudgeControls.append(this);
    for (QObject* control : m_nudgeControls)
        control->installEventFilter(this);
}

// Take a key pressed in a spin edit's inner line: the line has the focus, so it qualifies. If the
// line ignores the key, Qt offers it to the spin edit, which is watched too but is not the focus
// widget, so it is turned down.
bool MainWindow::isNudgeReceiver(QObject* watched) const
{
    // A key the focused control leaves alone travels on to its parents; only the
    // control it was meant for (the focused one, or the window when none is) handles
    // it, so one key nudges once.
    QWidget* focus = QApplication::focusWidget();
    // With no focus widget only the window itself may take the key, and only while it is active.
    if (!focus)
        return watched == this && isActiveWindow();
    return watched == focus && m_nudgeControls.contains(watched);
}

// A key that nudged is swallowed, so a list or spin edit does not act on it as well. When nudgeKey
// declines the key or fails, nudged stays false and the key goes its usual way.
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && isNudgeReceiver(watched)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        bool nudged = false;
        guarded([this, key, &nudged] { nudged = nudgeKey(key); });
        if (nudged)
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::buildStatusLine()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    m_status = new QLabel(bar);
    m_status->setObjectName(QStringLiteral("Label8"));
    m_status->setFixedWidth(112);
    m_drawTime = new QLabel(bar);
    m_drawTime->setObjectName(QStringLiteral("Label9"));
    m_drawTime->setFixedWidth(117);
    m_drawMeter = new DrawMeterWidget(bar);
    m_drawMeter->setObjectName(QStringLiteral("DrawMeter"));
    m_drawMeter->setRange(0, 100);
    m_drawMeter->setValue(0);
    m_drawMeter->setTextVisible(false);
    m_drawMeter->setMaximumHeight(13);
    m_drawMeter->setToolTip(QStringLiteral("This regulates the progress on drawing the images"));
    // Both labels have fixed widths, so changing texts do not shift the meter, which takes the
    // remaining room.
    bar->addWidget(m_status);
    bar->addWidget(m_drawTime);
    bar->addWidget(m_drawMeter, 1);
    // The document's file name, with "*" while it has unsaved changes.
    m_documentStatus = new QLabel(bar);
    m_documentStatus->setObjectName(QStringLiteral("DocumentName"));
    bar->addPermanentWidget(m_documentStatus);
    updateDocumentStatus();
}

void MainWindow::updateDocumentStatus()
{
    if (m_documentStatus)
        m_documentStatus->setText(document().displayName() +
                                  (document().isModified() ? QStringLiteral(" *") : QString()));
}

void MainWindow::showPointerText(const QString& text)
{
    m_status->setText(text);
}

void MainWindow::showDrawTime(const QString& text)
{
    m_drawTime->setText(text);
}

void MainWindow::popupMenuAt(const QPoint& globalPos)
{
    m_actions->popupCanvasMenu(globalPos);
}

// The base folder already ends with "/", so "work/" gives "work/AutoSave/".
QString MainWindow::autosaveFolder() const
{
    return m_session.baseFolder() + QStringLiteral("AutoSave/");
}

// Creates the autosave object on first use and again when its folder or the settings path has
// changed. A new one takes the present lines as its baseline, so only later edits count as
// changes. Do not keep the returned reference, because a later call may replace the object behind
// it.
Autosave& MainWindow::autosaves()
{
    if (!m_autosaves || m_autosaves->folder() != autosaveFolder() ||
        m_autosaves->settingsPath() != settingsPath()) {
        m_autosaves = std::make_unique<Autosave>(autosaveFolder(), settingsPath());
        m_autosaves->setBaseline(document().lines());
    }
    return *m_autosaves;
}

void MainWindow::setAutosaveBaseline()
{
    autosaves().setBaseline(document().lines());
}

// Changes the live settings only; nothing is written to the settings file here.
void MainWindow::keepAutosaveIndex(int next)
{
    settings().autosaveCurrent = next;
}

// Saves whether or not the document changed, and keeps the index that save returns. When
// m_autosave is set, it takes the place of the whole step.
void MainWindow::autosaveNow()
{
    if (m_autosave) {
        m_autosave();
        return;
    }
    keepAutosaveIndex(autosaves().save(document().lines()));
}

// The autosave timer's version, which leaves the decision to saveIfChanged. The outcome can hold a
// next index, an error text, both or neither. Without an index the stored one stays, and an error
// is shown here instead of thrown.
void MainWindow::autosaveIfChanged()
{
    if (m_autosave) {
        m_autosave();
        return;
    }
    const Autosave::Outcome outcome = autosaves().saveIfChanged(document().lines());
    if (outcome.nextIndex)
        keepAutosaveIndex(*outcome.nextIndex);
    if (!outcome.errorToShow.isEmpty())
        m_questions->showError(this, outcome.errorToShow);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // A save that fails or is cancelled keeps the window open with the work in it.
    bool mayClose = false;
    // mayClose turns true only if maySetDocumentAside returns true; an error inside leaves it
    // false and the window open.
    guarded([this, &mayClose] { mayClose = maySetDocumentAside(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    // Set only once closing is certain, because nothing here takes it back. From now on a tick of
    // the autosave timer saves nothing.
    m_session.setShuttingDown();
    try {
        recordCleanExit();
    } catch (const Error&) {
        // A settings file that cannot be written costs the next start its recovery check.
    }
    QMainWindow::closeEvent(event);
}

} // namespace morvane
