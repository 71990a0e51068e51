// The element panel docked in the real main window: rows and canvas choose together
// (several at once), the eye and the lock act on the canvas, the filter and a drop
// reorder the page, and the dock keeps its place between runs.
#include "designer_fixture.h"

#include "app/element_panel_widget.h"
#include "common/profile_file.h"
#include "document/element_state.h"
#include "editing/element_tree_model.h"

#include <QDockWidget>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QSortFilterProxyModel>
#include <QTreeView>
#include <memory>

using namespace morvane;
using morvane::test::child;
using morvane::test::Designer;

namespace {

constexpr QRgb kGrey = 0xFF808080;
constexpr QRgb kGreen = 0xFF20C020;

void writePictures(Designer& d)
{
    d.writePicture("DATA/100.bmp", QSize(40, 30), kGrey);
    d.writePicture("DATA/200.bmp", QSize(40, 30), kGreen);
}

// 100.bmp at (20, 20) under 200.bmp at (40, 30) on page 0; 100.bmp at (5, 5) on page 1.
const QStringList kTwoPages = {"{BOP", "0", "gumppic", "20", "20", "100.bmp", "gumppic", "40", "30", "200.bmp",
                               "}EOP", "{BOP", "1", "gumppic", "5", "5", "100.bmp", "}EOP"};
constexpr int kLower = 2, kUpper = 6, kOnPage1 = 13;

QTreeView* tree(Designer& d)
{
    return child<QTreeView>(d.w, "ElementTree");
}

QModelIndex rowOf(Designer& d, int record, int column = ElementTreeModel::KindColumn)
{
    auto* proxy = static_cast<QSortFilterProxyModel*>(tree(d)->model());
    return proxy->mapFromSource(d.w->elementPanel().model().indexOfRecord(record, column));
}

void clickCell(Designer& d, const QModelIndex& index, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    tree(d)->scrollTo(index);
    QTest::mouseClick(tree(d)->viewport(), Qt::LeftButton, modifiers, tree(d)->visualRect(index).center());
}

// The records of the selected rows, in row order.
QList<int> selectedRows(Designer& d)
{
    QList<int> records;
    for (const QModelIndex& row : tree(d)->selectionModel()->selectedRows())
        records.append(row.data(ElementTreeModel::RecordRole).toInt());
    std::sort(records.begin(), records.end());
    return records;
}

QList<int> selectedElements(Designer& d)
{
    QList<int> records = d.w->document().selectedRecords();
    std::sort(records.begin(), records.end());
    return records;
}

void canvasMouse(Designer& d, QEvent::Type type, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    auto* canvas = child<QWidget>(d.w, "Image1");
    QMouseEvent event(type, at, canvas->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, modifiers);
    QApplication::sendEvent(canvas, &event);
}
void canvasClick(Designer& d, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    canvasMouse(d, QEvent::MouseButtonPress, at, modifiers);
    canvasMouse(d, QEvent::MouseButtonRelease, at, modifiers);
}
void canvasDrag(Designer& d, QPoint from, QPoint to)
{
    canvasMouse(d, QEvent::MouseButtonPress, from);
    canvasMouse(d, QEvent::MouseMove, (from + to) / 2);
    canvasMouse(d, QEvent::MouseMove, to);
    canvasMouse(d, QEvent::MouseButtonRelease, to);
}

QRgb canvasPixel(Designer& d, QPoint at)
{
    return child<PictureWidget>(d.w, "Image1")->picture().pixel(at) | 0xFF000000;
}

} // namespace

TEST(ElementPanel, RowsAndTheCanvasChooseTheSameElements)
{
    Designer d(writePictures);
    ASSERT_NE(d.find<QDockWidget>("ElementPanel"), nullptr);
    ASSERT_NE(d.find<QLineEdit>("ElementFilter"), nullptr);
    d.load(kTwoPages);

    // A row chooses its element on the canvas, as the Select box would.
    clickCell(d, rowOf(d, kUpper));
    EXPECT_EQ(selectedElements(d), QList<int>{kUpper});
    EXPECT_EQ(child<QComboBox>(d.w, "ComboBox1")->currentText(), "Gumppic at 40 30 Useing 512");
    // Ctrl+click adds a row, and the element to the selection.
    clickCell(d, rowOf(d, kLower), Qt::ControlModifier);
    EXPECT_EQ(selectedElements(d), QList<int>({kLower, kUpper}));

    // A plain click on a row chooses it alone.
    clickCell(d, rowOf(d, kUpper));
    EXPECT_EQ(selectedElements(d), QList<int>{kUpper});

    // The canvas chooses the rows: a click one, Ctrl+click another.
    canvasClick(d, {25, 25});
    EXPECT_EQ(selectedElements(d), QList<int>{kLower});
    EXPECT_EQ(selectedRows(d), QList<int>{kLower});
    canvasClick(d, {70, 55}, Qt::ControlModifier);
    EXPECT_EQ(selectedRows(d), QList<int>({kLower, kUpper}));
    EXPECT_EQ(tree(d)->currentIndex().data(ElementTreeModel::RecordRole).toInt(), kLower)
        << "the first chosen is the current row";

    // A row of another page goes to that page; a page's row to its page, nothing chosen.
    clickCell(d, rowOf(d, kOnPage1));
    EXPECT_EQ(child<QSpinBox>(d.w, "CSpinEdit3")->value(), 1);
    EXPECT_EQ(selectedElements(d), QList<int>{kOnPage1});
    EXPECT_EQ(d.labels(), QStringList{"Gumppic at 5 5 Useing 256"});
    clickCell(d, tree(d)->model()->index(0, 0));
    EXPECT_EQ(child<QSpinBox>(d.w, "CSpinEdit3")->value(), 0);
    EXPECT_TRUE(selectedElements(d).isEmpty());
    EXPECT_TRUE(d.questions.errors.isEmpty()) << d.questions.errors.join("\n").toStdString();
}

