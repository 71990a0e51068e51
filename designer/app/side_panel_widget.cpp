#include "app/side_panel_widget.h"

#include "app/main_window_controls.h"
#include "common/numbers.h"
#include "document/element_kinds.h"
#include "document/element_list.h"
#include "editing/element_records.h"
#include "editing/later_records.h"
#include "settings/settings.h"
#include "widgets/number_edit_widget.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

namespace morvane {

namespace {

NumberEdit* numberEdit(const QString& name, const QString& hint, QWidget* parent)
{
    auto* edit = new NumberEdit(parent);
    edit->setObjectName(name);
    edit->setToolTip(hint);
    return edit;
}

} // namespace

SidePanelWidget::SidePanelWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Panel1"));
    setFixedWidth(113);
    setMinimumHeight(429);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    buildModify();
    buildInsert();
    buildBrush();
    buildOther();
    column->addWidget(m_modify);
    column->addWidget(m_insert);
    column->addWidget(m_brush);
    column->addWidget(m_other);
    column->addStretch(1);
    // Tall enough for every group; where the window is lower, the panel scrolls (see
    // SidePanelScrollArea) rather than forcing the window's height.
    setMinimumHeight(qMax(429, m_modify->height() + qMax(m_insert->height(), kBrushHeight) +
                                   m_other->height() + 3 * column->spacing()));
}

void SidePanelWidget::buildModify()
{
    m_modify = new QGroupBox(QStringLiteral("Modify"), this);
    m_modify->setObjectName(QStringLiteral("GroupBox1"));
    auto* grid = new QGridLayout(m_modify);
    m_modifyGrid = grid;
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(2);
    m_xLabel = new QLabel(QStringLiteral("X"), m_modify);
    m_xLabel->setObjectName(QStringLiteral("Label1"));
    m_xEdit = numberEdit(QStringLiteral("CSpinEdit1"), QStringLiteral("Horizontal offset"), m_modify);
    m_yLabel = new QLabel(QStringLiteral("Y"), m_modify);
    m_yLabel->setObjectName(QStringLiteral("Label2"));
    m_yEdit = numberEdit(QStringLiteral("CSpinEdit2"), QStringLiteral("Vertical offset"), m_modify);
    m_widthLabel = new QLabel(QStringLiteral("X2"), m_modify);
    m_widthLabel->setObjectName(QStringLiteral("Label4"));
    m_widthEdit = numberEdit(QStringLiteral("CSpinEdit6"), QStringLiteral("Horizontal offset"), m_modify);
    m_heightLabel = new QLabel(QStringLiteral("Y2"), m_modify);
    m_heightLabel->setObjectName(QStringLiteral("Label5"));
    m_heightEdit = numberEdit(QStringLiteral("CSpinEdit5"), QStringLiteral("Vertical offset"), m_modify);
    // Position and size take any number as typed; the change, made when the number is
    // committed, turns one below 0 into 0.
    m_options = panelButton(QStringLiteral("Options"), QStringLiteral("EDITOPTIONS"),
                            QStringLiteral("Edit the options of selected item"), m_modify);
    m_changeImage = panelButton(QStringLiteral("Change Image"), QStringLiteral("CHANGEIMAGE"),
                                QStringLiteral("Change selected items image"), m_modify);
    auto* rateLabel = new QLabel(QStringLiteral("X Y rate"), m_modify);
    rateLabel->setObjectName(QStringLiteral("Label6"));
    m_rateEdit =
        spinEdit(QStringLiteral("CSpinEdit4"), QStringLiteral("The rate that X and Y changed at"), m_modify);
    m_rateEdit->setRange(1, 10);
    m_rateEdit->setValue(1);
    m_rateEdit->findChild<QLineEdit*>()->setReadOnly(true);
    grid->addWidget(m_xLabel, 0, 0);
    grid->addWidget(m_xEdit, 0, 1);
    grid->addWidget(m_yLabel, 1, 0);
    grid->addWidget(m_yEdit, 1, 1);
    grid->addWidget(m_widthLabel, 2, 0);
    grid->addWidget(m_widthEdit, 2, 1);
    grid->addWidget(m_heightLabel, 3, 0);
    grid->addWidget(m_heightEdit, 3, 1);
    grid->addWidget(m_options, 3, 0, 1, 2); // shares the row of Y2, never shown with it
    grid->addWidget(m_changeImage, 4, 0, 1, 2);
    // The rate's long label shares a row of its own, so the label column stays narrow
    // and the place fields keep their width.
    auto* rateRow = new QHBoxLayout;
    rateRow->setSpacing(2);
    rateRow->addWidget(rateLabel);
    rateRow->addWidget(m_rateEdit, 1);
    // Row 5 takes "Options" when an element shows its size as well (a later kind).
    grid->addLayout(rateRow, 6, 0, 1, 2);
    grid->setRowStretch(7, 1);
    // Always tall enough for its tallest content (a later kind's size with its
    // options), so the groups below never move when the selection changes.
    m_modify->setFixedHeight(kModifyHeight + kRowHeight);
    // Until an element is selected only the rate shows.
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_xLabel, m_xEdit, m_yLabel, m_yEdit, m_widthLabel, m_widthEdit,
                                         m_heightLabel, m_heightEdit, m_options, m_changeImage})
        w->hide();

    const std::pair<QSpinBox*, int> coordinates[] = {
        {m_xEdit, 1}, {m_yEdit, 2}, {m_widthEdit, 4}, {m_heightEdit, 5}};
    for (const auto& [edit, offset] : coordinates) {
        QSpinBox* e = edit;
        const int o = offset;
        connect(e, qOverload<int>(&QSpinBox::valueChanged), this, [this, e, o](int value) {
            if (value < 0) {
                // Shown as 0; that change writes "0".
                e->setValue(0);
                return;
            }
            Q_EMIT coordinateEdited(o, value);
        });
    }
    for (QSpinBox* edit : {m_xEdit, m_yEdit, m_widthEdit, m_heightEdit})
        connect(static_cast<NumberEdit*>(edit), &NumberEdit::keyRefused, this, &SidePanelWidget::keyRefused);
    connect(m_rateEdit, qOverload<int>(&QSpinBox::valueChanged), this, [this] {
        Q_EMIT rateChanged();
        for (QSpinBox* edit : {m_xEdit, m_yEdit, m_widthEdit, m_heightEdit})
            edit->setSingleStep(m_rateEdit->value());
    });
    connect(m_changeImage, &QPushButton::clicked, this, &SidePanelWidget::changeImageClicked);
    connect(m_options, &QPushButton::clicked, this, &SidePanelWidget::editOptionsClicked);
}

