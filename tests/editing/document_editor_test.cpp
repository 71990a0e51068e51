// The editing layer's commands over one, two and many selected elements: each applied,
// undone (the list as before, line for line) and redone (as after) as one step, with
// the selection it leaves; the ids and checks of cloned entries and switches.
#include "string_lists.h"
#include "document/document.h"
#include "editing/document_editor.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>

using namespace morvane;

// Stands in the global namespace beside QString, because GoogleTest finds PrintTo through the
// namespace of the argument's type. Moved into the unnamed namespace below, it would not be picked
// up.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using morvane::test::L;

// Page 0 holds six elements, page 1 a button. Record indices: G 3, T 7, F 12, R 18,
// C 26, E 33.
const QStringList G = L({"gumppic", "5", "0", "13BE.bmp"});
const QStringList T = L({"text", "40", "60", "95", "Welcome"});
const QStringList F = L({"resizepic", "0", "0", "Stone", "100", "80"});
// Offset 5 is the state, 6 the id and 7 the group: this radio is checked, with id 3 in group 1.
// The check box and the entry keep their ids at offset 6 too, 4 and 5, so the next id on this page
// is 6.
const QStringList R = L({"radio", "10", "20", "208", "209", "1", "3", "1"});
const QStringList C = L({"checkbox", "30", "40", "210", "211", "1", "4"});
// Width and height are at offsets 3 and 4 here, while the resizepic record has them at 4 and 5.
// The two resize cases depend on that difference.
const QStringList E = L({"textentry", "50", "60", "200", "20", "0", "5", "name"});
const QStringList kPage1 = L({"{BOP", "1", "button", "100", "150", "Blue dot.bmp", "1", "0", "1", "say", "}EOP"});

// Builds a whole list: format line, page 0 with the given records in order, then page 1 unchanged.
// As the tests compare complete lists, a command that touched page 1 or wrote past page 0's
// closing line would fail them.
QStringList page0(const QList<QStringList>& records)
{
    QStringList lines = L({"MORVANE FORMAT 2", "{BOP", "0"});
    for (const QStringList& r : records)
        lines += r;
    lines << "}EOP";
    return lines + kPage1;
}

// Has to come after the records and kPage1, since constants of one source file are initialised in
// the order they are written. The first record starts at 3 and page 0 closes at 41, which is where
// a clone or an inserted element begins.
const QStringList kStart = page0({G, T, F, R, C, E});

// A record with other x and y.
QStringList at(QStringList record, int x, int y)
{
    // The record comes in by value, so the shared constants keep their own coordinates.
    record[1] = QString::number(x);
    record[2] = QString::number(y);
    return record;
}

// A record with one field changed (offset after the kind line).
QStringList with(QStringList record, int offset, const char* value)
{
    record[offset] = QString::fromLatin1(value);
    return record;
}

struct EditorCase {
    const char* name;
    // Record indices in the order they were picked. Commands that work from the first element use
    // the front entry, so {7, 3} changes the text at 7 and not the picture at 3.
    QList<int> selection;
    std::function<void(DocumentEditor&)> run;
    QString undoText;
    QStringList after;
    // Indices into the list as it stands after the command, not before it. Empty where the command
    // releases the selection, as removing and sending to back or front do.
    QList<int> selectionAfter;
};

using Move = MoveElementCommand::Origin;

} // namespace

