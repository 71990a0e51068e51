// Hidden and locked elements in the document: the state record after an element, the
// command that sets it (one step, undone line for line), its place in project files and
// the drag in the element panel that changes the drawing order.
#include "common/error.h"
#include "document/document.h"
#include "document/element_kinds.h"
#include "document/element_state.h"
#include "document/element_state_command.h"
#include "document/project_file.h"
#include "document/reorder_element_command.h"
#include "document/restack_elements_command.h"
#include "rendering/image_library.h"
#include "scripts/sphere_export.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>
#include <optional>

using namespace morvane;

// googletest finds this through the argument's type, so it must stand in QString's own namespace,
// the global one, and not in the unnamed one below. With it a failed comparison shows readable
// text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// clang-format off
const QStringList kGump   = {"gumppic", "20", "20", "13BE.bmp"};
const QStringList kText   = {"text", "40", "60", "95", "Welcome"};
const QStringList kTip    = {"tooltip", "1061000", ""};
const QStringList kFrame  = {"resizepic", "0", "0", "5054.bmp", "300", "200"};
const QStringList kOther  = {"gumppic", "5", "5", "13BF.bmp"};
// The first value is the hidden flag and the second the locked flag. There is no constant for "0",
// "0", because an element with neither flag keeps no record.
const QStringList kHidden = {"ELEMENTSTATE", "1", "0"};
const QStringList kLocked = {"ELEMENTSTATE", "0", "1"};
const QStringList kBoth   = {"ELEMENTSTATE", "1", "1"};
// clang-format on

// Page 0: the picture (record 3), the text (7) with its tooltip (12), the frame (15);
// page 1: another picture (24); then the settings records.
QStringList project(const QStringList& gumpState = {}, const QStringList& textState = {},
                    bool format = true)
{
    // Each state goes between its element and whatever follows, so a state given for the picture
    // moves the text and everything behind it by three lines.
    QStringList lines;
    if (format)
        lines << kw::FORMAT2;
    lines << "{BOP" << "0" << kGump << gumpState << kText << textState << kTip << kFrame << "}EOP"
          << "{BOP" << "1" << kOther << "}EOP" << "LOCATION" << "100" << "100" << "MISC" << "0" << "0";
    return lines;
}
// Line indexes in project() with the format line and without states. Add 3 for each state record
// in front: with a hidden picture the text stands at kT + 3.
constexpr int kG = 3, kT = 7, kTipLine = 12, kF = 15, kEnd0 = 21, kO = 24, kEnd1 = 28;

} // namespace

TEST(ElementState, TheStateTravelsWithItsElementAndTooltips)
{
    QStringList lines = project();
    EXPECT_EQ(elementStateOf(lines, kT), ElementState{});
    EXPECT_EQ(setElementStateIn(lines, kT, {true, false}), kT);
    EXPECT_EQ(lines, project({}, kHidden)) << "the record stands right after the element's own";
    EXPECT_EQ(elementStateOf(lines, kT), (ElementState{true, false}));
    EXPECT_FALSE(isPickable(lines, kT));
    // Five lines of text, three of state and three of tooltip. The state comes between the element
    // and its tooltip and must not end the span early.
    EXPECT_EQ(elementSpanIn(lines, kT), 5 + 3 + 3);
    EXPECT_EQ(elementStateOf(lines, kTipLine + 3), ElementState{}) << "a tooltip has no state";

    setElementStateIn(lines, kT, {true, true});
    EXPECT_EQ(lines, project({}, kBoth));
    // A second state replaces the values of the record already there instead of adding another
    // one.
    setElementStateIn(lines, kT, {false, true});
    EXPECT_EQ(lines, project({}, kLocked));
    EXPECT_FALSE(isPickable(lines, kT));
    setElementStateIn(lines, kT, {});
    EXPECT_EQ(lines, project()) << "an element neither hidden nor locked keeps no record";

    // Removed, sent to the front and copied with its element; the tooltip stays with it.
    ElementList list(project({}, kLocked));
    // Takes 11 lines: the text, its state and its tooltip.
    list.removeRecord(kT);
    EXPECT_EQ(list.lines(), project().mid(0, kT) + project().mid(kTipLine + 3));
    list = ElementList(project(kHidden));
    list.moveToBlockEnd(kG, "0");
    // The picture leaves with its state, so the text, tooltip and frame (5 + 3 + 6 = 14 lines)
    // move up to 3 and the picture follows at 17.
    EXPECT_EQ(list.lines().mid(3, 14), kText + kTip + kFrame);
    EXPECT_EQ(list.lines().mid(17, 7), kGump + kHidden);
    list = ElementList(project(kHidden));
    list.copyToPage(kG, "1", true);
    // The picture on page 1 starts at kO + 3 because of the hidden state in front, and the copy
    // comes right after its four lines. Only the coordinates are shifted, 20 to 30; the state is
    // copied as it is.
    EXPECT_EQ(list.lines().mid(kO + 3 + 4, 7), QStringList({"gumppic", "30", "30", "13BE.bmp"}) + kHidden);
}

