// Copy, Cut, Paste and Duplicate: the designer's records through the clipboard and back,
// records through Sphere script text and back, script lines from a text editor, the
// place and ids of pasted elements, each paste one step.
#include "string_lists.h"
#include "designer_fixture.h"

#include "common/error.h"
#include "editing/clipboard_records.h"
#include "editing/document_editor.h"
#include "rendering/image_library.h"

#include <QClipboard>
#include <QMimeData>

using namespace morvane;
using morvane::test::child;
using morvane::test::Designer;

namespace {

using morvane::test::L;

// The file name is the hexadecimal form of the picture's number in a script: 13BE is 5054, so a
// record holding 13BE.bmp and the line "gumppic 10 20 5054" name the same picture.
const QStringList kPicture = L({"gumppic", "10", "20", "13BE.bmp"});
const QStringList kText = L({"text", "30", "40", "95", "Sell"});
// After the kind come x, y, two picture numbers, then the state (1 is checked), the id 4 and the
// group 2. The paste test relies on the last three.
const QStringList kRadio = L({"radio", "5", "5", "208", "209", "1", "4", "2"});
const QStringList kBox = L({"checkertrans", "0", "0", "50", "60"});

} // namespace

TEST(ClipboardRecords, RecordsSurviveThePayloadAndTheScriptText)
{
    const QList<QList<QStringList>> cases = {{kPicture}, {kPicture, kText}, {kText, kRadio, kBox}};
    ImageLibrary library;
    for (const auto& records : cases) {
        SCOPED_TRACE(records.size());
        EXPECT_EQ(recordsFromPayload(recordsPayload(records)), records);
        const QString script = recordsScript(records, library);
        ASSERT_FALSE(script.isEmpty());
        // recordsFromScript reports through this list, so an empty list after the call means that
        // every line the export wrote was read back without complaint.
        QStringList messages;
        EXPECT_EQ(recordsFromScript(script, library, messages), records);
        EXPECT_TRUE(messages.isEmpty()) << messages.join("; ").toStdString();
    }
}

TEST(ClipboardRecords, ScriptLinesFromATextEditorBecomeElements)
{
    ImageLibrary library;
    QStringList messages;
    // Layout lines without a dialog header, as copied out of a script.
    EXPECT_EQ(recordsFromScript("gumppic 10 20 5054\nresizepic 0 0 5054 100 80\ncheckertrans 0 0 50 60\n",
                                library, messages)
                  .mid(0, 1),
              QList<QStringList>({kPicture}));
    // A line the import cannot read is named in the messages, the rest is taken.
    messages.clear();
    const auto records = recordsFromScript("gumppic 10 20 5054\nnonsense here\n", library, messages);
    // Stops the test here on an empty result, because first() may not be called on an empty list.
    ASSERT_FALSE(records.isEmpty());
    EXPECT_EQ(records.first(), kPicture);
    EXPECT_FALSE(messages.isEmpty());
}

// Each paste lands just before the closing line of the current page's block. In the second case
// the picture at 10,20 is already on page 0, so the whole group moves by 10: the picture to 20,30
// and the radio from 5,5 to 15,15. The radio's id 4 is in use and becomes 5, and its state drops
// to 0 while its group stays 2.
TEST(ClipboardRecords, PasteKeepsThePlaceWhenFreeElseMovesBy10AndRenumbers)
{
    const QStringList start = L({"MORVANE FORMAT 2", "{BOP", "0"}) + kPicture + kRadio + L({"}EOP"});
    const struct {
        const char* name;
        const char* page;
        QList<QStringList> records;
        QStringList added; // the lines the paste adds at the end of the page's block
    } cases[] = {
        {"a free place is kept", "0", {L({"gumppic", "70", "80", "13BE.bmp"})},
         L({"gumppic", "70", "80", "13BE.bmp"})},
        {"a taken place moves all by 10; a radio copy takes the next id, unchecked", "0",
         {kPicture, kRadio},
         L({"gumppic", "20", "30", "13BE.bmp", "radio", "15", "15", "208", "209", "0", "5", "2"})},
        {"another page keeps the place", "1", {kPicture}, kPicture},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Document d;
        d.reset(start);
        DocumentEditor editor(d);
        editor.switchPage(c.page);
        // Taken after the page switch, since switching to page 1 adds its missing block as a step
        // of its own. The single undo below must take back the paste and leave that block.
        const QStringList before = d.lines();
        editor.paste(c.records);
        EXPECT_EQ(d.history().undoText(), "Paste");
        const int end = d.list().findBlockEnd(c.page);
        EXPECT_EQ(d.lines().mid(end - c.added.size(), c.added.size()), c.added);
        EXPECT_EQ(d.selectedRecords().size(), c.records.size());
        // The selection's first index is the first pasted line. In the second case 12 lines go in
        // at index 15, the closing line moves to 27, and 27 - 12 gives 15 again.
        EXPECT_EQ(d.selection(), end - c.added.size());
        d.undo();
        EXPECT_EQ(d.lines(), before);
    }
}