// Clones are added in list order whatever the picking order: {12, 3, 7} yields copies of G, T and
// F at 41, 45 and 50, being 4 and 5 lines apart. A clone moves by 10 each way unless the offset is
// off. In the drag case the first pick, C, goes from 30,40 to 35,45, so the other five also move
// by 5,5. Of the cloned entries only the radio loses its check; the check box stays checked.
TEST(DocumentEditor, EveryCommandOverOneTwoAndManySelected)
{
    const EditorCase cases[] = {
        {"remove one", {7}, [](DocumentEditor& e) { e.removeSelected(); }, "Remove", page0({G, F, R, C, E}), {}},
        {"remove two", {3, 12}, [](DocumentEditor& e) { e.removeSelected(); }, "Remove", page0({T, R, C, E}), {}},
        {"remove many, picked in any order", {33, 7, 26, 18},
         [](DocumentEditor& e) { e.removeSelected(); }, "Remove", page0({G, F}), {}},
        {"clone one radio: next id, unchecked in its checked group", {18},
         [](DocumentEditor& e) { e.cloneSelected(); }, "Clone",
         page0({G, T, F, R, C, E, with(with(at(R, 20, 30), 5, "0"), 6, "6")}), {41}},
        {"clone two: a check box and an entry take the next ids", {26, 33},
         [](DocumentEditor& e) { e.cloneSelected(); }, "Clone",
         page0({G, T, F, R, C, E, with(at(C, 40, 50), 6, "6"), with(at(E, 60, 70), 6, "7")}), {41, 48}},
        {"clone many without the offset", {12, 3, 7},
         [](DocumentEditor& e) {
             // With the offset off, the copies keep the coordinates of their originals, so the
             // expected records are the plain constants.
             e.offsetClone = false;
             e.cloneSelected();
         },
         "Clone", page0({G, T, F, R, C, E, G, T, F}), {41, 45, 50}},
        {"nudge one", {7}, [](DocumentEditor& e) { e.moveSelectedBy(1, 0, Move::Nudge); }, "Move",
         page0({G, at(T, 41, 60), F, R, C, E}), {7}},
        {"nudge two", {3, 12}, [](DocumentEditor& e) { e.moveSelectedBy(0, -1, Move::Nudge); }, "Move",
         page0({at(G, 5, -1), T, at(F, 0, -1), R, C, E}), {3, 12}},
        {"drag many: the first goes to the point, the others keep their distance", {26, 3, 7, 12, 18, 33},
         [](DocumentEditor& e) { e.moveSelectedTo(35, 45, Move::Drag, 1); }, "Move",
         page0({at(G, 10, 5), at(T, 45, 65), at(F, 5, 5), at(R, 15, 25), at(C, 35, 45), at(E, 55, 65)}),
         {26, 3, 7, 12, 18, 33}},
        {"send one to back", {33}, [](DocumentEditor& e) { e.sendSelectedToBack(); }, "Send to Back",
         page0({E, G, T, F, R, C}), {}},
        {"send two to back, in their own order", {26, 12}, [](DocumentEditor& e) { e.sendSelectedToBack(); },
         "Send to Back", page0({F, C, G, T, R, E}), {}},
        {"send many to front", {18, 3, 7}, [](DocumentEditor& e) { e.sendSelectedToFront(); }, "Send to Front",
         page0({F, C, E, G, T, R}), {}},
        {"send one to front", {3}, [](DocumentEditor& e) { e.sendSelectedToFront(); }, "Send to Front",
         page0({T, F, R, C, E, G}), {}},
        {"resize the first of two", {12, 33}, [](DocumentEditor& e) { e.resizeFirst(300, 200); }, "Resize",
         page0({G, T, with(with(F, 4, "300"), 5, "200"), R, C, E}), {12, 33}},
        {"resize an entry by its own fields", {33}, [](DocumentEditor& e) { e.resizeFirst(120, 30); }, "Resize",
         page0({G, T, F, R, C, with(with(E, 3, "120"), 4, "30")}), {33}},
        {"change the first one's text", {7, 3}, [](DocumentEditor& e) { e.changeText("1152", "Sell"); },
         "Change Text", page0({G, with(with(T, 3, "1152"), 4, "Sell"), F, R, C, E}), {7, 3}},
        {"change the first one's picture", {3}, [](DocumentEditor& e) { e.changePicture("0A00.bmp"); },
         "Change Image", page0({with(G, 3, "0A00.bmp"), T, F, R, C, E}), {3}},
        {"insert: the new element becomes the selection", {3, 7},
         [](DocumentEditor& e) { e.insert(L({"gumppic", "1", "2", "A.bmp"})); }, "Add Gumppic",
         page0({G, T, F, R, C, E, L({"gumppic", "1", "2", "A.bmp"})}), {41}},
    };
    for (const EditorCase& c : cases) {
        SCOPED_TRACE(c.name);
        Document d;
        d.reset(kStart);
        d.setSelectedRecords(c.selection);
        DocumentEditor editor(d);
        // Read after the selection is set, so that the difference below belongs to the command
        // alone.
        const int steps = d.history().count();
        c.run(editor);
        EXPECT_EQ(d.history().count(), steps + 1) << "one undo step";
        EXPECT_EQ(d.history().undoText(), c.undoText);
        EXPECT_EQ(d.lines(), c.after);
        EXPECT_EQ(d.selectedRecords(), c.selectionAfter);
        d.undo();
        EXPECT_EQ(d.lines(), kStart);
        // Undo brings back the selection as well as the lines, in its picking order: the lists are
        // compared entry by entry, so {33, 7, 26, 18} must not come back sorted.
        EXPECT_EQ(d.selectedRecords(), c.selection);
        d.redo();
        EXPECT_EQ(d.lines(), c.after);
        EXPECT_EQ(d.selectedRecords(), c.selectionAfter);
    }
}

