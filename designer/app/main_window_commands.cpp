// The main window's handlers: start-up, the redraw, the view, the file commands, the
// export and the dialog-wide settings records.
#include "app/main_window.h"

#include "app/system_update_window.h"
#include "client/game_client.h"
#include "common/error.h"
#include "common/numbers.h"
#include "document/project_file.h"
#include "document/replace_list_command.h"
#include "document/set_settings_record_command.h"
#include "editing/settings_records_dialog.h"
#include "rendering/drawing_settings.h"
#include "rendering/rulers.h"
#include "rendering/text_hues.h"
#include "scripts/export_window.h"
#include "scripts/import_dialog.h"
#include "text/renderer_host_window.h"
#include "widgets/picture_widget.h"
#include "widgets/questions_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace morvane {

void MainWindow::applyGameClient()
{
    const QString folder = settings.gameClientFolder.trimmed();
    if (folder.isEmpty()) {
        gameClient.reset();
    } else if (!gameClient || gameClient->folder() != folder) {
        auto client = std::make_shared<GameClient>();
        // A folder that holds no client files draws as without a client; the Options
        // dialog says what it found there.
        gameClient = client->open(folder) ? client : nullptr;
    }
    library.setClient(gameClient);
    imageCache.emptyIndex();
    drawCache.clear();
}

QString MainWindow::currentPage() const
{
    return m_document.currentPage();
}

void MainWindow::BOOTTimer()
{
    baseFolder = QDir::currentPath() + QLatin1Char('/');
    library.setBase(baseFolder);
    colourLibrary.setBase(baseFolder);
    if (m_peers.TForm5)
        m_peers.TForm5->baseFolder = baseFolder;
    BOOT->stop();

    if (SystemUpdateWindow* w = m_peers.TForm15) {
        w->loadSettings = [this] {
            settings = Settings::read(ProfileFile(settingsPath));
            applyGameClient();
            applyCreationMode();
            AutoSave->setInterval(qMax(1, settings.autosaveEvery) * 60000);
            if (settings.autosaveOnTime && autosave)
                AutoSave->start();
            else
                AutoSave->stop();
        };
        w->defaultsFlag = [] { return false; };
        w->networkChecks = [this, w] {
            if (networkChecks)
                networkChecks(w);
            else
                w->startSecondStage();
        };
        w->loadFont = [this](const std::function<void()>& stripSized) {
            if (m_peers.TForm5)
                m_peers.TForm5->renderer.font().load(QStringLiteral("UO0.CORE"), stripSized);
        };
        w->Timer1->start();
        w->exec();
        // An update was downloaded: the designer is ending and UPDATE takes over.
        if (shuttingDown)
            return;
    }

    drawCache.clear();
    m_document.reset(ElementList::initialLines(QString::number(CSpinEdit3->value())));
    updateDocumentStatus();
    showFlags = ShowFlags();
    TEXTINDEX = colourLibrary.loadHueList();
    DRAWClick();
    if (!startupProject.isEmpty())
        openProjectFile(startupProject);
}

void MainWindow::DRAWClick()
{
    Label9->setVisible(settings.timeDrawing);
    DrawMeter->setVisible(settings.showDrawGauge);
    RULERDRAWTimer();
    const auto outcome = drawCache.request(
        m_document.list(),
        [this] {
            if (settings.autosaveOnRedraw && !shuttingDown && autosave)
                autosave();
        },
        [this] { return LQUICKTimer(); }, !dragging);
    if (outcome == DrawCache::Outcome::Reused)
        Image1->setPicture(drawCache.lastPicture);
    else
        Label9->setText(drawCache.drawTime);
}

void MainWindow::setProgress(int position)
{
    // The meter moves in about fifty steps: repainting it at every line would cost more
    // than the drawing it reports on.
    if (position % m_progressStep == 0 || position == DrawMeter->maximum())
        DrawMeter->setValue(position);
}

