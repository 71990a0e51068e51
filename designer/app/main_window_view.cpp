/*
 * Builds the View menu and toolbar for a canvas and keeps its zoom, snapping and grid size in step
 * with the settings file. m_view is the shared state: a change from a menu, the zoom box, the
 * wheel or the options page is stored there first, then passed on to the widgets, the canvas or
 * the file as needed. The constructor only creates and connects the controls, so restore() has to
 * run before they reflect the saved settings.
 */
#include "app/main_window_view.h"

#include "app/canvas_widget.h"
#include "common/error.h"
#include "common/numbers.h"
#include "settings/options_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolBar>

namespace morvane {

namespace {

QString percentText(int percent)
{
    return QStringLiteral("%1 %").arg(percent);
}

} // namespace

CanvasViewControls::CanvasViewControls(QMainWindow* window, CanvasWidget* canvas,
                                       std::function<QString()> settingsPath)
    : QObject(window), m_window(window), m_canvas(canvas), m_settingsPath(std::move(settingsPath))
{
    setObjectName(QStringLiteral("CanvasViewControls"));
    auto* view = new QMenu(QStringLiteral("&View"), window);
    view->setObjectName(QStringLiteral("ViewMenu"));
    // The menu stands after Edit.
    QMenuBar* bar = window->menuBar();
    // The Insert menu must already exist when this constructor runs; without it, View goes to the
    // end of the bar.
    QMenu* before = window->findChild<QMenu*>(QStringLiteral("InsertMenu"));
    if (before)
        bar->insertMenu(before->menuAction(), view);
    else
        bar->addMenu(view);

    auto action = [view](const QString& caption, const QString& name, const QList<QKeySequence>& keys) {
        QAction* a = view->addAction(caption);
        a->setObjectName(name);
        a->setShortcuts(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        return a;
    };
    QAction* zoomIn = action(QStringLiteral("Zoom &In"), QStringLiteral("ZoomIn1"),
                             {QKeySequence::ZoomIn, QKeySequence(QStringLiteral("Ctrl+="))});
    QAction* zoomOut = action(QStringLiteral("Zoom &Out"), QStringLiteral("ZoomOut1"), {QKeySequence::ZoomOut});
    QAction* actual = action(QStringLiteral("&Actual Size"), QStringLiteral("ZoomReset1"),
                             {QKeySequence(QStringLiteral("Ctrl+0"))});
    view->addSeparator();
    m_snap = action(QStringLiteral("&Snap to Grid"), QStringLiteral("SnapToGrid1"),
                    {QKeySequence(QStringLiteral("Ctrl+Shift+G"))});
    m_snap->setCheckable(true);
    m_snap->setToolTip(QStringLiteral("Snap to the grid and to other elements while dragging (Alt: not)"));

    auto* tools = new QToolBar(QStringLiteral("View"), window);
    tools->setObjectName(QStringLiteral("ToolBarView"));
    tools->setMovable(false);
    m_zoomBox = new QComboBox(tools);
    m_zoomBox->setObjectName(QStringLiteral("ZoomBox"));
    m_zoomBox->setToolTip(QStringLiteral("Zoom"));
    // Each entry carries its percentage as item data, which the activated handler and show() use
    // instead of the displayed text.
    for (int p = kMinZoomPercent; p <= kMaxZoomPercent; p += kZoomStepPercent)
        m_zoomBox->addItem(percentText(p), p);
    tools->addWidget(m_zoomBox);
    tools->addAction(m_snap);
    window->addToolBar(Qt::TopToolBarArea, tools);

    connect(zoomIn, &QAction::triggered, this, [this] { zoomTo(m_view.zoomPercent + kZoomStepPercent); });
    connect(zoomOut, &QAction::triggered, this, [this] { zoomTo(m_view.zoomPercent - kZoomStepPercent); });
    connect(actual, &QAction::triggered, this, [this] { zoomTo(100); });
    connect(m_zoomBox, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { zoomTo(m_zoomBox->itemData(index).toInt()); });
    connect(m_snap, &QAction::toggled, this, &CanvasViewControls::setSnap);
    // Ctrl with the wheel zooms in the canvas itself.
    connect(m_canvas, &CanvasWidget::zoomChanged, this, [this](int percent) {
        // zoomTo() and restore() set m_view before they call the canvas, so a zoomChanged that
        // answers them stops here. Only a zoom begun in the canvas goes on to update the box and
        // the file.
        if (percent == m_view.zoomPercent)
            return;
        m_view.zoomPercent = percent;
        show();
        keep();
    });
}

void CanvasViewControls::restore()
{
    try {
        m_view = readCanvasViewSettings(ProfileFile(m_settingsPath()).snapshot());
    } catch (const Error&) {
        // An unreadable settings file was reported with the settings: the defaults stand.
        m_view = CanvasViewSettings();
    }
    show();
    m_canvas->setSnapping(m_view.snap, m_view.gridSize);
    m_canvas->setZoomPercent(m_view.zoomPercent);
}

// Copies m_view into the controls. The blockers keep setChecked() from reaching setSnap(), which
// would write the settings file again. A zoom that is not among the box's entries gives index -1
// and leaves the box without a selection.
void CanvasViewControls::show()
{
    const QSignalBlocker blockBox(m_zoomBox);
    const QSignalBlocker blockSnap(m_snap);
    m_zoomBox->setCurrentIndex(m_zoomBox->findData(m_view.zoomPercent));
    m_snap->setChecked(m_view.snap);
}

// Callers may pass a step beyond either end of the range, since the value goes through
// validZoomPercent() before it is stored.
void CanvasViewControls::zoomTo(int percent)
{
    m_view.zoomPercent = validZoomPercent(percent);
    show();
    m_canvas->setZoomPercent(m_view.zoomPercent);
    keep();
}

void CanvasViewControls::setSnap(bool on)
{
    m_view.snap = on;
    m_canvas->setSnapping(on, m_view.gridSize);
    keep();
}

// Writes the whole of m_view, not just the value that changed. If the write fails, the view stays
// as set for this run.
void CanvasViewControls::keep()
{
    try {
        ProfileFile file(m_settingsPath());
        writeCanvasViewSettings(file, m_view);
    } catch (const Error&) {
    }
}

// A new grid size takes effect on the canvas at once but is written only when the dialog reports
// saved. On reloaded, restore() reads the file again, which replaces a size that was tried and not
// saved.
void CanvasViewControls::addOptionsPage(OptionsDialog* options)
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("GridPage"));
    auto* form = new QFormLayout(page);
    auto* size = new QSpinBox(page);
    size->setObjectName(QStringLiteral("GridSize"));
    size->setRange(kMinGridSize, kMaxGridSize);
    size->setSuffix(QStringLiteral(" pixels"));
    form->addRow(QStringLiteral("&Grid size"), size);
    options->addPage(page, QStringLiteral("Grid"), [this, size] {
        // Filling in the current size must not count as an edit, so valueChanged is held back.
        const QSignalBlocker block(size);
        size->setValue(m_view.gridSize);
    });
    // Connected after setRange(), which can itself change the value and would otherwise overwrite
    // the stored grid size.
    connect(size, qOverload<int>(&QSpinBox::valueChanged), this, [this](int value) {
        m_view.gridSize = value;
        m_canvas->setSnapping(m_view.snap, value);
    });
    connect(options, &OptionsDialog::saved, this, &CanvasViewControls::keep);
    connect(options, &OptionsDialog::reloaded, this, &CanvasViewControls::restore);
}

} // namespace morvane