// The last argument of a drag tells one drag from another: moves with the same number over the
// same selection fold into the step before. Undo then goes back to where the drag began, not
// through each position on the way.
TEST(DocumentEditor, MovesOfOneDragOrOfNudgesMergeIntoOneStep)
{
    Document d;
    d.reset(kStart);
    DocumentEditor editor(d);
    editor.selectRecords({3, 12});
    // The point is absolute and meant for the first selected element. G goes to x 6, 7 and 8, and
    // F keeps its distance of 5 to the left, ending at 3.
    for (int k = 1; k <= 3; ++k)
        editor.moveSelectedTo(5 + k, 0, Move::Drag, 7);
    EXPECT_EQ(d.history().count(), 1);
    EXPECT_EQ(d.lines(), page0({at(G, 8, 0), T, at(F, 3, 0), R, C, E}));
    // Another drag is another step; nudges of the same elements merge among themselves.
    editor.moveSelectedBy(0, 1, Move::Drag, 8);
    editor.moveSelectedBy(1, 0, Move::Nudge);
    editor.moveSelectedBy(1, 0, Move::Nudge);
    // One step for drag 7, one for drag 8 and one for the two nudges together.
    EXPECT_EQ(d.history().count(), 3);
    // Another selection starts a new step.
    editor.selectRecords({3});
    editor.moveSelectedBy(1, 0, Move::Nudge);
    EXPECT_EQ(d.history().count(), 4);
    for (int k = 0; k < 4; ++k)
        d.undo();
    EXPECT_EQ(d.lines(), kStart);
}

// The selection is an ordered list without repeats. Adding 12 a second time changes nothing, and
// toggling 7 off makes 12 the first, which is then the element that commands such as resize work
// on.
TEST(DocumentEditor, SelectionTogglesAddsAndForgetsWhatIsNoElement)
{
    Document d;
    d.reset(kStart);
    DocumentEditor editor(d);
    editor.select(7);
    editor.toggle(12);
    editor.add(3);
    editor.add(12);
    EXPECT_EQ(d.selectedRecords(), (QList<int>{7, 12, 3}));
    editor.toggle(7);
    EXPECT_EQ(editor.first(), 12);
    // A record index that no longer names an element is never a command's target.
    editor.selectRecords({8, 12});
    // Index 8 is the x line inside the text record that starts at 7, so it names no element and is
    // dropped, while 12 stays.
    EXPECT_EQ(editor.selection(), (QList<int>{12}));
    editor.clearSelection();
    // 0 stands for no selection; in this list that index holds the format line and can't be a
    // record.
    EXPECT_EQ(editor.first(), 0);
    editor.removeSelected();
    editor.cloneSelected();
    // Removing and cloning with nothing selected must not push a step, or the user would have an
    // undo that does nothing.
    EXPECT_EQ(d.history().count(), 0);
}

