// Every undo command of the document: applied, undone (the list as before, line for
// line), redone (as after), with the selection each leaves; the merging of nudges and
// drags; the clean state.
#include "string_lists.h"
#include "common/error.h"
#include "document/add_element_command.h"
#include "document/add_page_block_command.h"
#include "document/change_button_options_command.h"
#include "document/change_fields_command.h"
#include "document/change_picture_command.h"
#include "document/change_text_command.h"
#include "document/clone_element_command.h"
#include "document/document.h"
#include "document/move_element_command.h"
#include "document/project_file.h"
#include "document/remove_element_command.h"
#include "document/reorder_element_command.h"
#include "document/replace_list_command.h"
#include "document/resize_frame_command.h"
#include "document/set_settings_record_command.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

using namespace morvane;

// GoogleTest finds this overload through the namespace of QString, so it has to stand out here and
// not in the unnamed namespace below. With it, a failed comparison shows readable text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using morvane::test::L;

// Page 0 holds a picture (record index 2), a text (6) and a frame (11); page 1 holds a
// button (20); then the location record.
const QStringList kPage = L({"{BOP",      "0",                           // 0
                             "gumppic",   "5",        "0",   "13BE.bmp", // 2
                             "text",      "40",       "60",  "95",
                             "Welcome", // 6
                             "resizepic", "0",        "0",   "Stone",
                             "100",       "80",            // 11
                             "}EOP",      "{BOP",     "1", // 17
                             "button",    "100",      "150", "Blue dot.bmp",
                             "1",         "0",        "1",   "say",  // 20
                             "}EOP",      "LOCATION", "10",  "20"}); // 28

// Builds an expected list from a copy of the given one: removes removeCount lines from index at,
// then puts the new lines there. edited(kPage, 7, 2, {"41", "59"}) replaces the text's position
// 40, 60. The range must lie inside the list, as erase does not check it.
QStringList edited(QStringList lines, int at, int removeCount, const QStringList& inserted)
{
    lines.erase(lines.begin() + at, lines.begin() + at + removeCount);
    // The target index advances with k, which keeps the inserted lines in their order.
    for (int k = 0; k < inserted.size(); ++k)
        lines.insert(at + k, inserted[k]);
    return lines;
}

// One command with the state before it and the state expected after it. Selections are line
// indexes of a record's kind word; 0 means none, since no element record can start on the first
// line.
struct CommandCase {
    const char* name;
    int selection; // before
    const char* page;
    // A factory, not a finished command, because a command is built on the document it changes and
    // each row gets a new one in the loop.
    std::function<ElementCommand*(Document&)> make;
    QString undoText;
    QStringList after;
    int selectionAfter;
    QString pageAfter;
};

} // namespace

