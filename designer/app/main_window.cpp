#include "app/main_window.h"

#include "common/app_info.h"
#include "common/error.h"
#include "rendering/rulers.h"
#include "widgets/picture_widget.h"
#include "widgets/questions_dialog.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>
#include <limits>

namespace morvane {

namespace {

QLabel* bigLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setPixelSize(16);
    label->setFont(f);
    return label;
}

QWidget* spacer(int width, QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setFixedWidth(width);
    return w;
}

QPushButton* panelButton(const QString& caption, const QString& name, const QString& hint, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    // The side panel is narrow: a long caption gets a smaller font rather than losing
    // its first and last letters.
    QFont f = b->font();
    while (QFontMetrics(f).horizontalAdvance(caption) > 86 && f.pixelSize() != 9) {
        f.setPixelSize(f.pixelSize() > 0 ? f.pixelSize() - 1 : QFontInfo(f).pixelSize() - 1);
        b->setFont(f);
    }
    return b;
}

QSpinBox* spinEdit(const QString& name, const QString& hint, QWidget* parent)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setToolTip(hint);
    s->setRange(0, std::numeric_limits<int>::max());
    return s;
}

QTimer* timer(QObject* parent, const QString& name, int interval)
{
    auto* t = new QTimer(parent);
    t->setObjectName(name);
    t->setInterval(interval);
    return t;
}

} // namespace

MainWindow::MainWindow(Questions* questions, QWidget* parent) : QMainWindow(parent), m_questions(questions)
{
    if (!m_questions) {
        m_ownQuestions = std::make_unique<WidgetQuestions>();
        m_questions = m_ownQuestions.get();
    }
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(kMainWindowCaption);
    resize(671, 518);
    settingsPath = settingsFilePath();
    helpPath = QCoreApplication::applicationDirPath() + QStringLiteral("/Morvane.html");

    buildToolBar();
    buildMenus();
    buildStatusLine();

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("Panel2"));
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    buildSidePanel();
    buildView();
    row->addWidget(Panel1);
    row->addWidget(Panel3, 1);
    setCentralWidget(central);

    BOOT = timer(this, QStringLiteral("BOOT"), 1);
    BOOT->setSingleShot(true);
    connect(BOOT, &QTimer::timeout, this, [this] { guarded([this] { BOOTTimer(); }); });
    Timer1 = timer(this, QStringLiteral("Timer1"), 100);
    connect(Timer1, &QTimer::timeout, this, [this] { guarded([this] { Timer1Timer(); }); });
    CacheCLEANUP = timer(this, QStringLiteral("CacheCLEANUP"), 3000);
    connect(CacheCLEANUP, &QTimer::timeout, this, [this] { guarded([this] { CacheCLEANUPTimer(); }); });
    MouseRemove = timer(this, QStringLiteral("MouseRemove"), 1000);
    AutoSave = timer(this, QStringLiteral("AutoSave"), 60000);

    // The canvas follows the window: a new size composes the page anew, once the
    // resizing has settled.
    m_resizeRedraw = timer(this, QStringLiteral("ResizeRedraw"), 0);
    m_resizeRedraw->setSingleShot(true);
    connect(m_resizeRedraw, &QTimer::timeout, this, [this] {
        if (!BOOT->isActive() && !m_document.lines().isEmpty())
            guarded([this] { forceFullRedraw(); });
    });
    connect(Image1, &PictureWidget::resized, m_resizeRedraw, qOverload<>(&QTimer::start));

    buildPopupMenus();
    connectEditing();
    connectMouse();
    applyCreationMode();
    CacheCLEANUP->start();
    Timer1->start();
    MouseRemove->start();
    BOOT->start();
}

MainWindow::~MainWindow() = default;

void MainWindow::guarded(const std::function<void()>& command)
{
    runGuarded(*m_questions, this, command);
}

