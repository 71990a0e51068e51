/*
 * Presents the document's flat list of lines as a two-level tree of pages and elements, and turns
 * ticks and drops in that tree into undoable commands. One scan records only line indices in
 * m_pages; the texts of element rows are read from the document's lines whenever a view asks. The
 * edit methods never touch m_pages themselves: they push a command and emit documentEdited, and
 * the rows follow when the document's changed signal runs refresh. Since the stored indices point
 * into the current lines, any change to the lines must be followed by a refresh before the indices
 * are used again.
 */
#include "editing/element_tree_model.h"

#include "common/numbers.h"
#include "document/document.h"
#include "document/element_kinds.h"
#include "document/element_state.h"
#include "document/element_state_command.h"
#include "document/restack_elements_command.h"
#include "document/verbatim_line.h"
#include "rendering/image_library.h"

#include <QBrush>
#include <QMimeData>
#include <QStringBuilder>

namespace morvane {

const QString ElementTreeModel::kMimeType = QStringLiteral("application/x-morvane-element-records");

namespace {

// A page row's internal id is 0; an element row's is its page's row plus one.
constexpr quintptr kPageRowId = 0;

// The texts of one element row, one for each of the first three columns.
struct Summary {
    QString kind;
    QString place;
    QString content;
};

QString kindName(const QString& keyword)
{
    // Only the first letter of other keywords is raised and the rest keeps its case, so "abc"
    // would give "Abc".
    if (keyword == kw::VERBATIM)
        return QStringLiteral("Line");
    return keyword.left(1).toUpper() + keyword.mid(1);
}

// Art as the scripts name it, in hexadecimal with its decimal value beside it, so the
// filter finds it by either.
QString artText(int art)
{
    // Only the digits are put in upper case, not the prefix: 255 gives "0xFF (255)".
    return QStringLiteral("0x") + QString::number(art, 16).toUpper() + QStringLiteral(" (") + QString::number(art) +
           QLatin1Char(')');
}

QString sizeText(const QString& width, const QString& height)
{
    return width + QStringLiteral(" x ") + height;
}

// Builds the texts from the record whose kind stands at line r, with its fields on the lines after
// it. It is worked out afresh on each call, so nothing here can go stale.
Summary summarise(const QStringList& lines, int r)
{
    const QString& kind = lines[r];
    const int length = recordLengthIn(lines, r);
    // An offset of 0 is the kind line itself, so only positive offsets count as fields. The limits
    // on the record and on the list make a missing field empty, rather than letting the next
    // record's lines show up in this row.
    auto field = [&](int offset) { return offset > 0 && offset < length && r + offset < lines.size() ? lines[r + offset] : QString(); };
    auto named = [&](const char* name) { return field(fieldOffset(kind, QLatin1String(name))); };
    Summary out;
    out.kind = kindName(kind);
    if (kind != kw::TOOLTIP)
        out.place = field(1) + QStringLiteral(", ") + field(2);
    if (kind == kw::GUMPPIC) {
        // The picture name holds bare hexadecimal digits, hence the added prefix: a name of "1F4"
        // is read as 500 and shown as "0x1F4 (500)". A name that is no number is shown as the raw
        // field.
        const auto art = tryToInt(QStringLiteral("0x") + pictureName(field(3)));
        out.content = art ? artText(*art) : field(3);
    } else if (kind == kw::BUTTON) {
        out.content = pictureName(field(3));
    } else if (kind == kw::TEXT) {
        out.content = field(4);
    } else if (kind == kw::RESIZEPIC) {
        out.content = pictureName(field(3)) % QStringLiteral(", ") % sizeText(field(4), field(5));
    } else if (kind == kw::VERBATIM) {
        const QString line = named("line");
        // The place was already filled from the first two fields; it is taken back when the line
        // itself names no position.
        if (!verbatimPosition(line))
            out.place.clear();
        out.content = line.trimmed();
    } else if (kind == kw::TOOLTIP) {
        out.content = QLatin1Char('#') + named("cliloc");
        if (!named("arguments").isEmpty())
            out.content += QLatin1Char(' ') + named("arguments");
    } else {
        // The remaining kinds are told apart by the fields they have, not by name, so a new kind
        // that reuses these field names gets a summary without a branch of its own. With an item
        // of 100 and a size of 20 by 30 the result is "0x64 (100), 20 x 30".
        QStringList parts;
        if (fieldOffset(kind, QStringLiteral("text")) > 0)
            parts.append(named("text"));
        if (fieldOffset(kind, QStringLiteral("cliloc")) > 0)
            parts.append(QLatin1Char('#') + named("cliloc"));
        if (fieldOffset(kind, QStringLiteral("picture")) > 0) {
            const auto art = tryToInt(QStringLiteral("0x") + pictureName(named("picture")));
            parts.append(art ? artText(*art) : named("picture"));
        }
        // Unlike the picture above, a value here that is no number is left out instead of being
        // shown raw.
        for (const char* art : {"item", "up", "off"})
            if (fieldOffset(kind, QLatin1String(art)) > 0)
                if (const auto number = tryToInt(named(art)))
                    parts.append(artText(*number));
        if (fieldOffset(kind, QStringLiteral("width")) > 0)
            parts.append(sizeText(named("width"), named("height")));
        out.content = parts.join(QStringLiteral(", "));
    }
    return out;
}

} // namespace

ElementTreeModel::ElementTreeModel(Document& document, QObject* parent)
    : QAbstractItemModel(parent), m_document(document)
{
    m_pages = readPages();
    connect(&m_document, &Document::changed, this, &ElementTreeModel::refresh);
}

QList<ElementTreeModel::Page> ElementTreeModel::readPages() const
{
    const QStringList& lines = m_document.lines();
    QList<Page> pages;
    bool inBlock = false;
    for (int i = 0; i < lines.size();) {
        const QString& line = lines[i];
        if (line == kw::BOP) {
            // A block still open when the next one starts ends at that next marker.
            if (inBlock)
                pages.last().endLine = i;
            Page page;
            // A marker on the very last line has no page text after it; the page is still listed,
            // with an empty text.
            page.page = i + 1 < lines.size() ? lines[i + 1] : QString();
            page.pageLine = i + 1;
            page.endLine = int(lines.size());
            pages.append(page);
            inBlock = true;
            // Steps over the page text too, so it is never examined as a marker or a kind.
            i += 2;
            continue;
        }
        // Lines outside a block belong to no page and get no row.
        if (!inBlock) {
            ++i;
            continue;
        }
        if (line == kw::EOP) {
            pages.last().endLine = i;
            inBlock = false;
            ++i;
            continue;
        }
        const int length = recordLengthIn(lines, i);
        // An unknown line, or a record cut off by the end of the list, gets no row. The scan then
        // moves on by a single line, so it can pick up again at the next thing it recognises.
        if (length > 0 && i + length <= lines.size()) {
            pages.last().records.append(i);
            i += length;
        } else {
            ++i;
        }
    }
    return pages;
}

void ElementTreeModel::refresh()
{
    QList<Page> pages = readPages();
    // Only the counts are compared: pages of 3 and 5 elements that become 4 and 4 cause a reset,
    // while reordering within a page does not.
    bool sameShape = pages.size() == m_pages.size();
    for (int p = 0; sameShape && p < pages.size(); ++p)
        sameShape = pages[p].records.size() == m_pages[p].records.size();
    if (!sameShape) {
        // The swap has to happen between these two calls, because views drop their old indexes at
        // the first and read the new rows after the second.
        beginResetModel();
        m_pages = std::move(pages);
        endResetModel();
        return;
    }
    // Replaced before any signal goes out, as views may call data() from within dataChanged.
    m_pages = std::move(pages);
    if (m_pages.isEmpty())
        return;
    // Both corners of a dataChanged range must share one parent, so the page rows get one signal
    // and the elements of each page that has any get their own.
    Q_EMIT dataChanged(index(0, 0), index(int(m_pages.size()) - 1, ColumnCount - 1));
    for (int p = 0; p < m_pages.size(); ++p) {
        const QModelIndex page = index(p, 0);
        if (!m_pages[p].records.isEmpty())
            Q_EMIT dataChanged(index(0, 0, page), index(int(m_pages[p].records.size()) - 1, ColumnCount - 1, page));
    }
}

// Searches every page for the line index. If the second page holds records {12, 20}, record 20
// gives row 1 with internal id 2.
QModelIndex ElementTreeModel::indexOfRecord(int record, int column) const
{
    for (int p = 0; p < m_pages.size(); ++p) {
        const int row = int(m_pages[p].records.indexOf(record));
        if (row >= 0)
            return createIndex(row, column, quintptr(p + 1));
    }
    return {};
}

QModelIndex ElementTreeModel::indexOfPage(const QString& page) const
{
    for (int p = 0; p < m_pages.size(); ++p)
        if (m_pages[p].page == page)
            return createIndex(p, 0, kPageRowId);
    return {};
}

int ElementTreeModel::recordAt(const QModelIndex& index) const
{
    // 0 can stand for "no record" because a record is only found after a block marker and its page
    // text, so its index is at least 2.
    if (!index.isValid() || index.model() != this || index.internalId() == kPageRowId)
        return 0;
    const int p = int(index.internalId()) - 1;
    // An index kept from before a refresh may point past the present rows.
    if (p >= m_pages.size() || index.row() >= m_pages[p].records.size())
        return 0;
    return m_pages[p].records[index.row()];
}

bool ElementTreeModel::isPageRow(const QModelIndex& index) const
{
    // Validity has to be tested as well, since an invalid index also carries the internal id 0.
    return index.isValid() && index.internalId() == kPageRowId;
}

QModelIndex ElementTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0 || column >= ColumnCount)
        return {};
    if (!parent.isValid())
        return row < m_pages.size() ? createIndex(row, column, kPageRowId) : QModelIndex();
    // Only page rows have children, which keeps the tree at two levels.
    if (!isPageRow(parent) || parent.row() >= m_pages.size() || row >= m_pages[parent.row()].records.size())
        return {};
    return createIndex(row, column, quintptr(parent.row() + 1));
}

