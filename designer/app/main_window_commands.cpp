// The main window's handlers: start-up, the redraw, the view, the file commands, the
// export and the dialog-wide settings records.
#include "app/main_window.h"
#include "app/main_window_view.h"

#include "app/canvas_widget.h"
#include "app/help_window.h"
#include "app/main_window_actions.h"
#include "app/side_panel_widget.h"
#include "app/system_update_window.h"
#include "client/game_client.h"
#include "common/error.h"
#include "common/numbers.h"
#include "document/autosave.h"
#include "document/autosave_list_dialog.h"
#include "document/project_file.h"
#include "editing/settings_records_dialog.h"
#include "rendering/drawable_check.h"
#include "rendering/drawing_settings.h"
#include "scripts/export_window.h"
#include "scripts/import_dialog.h"
#include "settings/options_dialog.h"
#include "text/renderer_host_window.h"
#include "widgets/draw_meter_widget.h"
#include "widgets/questions_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

namespace morvane {

QString MainWindow::currentPage() const
{
    return document().currentPage();
}

// Brings the window into its first working state: settings and update checks, then an empty
// document, then the saved places and view, and last any recovered or named project. Each stage
// builds on the one before, so a project can only be opened once the settings and the canvas are
// ready.
void MainWindow::startUp()
{
    m_session.setBaseFolder(QDir::currentPath() + QLatin1Char('/'));
    if (m_peers.rendererHost)
        m_peers.rendererHost->baseFolder = m_session.baseFolder();
    m_startUp->stop();

    if (SystemUpdateWindow* w = m_peers.systemUpdate) {
        w->loadSettings = [this] {
            // A settings file past its limits is refused with a message: the defaults stay.
            guarded([this] { m_session.reloadSettings(); });
            // Runs after a refused settings file too, so the timer and the panel follow whatever
            // settings are then in force.
            applySettings();
        };
        w->defaultsFlag = [] { return false; };
        // Without a function in m_networkChecks the update window goes straight on to its second
        // stage.
        w->networkChecks = [this, w] {
            if (m_networkChecks)
                m_networkChecks(w);
            else
                w->startSecondStage();
        };
        w->loadFont = [this](const std::function<void()>& stripSized) {
            if (m_peers.rendererHost)
                m_peers.rendererHost->renderer.font().load(QStringLiteral("UO0.CORE"), stripSized);
        };
        // The callbacks above have to be in place before this point, as the window calls them
        // while it runs. exec() returns only when the window is closed, so the document below is
        // not set up until then.
        w->Timer1->start();
        w->exec();
        // An update was downloaded: the designer is ending and UPDATE takes over.
        if (isShuttingDown())
            return;
    }

    m_session.drawCache().clear();
    document().reset(ElementList::initialLines(QString::number(m_actions->pageEdit()->value())));
    updateDocumentStatus();
    m_session.showFlags() = ShowFlags();
    m_session.hueList() = m_session.colourLibrary().loadHueList();
    // The baseline is set before the redraw because a redraw can itself lead to autosaveIfChanged,
    // which should not find the fresh document changed.
    setAutosaveBaseline();
    requestRedraw();
    // Each step is guarded by itself, so a failure to restore the places does not keep the view
    // from being restored or the recovery from being offered.
    guarded([this] { restorePlaces(); });
    guarded([this] { m_view->restore(); });
    // Work recovered after a crash is what the user chose to continue with: a project
    // named on the command line is then left for File > Open.
    bool recovered = false;
    guarded([this, &recovered] { recovered = offerRecovery(); });
    // If the recovery fails with an error, recovered is still false and the project named at start
    // is opened after all.
    if (!recovered && !m_startupProject.isEmpty())
        openProjectFile(m_startupProject);
}

// Can be called again at any time. Starting a timer that already runs begins its interval anew, so
// applying settings also puts off the next timed autosave.
void MainWindow::applySettings()
{
    m_session.applyGameClient();
    m_panel->applyCreationMode(settings());
    m_autosaveTimer->setInterval(Autosave::intervalMs(settings().autosaveEvery));
    if (settings().autosaveOnTime)
        m_autosaveTimer->start();
    else
        m_autosaveTimer->stop();
}

// The one way to bring the canvas up to date. The draw cache decides whether composePage has to
// run or the last picture still serves; callers change the document first and then call this.
void MainWindow::requestRedraw()
{
    m_drawTime->setVisible(settings().timeDrawing);
    m_drawMeter->setVisible(settings().showDrawGauge);
    m_canvas->drawRulers();
    // A client rewritten on disk is opened again between drags, not at every step of one.
    if (!m_session.isDragging())
        m_session.reopenChangedGameClient();
    const auto outcome = m_session.drawCache().request(
        document().list(),
        [this] {
            // No autosave is started from a redraw while the window is closing down.
            if (settings().autosaveOnRedraw && !isShuttingDown())
                autosaveIfChanged();
        },
        [this] { return composePage(); }, !m_session.isDragging());
    // Only a reused picture has to be put on the canvas here, because composePage has already
    // shown the one it made.
    if (outcome == DrawCache::Outcome::Reused)
        m_canvas->showPage(m_session.drawCache().lastPicture);
    else
        m_drawTime->setText(m_session.drawCache().drawTime);
}

// Collects what drawing needs from the document, the view and the settings. Both composePage and
// checkCanBeDrawn use it, so a project is tested under the same conditions it is later drawn in.
// The result points into the document and the session, so it is meant for use at once and not for
// keeping.
CompositionInputs MainWindow::canvasInputs()
{
    CompositionInputs in;
    in.list = &document().list();
    in.currentPage = currentPage();
    in.alwaysDrawPage0 = m_actions->alwaysDrawPage0();
    in.highlightSelected = m_actions->highlightSelected();
    in.show = m_session.showFlags();
    in.selection = document().selection();
    // The first record is left to in.selection and the rest are added here: with 12, 30 and 44
    // selected, 30 and 44 go into alsoSelected. For one record or none, mid(1) is empty.
    for (int r : document().selectedRecords().mid(1))
        in.alsoSelected.insert(r);
    in.dragging = m_session.isDragging();
    const QPoint scroll = m_canvas->scrollOffset();
    in.scrollX = scroll.x();
    in.scrollY = scroll.y();
    in.canvasSize = m_canvas->pageSize();
    // The namespace has to be spelled out: inside this class the plain name finds the member
    // applySettings(), which hides the free function.
    morvane::applySettings(in, settings());
    in.library = &m_session.library();
    in.cache = &m_session.imageCache();
    in.colourOfHue = [this](const QString& hue) { return m_session.colourOfHue(hue); };
    TextRenderer* renderer = textRenderer();
    // Without a renderer each text yields a null image instead of a call through a null pointer.
    in.renderText = [renderer](const QString& text, QRgb colour, bool perfect) {
        return renderer ? renderer->render(text, colour, perfect) : QImage();
    };
    return in;
}

// Tests lines that are not in the document yet and throws when they cannot be drawn. Callers run
// it before they reset anything, which is what leaves the open document as it was when a project
// is refused.
void MainWindow::checkCanBeDrawn(const QStringList& lines)
{
    checkDrawable(ElementList(lines), canvasInputs());
}

// Draws the page and brings the canvas, its scroll range and the selection list in line with it.
// It is called through the draw cache, so what it does to the list does not happen when a picture
// is reused.
QImage MainWindow::composePage()
{
    CompositionInputs in = canvasInputs();
    DrawMeterWidget* meter = settings().showDrawGauge ? m_drawMeter : nullptr;
    if (meter) {
        in.progressMaximum = [meter](int maximum) { meter->begin(maximum); };
        in.progress = [meter](int position) { meter->advance(position); };
    }
    // Ends the meter in its destructor, so the gauge is also closed when compose() throws. The
    // pointer is null while the gauge is switched off.
    struct MeterEnd {
        DrawMeterWidget* meter;
        ~MeterEnd()
        {
            if (meter)
                meter->end();
        }
    } meterEnd{meter};

    CompositionResult result = compose(in);
    // Damaged client art draws as nothing; the status line names each piece once.
    if (const auto& client = m_session.gameClient()) {
        const QStringList problems = client->art().takeProblems() + client->texts().takeProblems();
        if (!problems.isEmpty())
            statusBar()->showMessage(problems.join(QStringLiteral("; ")), 15000);
    }

    m_canvas->showPage(result.page);
    m_canvas->takeDragPicture(result);
    m_canvas->fitScrollRange(result.drawnBounds);
    m_listedLines = document().lines();
    // The list is rebuilt and shows the entry at the same position as before, whatever
    // element now stands there.
    QComboBox* labels = m_actions->selectionList();
    QComboBox* records = m_actions->selectionRecords();
    // Read before the lists are cleared, since clear() sets the current index to -1.
    const int shown = labels->currentIndex();
    const QSignalBlocker block1(labels);
    const QSignalBlocker block2(records);
    // Filling a drop-down costs far more than comparing texts: a redraw that lists the
    // same entries (a drag's start and end, a scroll) leaves the entries standing.
    if (result.labels != m_listedLabels || result.indices != m_listedRecords ||
        labels->count() != result.labels.size() || records->count() != result.indices.size()) {
        labels->clear();
        records->clear();
        labels->addItems(result.labels);
        records->addItems(result.indices);
        m_listedLabels = result.labels;
        m_listedRecords = result.indices;
    }
    // A position past the end becomes no entry: with 5 shown before and four entries now, the list
    // goes to -1, while 2 stays 2. The hidden list of records is then moved to the same position.
    labels->setCurrentIndex(shown < labels->count() ? shown : -1);
    records->setCurrentIndex(labels->currentIndex());
    return result.page;
}

// A change of settings can alter the picture while the document's lines stay the same, so the
// cached picture is dropped too and not just checked.
void MainWindow::applyChangedSettings()
{
    applySettings();
    m_session.imageCache().emptyIndex();
    m_canvas->drawRulers();
    forceFullRedraw();
}

void MainWindow::openOptions()
{
    OptionsDialog* dialog = m_peers.options;
    if (!dialog)
        return;
    dialog->setSettingsPath(settingsPath());
    // The dialog is kept between openings, so it is filled from the live settings each time before
    // it is shown.
    dialog->showLiveSettings();
    m_questions->exec(dialog);
}

// Needed where the picture depends on something other than the document's lines, such as a view
// switch: without the clear() the cache could hand back the old picture.
void MainWindow::forceFullRedraw()
{
    m_session.drawCache().clear();
    requestRedraw();
}

void MainWindow::viewChanged()
{
    if (isShuttingDown())
        return;
    forceFullRedraw();
}

void MainWindow::compactImageCache()
{
    m_session.imageCache().compact(document().list());
}

// Commands call this before they change the document, whether or not a drag is under way. With
// none, the flag stays false and a panel refresh that is already running is not restarted.
void MainWindow::endDrag()
{
    m_session.setDragging(false);
    // The panel refresh pauses only while a drag lasts.
    if (!m_panelRefresh->isActive())
        m_panelRefresh->start();
}

// Record 0 stands for no selection and -1 for no entry in the lists. The document, both lists, the
// button and the panel are released together so that none of them still shows the old element.
void MainWindow::clearSelection()
{
    document().setSelection(0);
    m_actions->selectionList()->setCurrentIndex(-1);
    m_actions->selectionRecords()->setCurrentIndex(-1);
    m_actions->enableRemoveButton(false);
    m_panel->clearElement();
}

void MainWindow::newProject()
{
    if (!maySetDocumentAside())
        return;
    endDrag();
    clearSelection();
    {
        // Blocked so that setting the field to 0 does not emit pageChanged while the old document
        // is still in place; the reset below brings in the new one.
        const QSignalBlocker block(m_actions->pageEdit());
        m_actions->pageEdit()->setValue(0);
    }
    document().reset(ElementList::initialLines());
    updateDocumentStatus();
    setAutosaveBaseline();
    // Composed anew even when the lines equal the last picture's: it may show a
    // highlight of the document set aside.
    forceFullRedraw();
    m_status->setText(QStringLiteral("New Project"));
}

// The selection is released before the file is asked for, so cancelling the file dialog keeps the
// document but leaves nothing selected.
void MainWindow::openProject()
{
    if (!maySetDocumentAside())
        return;
    endDrag();
    clearSelection();
    requestRedraw();
    const QString path = m_questions->openFileName(this, project_file::kFilter);
    if (path.isEmpty())
        return;
    openProjectFile(path);
}

void MainWindow::openAutosave()
{
    if (!maySetDocumentAside())
        return;
    // Made at the first use and kept, with the window as its owner; showFolder fills it again for
    // each opening.
    if (!m_autosaveList)
        m_autosaveList = new AutosaveListDialog(this);
    m_autosaveList->showFolder(autosaveFolder());
    if (m_questions->exec(m_autosaveList) != QDialog::Accepted)
        return;
    const QString path = m_autosaveList->chosenPath();
    if (!path.isEmpty())
        openAutosaveCopy(path);
}

void MainWindow::openAutosaveCopy(const QString& path)
{
    // Reading and checking come before any change, so a damaged copy raises its error while the
    // open document is still untouched.
    const QStringList lines = project_file::readProject(path);
    checkCanBeDrawn(lines);
    endDrag();
    clearSelection();
    {
        const QSignalBlocker block(m_actions->pageEdit());
        m_actions->pageEdit()->setValue(0);
    }
    // No file: Save asks for one, so the copy is never overwritten. The recovered work
    // counts as unsaved until then.
    document().reset(lines);
    document().history().resetClean();
    updateDocumentStatus();
    setAutosaveBaseline();
    forceFullRedraw();
    m_status->setText(QStringLiteral("Project Opened"));
}

void MainWindow::openProjectFile(const QString& path)
{
    // A file that is no project, or a project that cannot be drawn, is refused whole:
    // the document, the canvas and the Modify panel stay as they were.
    const QStringList lines = project_file::readProject(path);
    checkCanBeDrawn(lines);
    endDrag();
    clearSelection();
    {
        const QSignalBlocker block(m_actions->pageEdit());
        m_actions->pageEdit()->setValue(0);
    }
    document().reset(lines, path);
    updateDocumentStatus();
    setAutosaveBaseline();
    forceFullRedraw();
    m_status->setText(QStringLiteral("Project Opened"));
    // Comes last, so a project that could not be read or drawn is not put among the recent ones.
    rememberRecentProject(path);
}

// Returns false when no file name was given in Save As. maySetDocumentAside passes that on, and
// the command that wanted to replace the document then stops.
bool MainWindow::saveProject()
{
    if (document().filePath().isEmpty())
        return saveProjectAs();
    document().save();
    m_status->setText(QStringLiteral("Project Saved"));
    return true;
}

bool MainWindow::saveProjectAs()
{
    QString path = m_questions->saveFileName(this, project_file::kFilter);
    if (path.isEmpty())
        return false;
    // Settled before saving, so the file written and the entry in the recent projects have the
    // same path.
    path = project_file::withDefaultExtension(path);
    document().saveAs(path);
    m_status->setText(QStringLiteral("Project Saved"));
    rememberRecentProject(path);
    return true;
}

// Answers whether the open document may be replaced, and is asked before anything is changed.
// Choosing Save and then cancelling the file name counts as a no, just as Cancel does.
bool MainWindow::maySetDocumentAside()
{
    if (!document().isModified())
        return true;
    switch (m_questions->askSaveChanges(this, document().displayName())) {
    case SaveChoice::Save:
        return saveProject();
    case SaveChoice::Discard:
        return true;
    case SaveChoice::Cancel:
        break;
    }
    return false;
}

void MainWindow::locationOnScreen()
{
    LocationDialog* dialog = m_peers.location;
    if (!dialog)
        return;
    const ElementList& list = document().list();
    const int at = list.findSettingsRecord(kw::LOCATION);
    if (at >= 0) {
        dialog->CSpinEdit1->setValue(toInt(list.line(at + 1)));
        dialog->CSpinEdit2->setValue(toInt(list.line(at + 2)));
    }
    m_questions->exec(dialog);
    // Written whichever way the dialog was closed, so the record exists afterwards, which
    // exportToSphere counts on when it finds none.
    editor().setDialogRecord(kw::LOCATION, QString::number(dialog->CSpinEdit1->value()),
                             QString::number(dialog->CSpinEdit2->value()));
    requestRedraw();
}

void MainWindow::miscDialog()
{
    MiscDialog* dialog = m_peers.misc;
    if (!dialog)
        return;
    const ElementList& list = document().list();
    const int at = list.findSettingsRecord(kw::MISC);
    if (at >= 0) {
        // Only the exact text 1 sets a box; any other value leaves it clear. The flags are written
        // back below as 1 or 0.
        dialog->canNotClose->setChecked(list.line(at + 1) == QLatin1String("1"));
        dialog->canNotMove->setChecked(list.line(at + 2) == QLatin1String("1"));
    }
    m_questions->exec(dialog);
    auto flag = [](QCheckBox* box) { return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); };
    editor().setDialogRecord(kw::MISC, flag(dialog->canNotClose), flag(dialog->canNotMove));
    requestRedraw();
}