void MainWindow::buildToolBar()
{
    auto* row1 = new QToolBar(QStringLiteral("ToolBar1"), this);
    row1->setObjectName(QStringLiteral("ToolBar1"));
    row1->setMovable(false);
    row1->setIconSize(QSize(16, 16));
    addToolBar(Qt::TopToolBarArea, row1);
    auto tool = [&](QToolBar* bar, const QString& name, const QString& hint, QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(bar);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setIcon(style()->standardIcon(icon));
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
    ComboBox1 = new QComboBox(row1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setToolTip(QStringLiteral("Use this to select items that are on your dialog"));
    ComboBox1->setFixedWidth(226);
    row1->addWidget(ComboBox1);
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->hide();

    addToolBarBreak(Qt::TopToolBarArea);
    auto* row2 = new QToolBar(QStringLiteral("ToolBar2"), this);
    row2->setObjectName(QStringLiteral("ToolBar2"));
    row2->setMovable(false);
    row2->setIconSize(QSize(16, 16));
    addToolBar(Qt::TopToolBarArea, row2);
    REMOVEBUT = panelButton(QStringLiteral("Remove"), QStringLiteral("REMOVEBUT"),
                            QStringLiteral("Removes selected item"), row2);
    REMOVEBUT->setFixedWidth(57);
    REMOVEBUT->setEnabled(false);
    row2->addWidget(REMOVEBUT);
    CheckBox1 = tool(row2, QStringLiteral("CheckBox1"), QStringLiteral("Highlight Selected"),
                     QStyle::SP_DialogApplyButton);
    CheckBox1->setCheckable(true);
    CheckBox1->setChecked(true);
    row2->addWidget(bigLabel(QStringLiteral("Page"), row2));
    CSpinEdit3 = spinEdit(QStringLiteral("CSpinEdit3"), QStringLiteral("Current page being edited"), row2);
    CSpinEdit3->setFixedWidth(52);
    // Arrows only: the page cannot be typed.
    CSpinEdit3->findChild<QLineEdit*>()->setReadOnly(true);
    row2->addWidget(CSpinEdit3);
    ToolButton13 =
        tool(row2, QStringLiteral("ToolButton13"), QStringLiteral("With this on Page 0 is always drawn"),
             QStyle::SP_FileDialogDetailedView);
    ToolButton13->setCheckable(true);
    ToolButton13->setChecked(true);
    row2->addWidget(spacer(4, row2));
    ToolButton15 =
        tool(row2, QStringLiteral("ToolButton15"), QStringLiteral("Show"), QStyle::SP_FileDialogContentsView);

    connect(newButton, &QToolButton::clicked, this, [this] { guarded([this] { newProject(); }); });
    connect(openButton, &QToolButton::clicked, this, [this] { guarded([this] { openProject(); }); });
    connect(saveButton, &QToolButton::clicked, this, [this] { guarded([this] { saveProject(); }); });
    connect(exportButton, &QToolButton::clicked, this, [this] { guarded([this] { exportToSphere(); }); });
    connect(importButton, &QToolButton::clicked, this, [this] { guarded([this] { importFromSphere(); }); });
    connect(CheckBox1, &QToolButton::clicked, this, [this] { guarded([this] { ScrollBar2Change(); }); });
    connect(ToolButton13, &QToolButton::clicked, this, [this] { guarded([this] { ScrollBar2Change(); }); });
}

void MainWindow::buildMenus()
{
    auto action = [this](QMenu* menu, const QString& caption, const QString& name) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        return a;
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("File1"));
    QAction* newAction = action(file, QStringLiteral("New"), QStringLiteral("New1"));
    newAction->setShortcut(QKeySequence::New);
    QAction* openAction = action(file, QStringLiteral("Open"), QStringLiteral("Open1"));
    openAction->setShortcut(QKeySequence::Open);
    file->addSeparator();
    QAction* save = action(file, QStringLiteral("Save"), QStringLiteral("Save1"));
    save->setShortcut(QKeySequence::Save);
    QAction* saveAs = action(file, QStringLiteral("Save As..."), QStringLiteral("SaveAs1"));
    saveAs->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    file->addSeparator();
    QAction* exitAction = action(file, QStringLiteral("Exit"), QStringLiteral("Exit1"));

    QMenu* edit = menuBar()->addMenu(QStringLiteral("Edit"));
    edit->setObjectName(QStringLiteral("Edit1"));
    m_undoAction = action(edit, QStringLiteral("Undo"), QStringLiteral("Undo1"));
    m_undoAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    m_redoAction = action(edit, QStringLiteral("Redo"), QStringLiteral("Redo1"));
    m_redoAction->setShortcuts(
        {QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))});
    edit->addSeparator();
    // Delete removes the selected element, as users expect of an editor.
    QAction* deleteAction = action(edit, QStringLiteral("Delete"), QStringLiteral("DeleteKey"));
    deleteAction->setShortcut(QKeySequence::Delete);
    deleteAction->setShortcutContext(Qt::WindowShortcut);
    connect(m_undoAction, &QAction::triggered, this, [this] { guarded([this] { undo(); }); });
    connect(m_redoAction, &QAction::triggered, this, [this] { guarded([this] { redo(); }); });
    connect(deleteAction, &QAction::triggered, this, [this] { guarded([this] { removeSelected(); }); });
    QUndoStack& history = m_document.history();
    connect(&history, &QUndoStack::indexChanged, this, [this] { updateEditActions(); });
    connect(&history, &QUndoStack::cleanChanged, this, [this] { updateDocumentStatus(); });
    connect(&m_document, &Document::filePathChanged, this, [this] { updateDocumentStatus(); });
    updateEditActions();

    QMenu* sphere = menuBar()->addMenu(QStringLiteral("Sphere"));
    sphere->setObjectName(QStringLiteral("Sphere1"));
    QAction* importAction =
        action(sphere, QStringLiteral("Import (55i - 99g only)"), QStringLiteral("Import1"));
    QAction* exportAction = action(sphere, QStringLiteral("Export"), QStringLiteral("Export1"));

    QMenu* helpMenu = menuBar()->addMenu(QStringLiteral("Help"));
    helpMenu->setObjectName(QStringLiteral("Help1"));
    QAction* next = action(helpMenu, QStringLiteral("Next Version"), QStringLiteral("NextVersion1"));
    next->setEnabled(false); // enabled where the windows are assembled, with the update client
    QAction* helpAction = action(helpMenu, QStringLiteral("Help"), QStringLiteral("Help2"));
    QAction* aboutAction = action(helpMenu, QStringLiteral("About"), QStringLiteral("About1"));

    connect(newAction, &QAction::triggered, this, [this] { guarded([this] { newProject(); }); });
    connect(openAction, &QAction::triggered, this, [this] { guarded([this] { openProject(); }); });
    connect(save, &QAction::triggered, this, [this] { guarded([this] { saveProject(); }); });
    connect(saveAs, &QAction::triggered, this, [this] { guarded([this] { saveProjectAs(); }); });
    connect(exitAction, &QAction::triggered, this, &QWidget::close);
    connect(exportAction, &QAction::triggered, this, [this] { guarded([this] { exportToSphere(); }); });
    connect(importAction, &QAction::triggered, this, [this] { guarded([this] { importFromSphere(); }); });
    connect(helpAction, &QAction::triggered, this, [this] { guarded([this] { help(); }); });
    connect(aboutAction, &QAction::triggered, this, [this] { guarded([this] { about(); }); });
}

