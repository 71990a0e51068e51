// The main window's side of the element panel: the dock beside the canvas, the
// elements and pages chosen in it, and what its eye, lock and drops changed.
#include "app/main_window.h"

#include "app/element_panel_widget.h"
#include "app/main_window_actions.h"
#include "common/numbers.h"
#include "document/element_kinds.h"
#include "editing/element_tree_model.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>

namespace morvane {

void MainWindow::buildElementPanel()
{
    m_elementPanel = new ElementPanelWidget(document(), this);
    addDockWidget(Qt::RightDockWidgetArea, m_elementPanel);
    connect(m_elementPanel, &ElementPanelWidget::elementsChosen, this,
            [this](const QList<int>& records) { guarded([this, &records] { chooseElements(records); }); });
    connect(m_elementPanel, &ElementPanelWidget::pageChosen, this,
            [this](const QString& page) { guarded([this, &page] { showPage(page); }); });
    connect(m_elementPanel, &ElementPanelWidget::documentEdited, this, [this] {
        guarded([this] {
            endDrag();
            showHistoryStep();
        });
    });

    // View > "Element Panel" brings a closed panel back.
    QAction* toggle = m_elementPanel->toggleViewAction();
    toggle->setObjectName(QStringLiteral("ViewElementPanel"));
    toggle->setText(QStringLiteral("&Element Panel"));
    QMenu* view = new QMenu(QStringLiteral("&View"), menuBar());
    view->setObjectName(QStringLiteral("ViewMenu"));
    view->addAction(toggle);
    QAction* help = nullptr;
    for (QAction* entry : menuBar()->actions())
        if (entry->menu() && entry->text().remove(QLatin1Char('&')) == QLatin1String("Help"))
            help = entry;
    menuBar()->insertMenu(help, view);
}

ElementPanelWidget& MainWindow::elementPanel()
{
    return *m_elementPanel;
}

void MainWindow::showPage(const QString& page)
{
    const auto number = tryToInt(page);
    // A block whose page line is no plain number ("01") cannot be the current page.
    if (!number || QString::number(*number) != page || page == currentPage())
        return;
    m_actions->pageEdit()->setValue(*number); // switches the page
}

void MainWindow::chooseElements(const QList<int>& records)
{
    if (records.isEmpty())
        return;
    ElementTreeModel& model = m_elementPanel->model();
    const QString page = model.indexOfRecord(records.first()).data(ElementTreeModel::PageRole).toString();
    showPage(page);
    if (selectionListIsStale())
        requestRedraw();
    // The canvas shows one page: the elements chosen on others are left out.
    QList<int> onPage;
    for (int r : records)
        if (model.indexOfRecord(r).data(ElementTreeModel::PageRole).toString() == page)
            onPage.append(r);
    selectRecords(onPage);
}

} // namespace morvane
