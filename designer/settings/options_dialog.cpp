/*
 * Builds a tabbed dialog whose controls edit one Settings object in place, each bound to its field
 * by a pointer to member. The control helpers connect a handler that writes the field and append a
 * refresher that shows it again, and showLiveSettings runs the refreshers in the order they were
 * added. While they run m_showing is true, which keeps the handlers from writing back what is only
 * being displayed. Edits therefore count at once, before Ok: Ok only stores them in the file, and
 * Cancel has to read the file again to undo them.
 */
#include "settings/options_dialog.h"

#include "common/app_info.h"
#include "common/error.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCompleter>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace morvane {

namespace {

// The page has no parent yet; adding it to the tab widget gives it its owner.
QWidget* newPage(const char* name)
{
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    return page;
}

QLabel* label(const char* caption, QWidget* parent)
{
    return new QLabel(QString::fromLatin1(caption), parent);
}

// The colour goes into the Window role of the palette, which is painted only because colourRow
// turns on autoFillBackground for the swatch.
void setSwatch(QFrame* swatch, ColourValue colour)
{
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, colourToQColor(colour));
    swatch->setPalette(palette);
}

} // namespace

OptionsDialog::OptionsDialog(Settings* settings, QString settingsPath, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_settingsPath(std::move(settingsPath))
{
    setObjectName(QStringLiteral("TForm12"));
    setWindowTitle(QStringLiteral("Options"));
    // No title-bar buttons: the dialog closes through its own buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // Both functions are looked up when they are needed, not copied into the handlers, so
    // replacing them after construction takes effect on the next click or error.
    execColourDialog = [](QColorDialog* dialog) { return dialog->exec(); };
    showError = [this](const QString& message) { QMessageBox::critical(this, kApplicationTitle, message); };

    // One dialog for the background colour that keeps the colour last set on it, one for
    // every other colour button.
    m_backgroundColourDialog = new QColorDialog(Qt::white, this);
    m_backgroundColourDialog->setObjectName(QStringLiteral("ColorDialog1"));
    m_colourDialog = new QColorDialog(Qt::green, this);
    m_colourDialog->setObjectName(QStringLiteral("ColorDialog2"));

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("PageControl1"));
    // Every caption in full: the dialog is as wide as its tabs.
    m_tabs->setUsesScrollButtons(false);
    m_tabs->tabBar()->setElideMode(Qt::ElideNone);
    m_tabs->tabBar()->setExpanding(false);

    auto* defaults = new QPushButton(QStringLiteral("Defaults"), this);
    defaults->setObjectName(QStringLiteral("Button1"));
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("Button2"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Button3"));
    connect(defaults, &QPushButton::clicked, this, [this] { defaultsClick(); });
    connect(ok, &QPushButton::clicked, this, [this] { okClick(); });
    // Goes through the overridden reject(), so the button and the Escape key share the path that
    // reloads the settings.
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(defaults);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_tabs);
    column->addLayout(buttons);
    // Fixed size: exactly what the tabs and the buttons need.
    column->setSizeConstraint(QLayout::SetFixedSize);

    const struct {
        QWidget* (OptionsDialog::*build)();
        const char* caption;
    } pages[] = {
        {&OptionsDialog::buildRealtimeEnginePage, "Realtime Engine"},
        {&OptionsDialog::buildAutoSavePage, "AutoSave"},
        {&OptionsDialog::buildMouseControlPage, "Mouse Control"},
        {&OptionsDialog::buildCreationOptionsPage, "Creation Options"},
        {&OptionsDialog::buildExportOptionsPage, "Export Options"},
        {&OptionsDialog::buildRulerPage, "Ruler"},
        {&OptionsDialog::buildStartupPage, "Startup"},
    };
    // The pages come after the colour dialogs and the tab widget: colourRow copies the dialog
    // pointer into its click handler, and a page built earlier would keep a null one.
    for (const auto& p : pages)
        m_tabs->addTab((this->*p.build)(), QString::fromLatin1(p.caption));

    // The first fill waits until the pages are built, because building them is what registers the
    // refreshers.
    showLiveSettings();
}

// An empty refresh is allowed and adds a page that is left alone from then on. Otherwise it runs
// once here, since the constructor's own fill is already over, and again with every
// showLiveSettings. Do not call this from inside a refresher: it appends to the list being walked
// and clears m_showing at the end.
void OptionsDialog::addPage(QWidget* page, const QString& caption, std::function<void()> refresh)
{
    m_tabs->addTab(page, caption);
    if (refresh) {
        m_refreshers.append(refresh);
        m_showing = true;
        refresh();
        m_showing = false;
    }
}