// Asks for the settings and the name that are still needed, then writes the script and shows it.
// Cancelling the name ends the export, but settings records added by the dialogs before it stay in
// the document.
void MainWindow::exportToSphere()
{
    m_session.exporter().TEXTHOLDER.clear();
    m_session.exporter().BUTTONHOLDER.clear();
    if (document().list().findSettingsRecord(kw::LOCATION) < 0)
        locationOnScreen();
    const QString version = settings().exportVersion;
    // The second record is asked for only with this one dialect; other versions are exported
    // without the question.
    if (version == sphere::kDialect55i && document().list().findSettingsRecord(kw::MISC) < 0)
        miscDialog();
    // The project's name is offered, selected, as the dialog's name.
    QString name = QFileInfo(document().filePath()).completeBaseName();
    // The name goes in as the suggestion and comes back as the answer. Only the last suffix of the
    // file name is dropped, so my.shop.txt suggests my.shop.
    if (!m_questions->inputText(this, QStringLiteral("Dialog"), QStringLiteral("Enter Gump Name/Number:"),
                                name))
        return;
    ExportWindow* window = m_peers.exportWindow;
    // Declared outside the try block and filled by reference, so the lines written before an error
    // can still be shown in the handler.
    QStringList memo;
    try {
        m_session.exporter().run(document().list(), version, name, m_session.library(), memo);
    } catch (...) {
        // The memo keeps what was written before the failure, until the next export.
        if (window) {
            window->setScript(scriptText(memo));
            window->setMessages(m_session.exporter().messages);
        }
        throw;
    }
    if (window) {
        window->setScript(scriptText(memo));
        window->setMessages(m_session.exporter().messages);
    }
    m_status->setText(QStringLiteral("Export To Sphere"));
    if (window)
        m_questions->exec(window);
}

