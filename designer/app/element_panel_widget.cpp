/*
 * Shows the document as a filtered tree and keeps its selected rows in step with the document's
 * selection, in both directions. Data runs from the tree model through a filter proxy to the view,
 * so indexes from the view must be mapped to the source before the model is asked about them. A
 * choice made in the tree goes out as a signal, and a change in the document comes back as
 * selected rows. Two flags, m_showing and m_reporting, stop either direction from setting off the
 * other.
 */
#include "app/element_panel_widget.h"

#include "document/document.h"
#include "editing/element_tree_model.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

namespace morvane {

namespace {

// The eye and lock columns: a drawn eye or padlock instead of a check box, switched by a
// click anywhere in the cell (or Space on the current row's cell).
class StateColumnDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        const QVariant state = index.data(Qt::CheckStateRole);
        plain.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        plain.text.clear();
        QStyledItemDelegate::paint(painter, plain, QModelIndex());
        // A cell without a check state gets no eye or lock.
        if (!state.isValid())
            return;
        const bool on = state.toInt() == Qt::Checked;
        // On a selected row the mark takes the highlighted text colour, so that it stands out from
        // the selection background as the row's text does.
        const QColor ink = option.state & QStyle::State_Selected ? option.palette.highlightedText().color()
                                                                  : option.palette.text().color();
        // The painter is shared with the cells drawn after this one, so its pen, brush and render
        // hint are put back at the end.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF cell = option.rect;
        const QPointF c = cell.center();
        if (index.column() == ElementTreeModel::ShownColumn)
            paintEye(painter, c, on, ink);
        else
            paintLock(painter, c, on, ink);
        painter->restore();
    }

    // Switches the state on the release of the left button, not on the press. The press is only
    // claimed, so the view does not act on it. A double click counts as another press, so the
    // release that follows it switches the state a second time. A release outside the cell changes
    // nothing.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        // Cells that cannot be checked leave the event to the view.
        if (!(index.flags() & Qt::ItemIsUserCheckable))
            return false;
        const auto type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            // The press is the toggle's; it neither chooses the row nor starts a drag.
            return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
                   option.rect.contains(static_cast<QMouseEvent*>(event)->position().toPoint());
        }
        bool toggle = false;
        if (type == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            toggle = mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint());
        } else if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            toggle = key == Qt::Key_Space || key == Qt::Key_Select;
        }
        if (!toggle)
            return false;
        // The model here is the view's own, the filter proxy, which passes the change on to the
        // tree model. Its answer is returned, so a refused change leaves the event unhandled.
        const bool on = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return model->setData(index, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }

private:
    // Draws the outline as two curves between corners 7 to the left and right of the centre. A
    // quadratic curve reaches only half way to its control point, so control points 7 above and
    // below give an eye 14 wide and 7 high. A hidden element gets a faded outline with a slanted
    // stroke instead of the pupil.
    static void paintEye(QPainter* painter, QPointF c, bool shown, QColor ink)
    {
        if (!shown)
            ink.setAlphaF(0.35);
        painter->setPen(QPen(ink, 1.2));
        QPainterPath lid;
        lid.moveTo(c.x() - 7, c.y());
        lid.quadTo(c.x(), c.y() - 7, c.x() + 7, c.y());
        lid.quadTo(c.x(), c.y() + 7, c.x() - 7, c.y());
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(lid);
        if (shown) {
            painter->setBrush(ink);
            painter->drawEllipse(c, 2.2, 2.2);
        } else {
            painter->drawLine(QPointF(c.x() - 6, c.y() + 5), QPointF(c.x() + 6, c.y() - 5));
        }
    }

    static void paintLock(QPainter* painter, QPointF c, bool locked, QColor ink)
    {
        if (!locked)
            ink.setAlphaF(0.3);
        painter->setPen(QPen(ink, 1.4));
        painter->setBrush(Qt::NoBrush);
        // The shackle: closed over the body when locked, swung open when not.
        const QRectF shackle(c.x() - 3.5, c.y() - 7, 7, 8);
        // Arc angles count in sixteenths of a degree, anticlockwise from three o'clock, so 180 *
        // 16 is the upper half. The box reaches from 7 above the centre to 1 below it, so the arc
        // ends 3 above the centre, where the legs start. Open, the arc moves 3 right and 1 up, and
        // only the left leg is drawn.
        if (locked)
            painter->drawArc(shackle, 0, 180 * 16);
        else
            painter->drawArc(shackle.translated(3, -1), 0, 180 * 16);
        painter->drawLine(QPointF(c.x() - 3.5, c.y() - 3), QPointF(c.x() - 3.5, c.y()));
        if (locked)
            painter->drawLine(QPointF(c.x() + 3.5, c.y() - 3), QPointF(c.x() + 3.5, c.y()));
        painter->setBrush(ink);
        painter->drawRoundedRect(QRectF(c.x() - 5, c.y(), 10, 7), 1.2, 1.2);
    }
};

} // namespace