void SidePanelWidget::buildInsert()
{
    m_insert = new QGroupBox(QStringLiteral("Insert"), this);
    m_insert->setObjectName(QStringLiteral("Insert"));
    auto* column = new QVBoxLayout(m_insert);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(2);
    auto add = [this, column](const char* caption, const char* name, const char* hint) {
        QPushButton* b = panelButton(QString::fromLatin1(caption), QString::fromLatin1(name),
                                     QString::fromLatin1(hint), m_insert);
        column->addWidget(b);
        m_insertButtons.append(b);
        return b;
    };
    connect(add("Add Text", "AddText", "Add some text"), &QPushButton::clicked, this,
            &SidePanelWidget::addTextClicked);
    connect(add("Add Button", "AddButton", "Add a button"), &QPushButton::clicked, this,
            &SidePanelWidget::addButtonClicked);
    connect(add("Add Gumppic", "AddGumppic", "Add a Gumppic"), &QPushButton::clicked, this,
            &SidePanelWidget::addGumppicClicked);
    connect(add("Add Resizepic", "AddResizepic", "Add some text"), &QPushButton::clicked, this,
            &SidePanelWidget::addResizepicClicked);
    // "More" offers the later kinds, as the Insert menu does.
    QPushButton* more = add("More...", "AddMore", "Add an element of another kind");
    auto* kinds = new QMenu(more);
    kinds->setObjectName(QStringLiteral("AddMoreMenu"));
    for (const LaterKind& kind : laterKinds()) {
        const QString word = kind.keyword;
        // A kind that takes a picture asks for it first.
        QAction* a = kinds->addAction(laterKindCaption(word) +
                                      (laterKindTakesPicture(word) ? QStringLiteral("...") : QString()));
        a->setObjectName(QStringLiteral("AddMore") + word.left(1).toUpper() + word.mid(1));
        connect(a, &QAction::triggered, this, [this, word] { Q_EMIT addLaterKindClicked(word); });
    }
    more->setMenu(kinds);
    m_insert->setFixedHeight(124 + kRowHeight);
}