QModelIndex ElementTreeModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || isPageRow(child))
        return {};
    // Undoes the plus one of index(): an element with internal id 2 belongs to page row 1. Parents
    // are always given in column 0, where rowCount() reports the children.
    return createIndex(int(child.internalId()) - 1, 0, kPageRowId);
}

int ElementTreeModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return int(m_pages.size());
    if (parent.column() != 0 || !isPageRow(parent) || parent.row() >= m_pages.size())
        return 0;
    return int(m_pages[parent.row()].records.size());
}

int ElementTreeModel::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

// Page rows are answered first, from m_pages alone; element rows go through recordAt(), which
// turns away outdated indexes before any line is read.
QVariant ElementTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (isPageRow(index)) {
        if (index.row() >= m_pages.size())
            return {};
        const Page& page = m_pages[index.row()];
        if (role == PageRole)
            return page.page;
        if (role == RecordRole)
            return 0;
        if (role != Qt::DisplayRole)
            return {};
        if (index.column() == KindColumn)
            return QStringLiteral("Page ") + page.page;
        if (index.column() == ContentColumn)
            return page.records.size() == 1 ? QStringLiteral("1 element")
                                            : QStringLiteral("%1 elements").arg(page.records.size());
        return {};
    }
    const int r = recordAt(index);
    if (!r)
        return {};
    const QStringList& lines = m_document.lines();
    if (role == RecordRole)
        return r;
    // The page needs no range check here, as recordAt() has just found a record in it.
    if (role == PageRole)
        return m_pages[int(index.internalId()) - 1].page;
    const bool tooltip = lines[r] == kw::TOOLTIP;
    const ElementState state = elementStateOf(lines, r);
    switch (role) {
    case Qt::DisplayRole: {
        const Summary summary = summarise(lines, r);
        if (index.column() == KindColumn)
            return summary.kind;
        if (index.column() == PlaceColumn)
            return summary.place;
        if (index.column() == ContentColumn)
            return summary.content;
        return {};
    }
    case Qt::CheckStateRole:
        // With no value at all, rather than an unchecked one, the view draws no box on a tooltip
        // row.
        if (tooltip)
            return {};
        // The eye is the reverse of the stored state: checked means not hidden. The lock below is
        // not reversed.
        if (index.column() == ShownColumn)
            return state.hidden ? Qt::Unchecked : Qt::Checked;
        if (index.column() == LockedColumn)
            return state.locked ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::ToolTipRole:
        if (index.column() == ShownColumn && !tooltip)
            return state.hidden ? QStringLiteral("Hidden: not drawn and not picked on the page (click to show)")
                                : QStringLiteral("Shown (click to hide)");
        if (index.column() == LockedColumn && !tooltip)
            return state.locked ? QStringLiteral("Locked: not picked or dragged on the page (click to unlock)")
                                : QStringLiteral("Not locked (click to lock)");
        if (index.column() == ContentColumn)
            return summarise(lines, r).content;
        return {};
    case Qt::ForegroundRole:
        // Applies to whichever column is asked for, so the whole row of a hidden element turns
        // grey.
        if (state.hidden)
            return QBrush(Qt::gray);
        return {};
    default:
        return {};
    }
}