TEST(DocumentEditor, CloneOfAnUncheckedRadioInAGroupWithoutACheckStaysAsItIs)
{
    Document d;
    // Both radios have id 3 and neither is checked; they differ in their group, 1 and 2. The clone
    // of the first therefore gets id 4, and its state is 0 before and after.
    d.reset(page0({with(R, 5, "0"), with(with(R, 5, "0"), 7, "2")}));
    DocumentEditor editor(d);
    editor.offsetClone = false;
    editor.select(3);
    editor.cloneSelected();
    // Group 1 has no checked radio: the clone keeps the original's state, with id 4.
    EXPECT_EQ(d.lines(), page0({with(R, 5, "0"), with(with(R, 5, "0"), 7, "2"), with(with(R, 5, "0"), 6, "4")}));
}

// The new block goes to the end of the list, after page 1, and adding it is a step in the history.
// Going back to page 0 finds its block and leaves the count at 1.
TEST(DocumentEditor, SwitchingToAPageWithoutABlockAddsOneAndReleasesTheSelection)
{
    Document d;
    d.reset(kStart);
    DocumentEditor editor(d);
    editor.select(7);
    editor.switchPage("2");
    EXPECT_EQ(d.currentPage(), "2");
    EXPECT_EQ(d.lines(), kStart + L({"{BOP", "2", "}EOP"}));
    EXPECT_TRUE(d.selectedRecords().isEmpty());
    editor.switchPage("0");
    EXPECT_EQ(d.history().count(), 1) << "a page with a block needs no step";
}

TEST(DocumentEditor, AlignAndDistributeOnTheFirstSelectedAsOneStep)
{
    // Three frames (their boxes are their bounds): A at 10,10 40x20; B at 100,50 20x40;
    // C at 30,200 60x10. Record indices 3, 9, 15.
    const QStringList A = L({"resizepic", "10", "10", "F", "40", "20"});
    const QStringList B = L({"resizepic", "100", "50", "F", "20", "40"});
    const QStringList C3 = L({"resizepic", "30", "200", "F", "60", "10"});
    using Al = DocumentEditor::Alignment;
    // The first pick is the reference and stays put. For "right" that is B, whose right edge is
    // 120, so A goes to 120 - 40 = 80. For "bottom" A ends at 30 and B is 40 high, which gives
    // -10; negative places are allowed. For "centres across" A's middle is 30, so C, 60 wide,
    // starts at 0. Distributing works by position instead, and the outermost frames stay whatever
    // the picking order.
    const struct {
        const char* name;
        QList<int> selection;
        std::function<void(DocumentEditor&)> run;
        QString undoText;
        QList<QStringList> after;
    } cases[] = {
        {"left", {3, 9, 15}, [](DocumentEditor& e) { e.alignSelected(Al::Left); }, "Align",
         {A, at(B, 10, 50), at(C3, 10, 200)}},
        {"right, on the second picked", {9, 3}, [](DocumentEditor& e) { e.alignSelected(Al::Right); }, "Align",
         {at(A, 80, 10), B, C3}},
        {"top", {15, 3}, [](DocumentEditor& e) { e.alignSelected(Al::Top); }, "Align", {at(A, 10, 200), B, C3}},
        {"bottom", {3, 9}, [](DocumentEditor& e) { e.alignSelected(Al::Bottom); }, "Align", {A, at(B, 100, -10), C3}},
        {"centres across", {3, 15}, [](DocumentEditor& e) { e.alignSelected(Al::HorizontalCentres); }, "Align",
         {A, B, at(C3, 0, 200)}},
        {"centres down", {3, 9}, [](DocumentEditor& e) { e.alignSelected(Al::VerticalCentres); }, "Align",
         {A, at(B, 100, 0), C3}},
        // Sorted by left edge: A (10, 40 wide), C (30, 60), B (100, 20); from 10 to 120
        // is 110, less 120 of widths: two gaps of -5, so C goes to 10 + 40 - 5.
        {"distribute across", {3, 9, 15}, [](DocumentEditor& e) { e.distributeHorizontally(); }, "Distribute",
         {A, B, at(C3, 45, 200)}},
        // Tops 10, 50, 200 and heights 20, 40, 10: from 10 to 210 less 70 leaves two gaps
        // of 65, so B goes to 10 + 20 + 65.
        {"distribute down", {15, 9, 3}, [](DocumentEditor& e) { e.distributeVertically(); }, "Distribute",
         {A, at(B, 100, 95), C3}},
        {"same width", {15, 3, 9}, [](DocumentEditor& e) { e.sameWidth(); }, "Same Width",
         {with(A, 4, "60"), with(B, 4, "60"), C3}},
        {"same height", {9, 3}, [](DocumentEditor& e) { e.sameHeight(); }, "Same Height",
         {with(A, 5, "40"), B, C3}},
    };
    const QStringList start = page0({A, B, C3});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Document d;
        d.reset(start);
        d.setSelectedRecords(c.selection);
        DocumentEditor editor(d);
        c.run(editor);
        // Several frames may change, yet a single undo has to restore them together.
        EXPECT_EQ(d.history().count(), 1);
        EXPECT_EQ(d.history().undoText(), c.undoText);
        EXPECT_EQ(d.lines(), page0(c.after));
        // Aligning and resizing rewrite values without adding or removing lines, so the indices
        // stay good and the picking order is kept.
        EXPECT_EQ(d.selectedRecords(), c.selection);
        d.undo();
        EXPECT_EQ(d.lines(), start);
        d.redo();
        EXPECT_EQ(d.lines(), page0(c.after));
    }
}