void SidePanelWidget::buildBrush()
{
    m_brush = new QGroupBox(QStringLiteral("Brush"), this);
    m_brush->setObjectName(QStringLiteral("Brush"));
    auto* column = new QVBoxLayout(m_brush);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(2);
    QList<QPushButton*> brushes;
    for (const auto& [caption, name] :
         {std::pair{"Text", "BrushText"}, std::pair{"Button", "BrushButton"},
          std::pair{"Gumppic", "BrushGumppic"}, std::pair{"Resizepic", "BrushResizepic"}}) {
        auto* b = panelButton(QString::fromLatin1(caption), QString::fromLatin1(name), QString(), m_brush);
        b->setCheckable(true);
        column->addWidget(b);
        brushes.append(b);
        m_brushButtons.append(b);
    }
    // One more brush places an element of a later kind, chosen in the list below it;
    // choosing a kind puts that brush down.
    m_brushMore = panelButton(QStringLiteral("More"), QStringLiteral("BrushMore"),
                              QStringLiteral("Place an element of the kind chosen below"), m_brush);
    m_brushMore->setCheckable(true);
    m_brushKind = new QComboBox(m_brush);
    m_brushKind->setObjectName(QStringLiteral("BrushKind"));
    int widest = 0;
    for (const LaterKind& kind : laterKinds()) {
        m_brushKind->addItem(kind.keyword, kind.keyword);
        m_brushKind->setItemData(m_brushKind->count() - 1, laterKindCaption(kind.keyword), Qt::ToolTipRole);
        widest = qMax(widest, m_brushKind->fontMetrics().horizontalAdvance(kind.keyword));
    }
    m_brushKind->view()->setMinimumWidth(widest + 24);
    m_brushKind->setMinimumContentsLength(4);
    m_brushKind->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The list has a row of its own, wide enough to show the whole keyword.
    column->addWidget(m_brushMore);
    column->addWidget(m_brushKind);
    brushes.append(m_brushMore);
    m_brushButtons.append(m_brushMore);
    connect(m_brushKind, qOverload<int>(&QComboBox::activated), this,
            [this] { m_brushMore->setChecked(true); });
    // "More" arms the kind shown below it: a click never releases it, even when choosing
    // the kind already put it down (placing an element or another brush does).
    connect(m_brushMore, &QPushButton::clicked, this, [this](bool down) {
        if (!down)
            m_brushMore->setChecked(true);
    });
    // The kind's tip names it in words.
    connect(m_brushKind, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { m_brushKind->setToolTip(laterKindCaption(moreBrushKind())); });
    m_brushKind->setToolTip(laterKindCaption(moreBrushKind()));
    m_brush->setFixedHeight(kBrushHeight);
    // At most one brush is down; pressing the one that is down releases it.
    for (QPushButton* brush : brushes) {
        connect(brush, &QPushButton::toggled, this, [brush, brushes](bool down) {
            if (!down)
                return;
            for (QPushButton* other : brushes)
                if (other != brush)
                    other->setChecked(false);
        });
    }
}

void SidePanelWidget::buildOther()
{
    m_other = new QGroupBox(QStringLiteral("Other"), this);
    m_other->setObjectName(QStringLiteral("GroupBox3"));
    auto* column = new QVBoxLayout(m_other);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(2);
    auto* location = panelButton(QStringLiteral("Location on screen"), QStringLiteral("LOCATIONBUT"),
                                 QStringLiteral("Location on screen to display"), m_other);
    auto* misc = panelButton(QStringLiteral("Misc Dialog"), QStringLiteral("MISCBUT"),
                             QStringLiteral("Location on screen to display"), m_other);
    auto* divider = new QFrame(m_other);
    divider->setFrameShape(QFrame::HLine);
    auto* options = panelButton(QStringLiteral("Options"), QStringLiteral("OPTIONSBUT"),
                                QStringLiteral("Options"), m_other);
    auto* about = panelButton(QStringLiteral("About"), QStringLiteral("ABOUTBUT"),
                              QStringLiteral("Info about program"), m_other);
    column->addWidget(location);
    column->addWidget(misc);
    column->addWidget(divider);
    column->addWidget(options);
    column->addWidget(about);
    m_other->setFixedHeight(114);
    m_otherButtons = {location, misc, options, about};
    connect(location, &QPushButton::clicked, this, &SidePanelWidget::locationClicked);
    connect(misc, &QPushButton::clicked, this, &SidePanelWidget::miscClicked);
    connect(options, &QPushButton::clicked, this, &SidePanelWidget::optionsClicked);
    connect(about, &QPushButton::clicked, this, &SidePanelWidget::aboutClicked);
}

void SidePanelWidget::applyCreationMode(const Settings& settings)
{
    const bool realDraw = settings.drawEngine == kCreationModes[1];
    m_insert->setVisible(!realDraw);
    m_brush->setVisible(realDraw);
}

bool SidePanelWidget::brushesShown() const
{
    return !m_brush->isHidden();
}

QPushButton* SidePanelWidget::downBrush() const
{
    for (QPushButton* brush : m_brush->findChildren<QPushButton*>())
        if (brush->isChecked())
            return brush;
    return nullptr;
}