ElementPanelWidget::ElementPanelWidget(Document& document, QWidget* parent)
    : QDockWidget(QStringLiteral("Elements"), parent), m_document(document)
{
    setObjectName(QStringLiteral("ElementPanel"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);

    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);
    m_filter = new QLineEdit(body);
    m_filter->setObjectName(QStringLiteral("ElementFilter"));
    m_filter->setPlaceholderText(QStringLiteral("Filter (kind, place, text or art)"));
    m_filter->setClearButtonEnabled(true);
    column->addWidget(m_filter);

    m_model = new ElementTreeModel(document, this);
    m_proxy = new QSortFilterProxyModel(this);
    m_proxy->setSourceModel(m_model);
    // Recursive filtering keeps a page row while one of its elements matches, and accepting child
    // rows keeps all elements of a page that matches itself. A word found in a single element thus
    // leaves that element and its page.
    m_proxy->setRecursiveFilteringEnabled(true);
    m_proxy->setAutoAcceptChildRows(true);
    m_proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
    // Column -1 matches the text against every column.
    m_proxy->setFilterKeyColumn(-1);

    m_view = new QTreeView(body);
    m_view->setObjectName(QStringLiteral("ElementTree"));
    m_view->setModel(m_proxy);
    m_view->setUniformRowHeights(true);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setDragEnabled(true);
    m_view->setAcceptDrops(true);
    m_view->setDropIndicatorShown(true);
    m_view->setDragDropMode(QAbstractItemView::InternalMove);
    m_view->setDefaultDropAction(Qt::MoveAction);
    m_view->setAllColumnsShowFocus(true);
    // One delegate serves both columns and tells them apart by the index. The view does not take
    // ownership of a column delegate, so its parent deletes it.
    auto* stateColumns = new StateColumnDelegate(m_view);
    m_view->setItemDelegateForColumn(ElementTreeModel::ShownColumn, stateColumns);
    m_view->setItemDelegateForColumn(ElementTreeModel::LockedColumn, stateColumns);
    QHeaderView* header = m_view->header();
    // The content column takes the spare width, so the last column, a narrow fixed one, must not.
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(20);
    header->setSectionResizeMode(ElementTreeModel::ContentColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(ElementTreeModel::ShownColumn, QHeaderView::Fixed);
    header->setSectionResizeMode(ElementTreeModel::LockedColumn, QHeaderView::Fixed);
    header->resizeSection(ElementTreeModel::KindColumn, 110);
    header->resizeSection(ElementTreeModel::PlaceColumn, 64);
    header->resizeSection(ElementTreeModel::ShownColumn, 22);
    header->resizeSection(ElementTreeModel::LockedColumn, 22);
    column->addWidget(m_view, 1);
    setWidget(body);

    connect(m_filter, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_proxy->setFilterFixedString(text);
        // What the filter keeps is shown, on every page; an empty filter shows the pages
        // as they were opened.
        if (!text.isEmpty())
            m_view->expandAll();
        // The filter changes which rows exist, so the document's selection is laid over the tree
        // again.
        showSelection();
    });
    // A reset makes the view forget its open pages and invalidates its indexes, so the open ones
    // are remembered by their page value while the old rows can still be read.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        m_expandedPages.clear();
        for (int p = 0; p < m_proxy->rowCount(); ++p) {
            const QModelIndex page = m_proxy->index(p, 0);
            if (m_view->isExpanded(page))
                m_expandedPages.append(page.data(ElementTreeModel::PageRole).toString());
        }
    });
    // The proxy and the view were connected to the model earlier and have already reset when this
    // runs, so the rows read here are the new ones. With an empty filter, a page that was not open
    // before stays closed.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        for (int p = 0; p < m_proxy->rowCount(); ++p) {
            const QModelIndex page = m_proxy->index(p, 0);
            if (!m_filter->text().isEmpty() ||
                m_expandedPages.contains(page.data(ElementTreeModel::PageRole).toString()))
                m_view->expand(page);
        }
    });
    // The selection model was made by setModel above. Setting another model on the view would
    // replace it and lose this connection.
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { reportSelection(); });
    connect(m_model, &ElementTreeModel::documentEdited, this, &ElementPanelWidget::documentEdited);
    // After the model, which reads the document first.
    connect(&m_document, &Document::changed, this, &ElementPanelWidget::showSelection);

    // A fresh panel opens every page.
    m_view->expandAll();
}