// A tooltip is a record of its own that follows its element. Here G fills 3 to 6, the tooltip 7 to
// 9 and T starts at 10. Selecting both 3 and 7 must not handle the tooltip twice, once as part of
// G and once for itself, and selecting 3 alone must still bring it along.
TEST(DocumentEditor, AnElementGoesWithItsTooltipsAndATooltipHasNoPlace)
{
    // A picture with a tooltip (record 3, tooltip 7), then a text (10).
    const QStringList tip = L({"tooltip", "1061", "Sell"});
    const QStringList start = page0({G, tip, T});
    const struct {
        const char* name;
        QList<int> selection;
        std::function<void(DocumentEditor&)> run;
        QStringList after;
    } cases[] = {
        {"clone of the element and its tooltip copies the tooltip once", {3, 7},
         [](DocumentEditor& e) { e.cloneSelected(); }, page0({G, tip, T, at(G, 15, 10), tip})},
        {"a move leaves the tooltip's lines alone", {7, 3},
         [](DocumentEditor& e) { e.moveSelectedBy(2, 3, Move::Nudge); }, page0({at(G, 7, 3), tip, T})},
        {"remove takes the tooltip along", {3, 10}, [](DocumentEditor& e) { e.removeSelected(); }, page0({})},
        {"send to front takes it along", {3}, [](DocumentEditor& e) { e.sendSelectedToFront(); },
         page0({T, G, tip})},
        {"aligning skips the tooltip", {10, 7, 3}, [](DocumentEditor& e) { e.alignSelected(DocumentEditor::Alignment::Left); },
         page0({at(G, 40, 0), tip, T})},
    };
    // In the aligning case T is picked first, so G takes its x of 40 and keeps y 0. In the remove
    // case only G and T are selected, yet page 0 ends up empty because the tooltip goes with G.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Document d;
        d.reset(start);
        d.setSelectedRecords(c.selection);
        DocumentEditor editor(d);
        c.run(editor);
        EXPECT_EQ(d.history().count(), 1);
        EXPECT_EQ(d.lines(), c.after);
        d.undo();
        EXPECT_EQ(d.lines(), start);
    }
}