QVariant ElementTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    // Both tables follow the order of the Column enum and must change with it. The eye and lock
    // columns have empty titles and are explained by their tips alone.
    static const char* const titles[ColumnCount] = {"Element", "Place", "Text or art", "", ""};
    static const char* const tips[ColumnCount] = {"The element's kind", "x, y", "Its text, art or frame",
                                                  "Shown on the page", "Locked against picking and dragging"};
    if (section < 0 || section >= ColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(titles[section]);
    if (role == Qt::ToolTipRole)
        return QString::fromLatin1(tips[section]);
    return {};
}

Qt::ItemFlags ElementTreeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (isPageRow(index))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
    const int r = recordAt(index);
    if (!r)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_document.lines()[r] == kw::TOOLTIP)
        return flags; // it stays with its element
    flags |= Qt::ItemIsDragEnabled;
    if (index.column() == ShownColumn || index.column() == LockedColumn)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool ElementTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The flag check also turns away page rows, tooltips and the text columns, so below this point
    // the column is either the eye or the lock.
    if (role != Qt::CheckStateRole || !(flags(index) & Qt::ItemIsUserCheckable))
        return false;
    const bool checked = value.toInt() == Qt::Checked;
    const int r = recordAt(index);
    // Just one of the two is filled, so the command is told about the clicked state only. Ticking
    // the eye gives hidden = false.
    std::optional<bool> hidden;
    std::optional<bool> locked;
    if (index.column() == ShownColumn)
        hidden = !checked;
    else
        locked = checked;
    // If this throws, documentEdited is not sent.
    m_document.push(new ElementStateCommand(m_document, {r}, hidden, locked));
    Q_EMIT documentEdited();
    return true;
}