void MainWindow::buildStatusLine()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    Label8 = new QLabel(bar);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setFixedWidth(112);
    Label9 = new QLabel(bar);
    Label9->setObjectName(QStringLiteral("Label9"));
    Label9->setFixedWidth(117);
    DrawMeter = new QProgressBar(bar);
    DrawMeter->setObjectName(QStringLiteral("DrawMeter"));
    DrawMeter->setRange(0, 100);
    DrawMeter->setValue(0);
    DrawMeter->setTextVisible(false);
    DrawMeter->setMaximumHeight(13);
    DrawMeter->setToolTip(QStringLiteral("This regulates the progress on drawing the images"));
    bar->addWidget(Label8);
    bar->addWidget(Label9);
    bar->addWidget(DrawMeter, 1);
    // The document's file name, with "*" while it has unsaved changes.
    m_documentStatus = new QLabel(bar);
    m_documentStatus->setObjectName(QStringLiteral("DocumentName"));
    bar->addPermanentWidget(m_documentStatus);
    updateDocumentStatus();
}

void MainWindow::updateDocumentStatus()
{
    if (m_documentStatus)
        m_documentStatus->setText(m_document.displayName() +
                                  (m_document.isModified() ? QStringLiteral(" *") : QString()));
}

void MainWindow::updateEditActions()
{
    const QUndoStack& history = m_document.history();
    m_undoAction->setEnabled(history.canUndo());
    m_undoAction->setText(history.canUndo() ? QStringLiteral("Undo ") + history.undoText()
                                            : QStringLiteral("Undo"));
    m_redoAction->setEnabled(history.canRedo());
    m_redoAction->setText(history.canRedo() ? QStringLiteral("Redo ") + history.redoText()
                                            : QStringLiteral("Redo"));
}