void SidePanelWidget::showSizeControls(bool shown)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_widthLabel, m_widthEdit, m_heightLabel, m_heightEdit})
        w->setVisible(shown);
}

QString SidePanelWidget::moreBrushKind() const
{
    return m_brushKind->currentData().toString();
}

void SidePanelWidget::placeOptionsBelowSize(bool below)
{
    m_modifyGrid->removeWidget(m_options);
    m_modifyGrid->addWidget(m_options, below ? 5 : 3, 0, 1, 2);
}

void SidePanelWidget::showElement(const QString& kind)
{
    m_modify->show();
    for (QWidget* w : std::initializer_list<QWidget*>{m_xLabel, m_yLabel, m_xEdit, m_yEdit}) {
        w->show();
        w->setEnabled(true);
    }
    m_changeImage->setEnabled(true);
    m_options->setEnabled(true);
    const KindControls controls = kindControls(kind);
    for (QWidget* w : std::initializer_list<QWidget*>{m_xLabel, m_yLabel, m_xEdit, m_yEdit})
        w->setVisible(controls.place);
    showSizeControls(controls.size);
    placeOptionsBelowSize(controls.size && controls.options);
    m_changeImage->setVisible(controls.changeImage);
    m_options->setVisible(controls.options);
    m_modifyGrid->activate();
}

void SidePanelWidget::releaseElement()
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_options, m_changeImage, m_xEdit, m_yEdit})
        w->setEnabled(false);
    showSizeControls(false);
}

void SidePanelWidget::clearElement()
{
    for (QSpinBox* edit : {m_xEdit, m_yEdit, m_widthEdit, m_heightEdit}) {
        const QSignalBlocker block(edit);
        edit->setValue(0);
    }
    releaseElement();
}

void SidePanelWidget::hideElement()
{
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_options, m_changeImage, m_widthLabel, m_widthEdit, m_heightLabel,
                                         m_heightEdit, m_xEdit, m_yEdit, m_xLabel, m_yLabel})
        w->setVisible(false);
}

void SidePanelWidget::showPlace(const ElementList& list, int record, bool following)
{
    // A field that holds no number is left for the commands that use it to report;
    // the refresh runs ten times a second and must not raise a message each time.
    auto copy = [&list, following](QSpinBox* edit, int line) {
        if (line >= list.count())
            return;
        const auto value = tryToInt(list.line(line));
        // The same value is not set again: that would rewrite a text being typed.
        if (!value || (*value == edit->value() && *value >= 0))
            return;
        if (following) {
            const QSignalBlocker quiet(edit);
            edit->setValue(*value);
        } else if (*value < 0 && edit->value() == qMax(*value, edit->minimum())) {
            // The field shows the value already (a change was followed): the refresh
            // writes it back all the same, as 0.
            Q_EMIT edit->valueChanged(edit->value());
        } else {
            edit->setValue(*value);
        }
    };
    copy(m_xEdit, record + 1);
    copy(m_yEdit, record + 2);
    const QString& kind = list.line(record);
    if (kind == kw::RESIZEPIC) {
        copy(m_widthEdit, record + 4);
        copy(m_heightEdit, record + 5);
    } else if (hasLaterFormat(list.lines()) && laterKindHasSize(kind)) {
        copy(m_widthEdit, record + fieldOffset(kind, QStringLiteral("width")));
        copy(m_heightEdit, record + fieldOffset(kind, QStringLiteral("height")));
    }
}

QList<QWidget*> SidePanelWidget::nudgeControls() const
{
    QList<QWidget*> controls = {m_changeImage, m_options,   m_xEdit,   m_yEdit,
                                m_heightEdit,  m_widthEdit, m_rateEdit};
    for (QPushButton* b : m_insertButtons)
        controls.append(b);
    for (QPushButton* b : m_brushButtons)
        controls.append(b);
    controls.append(m_brushKind);
    for (QPushButton* b : m_otherButtons)
        controls.append(b);
    return controls;
}

int SidePanelWidget::rate() const
{
    return m_rateEdit->value();
}

SidePanelScrollArea::SidePanelScrollArea(SidePanelWidget* panel, QWidget* parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("Panel1Scroll"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(true);
    setWidget(panel);
    // As wide as the panel, and wider by the scroll bar only while it shows.
    auto fitWidth = [this, panel] {
        const int bar = verticalScrollBar()->maximum() > 0 ? verticalScrollBar()->sizeHint().width() : 0;
        setFixedWidth(panel->width() + bar);
    };
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, fitWidth);
    fitWidth();
}

QSize SidePanelScrollArea::minimumSizeHint() const
{
    // Low enough for a small screen at a large scale: the panel scrolls instead.
    return QSize(widget()->width(), 120);
}

} // namespace morvane