TEST(DocumentCommands, ApplyUndoRedoEveryCommand)
{
    const QStringList gump = kPage.mid(2, 4);
    const QStringList text = kPage.mid(6, 5);
    const CommandCase cases[] = {
        {"add to a page's block", 6, "0",
         [](Document& d) {
             return new AddElementCommand(d, "0", L({"gumppic", "1", "2", "A.bmp"}));
         },
         "Add Gumppic", edited(kPage, 17, 0, L({"gumppic", "1", "2", "A.bmp"})), 17, "0"},
        {"add to a page without a block", 0, "4",
         [](Document& d) {
             // Page 4 has no block, so one is appended after the location record: kPage has 32
             // lines, the block's two opening lines take 32 and 33, and the text starts at 34.
             return new AddElementCommand(d, "4", L({"text", "1", "2", "0", "Hi"}));
         },
         "Add Text", kPage + L({"{BOP", "4", "text", "1", "2", "0", "Hi", "}EOP"}), 34, "4"},
        {"remove", 6, "0", [](Document& d) { return new RemoveElementCommand(d, 6); }, "Remove",
         edited(kPage, 6, 5, {}), 0, "0"},
        {"clone with the offset", 2, "0",
         [](Document& d) { return new CloneElementCommand(d, 2, "0", true); }, "Clone",
         edited(kPage, 17, 0, L({"gumppic", "15", "10", "13BE.bmp"})), 17, "0"},
        {"clone to a block before the original", 20, "0",
         [](Document& d) { return new CloneElementCommand(d, 20, "0", false); }, "Clone",
         edited(kPage, 17, 0, kPage.mid(20, 8)), 17, "0"},
        {"move", 6, "0",
         [](Document& d) { return new MoveElementCommand(d, 6, 41, 59, MoveElementCommand::Origin::Panel); },
         "Move", edited(kPage, 7, 2, L({"41", "59"})), 6, "0"},
        {"resize a frame", 11, "0", [](Document& d) { return new ResizeFrameCommand(d, 11, 300, 200); },
         "Resize", edited(kPage, 15, 2, L({"300", "200"})), 11, "0"},
        {"change the picture", 2, "0", [](Document& d) { return new ChangePictureCommand(d, 2, "0A00.bmp"); },
         "Change Image", edited(kPage, 5, 1, L({"0A00.bmp"})), 2, "0"},
        {"change text and hue", 6, "0",
         [](Document& d) { return new ChangeTextCommand(d, 6, "1152", "Sell"); }, "Change Text",
         edited(kPage, 9, 2, L({"1152", "Sell"})), 6, "0"},
        {"change button options", 20, "1",
         [](Document& d) { return new ChangeButtonOptionsCommand(d, 20, "0", "3", ""); }, "Button Options",
         edited(kPage, 24, 4, L({"0", "3", "0", ""})), 20, "1"},
        {"send to back", 11, "0",
         [](Document& d) {
             // The back is the first place in the block, right after its two opening lines.
             // Reordering clears the selection, since the old index now points into another
             // record.
             return new ReorderElementCommand(d, 11, "0", ReorderElementCommand::Placement::Back);
         },
         "Send to Back", L({"{BOP", "0"}) + kPage.mid(11, 6) + gump + text + kPage.mid(17), 0, "0"},
        {"send to front", 2, "0",
         [](Document& d) {
             // The front is the last place in the block, just before its end line.
             return new ReorderElementCommand(d, 2, "0", ReorderElementCommand::Placement::Front);
         },
         "Send to Front", L({"{BOP", "0"}) + text + kPage.mid(11, 6) + gump + kPage.mid(17), 0, "0"},
        {"set the location", 0, "0",
         [](Document& d) { return new SetSettingsRecordCommand(d, "LOCATION", "7", "8"); },
         "Location on Screen", edited(kPage, 30, 2, L({"7", "8"})), 0, "0"},
        {"set misc, appended", 0, "0",
         [](Document& d) { return new SetSettingsRecordCommand(d, "MISC", "1", "0"); }, "Misc Dialog",
         kPage + L({"MISC", "1", "0"}), 0, "0"},
        {"replace the whole list", 6, "1",
         [](Document& d) {
             // The current page stays 1 although the new list has no block for it; only the
             // selection is cleared.
             return new ReplaceListCommand(d, L({"{BOP", "0", "}EOP"}), "Import");
         },
         "Import", L({"{BOP", "0", "}EOP"}), 0, "1"},
        {"switch to a page without a block", 0, "0",
         [](Document& d) { return new AddPageBlockCommand(d, "2"); }, "Page 2",
         kPage + L({"{BOP", "2", "}EOP"}), 0, "2"},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        Document d;
        d.reset(kPage);
        d.setCurrentPage(c.page);
        d.setSelection(c.selection);
        // Pushing also applies the command, so the list can be checked right away.
        d.push(c.make(d));
        EXPECT_EQ(d.lines(), c.after);
        EXPECT_EQ(d.selection(), c.selectionAfter);
        EXPECT_EQ(d.currentPage(), c.pageAfter);
        EXPECT_EQ(d.history().undoText(), c.undoText);
        EXPECT_TRUE(d.isModified());

        // Page 9 belongs to neither state, so the undo has to restore the page and selection
        // recorded with the command instead of keeping the current ones.
        d.setCurrentPage("9"); // the user went elsewhere meanwhile
        d.undo();
        EXPECT_EQ(d.lines(), kPage);
        EXPECT_EQ(d.selection(), c.selection);
        EXPECT_EQ(d.currentPage(), QString(c.page));
        // With the only step undone, the document is back at the state it was reset to, which
        // counts as clean.
        EXPECT_FALSE(d.isModified());

        d.redo();
        // Redo has to give the same list, selection and page as the first run, although it starts
        // from what undo restored.
        EXPECT_EQ(d.lines(), c.after);
        EXPECT_EQ(d.selection(), c.selectionAfter);
        EXPECT_EQ(d.currentPage(), c.pageAfter);
    }
}

TEST(DocumentCommands, EditsThatChangeNothingLeaveNoStep)
{
    Document d;
    d.reset(kPage);
    // The text already stands at 40, 60, and the picture and location below likewise get the
    // values they have.
    d.push(new MoveElementCommand(d, 6, 40, 60, MoveElementCommand::Origin::Panel));
    d.push(new ChangePictureCommand(d, 2, "13BE.bmp"));
    d.push(new SetSettingsRecordCommand(d, "LOCATION", "10", "20"));
    d.push(new ReorderElementCommand(d, 2, "0", ReorderElementCommand::Placement::Back)); // already first
    d.push(new RemoveElementCommand(d, 0));                                               // no record there
    // Such commands are not kept as steps, so the user never meets an undo without effect.
    EXPECT_EQ(d.history().count(), 0);
    EXPECT_FALSE(d.isModified());
    EXPECT_EQ(d.lines(), kPage);
}