void MainWindow::buildSidePanel()
{
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedWidth(113);
    Panel1->setMinimumHeight(429);
    auto* column = new QVBoxLayout(Panel1);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);

    GroupBox1 = new QGroupBox(QStringLiteral("Modify"), Panel1);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* modify = new QGridLayout(GroupBox1);
    modify->setContentsMargins(4, 4, 4, 4);
    modify->setSpacing(2);
    auto* labelX = new QLabel(QStringLiteral("X"), GroupBox1);
    labelX->setObjectName(QStringLiteral("Label1"));
    CSpinEdit1 = spinEdit(QStringLiteral("CSpinEdit1"), QStringLiteral("Horizontal offset"), GroupBox1);
    auto* labelY = new QLabel(QStringLiteral("Y"), GroupBox1);
    labelY->setObjectName(QStringLiteral("Label2"));
    CSpinEdit2 = spinEdit(QStringLiteral("CSpinEdit2"), QStringLiteral("Vertical offset"), GroupBox1);
    Label4 = new QLabel(QStringLiteral("X2"), GroupBox1);
    Label4->setObjectName(QStringLiteral("Label4"));
    CSpinEdit6 = spinEdit(QStringLiteral("CSpinEdit6"), QStringLiteral("Horizontal offset"), GroupBox1);
    Label5 = new QLabel(QStringLiteral("Y2"), GroupBox1);
    Label5->setObjectName(QStringLiteral("Label5"));
    CSpinEdit5 = spinEdit(QStringLiteral("CSpinEdit5"), QStringLiteral("Vertical offset"), GroupBox1);
    // Position and size take any number as typed; the change turns one below 0 into 0.
    for (QSpinBox* edit : {CSpinEdit1, CSpinEdit2, CSpinEdit6, CSpinEdit5})
        edit->setMinimum(std::numeric_limits<int>::min());
    EDITOPTIONS = panelButton(QStringLiteral("Options"), QStringLiteral("EDITOPTIONS"),
                              QStringLiteral("Edit the options of selected item"), GroupBox1);
    CHANGEIMAGE = panelButton(QStringLiteral("Change Image"), QStringLiteral("CHANGEIMAGE"),
                              QStringLiteral("Change selected items image"), GroupBox1);
    auto* rateLabel = new QLabel(QStringLiteral("X Y rate"), GroupBox1);
    rateLabel->setObjectName(QStringLiteral("Label6"));
    CSpinEdit4 =
        spinEdit(QStringLiteral("CSpinEdit4"), QStringLiteral("The rate that X and Y changed at"), GroupBox1);
    CSpinEdit4->setRange(1, 10);
    CSpinEdit4->setValue(1);
    CSpinEdit4->findChild<QLineEdit*>()->setReadOnly(true);
    modify->addWidget(labelX, 0, 0);
    modify->addWidget(CSpinEdit1, 0, 1);
    modify->addWidget(labelY, 1, 0);
    modify->addWidget(CSpinEdit2, 1, 1);
    modify->addWidget(Label4, 2, 0);
    modify->addWidget(CSpinEdit6, 2, 1);
    modify->addWidget(Label5, 3, 0);
    modify->addWidget(CSpinEdit5, 3, 1);
    modify->addWidget(EDITOPTIONS, 3, 0, 1, 2); // shares the row of Y2, never shown with it
    modify->addWidget(CHANGEIMAGE, 4, 0, 1, 2);
    modify->addWidget(rateLabel, 5, 0);
    modify->addWidget(CSpinEdit4, 5, 1);
    modify->setRowStretch(6, 1);
    GroupBox1->setFixedHeight(165);
    // Until an element is selected only the rate shows.
    for (QWidget* w :
         std::initializer_list<QWidget*>{labelX, CSpinEdit1, labelY, CSpinEdit2, Label4, CSpinEdit6, Label5,
                                         CSpinEdit5, EDITOPTIONS, CHANGEIMAGE})
        w->hide();
    m_modifyLabels = {labelX, labelY};

    Insert = new QGroupBox(QStringLiteral("Insert"), Panel1);
    Insert->setObjectName(QStringLiteral("Insert"));
    auto* insert = new QVBoxLayout(Insert);
    insert->setContentsMargins(4, 4, 4, 4);
    insert->setSpacing(2);
    insert->addWidget(panelButton(QStringLiteral("Add Text"), QStringLiteral("AddText"),
                                  QStringLiteral("Add some text"), Insert));
    insert->addWidget(panelButton(QStringLiteral("Add Button"), QStringLiteral("AddButton"),
                                  QStringLiteral("Add a button"), Insert));
    insert->addWidget(panelButton(QStringLiteral("Add Gumppic"), QStringLiteral("AddGumppic"),
                                  QStringLiteral("Add a Gumppic"), Insert));
    insert->addWidget(panelButton(QStringLiteral("Add Resizepic"), QStringLiteral("AddResizepic"),
                                  QStringLiteral("Add some text"), Insert));
    Insert->setFixedHeight(124);

    Brush = new QGroupBox(QStringLiteral("Brush"), Panel1);
    Brush->setObjectName(QStringLiteral("Brush"));
    auto* brush = new QVBoxLayout(Brush);
    brush->setContentsMargins(4, 4, 4, 4);
    brush->setSpacing(2);
    for (const auto& [caption, name] :
         {std::pair{"Text", "BrushText"}, std::pair{"Button", "BrushButton"},
          std::pair{"Gumppic", "BrushGumppic"}, std::pair{"Resizepic", "BrushResizepic"}}) {
        auto* b = panelButton(QString::fromLatin1(caption), QString::fromLatin1(name), QString(), Brush);
        b->setCheckable(true);
        brush->addWidget(b);
    }
    Brush->setFixedHeight(124);

    GroupBox3 = new QGroupBox(QStringLiteral("Other"), Panel1);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    auto* other = new QVBoxLayout(GroupBox3);
    other->setContentsMargins(4, 4, 4, 4);
    other->setSpacing(2);
    auto* location = panelButton(QStringLiteral("Location on screen"), QStringLiteral("LOCATIONBUT"),
                                 QStringLiteral("Location on screen to display"), GroupBox3);
    auto* misc = panelButton(QStringLiteral("Misc Dialog"), QStringLiteral("MISCBUT"),
                             QStringLiteral("Location on screen to display"), GroupBox3);
    auto* divider = new QFrame(GroupBox3);
    divider->setFrameShape(QFrame::HLine);
    auto* options = panelButton(QStringLiteral("Options"), QStringLiteral("OPTIONSBUT"),
                                QStringLiteral("Options"), GroupBox3);
    options->setEnabled(false); // the Options dialog arrives with the settings feature
    auto* aboutButton = panelButton(QStringLiteral("About"), QStringLiteral("ABOUTBUT"),
                                    QStringLiteral("Info about program"), GroupBox3);
    other->addWidget(location);
    other->addWidget(misc);
    other->addWidget(divider);
    other->addWidget(options);
    other->addWidget(aboutButton);
    GroupBox3->setFixedHeight(114);
    connect(location, &QPushButton::clicked, this, [this] { guarded([this] { locationOnScreen(); }); });
    connect(misc, &QPushButton::clicked, this, [this] { guarded([this] { miscDialog(); }); });
    connect(aboutButton, &QPushButton::clicked, this, [this] { guarded([this] { about(); }); });

    column->addWidget(GroupBox1);
    column->addWidget(Insert);
    column->addWidget(Brush);
    column->addWidget(GroupBox3);
    column->addStretch(1);
}