QStringList ElementTreeModel::mimeTypes() const
{
    return {kMimeType};
}

QMimeData* ElementTreeModel::mimeData(const QModelIndexList& indexes) const
{
    QStringList records;
    for (const QModelIndex& index : indexes) {
        const int r = recordAt(index);
        // A selected row may arrive once per column, so a record already in the list is skipped.
        // Page rows give 0, and tooltips lack the drag flag.
        if (r && (flags(index) & Qt::ItemIsDragEnabled) && !records.contains(QString::number(r)))
            records.append(QString::number(r));
    }
    // Without data the view starts no drag.
    if (records.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    data->setData(kMimeType, records.join(QLatin1Char(' ')).toLatin1());
    return data;
}

Qt::DropActions ElementTreeModel::supportedDropActions() const
{
    // After a move a Qt view asks the model to remove the dragged rows. This class does not
    // override removeRows, whose base version removes nothing, so the command alone does the
    // moving; overriding it would affect drags.
    return Qt::MoveAction;
}

Qt::DropActions ElementTreeModel::supportedDragActions() const
{
    return Qt::MoveAction;
}

// Reads back the space-separated line indices written by mimeData(). They are checked again
// against the present lines, because the document may have changed since the drag began; words
// that no longer name a draggable element are dropped.
QList<int> ElementTreeModel::droppedRecords(const QMimeData* data) const
{
    QList<int> records;
    if (!data || !data->hasFormat(kMimeType))
        return records;
    const QStringList& lines = m_document.lines();
    for (const QString& word : QString::fromLatin1(data->data(kMimeType)).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const auto r = tryToInt(word);
        if (r && isKindAt(lines, *r) && lines[*r] != kw::TOOLTIP)
            records.append(*r);
    }
    return records;
}

int ElementTreeModel::dropTarget(int row, const QModelIndex& parent) const
{
    if (!parent.isValid())
        return -1;
    if (!isPageRow(parent)) // dropped on an element: it goes before it
        return recordAt(parent) ? recordAt(parent) : -1;
    if (parent.row() >= m_pages.size())
        return -1;
    const Page& page = m_pages[parent.row()];
    if (row >= 0 && row < page.records.size())
        return page.records[row];
    // A last page without a closing marker ends at the list's size, where there is no line to
    // insert before, so a drop at its end is refused.
    return page.endLine < m_document.lines().size() ? page.endLine : -1;
}

bool ElementTreeModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int,
                                       const QModelIndex& parent) const
{
    return action == Qt::MoveAction && !droppedRecords(data).isEmpty() && dropTarget(row, parent) >= 0;
}

bool ElementTreeModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                    const QModelIndex& parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    // The records and the target are both worked out from the lines as they stand before the push.
    auto* command = new RestackElementsCommand(m_document, droppedRecords(data), dropTarget(row, parent));
    // Asked before the push, which gives the command away; Qt's undo stack deletes a command that
    // reports itself obsolete.
    const bool changes = !command->isObsolete();
    m_document.push(command);
    if (changes)
        Q_EMIT documentEdited();
    return changes;
}

} // namespace morvane