// The list starts without a format line, and pasting a checkertrans record puts one at the top,
// which pushes the other lines down by one. One undo has to remove both the record and that line.
TEST(ClipboardRecords, PastingALaterKindIntoAnOlderListSwitchesItsFormatOnInTheSameStep)
{
    Document d;
    d.reset(L({"{BOP", "0", "}EOP"}));
    DocumentEditor editor(d);
    editor.paste({kBox});
    EXPECT_EQ(d.lines(), L({"MORVANE FORMAT 2", "{BOP", "0"}) + kBox + L({"}EOP"}));
    d.undo();
    EXPECT_EQ(d.lines(), L({"{BOP", "0", "}EOP"}));
}

TEST(Clipboard, CopySwitchPagePasteAndCutGoThroughTheSystemClipboard)
{
    Designer d([](Designer& d) { d.writePicture("DATA/13BE.bmp", QSize(20, 20)); });
    d.load(L({"{BOP", "0"}) + kPicture + kText + L({"}EOP"}));
    d.w->selectAll();
    child<QAction>(d.w, "Copy1")->trigger();
    // The clipboard owns this object and may replace it when its content changes, so the pointer
    // serves only the checks up to the next copy; the check after Cut asks for it again.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat(kRecordsMimeType));
    EXPECT_TRUE(data->text().contains("gumppic 10 20 5054")) << data->text().toStdString();
    // Page 1, then paste: both at their places, selected, one step.
    child<QSpinBox>(d.w, "CSpinEdit3")->setValue(1);
    // Counted after the spin box has changed the page, so the step that adds page 1's block is not
    // taken for part of the paste.
    const int steps = d.w->document().history().count();
    child<QAction>(d.w, "Paste1")->trigger();
    EXPECT_EQ(d.lines(), L({"{BOP", "0"}) + kPicture + kText + L({"}EOP", "{BOP", "1"}) + kPicture + kText +
                             L({"}EOP"}));
    EXPECT_EQ(d.w->document().history().count(), steps + 1);
    EXPECT_EQ(d.w->document().selectedRecords(), QList<int>({14, 18}));
    // Pasting again on the same page moves the copies by 10.
    child<QAction>(d.w, "Paste1")->trigger();
    EXPECT_EQ(d.lines().mid(23, 4), L({"gumppic", "20", "30", "13BE.bmp"}));
    // Duplicate does the same without the clipboard; Cut removes and keeps them.
    d.w->undo();
    child<QAction>(d.w, "Duplicate1")->trigger();
    EXPECT_EQ(d.lines().mid(23, 4), L({"gumppic", "20", "30", "13BE.bmp"}));
    EXPECT_EQ(d.w->document().history().undoText(), "Duplicate");
    child<QAction>(d.w, "Cut1")->trigger();
    EXPECT_EQ(d.w->document().history().undoText(), "Cut");
    EXPECT_EQ(d.lines().size(), 23 + 1);
    EXPECT_EQ(recordsFromPayload(QGuiApplication::clipboard()->mimeData()->data(kRecordsMimeType)),
              QList<QStringList>({L({"gumppic", "20", "30", "13BE.bmp"}), L({"text", "40", "50", "95", "Sell"})}));
    EXPECT_TRUE(d.questions.errors.isEmpty());
}

// Three values are refused: one equal to the line that closes a page block, one with a carriage
// return inside, and an x that is no number. A good picture comes first in each paste, so the
// unchanged list and empty history show that records are not added one by one until the bad one is
// met.
TEST(ClipboardRecords, ARecordWhoseValueReadsAsStructureIsRefusedWhole)
{
    const QStringList start = L({"{BOP", "0", "}EOP"});
    for (const QStringList& bad : {L({"text", "1", "2", "95", "}EOP"}), L({"text", "1", "2", "95", "a\rb"}),
                                   L({"gumppic", "x", "2", "A.bmp"})}) {
        SCOPED_TRACE(bad.join(' ').toStdString());
        Document d;
        d.reset(start);
        DocumentEditor editor(d);
        EXPECT_THROW(editor.paste({kPicture, bad}), Error);
        EXPECT_EQ(d.lines(), start);
        EXPECT_EQ(d.history().count(), 0);
    }
}