TEST(ElementPanel, TheEyeHidesAndTheLockHoldsOnTheCanvas)
{
    Designer d(writePictures);
    d.load(kTwoPages);
    ASSERT_EQ(canvasPixel(d, {45, 35}), kGreen);

    // The eye: the upper picture is no longer drawn nor picked; the one beneath is.
    clickCell(d, rowOf(d, kUpper, ElementTreeModel::ShownColumn));
    const int upper = kUpper + 1; // the format line came first
    EXPECT_EQ(elementStateOf(d.lines(), upper), (ElementState{true, false}));
    EXPECT_EQ(canvasPixel(d, {45, 35}), kGrey);
    EXPECT_EQ(canvasPixel(d, {70, 55}), 0xFFFFFFFF);
    EXPECT_EQ(d.labels().size(), 2) << "the Select box still lists it";
    canvasClick(d, {45, 35});
    EXPECT_EQ(selectedElements(d), QList<int>{kLower + 1});
    // Undo shows it again.
    d.action("Undo1")->trigger();
    EXPECT_EQ(d.lines(), kTwoPages);
    EXPECT_EQ(canvasPixel(d, {45, 35}), kGreen);

    // The lock: drawn, but a press on it picks nothing and drags nothing.
    clickCell(d, rowOf(d, kUpper, ElementTreeModel::LockedColumn));
    EXPECT_EQ(elementStateOf(d.lines(), upper), (ElementState{false, true}));
    EXPECT_EQ(canvasPixel(d, {70, 55}), kGreen);
    const QStringList locked = d.lines();
    canvasDrag(d, {70, 55}, {120, 90});
    EXPECT_EQ(d.lines(), locked);
    // Chosen in the panel with the picture beneath, a drag of that one leaves it.
    clickCell(d, rowOf(d, upper));
    clickCell(d, rowOf(d, kLower + 1), Qt::ControlModifier);
    ASSERT_EQ(selectedElements(d), QList<int>({kLower + 1, upper}));
    canvasDrag(d, {25, 25}, {35, 35});
    EXPECT_EQ(d.lines().mid(kLower + 1, 3), QStringList({"gumppic", "30", "30"}));
    EXPECT_EQ(d.lines().mid(upper, 3), QStringList({"gumppic", "40", "30"}));
    EXPECT_TRUE(d.questions.errors.isEmpty()) << d.questions.errors.join("\n").toStdString();
}

TEST(ElementPanel, TheFilterNarrowsTheRowsAndADropReordersThePage)
{
    Designer d(writePictures);
    d.load(kTwoPages);
    auto* proxy = tree(d)->model();
    QTest::keyClicks(child<QLineEdit>(d.w, "ElementFilter"), "256");
    // Page 0 with the lower picture, page 1 with its own.
    ASSERT_EQ(proxy->rowCount(), 2);
    ASSERT_EQ(proxy->rowCount(proxy->index(0, 0)), 1);
    EXPECT_EQ(proxy->index(0, 0, proxy->index(0, 0)).data(ElementTreeModel::RecordRole).toInt(), kLower);
    EXPECT_TRUE(tree(d)->isExpanded(proxy->index(1, 0)));

    // Dropped after the last row the filter shows: it goes to the end of its page and is
    // drawn over the other, as one step.
    std::unique_ptr<QMimeData> dragged(proxy->mimeData({rowOf(d, kLower)}));
    ASSERT_TRUE(proxy->dropMimeData(dragged.get(), Qt::MoveAction, 1, 0, proxy->index(0, 0)));
    EXPECT_EQ(d.lines().mid(2, 8), QStringList({"gumppic", "40", "30", "200.bmp", "gumppic", "20", "20", "100.bmp"}));
    EXPECT_EQ(canvasPixel(d, {45, 35}), kGrey);
    EXPECT_EQ(selectedElements(d), QList<int>{kUpper});
    EXPECT_EQ(selectedRows(d), QList<int>{kUpper});
    d.action("Undo1")->trigger();
    EXPECT_EQ(d.lines(), kTwoPages);
    EXPECT_EQ(canvasPixel(d, {45, 35}), kGreen);

    child<QLineEdit>(d.w, "ElementFilter")->clear();
    EXPECT_EQ(proxy->rowCount(proxy->index(0, 0)), 2);
}

TEST(ElementPanel, TheDockKeepsItsPlaceBetweenRuns)
{
    QByteArray settings;
    {
        Designer d;
        auto* dock = d.find<QDockWidget>("ElementPanel");
        ASSERT_NE(dock, nullptr);
        EXPECT_EQ(d.w->dockWidgetArea(dock), Qt::RightDockWidgetArea);
        d.w->addDockWidget(Qt::LeftDockWidgetArea, dock);
        ASSERT_TRUE(d.w->close());
        QFile file(d.base() + "Kestrin.INI");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        settings = file.readAll();
    }
    Designer d([&](Designer& d) { test::writeBytes(d.base() + "Kestrin.INI", settings); });
    EXPECT_EQ(d.w->dockWidgetArea(d.find<QDockWidget>("ElementPanel")), Qt::LeftDockWidgetArea);
    // Closed, it comes back from the View menu.
    d.find<QDockWidget>("ElementPanel")->close();
    EXPECT_FALSE(d.action("ViewElementPanel")->isChecked());
    d.action("ViewElementPanel")->trigger();
    EXPECT_TRUE(d.find<QDockWidget>("ElementPanel")->isVisible());
}