TEST(DocumentCommands, RefusedValuesChangeNothing)
{
    Document d;
    d.reset(kPage);
    // The list is flat, so a value stands on a line of its own. A text equal to a block's end word
    // or a reply equal to a kind word could be taken for structure, and is refused with an error.
    EXPECT_THROW(d.push(new ChangeTextCommand(d, 6, "0", "}EOP")), Error);
    EXPECT_THROW(d.push(new ChangeButtonOptionsCommand(d, 20, "1", "0", "button")), Error);
    EXPECT_EQ(d.lines(), kPage);
    // A refused command must not leave a step behind either.
    EXPECT_EQ(d.history().count(), 0);
}

TEST(DocumentCommands, LaterKindsAreAddedWithTheFormatLineAndEditedFieldByField)
{
    const QStringList check = L({"checkbox", "5", "6", "210", "211", "0", "1"});
    const QStringList html = L({"htmlgump", "0", "0", "200", "100", "1", "0", "<b>Text</b>"});
    const QStringList later = L({"MORVANE FORMAT 2", "{BOP", "0"}) + check + L({"}EOP"}); // check box at 3
    const CommandCase cases[] = {
        {"the first later kind brings the format line", 6, "0",
         [&](Document& d) { return new AddElementCommand(d, "0", check); }, "Add checkbox",
         L({"MORVANE FORMAT 2"}) + edited(kPage, 17, 0, check), 18, "0"},
        {"a later kind on a page without a block", 0, "3",
         [&](Document& d) { return new AddElementCommand(d, "3", html); }, "Add htmlgump",
         L({"MORVANE FORMAT 2"}) + kPage + L({"{BOP", "3"}) + html + L({"}EOP"}), int(kPage.size()) + 3, "3"},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        Document d;
        d.reset(kPage);
        d.setCurrentPage(c.page);
        d.setSelection(c.selection);
        d.push(c.make(d));
        EXPECT_EQ(d.lines(), c.after);
        EXPECT_EQ(d.selection(), c.selectionAfter);
        EXPECT_EQ(d.history().undoText(), c.undoText);
        // The format line and the record form one step, so a single undo takes both away again.
        EXPECT_EQ(d.history().count(), 1);
        d.undo();
        EXPECT_EQ(d.lines(), kPage);
    }

    Document d;
    d.reset(later);
    d.push(new AddElementCommand(d, "0", html)); // the line is there already
    EXPECT_EQ(d.lines(), L({"MORVANE FORMAT 2", "{BOP", "0"}) + check + html + L({"}EOP"}));
    d.push(new ChangeFieldsCommand(d, 10, L({"1", "2", "30", "40", "0", "1", "Hi"})));
    EXPECT_EQ(d.lines().mid(10, 8), L({"htmlgump", "1", "2", "30", "40", "0", "1", "Hi"}));
    EXPECT_EQ(d.history().undoText(), "Properties");
    // A later kind's size stands where its fields say.
    d.push(new ResizeFrameCommand(d, 10, 31, 41, 3));
    EXPECT_EQ(d.lines().mid(10, 5), L({"htmlgump", "1", "2", "31", "41"}));
    // More values than the record has fields, or a structure word, change nothing.
    const QStringList before = d.lines();
    // A check box has six fields; a seventh value would run over the kind word of the next record.
    EXPECT_THROW(d.push(new ChangeFieldsCommand(d, 3, L({"1", "2", "3", "4", "5", "6", "7"}))), Error);
    // Here the number of values fits, but radio is itself a kind word.
    EXPECT_THROW(d.push(new ChangeFieldsCommand(d, 3, L({"1", "2", "3", "4", "5", "radio"}))), Error);
    EXPECT_EQ(d.lines(), before);
    // A project whose values would read as the new words takes no later kind.
    d.reset(L({"{BOP", "0", "text", "0", "0", "95", "radio", "}EOP"}));
    EXPECT_THROW(d.push(new AddElementCommand(d, "0", check)), Error);
    EXPECT_EQ(d.lines(), L({"{BOP", "0", "text", "0", "0", "95", "radio", "}EOP"}));
    EXPECT_EQ(d.history().count(), 0);
}