QImage MainWindow::LQUICKTimer()
{
    CompositionInputs in;
    in.list = &m_document.list();
    in.currentPage = currentPage();
    in.alwaysDrawPage0 = ToolButton13->isChecked();
    in.highlightSelected = CheckBox1->isChecked();
    in.show = showFlags;
    in.selection = m_document.selection();
    in.dragging = dragging;
    in.scrollX = ScrollBar1->value();
    in.scrollY = ScrollBar2->value();
    in.canvasSize = Image1->size();
    applySettings(in, settings);
    in.library = &library;
    in.cache = &imageCache;
    in.colourOfHue = [this](const QString& hue) {
        textColour = textColourOfHue(colourLibrary, TEXTINDEX, gameClient ? &gameClient->hues() : nullptr, hue);
        return textColour;
    };
    TextRenderer* renderer = m_peers.TForm5 ? &m_peers.TForm5->renderer : nullptr;
    in.renderText = [renderer](const QString& text, QRgb colour, bool perfect) {
        return renderer ? renderer->render(text, colour, perfect) : QImage();
    };
    if (settings.showDrawGauge) {
        in.progressMaximum = [this](int maximum) {
            DrawMeter->setRange(0, qMax(0, maximum));
            DrawMeter->setValue(0);
            m_progressStep = qMax(1, maximum / 50);
        };
        in.progress = [this](int position) { setProgress(position); };
    }

    CompositionResult result = compose(in);
    // Damaged client art draws as nothing; the status line names each piece once.
    if (gameClient) {
        const QStringList problems = gameClient->art().takeProblems();
        if (!problems.isEmpty())
            statusBar()->showMessage(problems.join(QStringLiteral("; ")), 15000);
    }

    Image1->setPicture(result.page);
    locationLine = result.locationLine;
    miscLine = result.miscLine;
    Image3 = result.hasDragPicture ? result.dragPicture : QImage();
    dragKeyColour = result.dragKeyColour;
    dragTransparent = result.dragTransparent;
    m_listedLines = m_document.lines();
    // The list is rebuilt and shows the entry at the same position as before, whatever
    // element now stands there.
    const int shown = ComboBox1->currentIndex();
    const QSignalBlocker block1(ComboBox1);
    const QSignalBlocker block2(ComboBox2);
    ComboBox1->clear();
    ComboBox2->clear();
    ComboBox1->addItems(result.labels);
    ComboBox2->addItems(result.indices);
    ComboBox1->setCurrentIndex(shown < ComboBox1->count() ? shown : -1);
    ComboBox2->setCurrentIndex(ComboBox1->currentIndex());
    return result.page;
}

void MainWindow::RULERDRAWTimer()
{
    if (shuttingDown)
        return;
    RulerStyle style;
    style.skip = settings.rulerSkip;
    style.marked = settings.rulerMark;
    style.smallTicks = colourToQColor(settings.rulerSmallTicks);
    style.largeTicks = colourToQColor(settings.rulerLargeTicks);
    style.background = colourToQColor(settings.rulerBackground);
    Image8->setPicture(drawRulerCorner(style));
    Image9 = drawTopRuler(Image7->width(), style);
    Image10 = drawLeftRuler(Image6->height(), style);
    Image7->setPicture(Image9);
    Image6->setPicture(Image10);
}

void MainWindow::forceFullRedraw()
{
    drawCache.clear();
    DRAWClick();
}

void MainWindow::ScrollBar2Change()
{
    if (shuttingDown || suppressScroll)
        return;
    forceFullRedraw();
}

void MainWindow::Button22Click()
{
    suppressScroll = true;
    ScrollBar1->setValue(0);
    ScrollBar2->setValue(0);
    suppressScroll = false;
    forceFullRedraw();
}

void MainWindow::CacheCLEANUPTimer()
{
    imageCache.compact(m_document.list());
}

void MainWindow::endDrag()
{
    dragging = false;
    // The panel refresh pauses only while a drag lasts.
    if (!Timer1->isActive())
        Timer1->start();
}

void MainWindow::clearSelection()
{
    m_document.setSelection(0);
    ComboBox1->setCurrentIndex(-1);
    ComboBox2->setCurrentIndex(-1);
    REMOVEBUT->setEnabled(false);
}

void MainWindow::newProject()
{
    if (!maySetDocumentAside())
        return;
    endDrag();
    clearSelection();
    {
        const QSignalBlocker block(CSpinEdit3);
        CSpinEdit3->setValue(0);
    }
    m_document.reset(ElementList::initialLines());
    updateDocumentStatus();
    DRAWClick();
    Label8->setText(QStringLiteral("New Project"));
}

void MainWindow::openProject()
{
    if (!maySetDocumentAside())
        return;
    endDrag();
    clearSelection();
    DRAWClick();
    const QString path = m_questions->openFileName(this, project_file::kFilter);
    if (path.isEmpty())
        return;
    openProjectFile(path);
}

void MainWindow::openProjectFile(const QString& path)
{
    const QStringList lines = project_file::read(path);
    endDrag();
    clearSelection();
    {
        const QSignalBlocker block(CSpinEdit3);
        CSpinEdit3->setValue(0);
    }
    m_document.reset(lines, path);
    updateDocumentStatus();
    DRAWClick();
    Label8->setText(QStringLiteral("Project Opened"));
}