// ---- the controls ----

QCheckBox* OptionsDialog::checkBox(const char* name, const char* caption, bool Settings::*member,
                                   QWidget* parent)
{
    auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    connect(box, &QCheckBox::toggled, this, [this, member](bool on) {
        if (!m_showing)
            m_settings->*member = on;
    });
    // The field is read when the refresher runs, not when it is registered, so it shows whatever
    // was last assigned to *m_settings.
    m_refreshers.append([this, box, member] { box->setChecked(m_settings->*member); });
    return box;
}

QComboBox* OptionsDialog::choiceList(const char* name, const QStringList& items, QString Settings::*member,
                                     QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    // Must come before the completer and the line edit are used below: a combo box has neither
    // until it is editable.
    list->setEditable(true);
    // Filled before the handler is connected. The first items added to an empty combo box select
    // item 0 and signal a text change, which would otherwise overwrite the live setting with that
    // item.
    list->addItems(items);
    // What the user types is checked, never added to the list.
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setMinimumWidth(list->fontMetrics().horizontalAdvance(QStringLiteral("(1.2) Real Draw")) + 60);
    // A combo box's own completer ignores case, whereas an item counts as chosen here only when
    // its case matches too.
    list->completer()->setCaseSensitivity(Qt::CaseSensitive);
    // Kept on the list itself because checkChoice gets only the list and does not know which
    // setting it belongs to.
    list->setProperty("defaultChoice", Settings::defaults().*member);

    // An item, chosen or typed in full, is the setting at once; any other text is put
    // back to the default once the typing is done.
    connect(list, &QComboBox::currentTextChanged, this, [this, list, member](const QString& text) {
        if (!m_showing && list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
            m_settings->*member = text;
    });
    connect(list->lineEdit(), &QLineEdit::editingFinished, this, [this, list] { checkChoice(list); });
    m_choiceLists.append(list);
    // Sets the text rather than an index, so a stored value that is none of the items is still
    // shown as it is. It stays in the setting until checkChoice finds it, at the end of an edit or
    // on Ok.
    m_refreshers.append([this, list, member] { list->setEditText(m_settings->*member); });
    return list;
}

// Changes only the text. The setting follows through the currentTextChanged handler, which takes
// the default if it is one of the items, so this has to run while m_showing is false.
void OptionsDialog::checkChoice(QComboBox* list)
{
    const QString text = list->currentText();
    if (list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        list->setEditText(list->property("defaultChoice").toString());
}

QSpinBox* OptionsDialog::spinEdit(const char* name, int minimum, int maximum, int Settings::*member,
                                  QWidget* parent)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    // The range is set before the handler is connected. A new spin box holds 0, so a range of 9 to
    // 30 moves it to 9 and signals the change, which would put 9 into the live setting.
    spin->setRange(minimum, maximum);
    connect(spin, &QSpinBox::valueChanged, this, [this, member](int value) {
        if (!m_showing)
            m_settings->*member = value;
    });
    // setValue keeps to the range: with 1 to 60, a setting of 90 is shown as 60. The setting
    // itself is not changed by this, as the handler is silent during a refresh.
    m_refreshers.append([this, spin, member] { spin->setValue(m_settings->*member); });
    return spin;
}

QHBoxLayout* OptionsDialog::colourRow(const char* name, const char* caption, const char* swatchName,
                                      ColourValue Settings::*member, QColorDialog* dialog,
                                      bool presetFromSwatch, QWidget* parent)
{
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    // The colour buttons line up: all as wide as the longest caption needs.
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("Back Ground Color")) +
                            30);
    auto* swatch = new QFrame(parent);
    swatch->setObjectName(QString::fromLatin1(swatchName));
    swatch->setFrameShape(QFrame::Box);
    swatch->setAutoFillBackground(true);
    swatch->setFixedSize(40, 22);
    connect(button, &QPushButton::clicked, this, [this, swatch, member, dialog, presetFromSwatch] {
        // A dialog shared by several buttons still holds the colour of the last one used, so it is
        // set to this button's colour first. The background colour has a dialog to itself and
        // passes false.
        if (presetFromSwatch)
            dialog->setCurrentColor(colourToQColor(m_settings->*member));
        // The field is written only after acceptance, so cancelling the colour dialog leaves both
        // the setting and the swatch untouched.
        if (execColourDialog(dialog) != QDialog::Accepted)
            return;
        m_settings->*member = colourFromQColor(dialog->currentColor());
        setSwatch(swatch, m_settings->*member);
        // Tells ruler colours apart by exclusion: these two are the ones not drawn on the rulers.
        // A new colour row that has nothing to do with rulers must be added here, or it will
        // announce a ruler change.
        if (member != &Settings::backgroundColour && member != &Settings::selectionColour)
            Q_EMIT rulersChanged();
    });
    m_refreshers.append([this, swatch, member] { setSwatch(swatch, m_settings->*member); });
    auto* row = new QHBoxLayout;
    row->addWidget(button);
    row->addWidget(swatch);
    row->addStretch(1);
    return row;
}

