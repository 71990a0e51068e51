// The element panel's model: pages and their elements in drawing order, the eye and the
// lock, the filter, and rows dragged to change the drawing order as one step. Also the
// hit test's side of the state: hidden and locked elements are not picked.
#include "document/document.h"
#include "document/element_kinds.h"
#include "document/element_state.h"
#include "editing/element_tree_model.h"
#include "editing/hit_test.h"
#include "rendering/image_library.h"
#include "test_support.h"

#include <QMimeData>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

using namespace morvane;

// GoogleTest finds PrintTo by argument-dependent lookup, so this overload has to stand in the
// global namespace beside QString. Moved into the unnamed namespace below, it would no longer be
// found, and failed comparisons would lose their plain text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using M = ElementTreeModel;

// Page 0: a picture (3), a text (7) with its tooltip (12), a kept script line (15), a
// frame (20); page 1: a button (28).
const QStringList kLines = {kw::FORMAT2, "{BOP", "0",
                            "gumppic", "20", "20", "13BE.bmp",
                            "text", "40", "60", "95", "Welcome",
                            "tooltip", "1061000", "",
                            "verbatim", "0", "0", "  if (<argn>==6)", "",
                            "resizepic", "0", "0", "5054.bmp", "300", "200",
                            "}EOP", "{BOP", "1",
                            "button", "100", "150", "Blue dot.bmp", "1", "0", "1", "say",
                            "}EOP"};
// Each constant is the index in kLines of a record's first line. Three lines come before the first
// record, the picture fills 3 to 6, the text 7 to 11, and so on; the frame ends at 25, and "}EOP",
// "{BOP" and "1" take 26 to 28, which puts the button at 29. Adding a line to kLines shifts every
// constant after it.
constexpr int kGump = 3, kText = 7, kTip = 12, kLine = 15, kFrame = 20, kButton = 29;

// The rows of a model (or a proxy) as text: "Page 0" and, indented, each element's
// kind, place and text or art.
QStringList rows(const QAbstractItemModel& model)
{
    QStringList out;
    for (int p = 0; p < model.rowCount(); ++p) {
        const QModelIndex page = model.index(p, 0);
        out.append(page.data().toString());
        for (int e = 0; e < model.rowCount(page); ++e) {
            QStringList cells;
            // The eye and lock columns are left out because they speak through Qt::CheckStateRole,
            // which the tests read cell by cell. An empty cell still gets its separators, hence
            // "Tooltip |  | #1061000".
            for (int c : {M::KindColumn, M::PlaceColumn, M::ContentColumn})
                cells.append(model.index(e, c, page).data().toString());
            out.append("  " + cells.join(" | "));
        }
    }
    return out;
}

// The document is declared before the model, which is built on it, so the model is also destroyed
// first.
struct Panel {
    Document document;
    std::unique_ptr<M> model;
    explicit Panel(const QStringList& lines = kLines)
    {
        // The lines go in before the model is made, so its first rows already show them and no
        // refresh() is needed.
        document.reset(lines);
        model = std::make_unique<M>(document);
    }
    // The record is a line index in the document as it stands now. Once an edit adds lines above
    // an element, the k constants need the same offset, as in kText + 3.
    QModelIndex cell(int record, int column) { return model->indexOfRecord(record, column); }
};

} // namespace