bool MainWindow::saveProject()
{
    if (m_document.filePath().isEmpty())
        return saveProjectAs();
    m_document.save();
    Label8->setText(QStringLiteral("Project Saved"));
    return true;
}

bool MainWindow::saveProjectAs()
{
    QString path = m_questions->saveFileName(this, project_file::kFilter);
    if (path.isEmpty())
        return false;
    path = project_file::withDefaultExtension(path);
    m_document.saveAs(path);
    Label8->setText(QStringLiteral("Project Saved"));
    return true;
}

bool MainWindow::maySetDocumentAside()
{
    if (!m_document.isModified())
        return true;
    switch (m_questions->askSaveChanges(this, m_document.displayName())) {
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
    LocationDialog* dialog = m_peers.TForm9;
    if (!dialog)
        return;
    const ElementList& list = m_document.list();
    const int at = list.findSettingsRecord(kw::LOCATION);
    if (at >= 0) {
        dialog->CSpinEdit1->setValue(toInt(list.line(at + 1)));
        dialog->CSpinEdit2->setValue(toInt(list.line(at + 2)));
    }
    m_questions->exec(dialog);
    m_document.push(new SetSettingsRecordCommand(m_document, kw::LOCATION,
                                                 QString::number(dialog->CSpinEdit1->value()),
                                                 QString::number(dialog->CSpinEdit2->value())));
    DRAWClick();
}

void MainWindow::miscDialog()
{
    MiscDialog* dialog = m_peers.TForm13;
    if (!dialog)
        return;
    const ElementList& list = m_document.list();
    const int at = list.findSettingsRecord(kw::MISC);
    if (at >= 0) {
        dialog->canNotClose->setChecked(list.line(at + 1) == QLatin1String("1"));
        dialog->canNotMove->setChecked(list.line(at + 2) == QLatin1String("1"));
    }
    m_questions->exec(dialog);
    auto flag = [](QCheckBox* box) { return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); };
    m_document.push(new SetSettingsRecordCommand(m_document, kw::MISC, flag(dialog->canNotClose),
                                                 flag(dialog->canNotMove)));
    DRAWClick();
}

void MainWindow::exportToSphere()
{
    exporter.TEXTHOLDER.clear();
    exporter.BUTTONHOLDER.clear();
    if (m_document.list().findSettingsRecord(kw::LOCATION) < 0)
        locationOnScreen();
    const QString version = settings.exportVersion;
    if (version == sphere::kDialect55i && m_document.list().findSettingsRecord(kw::MISC) < 0)
        miscDialog();
    QString name;
    if (!m_questions->inputText(this, QStringLiteral("Dialog"), QStringLiteral("Enter Gump Name/Number:"),
                                name))
        return;
    ExportWindow* window = m_peers.TForm8;
    QStringList memo;
    try {
        exporter.run(m_document.list(), version, name, library, memo);
    } catch (...) {
        // The memo keeps what was written before the failure, until the next export.
        if (window)
            window->setScript(scriptText(memo));
        throw;
    }
    if (window)
        window->setScript(scriptText(memo));
    Label8->setText(QStringLiteral("Export To Sphere"));
    if (window)
        m_questions->exec(window);
}

void MainWindow::importFromSphere()
{
    ImportDialog* dialog = m_peers.TForm14;
    if (!dialog || !maySetDocumentAside())
        return;
    dialog->library = &library;
    dialog->chooseFile = [this, dialog](const QString& filter) {
        return m_questions->openFileName(dialog, filter);
    };
    dialog->replaceDocument = [this](const ElementList& imported) {
        endDrag();
        clearSelection();
        m_document.push(new ReplaceListCommand(m_document, imported.lines(), QStringLiteral("Import")));
    };
    dialog->requestRedraw = [this] { guarded([this] { DRAWClick(); }); };
    dialog->showError = [this, dialog](const QString& message) { m_questions->showError(dialog, message); };
    m_questions->exec(dialog);
}

void MainWindow::undo()
{
    endDrag();
    m_document.undo();
    showHistoryStep();
}

void MainWindow::redo()
{
    endDrag();
    m_document.redo();
    showHistoryStep();
}

void MainWindow::showHistoryStep()
{
    {
        const QSignalBlocker block(CSpinEdit3);
        CSpinEdit3->setValue(toIntDefault(m_document.currentPage(), 0));
    }
    forceFullRedraw();
    followSelection();
}

void MainWindow::about()
{
    if (m_peers.TForm10)
        m_questions->exec(m_peers.TForm10);
}

void MainWindow::help()
{
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(helpPath)))
        throw Error(cannotOpenFile(helpPath));
}

} // namespace morvane