// ---- the pages ----

QWidget* OptionsDialog::buildRealtimeEnginePage()
{
    QWidget* page = newPage("TabSheet1");
    auto* column = new QVBoxLayout(page);
    column->addWidget(checkBox("CheckBox1", "Transparent", &Settings::transparent, page));
    column->addWidget(checkBox("CheckBox9", "Cache Images", &Settings::cacheImages, page));
    column->addWidget(checkBox("CheckBox8", "Perfect Text", &Settings::perfectText, page));
    column->addWidget(checkBox("CheckBox6", "Time Drawing", &Settings::timeDrawing, page));
    column->addWidget(checkBox("CheckBox7", "Show Draw Gauge", &Settings::showDrawGauge, page));
    column->addLayout(colourRow("Button4", "Selection Color", "Shape2", &Settings::selectionColour,
                                m_colourDialog, true, page));
    column->addLayout(colourRow("Button5", "Back Ground Color", "Shape1", &Settings::backgroundColour,
                                m_backgroundColourDialog, false, page));

    auto* rectangle = new QGroupBox(QStringLiteral("Selection Rectangle"), page);
    rectangle->setObjectName(QStringLiteral("GroupBox2"));
    auto* choices = new QVBoxLayout(rectangle);
    // Radio buttons with the same parent exclude each other, so the group box as parent keeps this
    // pair to itself.
    m_selectionRectangle[0] = new QRadioButton(QStringLiteral("Black Color Black"), rectangle);
    m_selectionRectangle[0]->setObjectName(QStringLiteral("RadioButton4"));
    m_selectionRectangle[1] = new QRadioButton(QStringLiteral("All Selection Color"), rectangle);
    m_selectionRectangle[1]->setObjectName(QStringLiteral("RadioButton5"));
    for (QRadioButton* r : m_selectionRectangle) {
        choices->addWidget(r);
        // Moving the choice toggles both buttons, and each time both flags are read afresh, so
        // they end up right whichever signals first. The m_showing test matters: going from
        // buttons on/off to settings false/true, unticking the first would store false for the
        // second before the refresher had read it.
        connect(r, &QRadioButton::toggled, this, [this] {
            if (m_showing)
                return;
            m_settings->blackColourBlack = m_selectionRectangle[0]->isChecked();
            m_settings->allSelectionColour = m_selectionRectangle[1]->isChecked();
        });
    }
    m_refreshers.append([this] {
        // Both states come from the file as they are, even when neither or both is set.
        for (QRadioButton* r : m_selectionRectangle)
            r->setAutoExclusive(false);
        m_selectionRectangle[0]->setChecked(m_settings->blackColourBlack);
        m_selectionRectangle[1]->setChecked(m_settings->allSelectionColour);
        for (QRadioButton* r : m_selectionRectangle)
            r->setAutoExclusive(true);
    });
    column->addWidget(rectangle);
    column->addStretch(1);
    return page;
}

QWidget* OptionsDialog::buildAutoSavePage()
{
    QWidget* page = newPage("TabSheet2");
    auto* column = new QVBoxLayout(page);
    const char* captions[] = {"Autosave on Redraw", "Autosave on time", "Autosave off"};
    for (int i = 0; i < 3; ++i) {
        // All three have the page as parent and so form one exclusive group; another radio button
        // placed directly on this page would join it.
        m_autosaveModes[i] = new QRadioButton(QString::fromLatin1(captions[i]), page);
        m_autosaveModes[i]->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        column->addWidget(m_autosaveModes[i]);
        connect(m_autosaveModes[i], &QRadioButton::toggled, this, [this] {
            if (!m_showing)
                takeAutosaveMode();
        });
    }
    m_refreshers.append([this] { showAutosaveMode(); });

    auto* grid = new QGridLayout;
    grid->addWidget(label("Every", page), 0, 0);
    grid->addWidget(spinEdit("CSpinEdit1", 1, 60, &Settings::autosaveEvery, page), 0, 1);
    grid->addWidget(label("mins", page), 0, 2);
    grid->addWidget(label("Total", page), 1, 0);
    grid->addWidget(spinEdit("CSpinEdit2", 1, 20, &Settings::autosaveTotal, page), 1, 1);
    grid->addWidget(label("Saves", page), 1, 2);
    grid->setColumnStretch(3, 1);
    column->addLayout(grid);
    column->addStretch(1);
    return page;
}