TEST(ElementTreeModel, ListsPagesAndTheirElementsInDrawingOrder)
{
    Panel p;
    // The picture's art name is hexadecimal: 0x13BE is 4096 + 768 + 176 + 14 = 5054, the same
    // number the frame carries in decimal. The script line loses its leading blanks and the
    // button's art its extension.
    EXPECT_EQ(rows(*p.model), QStringList({"Page 0",
                                           "  Gumppic | 20, 20 | 0x13BE (5054)",
                                           "  Text | 40, 60 | Welcome",
                                           "  Tooltip |  | #1061000",
                                           "  Line |  | if (<argn>==6)",
                                           "  Resizepic | 0, 0 | 5054, 300 x 200",
                                           "Page 1",
                                           "  Button | 100, 150 | Blue dot"}));
    // recordAt() has to undo indexOfRecord() from whichever column the index names, not just the
    // first.
    EXPECT_EQ(p.model->recordAt(p.cell(kFrame, M::PlaceColumn)), kFrame);
    EXPECT_EQ(p.model->indexOfRecord(kButton).parent(), p.model->indexOfPage("1"));
    EXPECT_EQ(p.model->index(2, M::ContentColumn).data().toString(), QString()) << "no third page";
    // Every element has an eye and a lock but the tooltip, which has no place of its own.
    EXPECT_EQ(p.cell(kText, M::ShownColumn).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(p.cell(kText, M::LockedColumn).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // The check is on isValid() because an absent value would turn into 0 through toInt(), which
    // equals Qt::Unchecked and would pass for an empty box.
    EXPECT_FALSE(p.cell(kTip, M::ShownColumn).data(Qt::CheckStateRole).isValid());
    EXPECT_FALSE(p.cell(kTip, M::ShownColumn).flags() & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(p.cell(kTip, M::KindColumn).flags() & Qt::ItemIsDragEnabled);
    // The script line shows no place either, yet it can be dragged: an empty place cell does not
    // decide it.
    EXPECT_TRUE(p.cell(kLine, M::KindColumn).flags() & Qt::ItemIsDragEnabled);
}

TEST(ElementTreeModel, TheEyeAndTheLockAreStepsOfTheHistory)
{
    Panel p;
    int edits = 0;
    QObject::connect(p.model.get(), &M::documentEdited, [&] { ++edits; });
    ASSERT_TRUE(p.model->setData(p.cell(kGump, M::ShownColumn), Qt::Unchecked, Qt::CheckStateRole));
    // The first flag is hidden and the second locked, so the eye's check mark is the reverse of
    // what is stored: unchecking it gives true.
    EXPECT_EQ(elementStateOf(p.document.lines(), kGump), (ElementState{true, false}));
    EXPECT_EQ(p.cell(kGump, M::ShownColumn).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // The rows below follow the element's new lines.
    EXPECT_EQ(p.model->recordAt(p.model->index(4, 0, p.model->index(0, 0))), kFrame + 3);
    // Hiding the picture put three lines after it, at 7 to 9, so the text now starts at 7 + 3 =
    // 10.
    ASSERT_TRUE(p.model->setData(p.cell(kText + 3, M::LockedColumn), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(elementStateOf(p.document.lines(), kText + 3), (ElementState{false, true}));
    EXPECT_EQ(p.cell(kText + 3, M::LockedColumn).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(edits, 2);
    EXPECT_EQ(p.document.history().count(), 2);
    EXPECT_EQ(p.document.history().undoText(), "Lock");
    EXPECT_FALSE(p.model->setData(p.cell(kTip + 3, M::ShownColumn), Qt::Unchecked, Qt::CheckStateRole));

    // Undo acts on the document directly, so refresh() has to follow before the rows are read
    // again; after setData() the model was already up to date.
    p.document.undo();
    p.document.undo();
    p.model->refresh();
    EXPECT_EQ(p.document.lines(), kLines);
    EXPECT_EQ(p.cell(kGump, M::ShownColumn).data(Qt::CheckStateRole).toInt(), Qt::Checked);
}

TEST(ElementTreeModel, TheFilterKeepsMatchingElementsUnderTheirPages)
{
    Panel p;
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(p.model.get());
    // A page row such as "Page 0" does not match "welc" itself. Without recursive filtering it
    // would be dropped, and its matching child with it.
    proxy.setRecursiveFilteringEnabled(true);
    // This is what lets "page 1" match the page row and still list the button beneath it, whose
    // own cells do not contain the text.
    proxy.setAutoAcceptChildRows(true);
    proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
    // Column -1 makes the proxy search all columns, so "100, 150" is found in the place and "welc"
    // in the content.
    proxy.setFilterKeyColumn(-1);
    const struct {
        const char* filter;
        QStringList rows;
    } cases[] = {
        {"welc", {"Page 0", "  Text | 40, 60 | Welcome"}},
        {"13be", {"Page 0", "  Gumppic | 20, 20 | 0x13BE (5054)"}},
        {"5054", {"Page 0", "  Gumppic | 20, 20 | 0x13BE (5054)", "  Resizepic | 0, 0 | 5054, 300 x 200"}},
        {"argn", {"Page 0", "  Line |  | if (<argn>==6)"}},
        {"100, 150", {"Page 1", "  Button | 100, 150 | Blue dot"}},
        {"page 1", {"Page 1", "  Button | 100, 150 | Blue dot"}},
        {"nothing like it", {}},
    };
    for (const auto& c : cases) {
        proxy.setFilterFixedString(c.filter);
        EXPECT_EQ(rows(proxy), c.rows) << c.filter;
    }
}

TEST(ElementTreeModel, DraggedRowsChangeTheDrawingOrderAsOneStep)
{
    Panel p;
    const QModelIndex page0 = p.model->index(0, 0);
    // Two cells of the picture's row are passed, as a selection spanning columns would give. The
    // row must still move once, which the order below shows.
    std::unique_ptr<QMimeData> dragged(p.model->mimeData({p.cell(kGump, M::KindColumn), p.cell(kGump, M::ContentColumn),
                                                          p.cell(kLine, M::KindColumn)}));
    ASSERT_NE(dragged, nullptr);
    // Between the frame and the end of the page.
    EXPECT_FALSE(p.model->canDropMimeData(dragged.get(), Qt::CopyAction, 5, 0, page0));
    EXPECT_FALSE(p.model->canDropMimeData(dragged.get(), Qt::MoveAction, 0, 0, QModelIndex()));
    // The drop row counts the rows as they stand before the move: page 0 has five, so 5 means
    // after the last. The two dragged rows keep their order and end up at 3 and 4.
    ASSERT_TRUE(p.model->dropMimeData(dragged.get(), Qt::MoveAction, 5, 0, page0));
    const QStringList order = {"Page 0",
                               "  Text | 40, 60 | Welcome",
                               "  Tooltip |  | #1061000",
                               "  Resizepic | 0, 0 | 5054, 300 x 200",
                               "  Gumppic | 20, 20 | 0x13BE (5054)",
                               "  Line |  | if (<argn>==6)",
                               "Page 1",
                               "  Button | 100, 150 | Blue dot"};
    EXPECT_EQ(rows(*p.model), order);
    EXPECT_EQ(p.document.history().count(), 1);
    EXPECT_EQ(p.document.history().undoText(), "Change Drawing Order");
    p.document.undo();
    p.model->refresh();
    EXPECT_EQ(p.document.lines(), kLines);
    EXPECT_EQ(rows(*p.model).mid(1, 2), QStringList({"  Gumppic | 20, 20 | 0x13BE (5054)", "  Text | 40, 60 | Welcome"}));

    // Onto the second page's row: the element goes to its end, drawn over the rest.
    std::unique_ptr<QMimeData> frame(p.model->mimeData({p.cell(kFrame, M::KindColumn)}));
    // Row and column -1 are Qt's way of saying that the drop landed on the parent item itself and
    // not between its children.
    ASSERT_TRUE(p.model->dropMimeData(frame.get(), Qt::MoveAction, -1, -1, p.model->index(1, 0)));
    // Page 0 now takes five entries, its title and four elements, so mid(5) starts at the second
    // page.
    EXPECT_EQ(rows(*p.model).mid(5), QStringList({"Page 1", "  Button | 100, 150 | Blue dot",
                                                 "  Resizepic | 0, 0 | 5054, 300 x 200"}));
    EXPECT_EQ(p.document.currentPage(), "1");
    // Dropped where it stands: no step.
    const int steps = p.document.history().count();
    // The frame is now row 1 of the second page, after the button, and dropping it before row 1
    // leaves the order as it is.
    std::unique_ptr<QMimeData> again(p.model->mimeData({p.model->index(1, 0, p.model->index(1, 0))}));
    EXPECT_FALSE(p.model->dropMimeData(again.get(), Qt::MoveAction, 1, 0, p.model->index(1, 0)));
    EXPECT_EQ(p.document.history().count(), steps);
}

TEST(ElementTreeModel, RowsStayWhenOnlyTheirContentsChange)
{
    Panel p;
    // A model reset invalidates persistent indexes, so this one tells whether refresh() kept the
    // rows or rebuilt them.
    const QPersistentModelIndex text = p.cell(kText, M::KindColumn);
    QStringList lines = kLines;
    lines[kText + 1] = "41";
    p.document.reset(lines);
    p.model->refresh();
    EXPECT_TRUE(text.isValid());
    EXPECT_EQ(p.model->index(text.row(), M::PlaceColumn, text.parent()).data().toString(), "41, 60");
    // The picture's record is four lines long; removing it takes page 0 from five rows to four.
    lines.remove(kGump, 4);
    p.document.reset(lines);
    p.model->refresh(); // a page lost a row: the model starts over
    EXPECT_FALSE(text.isValid());
    EXPECT_EQ(p.model->rowCount(p.model->index(0, 0)), 4);
}

TEST(HitTest, HiddenAndLockedElementsLetThePointerThrough)
{
    QTemporaryDir dir;
    ImageLibrary library(dir.path() + "/");
    test::writeBytes(dir.path() + "/DATA/A.bmp", test::bmpBytes(test::solidImage(0xFF808080, 20, 20)));
    // The pictures are 20 by 20 and overlap: (15, 15) lies in both, while (25, 25) lies in the
    // upper one alone, which starts at (10, 10).
    const QStringList both = {kw::FORMAT2, "{BOP", "0", "gumppic", "0", "0", "A.bmp", "gumppic", "10", "10", "A.bmp", "}EOP"};
    const struct {
        const char* name;
        QStringList upperState; // after the upper picture (7)
        int at15;               // what (15, 15) picks
    } cases[] = {
        {"shown", {}, 7},
        {"hidden", {kw::ELEMENTSTATE, "1", "0"}, 3},
        {"locked", {kw::ELEMENTSTATE, "0", "1"}, 3},
        {"hidden and locked", {kw::ELEMENTSTATE, "1", "1"}, 3},
    };
    for (const auto& c : cases) {
        // The first 11 lines end with the upper picture's record, so the state lands directly
        // behind it and the page is closed again after it.
        QStringList lines = both.mid(0, 11) + c.upperState + QStringList{"}EOP"};
        const QStringList candidates = {"3", "7"};
        HitTestInputs in;
        // The inputs hold pointers, so the lines and candidates must outlive the call to
        // hitTest().
        in.lines = &lines;
        in.candidates = &candidates;
        in.library = &library;
        EXPECT_EQ(hitTest(in, 15, 15), c.at15) << c.name;
        EXPECT_EQ(hitTest(in, 25, 25), c.at15 == 7 ? 7 : 0) << c.name << ": nothing beneath";
    }
}
