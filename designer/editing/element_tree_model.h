// The document as a tree for the element panel: its page blocks in list order, and under
// each its elements in drawing order (the first drawn first), each with its kind, place,
// text or art and its hidden and locked state. The eye and lock columns are checkable,
// and rows are dragged to change the drawing order; both go through the document's undo
// history. Widget-free: any view (or a test) can sit on it.
#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QString>

namespace morvane {

class Document;

class ElementTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Column { KindColumn, PlaceColumn, ContentColumn, ShownColumn, LockedColumn, ColumnCount };
    enum Role {
        RecordRole = Qt::UserRole + 1, // an element row's record index (0 on a page row)
        PageRole,                      // the page text of a page row and of its elements
    };
    static const QString kMimeType;

    explicit ElementTreeModel(Document& document, QObject* parent = nullptr);

    // Reads the document again (each change of the document does). When its pages and their element counts are as before,
    // the rows stay and only their contents change (so a view keeps what it showed);
    // otherwise the model is reset.
    void refresh();

    // The index of the element row for this record (column 0), or an invalid index.
    QModelIndex indexOfRecord(int record, int column = KindColumn) const;
    // The index of the first page row with this page text.
    QModelIndex indexOfPage(const QString& page) const;
    // The record index of an element row, 0 for a page row or an invalid index.
    int recordAt(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The eye (checked: shown) and the lock (checked: locked), one step each. A document
    // that cannot take the state (see switchOnLaterFormat) throws.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    // The dragged elements go before the element at `row` of the page `parent`, or to
    // its end (row -1 or past the last), as one step.
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

Q_SIGNALS:
    // The model changed the document (an eye, a lock, a drop): what shows the document
    // should follow it.
    void documentEdited();

private:
    struct Page {
        QString page;
        int pageLine = 0; // the index of the page line of its "{BOP"
        int endLine = 0;  // the index of its "}EOP" (the list's end when it has none)
        QList<int> records;
    };
    QList<Page> readPages() const;
    bool isPageRow(const QModelIndex& index) const;
    // The line the dropped elements go before, or -1.
    int dropTarget(int row, const QModelIndex& parent) const;
    QList<int> droppedRecords(const QMimeData* data) const;

    Document& m_document;
    QList<Page> m_pages;
};

} // namespace morvane