// Exclusivity is lifted while the states are set, because an exclusive group refuses to untick its
// ticked button and unticks the others when one is ticked. Going from true, false, false to all
// false would leave the first button on. Switching it back on changes no button, so flags of true,
// true, false show two ticked until the user picks one.
void OptionsDialog::showAutosaveMode()
{
    const bool states[] = {m_settings->autosaveOnRedraw, m_settings->autosaveOnTime, m_settings->autosaveOff};
    for (QRadioButton* r : m_autosaveModes)
        r->setAutoExclusive(false);
    for (int i = 0; i < 3; ++i)
        m_autosaveModes[i]->setChecked(states[i]);
    for (QRadioButton* r : m_autosaveModes)
        r->setAutoExclusive(true);
}

// Stores all three flags together, so one toggle is enough to clear the flag of the button that
// was left as well as set the new one.
void OptionsDialog::takeAutosaveMode()
{
    m_settings->autosaveOnRedraw = m_autosaveModes[0]->isChecked();
    m_settings->autosaveOnTime = m_autosaveModes[1]->isChecked();
    m_settings->autosaveOff = m_autosaveModes[2]->isChecked();
}

QWidget* OptionsDialog::buildMouseControlPage()
{
    QWidget* page = newPage("TabSheet3");
    auto* grid = new QGridLayout(page);
    grid->addWidget(label("Left", page), 0, 0);
    grid->addWidget(choiceList("ComboBox1", kMouseActions, &Settings::mouseLeft, page), 0, 1);
    grid->addWidget(label("Right", page), 1, 0);
    grid->addWidget(choiceList("ComboBox2", kMouseActions, &Settings::mouseRight, page), 1, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(2, 1);
    return page;
}

QWidget* OptionsDialog::buildCreationOptionsPage()
{
    QWidget* page = newPage("TabSheet4");
    auto* column = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    row->addWidget(choiceList("ComboBox3", kCreationModes, &Settings::drawEngine, page));
    row->addStretch(1);
    column->addLayout(row);
    column->addWidget(checkBox("CheckBox10", "Offset on clone", &Settings::offsetClone, page));
    column->addStretch(1);
    return page;
}

QWidget* OptionsDialog::buildExportOptionsPage()
{
    QWidget* page = newPage("TabSheet5");
    auto* column = new QVBoxLayout(page);
    column->addWidget(label("Export To Version", page));
    auto* row = new QHBoxLayout;
    // A combo box like the other choice lists, whatever its object name says, so okClick checks
    // its text too.
    row->addWidget(choiceList("ListBox1", kExportVersions, &Settings::exportVersion, page));
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
    return page;
}

QWidget* OptionsDialog::buildRulerPage()
{
    QWidget* page = newPage("TabSheet6");
    auto* column = new QVBoxLayout(page);

    auto* grid = new QGridLayout;
    QSpinBox* skip = spinEdit("Skip", 9, 30, &Settings::rulerSkip, page);
    QSpinBox* marked = spinEdit("MARKED", 2, 10, &Settings::rulerMark, page);
    for (QSpinBox* s : {skip, marked}) {
        // Connected after the handler inside spinEdit. Slots run in the order they were connected,
        // so the new value is already in the settings when rulersChanged goes out.
        connect(s, &QSpinBox::valueChanged, this, [this] {
            if (!m_showing)
                Q_EMIT rulersChanged();
        });
    }
    grid->addWidget(label("Skip", page), 0, 0);
    grid->addWidget(skip, 0, 1);
    grid->addWidget(label("Pixels between lines", page), 0, 2);
    grid->addWidget(label("marked lines are", page), 1, 0);
    grid->addWidget(marked, 1, 1);
    grid->addWidget(label("lines apart", page), 1, 2);
    grid->setColumnStretch(3, 1);
    column->addLayout(grid);

    column->addWidget(
        checkBox("CheckBox4", "Show mouse postion on ruler", &Settings::rulerMousePosition, page));
    column->addWidget(checkBox("CheckBox5", "While Draging show corner points on ruler",
                               &Settings::rulerDragCorners, page));

    auto* colours = new QGridLayout;
    colours->addLayout(
        colourRow("Button6", "Small Ticks", "Shape4", &Settings::rulerSmallTicks, m_colourDialog, true, page),
        0, 0);
    colours->addLayout(colourRow("Button7", "Interactive", "Shape3", &Settings::rulerInteractive,
                                 m_colourDialog, true, page),
                       0, 1);
    colours->addLayout(
        colourRow("Button8", "Large Ticks", "Shape5", &Settings::rulerLargeTicks, m_colourDialog, true, page),
        1, 0);
    colours->addLayout(
        colourRow("Button9", "Background", "Shape6", &Settings::rulerBackground, m_colourDialog, true, page),
        1, 1);
    column->addLayout(colours);
    column->addStretch(1);
    return page;
}

QWidget* OptionsDialog::buildStartupPage()
{
    QWidget* page = newPage("TabSheet7");
    auto* column = new QVBoxLayout(page);
    column->addWidget(
        checkBox("CheckBox2", "Check For Updates on Startup", &Settings::checkForUpdates, page));
    column->addWidget(checkBox("CheckBox3", "Show News On Startup", &Settings::showNews, page));
    column->addStretch(1);
    return page;
}

// Finds the box by the object name given in buildStartupPage, so the two must change together; if
// it is not found, nothing happens. Only the control is disabled: the checkForUpdates setting
// keeps its value and is still shown and saved.
void OptionsDialog::disableUpdateCheck(const QString& why)
{
    if (auto* box = findChild<QCheckBox*>(QStringLiteral("CheckBox2"))) {
        box->setEnabled(false);
        box->setToolTip(why);
    }
}

// ---- showing and keeping the settings ----

void OptionsDialog::showLiveSettings()
{
    // Covers the whole run, so that showing values neither writes settings nor emits
    // rulersChanged.
    m_showing = true;
    for (const auto& refresh : m_refreshers)
        refresh();
    m_showing = false;
    presetColourDialogs();
}

void OptionsDialog::presetColourDialogs()
{
    // The background button does not preset its dialog when clicked, so this is where that dialog
    // gets its starting colour. The shared one is set again at each click.
    m_backgroundColourDialog->setCurrentColor(colourToQColor(m_settings->backgroundColour));
    m_colourDialog->setCurrentColor(colourToQColor(m_settings->selectionColour));
}

// The assignment happens only once the read has returned, so an error leaves the old values whole.
// Either way the controls are refreshed and reloaded is emitted. The object is overwritten in
// place, which keeps the m_settings pointer used by the handlers valid.
void OptionsDialog::reloadSettings()
{
    // A file past its limits is refused: the values stay as they are.
    try {
        *m_settings = Settings::read(ProfileFile(m_settingsPath));
    } catch (const Error& e) {
        showError(e.message());
    }
    showLiveSettings();
    Q_EMIT reloaded();
}

void OptionsDialog::okClick()
{
    // A list still being typed in is checked first, so only an item reaches the file.
    for (QComboBox* list : m_choiceLists)
        checkChoice(list);
    // If the write fails, the dialog stays open with the edits still in the live settings, and
    // saved is not emitted.
    try {
        ProfileFile file(m_settingsPath);
        m_settings->write(file);
    } catch (const Error& e) {
        showError(e.message());
        return;
    }
    // Closes first, so receivers of saved run with the dialog already hidden.
    QDialog::accept();
    Q_EMIT saved();
}

void OptionsDialog::reject()
{
    // The saved values replace whatever was changed here.
    reloadSettings();
    // Comes after the reload, so an error message appears while the dialog it belongs to is still
    // open.
    QDialog::reject();
}

// The file is removed right away, not on Ok, so once it is gone a later Cancel cannot bring the
// earlier values back. The dialog stays open.
void OptionsDialog::defaultsClick()
{
    // Every key takes its default, even if the file could not be deleted; nothing is
    // written until Ok.
    ProfileFile(m_settingsPath).remove();
    *m_settings = Settings::defaults();
    showLiveSettings();
    Q_EMIT reloaded();
}

// Runs at every showing, so a dialog the user has moved is centred again. The position is the
// screen's centre less half the dialog: with 1920 x 1040 available from 0, 0 and a 600 x 400
// dialog, 959 - 299 and 519 - 199 put its corner at 660, 320.
void OptionsDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred on the screen, not on the main window.
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

} // namespace morvane