// The dialog does the import and calls back into the window through the functions set here, which
// are set anew each time. Unsaved work is asked about before it opens, not when the script is
// read.
void MainWindow::importFromSphere()
{
    ImportDialog* dialog = m_peers.importDialog;
    if (!dialog || !maySetDocumentAside())
        return;
    dialog->library = &m_session.library();
    dialog->chooseFile = [this, dialog](const QString& filter) {
        return m_questions->openFileName(dialog, filter);
    };
    dialog->replaceDocument = [this, dialog](const ElementList& imported) {
        // An import that cannot be drawn leaves the document as it was.
        try {
            // The error is caught here and shown over the dialog, which stays open so that another
            // script can be tried.
            checkCanBeDrawn(imported.lines());
        } catch (const Error& e) {
            m_questions->showError(dialog, e.message());
            return;
        }
        endDrag();
        clearSelection();
        {
            const QSignalBlocker block(m_actions->pageEdit());
            m_actions->pageEdit()->setValue(0);
        }
        // The imported dialog is a new document: it has no file yet, so Save asks for
        // one and never writes it over the project that was open, and it counts as
        // unsaved until then.
        document().reset(imported.lines());
        document().history().resetClean();
        updateDocumentStatus();
        setAutosaveBaseline();
        // Only drops the old picture; the new one is drawn when the dialog calls requestRedraw.
        m_session.drawCache().clear();
        m_status->setText(QStringLiteral("Dialog Imported"));
    };
    // Guarded because an exception must not travel out through Qt's event handling, from which the
    // dialog calls this.
    dialog->requestRedraw = [this] { guarded([this] { requestRedraw(); }); };
    dialog->showError = [this, dialog](const QString& message) { m_questions->showError(dialog, message); };
    if (!m_pendingImportScript.isEmpty()) {
        dialog->Edit1->setText(m_pendingImportScript);
        dialog->listDialogs();
    }
    dialog->askAddButtons = [this, dialog](const QString& question) {
        return m_questions->confirm(dialog, question, QStringLiteral("Yes"), QStringLiteral("No"));
    };
    m_questions->exec(dialog);
}

void MainWindow::undo()
{
    // A drag still under way would go on moving records that the step is about to change, so it is
    // ended first.
    endDrag();
    document().undo();
    showHistoryStep();
}

void MainWindow::redo()
{
    endDrag();
    document().redo();
    showHistoryStep();
}

// Shared by undo and redo. A step can lead to another page, so the field is set from the document,
// with 0 when the page is no number, and its signal is blocked so that this does not count as a
// switch by the user.
void MainWindow::showHistoryStep()
{
    {
        const QSignalBlocker block(m_actions->pageEdit());
        m_actions->pageEdit()->setValue(toIntDefault(document().currentPage(), 0));
    }
    forceFullRedraw();
    followSelection();
}

void MainWindow::about()
{
    if (m_peers.about)
        m_questions->exec(m_peers.about);
}

void MainWindow::help()
{
    // The window is made at the first call and reused, while the path of the help page is asked
    // for each time.
    if (!m_help) {
        m_help = new HelpWindow(this);
        m_help->setQuestions(m_questions);
    }
    m_help->showPage(m_session.helpPath());
}

} // namespace morvane