TEST(ElementState, OldProjectsReadAsBeforeAndGetTheFormatLineWhenAStateIsSet)
{
    // A project of the first four kinds: the picture (2), the text (6), the frame (11).
    const QStringList plain = QStringList{"{BOP", "0"} + kGump + kText + kFrame + QStringList{"}EOP"};
    // Without the format line the word is a plain line, even where a state would stand.
    const QStringList old = plain.mid(0, 6) + kBoth + plain.mid(6);
    EXPECT_EQ(elementStateOf(old, 2), ElementState{});
    EXPECT_EQ(elementSpanIn(old, 2), 4);
    // Such a project cannot take the state: its lines would turn into a record.
    Document clash;
    clash.reset(old);
    // The constructor itself throws, so no command reaches the history and the project keeps its
    // lines.
    EXPECT_THROW(ElementStateCommand(clash, {2}, true, std::nullopt), Error);
    EXPECT_TRUE(isKeyword("ELEMENTSTATE")) << "and no value can be typed so";

    // A plain old project gets the format line in the same step; the selection keeps
    // naming the same elements, and undo gives back the old file line for line.
    Document document;
    document.reset(plain);
    document.setSelectedRecords({11, 6});
    document.push(new ElementStateCommand(document, {2}, true, std::nullopt));
    EXPECT_EQ(document.lines(), QStringList{kw::FORMAT2} + plain.mid(0, 6) + kHidden + plain.mid(6));
    // The format line adds 1 and the state record 3, both in front of the two selected elements:
    // 11 becomes 15 and 6 becomes 10. The order of the selection is kept as well.
    EXPECT_EQ(document.selectedRecords(), QList<int>({15, 10}));
    EXPECT_EQ(document.history().count(), 1);
    document.undo();
    EXPECT_EQ(document.lines(), plain);
    EXPECT_EQ(document.selectedRecords(), QList<int>({11, 6}));
}

TEST(ElementStateCommand, SetsWhatIsGivenAsOneStep)
{
    const struct {
        const char* name;
        QStringList before;
        QList<int> records;
        // A flag without a value is left as the element has it, so locking a hidden element gives
        // both.
        std::optional<bool> hidden, locked;
        QStringList after;
        const char* step;
        // The selected line before and after the step. It has to name the same element, so it
        // moves by 3 for each state record added or dropped in front of it: two new ones take the
        // frame from kF to kF + 6. A record changed in place moves nothing.
        int selection, selectionAfter;
    } cases[] = {
        {"hide", project(), {kT}, true, std::nullopt, project({}, kHidden), "Hide", kF, kF + 3},
        {"lock keeps hidden", project({}, kHidden), {kT}, std::nullopt, true, project({}, kBoth), "Lock", kF + 3, kF + 3},
        {"show drops the record", project(kHidden), {kG}, false, std::nullopt, project(), "Show", kT + 3, kT},
        {"two at once", project(), {kT, kG}, std::nullopt, true, project(kLocked, kLocked), "Lock", kF, kF + 6},
        {"a tooltip is passed over", project(), {kTipLine, kG}, true, std::nullopt, project(kHidden), "Hide", kG, kG},
    };
    for (const auto& c : cases) {
        Document document;
        document.reset(c.before);
        document.setSelection(c.selection);
        document.push(new ElementStateCommand(document, c.records, c.hidden, c.locked));
        EXPECT_EQ(document.lines(), c.after) << c.name;
        EXPECT_EQ(document.selection(), c.selectionAfter) << c.name;
        // Ends the test here if the change did not make exactly one step, since the undo and redo
        // below rely on it.
        ASSERT_EQ(document.history().count(), 1) << c.name;
        EXPECT_EQ(document.history().undoText(), c.step) << c.name;
        document.undo();
        EXPECT_EQ(document.lines(), c.before) << c.name;
        EXPECT_EQ(document.selection(), c.selection) << c.name;
        document.redo();
        EXPECT_EQ(document.lines(), c.after) << c.name;
    }
    // Hiding what is hidden leaves no step.
    Document document;
    document.reset(project(kHidden));
    document.push(new ElementStateCommand(document, {kG}, true, std::nullopt));
    EXPECT_EQ(document.history().count(), 0);
}