// A record whose row is filtered out gives an invalid index, which showSelection skips.
QModelIndex ElementPanelWidget::viewIndexOf(int record) const
{
    return m_proxy->mapFromSource(m_model->indexOfRecord(record));
}

// Does nothing while reportSelection is emitting, since a receiver may call back into the panel.
// After a choice of elements reportSelection calls it once itself.
void ElementPanelWidget::followDocument()
{
    if (m_reporting)
        return;
    m_model->refresh();
    showSelection();
}

// Collects a full-width range for each selected record that has a visible row and replaces the
// view's selection when it differs. With records 4, 7 and 9 selected and 7 filtered out, the rows
// of 4 and 9 are selected and 4 becomes current. With no visible rows the selection is cleared.
void ElementPanelWidget::showSelection()
{
    if (m_reporting)
        return;
    const QList<int>& records = m_document.selectedRecords();
    QItemSelection rows;
    QModelIndex first;
    for (int r : records) {
        const QModelIndex row = viewIndexOf(r);
        if (!row.isValid())
            continue;
        if (!first.isValid())
            first = row;
        rows.select(row, row.siblingAtColumn(ElementTreeModel::ColumnCount - 1));
    }
    // Selecting rows fires selectionChanged at once. The flag keeps reportSelection from taking
    // that for a choice of the user.
    m_showing = true;
    QItemSelectionModel* selection = m_view->selectionModel();
    if (selection->selection() != rows)
        selection->select(rows, QItemSelectionModel::ClearAndSelect);
    if (first.isValid()) {
        // NoUpdate moves the current row without touching the selection just made.
        selection->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
        m_view->scrollTo(first);
    }
    m_showing = false;
}

// Turns the selected rows into record numbers, the current row's first: rows 3, 5 and 8 with 5
// current give 5, 3, 8. Where recordAt gives 0, the row counts as a page. Pages matter only when
// no element is selected, and then the first one found is reported.
void ElementPanelWidget::reportSelection()
{
    if (m_showing)
        return;
    QList<int> records;
    QString page;
    const QModelIndex current = m_view->currentIndex();
    const QModelIndexList rows = m_view->selectionModel()->selectedRows();
    const int currentRecord = m_model->recordAt(m_proxy->mapToSource(current));
    // The current row can be unselected, for instance after a Ctrl+click that takes it out of the
    // selection, and then it must not be reported.
    if (currentRecord && m_view->selectionModel()->isRowSelected(current.row(), current.parent()))
        records.append(currentRecord);
    for (const QModelIndex& row : rows) {
        const QModelIndex source = m_proxy->mapToSource(row);
        if (const int r = m_model->recordAt(source)) {
            if (!records.contains(r))
                records.append(r);
        } else if (page.isNull()) {
            page = source.data(ElementTreeModel::PageRole).toString();
        }
    }
    // Receivers may change the document's selection while the signal runs. The flag makes
    // followDocument and showSelection return early, so the rows are not rebuilt in the middle of
    // the report.
    m_reporting = true;
    if (!records.isEmpty())
        Q_EMIT elementsChosen(records);
    else if (!page.isNull())
        Q_EMIT pageChosen(page);
    m_reporting = false;
    // The rows show what was chosen in the end: an element the canvas cannot choose (of
    // a kind the Show menu hides) leaves the rows as the canvas has them.
    if (!records.isEmpty())
        followDocument();
}

} // namespace morvane