TEST(DocumentCommands, NudgesAndOneDragMergeIntoOneStep)
{
    using Origin = MoveElementCommand::Origin;
    Document d;
    d.reset(kPage);
    // The drag number tells one drag from the next. Nudges leave it at 0.
    auto move = [&d](int record, int x, int y, Origin origin, int drag = 0) {
        d.push(new MoveElementCommand(d, record, x, y, origin, drag));
    };
    // Three nudges of one element: one step.
    move(6, 41, 60, Origin::Nudge);
    move(6, 42, 60, Origin::Nudge);
    move(6, 42, 61, Origin::Nudge);
    EXPECT_EQ(d.history().count(), 1);
    // A drag of the same element is a step of its own, all its moves one step.
    move(6, 50, 70, Origin::Drag, 1);
    move(6, 55, 75, Origin::Drag, 1);
    EXPECT_EQ(d.history().count(), 2);
    // The next drag, and a nudge of another element, start new steps.
    move(6, 60, 80, Origin::Drag, 2);
    move(2, 6, 0, Origin::Nudge);
    // The steps are the merged nudges, drag 1, drag 2 and the nudge of the picture.
    EXPECT_EQ(d.history().count(), 4);
    EXPECT_EQ(d.lines().mid(7, 2), L({"60", "80"}));

    d.undo();
    d.undo();
    // Two undos took back the picture's nudge and drag 2, so the text is where drag 1 ended.
    EXPECT_EQ(d.lines().mid(7, 2), L({"55", "75"}));
    d.undo();
    // One undo reverses both moves of drag 1 and returns to the end of the nudges, not to 50, 70.
    EXPECT_EQ(d.lines().mid(7, 2), L({"42", "61"}));
    d.undo();
    EXPECT_EQ(d.lines(), kPage);

    // A drag that ends where it began leaves no step.
    Document back;
    back.reset(kPage);
    back.push(new MoveElementCommand(back, 6, 70, 70, Origin::Drag, 3));
    back.push(new MoveElementCommand(back, 6, 40, 60, Origin::Drag, 3));
    // The second move merges with the first, and the result equals the start at 40, 60, so the
    // step is dropped.
    EXPECT_EQ(back.history().count(), 0);
    EXPECT_EQ(back.lines(), kPage);
    EXPECT_FALSE(back.isModified());
}

TEST(DocumentCommands, CleanStateFollowsSaves)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Shop.MVN");
    Document d;
    EXPECT_EQ(d.displayName(), QString("Untitled"));
    d.reset(kPage);
    EXPECT_FALSE(d.isModified());
    d.push(new RemoveElementCommand(d, 2));
    EXPECT_TRUE(d.isModified());
    d.undo();
    EXPECT_FALSE(d.isModified());
    // Saving after the redo makes the list without the picture the clean state, in place of the
    // one set by reset().
    d.redo();
    d.saveAs(path);
    EXPECT_FALSE(d.isModified());
    EXPECT_EQ(d.displayName(), QString("Shop.MVN"));
    EXPECT_EQ(project_file::read(path), d.lines());
    // Undoing past the save modifies again; saving writes the list as it now is.
    d.undo();
    // Modified means different from the saved state, so going back in the history counts as well
    // as going on.
    EXPECT_TRUE(d.isModified());
    // Writes to the path that saveAs() stored.
    d.save();
    EXPECT_EQ(project_file::read(path), kPage);
    // A merged nudge never folds into the saved step.
    d.push(new MoveElementCommand(d, 6, 41, 60, MoveElementCommand::Origin::Nudge));
    d.save();
    // Same element and same origin would normally merge. Merged here, the undo below would jump
    // from 42 to 40 and the saved state at 41 could no longer be reached.
    d.push(new MoveElementCommand(d, 6, 42, 60, MoveElementCommand::Origin::Nudge));
    EXPECT_TRUE(d.isModified());
    d.undo();
    EXPECT_FALSE(d.isModified());
    EXPECT_EQ(d.lines().mid(7, 2), L({"41", "60"}));
    // Starting over empties the history.
    d.reset(L({"{BOP", "0", "}EOP"}), path);
    // The path was passed along, yet the old steps are gone: they refer to lines of the former
    // list.
    EXPECT_FALSE(d.history().canUndo());
    EXPECT_FALSE(d.isModified());
    EXPECT_EQ(d.selection(), 0);
    EXPECT_EQ(d.currentPage(), QString("0"));
}

TEST(DocumentCommands, FailedSaveKeepsTheModifiedState)
{
    Document d;
    d.reset(kPage);
    d.push(new RemoveElementCommand(d, 2));
    // The folder does not exist, so the file cannot be created.
    EXPECT_THROW(d.saveAs("/nonexistent-folder/x/Shop.MVN"), Error);
    EXPECT_TRUE(d.isModified());
    // The path is taken over only after a successful write, or the next save() would aim at a file
    // that was never made.
    EXPECT_TRUE(d.filePath().isEmpty());
}