TEST(ElementState, KeptInTheProjectFileAndLeftOutOfTheExport)
{
    // Both elements carry a state, so after reading the text is looked up at kT + 3.
    const QStringList lines = project(kLocked, kBoth);
    QTemporaryDir dir;
    const QString path = dir.filePath("State.MVN");
    project_file::write(path, lines);
    const QStringList read = project_file::readProject(path);
    EXPECT_EQ(read, lines);
    EXPECT_EQ(elementStateOf(read, kG), (ElementState{false, true}));
    EXPECT_EQ(elementStateOf(read, kT + 3), (ElementState{true, true}));

    // The folder holds only the saved project and no images, so the export has to get by with what
    // the lines say.
    const ImageLibrary library(dir.path() + "/");
    // A new exporter and memo for each run, so that the two results compared below cannot affect
    // each other.
    auto exported = [&](const QStringList& list) {
        SphereExport exporter;
        QStringList memo;
        exporter.run(ElementList(list), "55i - 99g", "d", library, memo);
        return memo;
    };
    const QStringList plain = exported(project());
    // The image number comes from the file name read as hexadecimal: 13BE is 5054. This also shows
    // that the comparison below is not between two empty exports.
    EXPECT_TRUE(plain.contains("gumppic 20 20 5054")) << plain.join("\n").toStdString();
    // Hiding and locking do not reach the script: the hidden text is exported like a visible one.
    EXPECT_EQ(exported(lines), plain);
}

TEST(RestackElements, DraggedElementsGoBeforeTheDropPlaceAsOneStep)
{
    const QStringList tipped = kText + kTip;
    auto page0 = [](const QStringList& records) {
        return QStringList{kw::FORMAT2, "{BOP", "0"} + records + QStringList{"}EOP"};
    };
    // All that follows page 0: the block of page 1 and the settings records. A move within page 0
    // must leave it untouched.
    const QStringList rest1 = project().mid(kEnd0 + 1);
    const struct {
        const char* name;
        QList<int> records;
        // The drop place is a line index from before the move: that of an element, or of a block's
        // end marker to drop at the end of its page.
        int before;
        QStringList after;
        // The selection starts on the frame and goes to the first of the moved elements. Moving
        // the picture in front of the frame puts it behind the 8 lines of text and tooltip, at 3 +
        // 8. With two elements the order on the page counts, not the order given, so the picture
        // comes first at 3.
        int selectionAfter;
        const char* pageAfter;
    } cases[] = {
        {"up the order", {kG}, kF, page0(tipped + kGump + kFrame) + rest1, 3 + 8, "0"},
        {"to the back", {kF}, kG, page0(kFrame + kGump + tipped) + rest1, 3, "0"},
        {"to the end of its page", {kG}, kEnd0, page0(tipped + kFrame + kGump) + rest1, 3 + 14, "0"},
        {"two keep their order", {kF, kG}, kT, page0(kGump + kFrame + tipped) + rest1, 3, "0"},
        {"a tooltip is never parted from its element", {kG}, kTipLine, page0(tipped + kGump + kFrame) + rest1, 11, "0"},
        {"with its tooltip", {kT}, kEnd0, page0(kGump + kFrame + tipped) + rest1, 3 + 10, "0"},
        {"to another page", {kG}, kEnd1,
         page0(tipped + kFrame) + QStringList{"{BOP", "1"} + kOther + kGump + project().mid(kEnd1), 24 - 4 + 4, "1"},
    };
    for (const auto& c : cases) {
        Document document;
        document.reset(project());
        document.setSelection(kF);
        document.push(new RestackElementsCommand(document, c.records, c.before));
        EXPECT_EQ(document.lines(), c.after) << c.name;
        EXPECT_EQ(document.selection(), c.selectionAfter) << c.name;
        // Dropping on another page makes that page the current one, and undo has to bring back
        // page 0 along with the lines and the selection.
        EXPECT_EQ(document.currentPage(), c.pageAfter) << c.name;
        ASSERT_EQ(document.history().count(), 1) << c.name;
        document.undo();
        EXPECT_EQ(document.lines(), project()) << c.name;
        EXPECT_EQ(document.selection(), kF) << c.name;
        EXPECT_EQ(document.currentPage(), "0") << c.name;
        document.redo();
        EXPECT_EQ(document.lines(), c.after) << c.name;
    }
    // A hidden element's state goes along.
    Document hidden;
    hidden.reset(project(kHidden));
    // The state record moves the end marker of page 0 by three lines. The picture and its state
    // then land at 17 together.
    hidden.push(new RestackElementsCommand(hidden, {kG}, kEnd0 + 3));
    EXPECT_EQ(hidden.lines().mid(3, 14), tipped + kFrame);
    EXPECT_EQ(hidden.lines().mid(17, 7), kGump + kHidden);
    // Dropped onto itself, or at a place that is no element: no step.
    for (int before : {kG, kG + 1, 0}) {
        Document document;
        document.reset(project());
        document.push(new RestackElementsCommand(document, {kG}, before));
        EXPECT_EQ(document.lines(), project()) << before;
        EXPECT_EQ(document.history().count(), 0) << before;
    }
}