void MainWindow::buildView()
{
    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setMinimumSize(200, 150);
    auto* grid = new QGridLayout(Panel3);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    Image7 = new PictureWidget(QStringLiteral("Image7"), Panel3);
    Image7->setFixedHeight(kRulerBreadth);
    Image6 = new PictureWidget(QStringLiteral("Image6"), Panel3);
    Image6->setFixedWidth(kRulerBreadth);
    Image1 = new PictureWidget(QStringLiteral("Image1"), Panel3);
    Image1->setMouseTracking(true);
    Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    ScrollBar2 = new QScrollBar(Qt::Vertical, Panel3);
    ScrollBar2->setObjectName(QStringLiteral("ScrollBar2"));
    ScrollBar2->setToolTip(QStringLiteral("Vertical Image Scroller"));
    ScrollBar2->setFixedWidth(17);
    Image8 = new PictureWidget(QStringLiteral("Image8"), Panel3);
    Image8->setFixedSize(kRulerBreadth, kRulerBreadth);
    ScrollBar1 = new QScrollBar(Qt::Horizontal, Panel3);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    ScrollBar1->setToolTip(QStringLiteral("Horizontal Image Scroller"));
    ScrollBar1->setFixedHeight(kRulerBreadth);
    Button22 = new QPushButton(QStringLiteral("C"), Panel3);
    Button22->setObjectName(QStringLiteral("Button22"));
    Button22->setToolTip(QStringLiteral("Reset View"));
    Button22->setFixedSize(kRulerBreadth, kRulerBreadth);
    for (QScrollBar* bar : {ScrollBar1, ScrollBar2}) {
        bar->setRange(0, 400);
        bar->setSingleStep(50);
        bar->setPageStep(100);
        connect(bar, &QScrollBar::valueChanged, this, [this] { guarded([this] { ScrollBar2Change(); }); });
    }
    connect(Button22, &QPushButton::clicked, this, [this] { guarded([this] { Button22Click(); }); });

    grid->addWidget(Image7, 0, 0, 1, 3);
    grid->addWidget(Image6, 1, 0);
    grid->addWidget(Image1, 1, 1);
    grid->addWidget(ScrollBar2, 1, 2);
    grid->addWidget(Image8, 2, 0);
    grid->addWidget(ScrollBar1, 2, 1);
    grid->addWidget(Button22, 2, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
}

void MainWindow::applyCreationMode()
{
    const bool realDraw = settings.drawEngine == kCreationModes[1];
    Insert->setVisible(!realDraw);
    Brush->setVisible(realDraw);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // A save that fails or is cancelled keeps the window open with the work in it.
    bool mayClose = false;
    guarded([this, &mayClose] { mayClose = maySetDocumentAside(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    shuttingDown = true;
    QMainWindow::closeEvent(event);
}

} // namespace morvane
