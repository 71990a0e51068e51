// The element panel: a dock beside the canvas with a filter box over a tree of the
// document's pages and elements (editing/element_tree_model.h). Choosing rows chooses
// the elements on the canvas, and the canvas's choice shows here; the eye and lock of a
// row hide and lock its element, and dragging rows changes the drawing order.
#pragma once

#include <QDockWidget>
#include <QList>

class QLineEdit;
class QModelIndex;
class QSortFilterProxyModel;
class QTreeView;

namespace morvane {

class Document;
class ElementTreeModel;

class ElementPanelWidget : public QDockWidget {
    Q_OBJECT
public:
    explicit ElementPanelWidget(Document& document, QWidget* parent = nullptr);

    ElementTreeModel& model() { return *m_model; }
    QTreeView* view() const { return m_view; }
    QLineEdit* filter() const { return m_filter; }

    // The rows show the document as it is now: the model reads it again and the rows of
    // the selected elements become the selected rows (the first one current and in
    // view). Nothing is reported back while it does.
    void followDocument();

Q_SIGNALS:
    // The user chose these elements (the current row's first), or only a page.
    void elementsChosen(const QList<int>& records);
    void pageChosen(const QString& page);
    // An eye, a lock or a drop changed the document.
    void documentEdited();

private:
    void reportSelection();
    void showSelection();
    QModelIndex viewIndexOf(int record) const;

    Document& m_document;
    ElementTreeModel* m_model = nullptr;
    QSortFilterProxyModel* m_proxy = nullptr;
    QLineEdit* m_filter = nullptr;
    QTreeView* m_view = nullptr;
    QStringList m_expandedPages; // kept over a reset of the model
    bool m_showing = false;      // the selection is being shown: no report
    bool m_reporting = false;    // the user's choice is being reported: no echo
};

} // namespace morvane
