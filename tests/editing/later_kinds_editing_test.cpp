// The later element kinds in the designer: the Insert menu, the property dialog, the
// Modify panel's place and size, Change Image, the "More" brush and the commands every
// element shares.
#include "designer_fixture.h"

#include "document/element_kinds.h"
#include "editing/element_properties_dialog.h"
#include "editing/picture_picker_dialog.h"
#include "hues/text_colour_dialog.h"
#include "widgets/number_edit_widget.h"
#include "widgets/picture_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>

using namespace morvane;
using morvane::test::child;
using morvane::test::Designer;
using morvane::test::pick;

namespace {

// One element of every later kind on page 0, none overlapping another.
// clang-format off
const QStringList kEvery = {"MORVANE FORMAT 2", "{BOP", "0",
    "gumppichue", "10", "10", "AB.bmp", "33",
    "gumppictiled", "10", "30", "40", "20", "AB.bmp",
    "checkertrans", "60", "10", "30", "30",
    "htmlgump", "100", "10", "80", "40", "1", "0", "<b>Hi</b>",
    "dhtmlgump", "100", "60", "80", "40", "0", "1", "Hi",
    "croppedtext", "10", "60", "50", "16", "95", "Crop",
    "dcroppedtext", "10", "80", "50", "16", "95", "Crop2",
    "textentry", "200", "10", "60", "18", "0", "1", "Entry",
    "dtextentry", "200", "30", "60", "18", "0", "2", "E2",
    "textentrylimited", "200", "50", "60", "18", "0", "3", "10", "E3",
    "dtextentrylimited", "200", "70", "60", "18", "0", "4", "10", "E4",
    "checkbox", "10", "110", "210", "211", "0", "5",
    "radio", "40", "110", "208", "209", "1", "6", "0",
    "tilepic", "70", "110", "3821",
    "tilepichue", "120", "110", "3821", "33",
    "}EOP"};
// clang-format on

// Where each record of kEvery starts, in selection list order, and how long it is.
const struct {
    const char* kind;
    // Index of the kind's word in kEvery, so field n of the record stands at at + n. The tests
    // select records by this same number.
    int at;
    // Counts the kind's word along with its fields, so at + length is where the next record
    // starts: 3 + 5 = 8, the tiled picture. A record changed in kEvery shifts each later row.
    int length;
    // True where the record holds a width and a height, which then stand at offsets 3 and 4. The
    // Modify panel is expected to show its two size boxes for just these kinds.
    bool size;
} kRecords[] = {
    {"gumppichue", 3, 5, false},       {"gumppictiled", 8, 6, true},       {"checkertrans", 14, 5, true},
    {"htmlgump", 19, 8, true},         {"dhtmlgump", 27, 8, true},         {"croppedtext", 35, 7, true},
    {"dcroppedtext", 42, 7, true},     {"textentry", 49, 8, true},         {"dtextentry", 57, 8, true},
    {"textentrylimited", 65, 9, true}, {"dtextentrylimited", 74, 9, true}, {"checkbox", 83, 7, false},
    {"radio", 90, 8, false},           {"tilepic", 98, 4, false},          {"tilepichue", 102, 5, false},
};

// The library of these tests: a picture for the hued and tiled ones, the switches' art.
void writeLibrary(Designer& d)
{
    // The two pictures share one size and differ in name and colour, so swapping one for the other
    // changes a single line of the project.
    d.writePicture("DATA/AB.bmp", QSize(8, 6), qRgb(200, 40, 40));
    d.writePicture("DATA/CD.bmp", QSize(8, 6), qRgb(40, 200, 40));
    // The file names are the art numbers in hexadecimal: D0 to D3 are 208 to 211, the numbers the
    // radio button and the check box of kEvery use.
    for (const char* art : {"D0", "D1", "D2", "D3"})
        d.writePicture(QStringLiteral("DATA/%1.bmp").arg(art), QSize(16, 16), qRgb(90, 90, 200));
}

// Finds the Insert menu's action by its object name, which is built from the keyword. The check is
// an EXPECT because an ASSERT cannot be used in a function that returns a value.
QAction* insertAction(Designer& d, const QString& keyword)
{
    // Just the first letter changes: "tilepichue" gives "InsertTilepichue". The Add panel's
    // actions follow the same pattern with "AddMore" in front.
    const QString name = "Insert" + keyword.left(1).toUpper() + keyword.mid(1);
    QAction* a = d.w->findChild<QAction*>(name);
    EXPECT_NE(a, nullptr) << name.toStdString();
    return a;
}

// Types into a field of the property dialog the way its editor takes it.
void setField(ElementPropertiesDialog* dialog, const QString& field, const QString& text)
{
    // The field names are the dialog's own ("x", "hue", "text"), not offsets in the record.
    QWidget* editor = dialog->editor(field);
    // A failed ASSERT leaves setField but not the dialog handler that called it, so the remaining
    // edits and the Ok click still run.
    ASSERT_NE(editor, nullptr) << field.toStdString();
    // The text goes into the line edit inside the number field rather than through a numeric
    // setter. That lets a test enter text that is no valid number, such as "" or "99999999999",
    // and see the dialog's answer to it.
    if (auto* number = qobject_cast<NumberEdit*>(editor))
        number->findChild<QLineEdit*>()->setText(text);
    else if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setText(text);
    else if (auto* html = qobject_cast<QPlainTextEdit*>(editor))
        html->setPlainText(text);
    else if (auto* box = qobject_cast<QCheckBox*>(editor))
        box->setChecked(text == "1");
    else
        FAIL() << "no editor for " << field.toStdString();
}

// Answers the property dialog: the edits, then Ok through its button (so a refusal is
// shown and keeps it open) or Cancel.
std::function<int(QDialog*)> properties(QList<std::pair<QString, QString>> edits, bool ok = true)
{
    // The edits are captured by value, because the handler runs later, when the designer opens the
    // dialog and the arguments of properties() are gone.
    return [edits, ok](QDialog* dialog) {
        // The cast is unchecked, so this handler may be registered under "ElementProperties" and
        // no other dialog name.
        auto* p = static_cast<ElementPropertiesDialog*>(dialog);
        // Starting from Rejected makes the result below meaningful: it changes if the Ok click is
        // accepted, and stays Rejected if the dialog refuses the values.
        p->setResult(QDialog::Rejected);
        for (const auto& [field, text] : edits)
            setField(p, field, text);
        // The edits have been typed by now, so a cancelled run shows that typing alone writes
        // nothing.
        if (!ok)
            return int(QDialog::Rejected);
        // Clicking the button runs the dialog's own checks; returning Accepted directly would pass
        // them by.
        child<QPushButton>(p, "OkButton")->click();
        return p->result();
    };
}

// press, move and release together make a drag on the canvas. Points are in the picture widget's
// coordinates, which the tests use as project coordinates one to one.
void press(Designer& d, QPoint at)
{
    QTest::mousePress(child<PictureWidget>(d.w, "Image1"), Qt::LeftButton, Qt::NoModifier, at);
}
void release(Designer& d, QPoint at)
{
    QTest::mouseRelease(child<PictureWidget>(d.w, "Image1"), Qt::LeftButton, Qt::NoModifier, at);
}
void move(Designer& d, QPoint at)
{
    // A move event has no button that caused it, hence NoButton, while the list of held buttons
    // names the left one. That second value is what makes it a drag rather than a hover.
    QMouseEvent event(QEvent::MouseMove, at, child<PictureWidget>(d.w, "Image1")->mapToGlobal(at),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers at once, so the move has been handled before the release that follows it.
    QApplication::sendEvent(child<PictureWidget>(d.w, "Image1"), &event);
}

} // namespace

// Each kind gets a fresh designer and is inserted from the menu. The whole project text is then
// compared, so a stray or missing line anywhere shows up, and undo and redo are run over the same
// step.
TEST(LaterKindsEditing, EveryKindIsInsertedAsOneStepWithTheFormatLine)
{
    const struct {
        const char* kind;
        QStringList fields; // "HUE": the hue picked last in the colour picker
    } cases[] = {
        {"gumppichue", {"0", "0", "AB.bmp", "HUE"}},
        {"gumppictiled", {"0", "0", "100", "100", "AB.bmp"}},
        {"checkertrans", {"0", "0", "100", "100"}},
        {"htmlgump", {"0", "0", "200", "100", "1", "0", "<b>Text</b>"}},
        {"dhtmlgump", {"0", "0", "200", "100", "1", "0", "<b>Text</b>"}},
        {"croppedtext", {"0", "0", "200", "20", "HUE", "Text"}},
        {"dcroppedtext", {"0", "0", "200", "20", "HUE", "Text"}},
        {"textentry", {"0", "0", "200", "20", "HUE", "1", "Text"}},
        {"dtextentry", {"0", "0", "200", "20", "HUE", "1", "Text"}},
        {"textentrylimited", {"0", "0", "200", "20", "HUE", "1", "20", "Text"}},
        {"dtextentrylimited", {"0", "0", "200", "20", "HUE", "1", "20", "Text"}},
        {"checkbox", {"0", "0", "210", "211", "0", "1"}},
        {"radio", {"0", "0", "208", "209", "0", "1", "0"}},
        {"tilepic", {"0", "0", "3821"}},
        {"tilepichue", {"0", "0", "3821", "HUE"}},
        {"verbatim", {"0", "0", "// script line", ""}},
        {"xmfhtmlgump", {"0", "0", "200", "100", "500000", "1", "0"}},
        {"xmfhtmlgumpcolor", {"0", "0", "200", "100", "500000", "1", "0", "31"}},
        {"xmfhtmltok", {"0", "0", "200", "100", "1", "0", "31", "500000", ""}},
        {"buttontileart", {"0", "0", "2328", "2329", "1", "0", "1", "3821", "0", "10", "10", ""}},
        {"tooltip", {"500000", ""}},
    };
    // Ties the table to the list of kinds: a kind added to laterKinds() fails here until it has a
    // row above.
    ASSERT_EQ(std::size(cases), laterKinds().size());
    for (const auto& c : cases) {
        Designer d(writeLibrary);
        // The kinds that name a picture ask for it while being inserted; this answers the picker
        // with AB.bmp. Kinds without a picture leave the answer unused.
        d.questions.dialogs["TForm2"] = pick("AB.bmp");
        const QStringList before = d.lines();
        // Counted before the insertion, so the check below measures what the insertion alone
        // added.
        const int steps = d.w->document().history().count();
        insertAction(d, c.kind)->trigger();
        QStringList record = {c.kind};
        // The picked hue is read from the colour dialog at run time, so the table does not depend
        // on which hue it starts with.
        for (const QString& f : c.fields)
            record.append(f == "HUE" ? QString::number(d.windows.TForm3->pickedHue()) : f);
        EXPECT_EQ(d.lines(), QStringList({"MORVANE FORMAT 2", "{BOP", "0"}) + record + QStringList{"}EOP"})
            << c.kind;
        // The format line and the record must share one step. As two steps, a single undo could
        // leave a format line behind with no element that needs it.
        EXPECT_EQ(d.w->document().history().count(), steps + 1) << c.kind;
        EXPECT_TRUE(d.questions.errors.isEmpty()) << c.kind;
        // The new element is selected and listed.
        EXPECT_EQ(d.w->document().selection(), 3) << c.kind;
        // The record is the project's only element, so it stands first in the list, although its
        // line index is 3 after the format line, "{BOP" and the page number.
        EXPECT_EQ(child<QComboBox>(d.w, "ComboBox1")->currentIndex(), 0) << c.kind;
        d.w->undo();
        EXPECT_EQ(d.lines(), before) << c.kind;
        d.w->redo();
        // The extra 1 is the format line, which redo must bring back too. For tilepic that is 3
        // lines before, 1 for the format and 4 for the record, 8 in all.
        EXPECT_EQ(d.lines().size(), before.size() + 1 + record.size()) << c.kind;
    }
}

// Starts from a project that already has the format line and ids 1 to 6 in use, then inserts two
// kinds that need an id.
TEST(LaterKindsEditing, InsertingNeedsNoSecondFormatLineAndTakesTheNextFreeId)
{
    Designer d(writeLibrary);
    d.load(kEvery);
    // kEvery has no block for page 1, so the first insertion has to add one behind the existing
    // block.
    child<QSpinBox>(d.w, "CSpinEdit3")->setValue(1); // a page of its own
    insertAction(d, "radio")->trigger();
    insertAction(d, "dtextentry")->trigger();
    EXPECT_EQ(d.lines().count("MORVANE FORMAT 2"), 1);
    // The skipped 2 lines are the new block's "{BOP" and its page number. The ids come out as 7
    // and 8: page 0 uses 1 to 6 across entries and switches, so the search for a free id spans
    // pages and kinds.
    EXPECT_EQ(d.lines().mid(kEvery.size() + 2),
              QStringList({"radio", "0", "0", "208", "209", "0", "7", "0", "dtextentry", "0", "0", "200",
                           "20", QString::number(d.windows.TForm3->pickedHue()), "8", "Text", "}EOP"}));
}

// The Add panel is a second way to insert, and must write the same lines in one step as the Insert
// menu does.
TEST(LaterKindsEditing, TheInsertPanelOffersTheLaterKindsUnderMore)
{
    Designer d(writeLibrary);
    // The panel's mode is a setting, and applySettings() has to follow the change before the
    // button is looked for.
    d.w->settings().drawEngine = "(1.1) Insert";
    d.w->applySettings();
    ASSERT_TRUE(d.button("AddMore")->isVisible());
    auto* menu = child<QMenu>(d.w, "AddMoreMenu");
    // One menu entry for each later kind, so a kind added to the list must appear here as well.
    ASSERT_EQ(menu->actions().size(), int(laterKinds().size()));
    child<QAction>(d.w, "AddMoreTilepichue")->trigger();
    EXPECT_EQ(d.lines(), QStringList({"MORVANE FORMAT 2", "{BOP", "0", "tilepichue", "0", "0", "3821",
                                      QString::number(d.windows.TForm3->pickedHue()), "}EOP"}));
    EXPECT_EQ(d.w->document().history().count(), 1);
}

// Without a format line, "radio" can be the plain value of a text element. Adding the line would
// turn that value into an element's keyword, so the insertion has to be refused and the project
// left alone.
TEST(LaterKindsEditing, AProjectWhoseValuesWouldChangeMeaningRefusesTheFirstLaterKind)
{
    Designer d(writeLibrary);
    // "radio" is the text's content here, the seventh line counted from 1, which is the number the
    // error message gives.
    const QStringList old = {"{BOP", "0", "text", "0", "0", "95", "radio", "}EOP"};
    d.load(old);
    const int steps = d.w->document().history().count();
    insertAction(d, "checkbox")->trigger();
    EXPECT_EQ(d.lines(), old);
    EXPECT_EQ(d.w->document().history().count(), steps);
    // An ASSERT, because first() below needs a list that is not empty.
    ASSERT_EQ(d.questions.errors.size(), 1);
    EXPECT_TRUE(d.questions.errors.first().contains("line 7 'radio'"))
        << d.questions.errors.first().toStdString();
    // A cancelled picture adds nothing either.
    d.load({"{BOP", "0", "}EOP"});
    // The picker is cancelled on a project that has no format line yet, so the check below also
    // shows that the line is not written ahead of the picture's choice.
    d.questions.dialogs["TForm2"] = [](QDialog*) { return int(QDialog::Rejected); };
    insertAction(d, "gumppictiled")->trigger();
    EXPECT_EQ(d.lines(), QStringList({"{BOP", "0", "}EOP"}));
}

// Uses resizepic to show that an older kind inserted from this menu adds no format line.
TEST(LaterKindsEditing, TheFirstFourKindsAreInTheInsertMenuToo)
{
    // The frame's picture lives in a folder of its own, so this test writes its own library
    // instead of using writeLibrary.
    Designer d([](Designer& d) { d.writePicture("DATA/resizepic/F.bmp"); });
    d.questions.dialogs["TForm2"] = pick("F.bmp");
    insertAction(d, "resizepic")->trigger();
    EXPECT_EQ(d.lines(), QStringList({"{BOP", "0", "resizepic", "0", "0", "F.bmp", "100", "100", "}EOP"}));
}

// For each kind, types some fields, accepts, and compares the whole project with kEvery changed at
// just the expected offsets. It then undoes the step and repeats the edits with Cancel.
TEST(LaterKindsEditing, ThePropertyDialogWritesEveryChangedFieldAsOneStep)
{
    // Two rows expect something other than what is typed. The croppedtext row enters hue 95, the
    // value already there, so no line is listed for it. The htmlgump row types a line break, which
    // is written as a space because that text takes a single project line.
    const struct {
        const char* kind;
        QList<std::pair<QString, QString>> edits;
        QList<std::pair<int, QString>> lines; // offset in the record, new text
    } cases[] = {
        {"gumppichue", {{"x", "7"}, {"hue", "1152"}}, {{1, "7"}, {4, "1152"}}},
        {"gumppictiled", {{"picture", "CD.bmp"}, {"height", "12"}}, {{5, "CD.bmp"}, {4, "12"}}},
        {"checkertrans", {{"width", "9"}}, {{3, "9"}}},
        {"htmlgump",
         {{"background", "0"}, {"scrollbar", "1"}, {"text", "<i>a\nb</i>"}},
         {{5, "0"}, {6, "1"}, {7, "<i>a b</i>"}}},
        {"dhtmlgump", {{"y", "0"}}, {{2, "0"}}},
        {"croppedtext", {{"text", "Cut short"}, {"hue", "95"}}, {{6, "Cut short"}}},
        {"dcroppedtext", {{"hue", "1153"}}, {{5, "1153"}}},
        {"textentry", {{"id", "12"}, {"text", ""}}, {{6, "12"}, {7, ""}}},
        {"dtextentry", {{"width", "61"}}, {{3, "61"}}},
        {"textentrylimited", {{"limit", "5"}}, {{7, "5"}}},
        {"dtextentrylimited", {{"text", "Name"}}, {{8, "Name"}}},
        {"checkbox", {{"checked", "1"}, {"on", "212"}}, {{5, "1"}, {4, "212"}}},
        {"radio", {{"group", "3"}, {"checked", "0"}}, {{7, "3"}, {5, "0"}}},
        {"tilepic", {{"item", "4000"}}, {{3, "4000"}}},
        {"tilepichue", {{"hue", "0"}}, {{4, "0"}}},
    };
    for (const auto& c : cases) {
        Designer d(writeLibrary);
        d.load(kEvery);
        // Each kind in the table needs a row in kRecords, since the result is dereferenced
        // straight away. The QString makes the comparison go by content; two char pointers would
        // be compared by address.
        const auto r = *std::find_if(std::begin(kRecords), std::end(kRecords),
                                     [&](const auto& k) { return QString(k.kind) == c.kind; });
        ASSERT_TRUE(d.w->selectRecord(r.at)) << c.kind;
        const int steps = d.w->document().history().count();
        d.questions.dialogs["ElementProperties"] = properties(c.edits);
        d.button("EDITOPTIONS")->click();
        // Offsets count from the record's keyword: the new x of gumppichue, offset 1, lands at
        // index 3 + 1 = 4.
        QStringList expected = kEvery;
        for (const auto& [offset, text] : c.lines)
            expected[r.at + offset] = text;
        EXPECT_EQ(d.lines(), expected) << c.kind;
        EXPECT_TRUE(d.questions.errors.isEmpty()) << c.kind;
        // Rows with several edits still add a single step, so one undo is enough to restore the
        // project below.
        EXPECT_EQ(d.w->document().history().count(), steps + 1) << c.kind;
        d.w->undo();
        EXPECT_EQ(d.lines(), kEvery) << c.kind;

        // Cancel writes nothing, whatever was typed.
        d.questions.dialogs["ElementProperties"] = properties(c.edits, false);
        // The record is selected again after the undo, so the cancelled dialog is sure to open on
        // the same element.
        ASSERT_TRUE(d.w->selectRecord(r.at));
        d.button("EDITOPTIONS")->click();
        EXPECT_EQ(d.lines(), kEvery) << c.kind;
        // index() is compared rather than count(), because the undone step is still counted. A
        // write by the cancelled dialog would replace that step, leaving the count at steps + 1,
        // but would move the index on from steps.
        EXPECT_EQ(d.w->document().history().index(), steps) << c.kind;
    }
}

// Each case spoils one field of the html box and presses Ok. The project must stay as it was, with
// exactly one error naming the trouble.
TEST(LaterKindsEditing, ThePropertyDialogRefusesBadValuesAndStaysOpen)
{
    // The cases cover three kinds of refusal: text that is no usable integer, a valid integer that
    // makes the box too big to draw, and text equal to a word with a meaning in the project file.
    const struct {
        const char* what;
        QList<std::pair<QString, QString>> edits;
        // A part of the expected message; the check uses contains(), so the wording around it is
        // free.
        const char* message;
    } cases[] = {
        {"an empty number", {{"y", ""}}, "Y: '' is not a valid integer value"},
        {"a negative number", {{"x", "-4"}}, "X: '-4' is not a valid integer value"},
        {"a number too big", {{"width", "99999999999"}}, "Width: '99999999999' is not a valid integer value"},
        {"a box beyond the picture limits", {{"width", "20000"}}, "too large"},
        {"a structure word", {{"text", "}EOP"}}, "'}EOP' is a word the project file uses"},
        {"a later kind's word", {{"text", "radio"}}, "'radio' is a word the project file uses"},
    };
    for (const auto& c : cases) {
        Designer d(writeLibrary);
        d.load(kEvery);
        ASSERT_TRUE(d.w->selectRecord(19)); // the html box
        d.questions.dialogs["ElementProperties"] = properties(c.edits);
        d.button("EDITOPTIONS")->click();
        EXPECT_EQ(d.lines(), kEvery) << c.what;
        // Exactly one error: the refusal is not repeated, and the handler returns instead of
        // pressing Ok again.
        ASSERT_EQ(d.questions.errors.size(), 1) << c.what;
        EXPECT_TRUE(d.questions.errors.first().contains(c.message))
            << d.questions.errors.first().toStdString();
    }
}

TEST(LaterKindsEditing, ThePropertyDialogKeepsFieldsItDidNotTouchAndPicksArt)
{
    Designer d(writeLibrary);
    QStringList lines = kEvery;
    // Offset 6 of a check box is its id. Such a value would be refused if typed into a number
    // field, yet it must survive an Ok that changes something else.
    lines[83 + 6] = "<id>"; // the check box's id is no number
    d.load(lines);
    ASSERT_TRUE(d.w->selectRecord(83));
    // "Pick..." of the checked art takes the picker's picture by its art number.
    d.questions.dialogs["TForm2"] = pick("D1.bmp");
    // Written out instead of using properties(), because a picker has to be opened from inside the
    // dialog before Ok.
    d.questions.dialogs["ElementProperties"] = [](QDialog* dialog) {
        auto* p = static_cast<ElementPropertiesDialog*>(dialog);
        EXPECT_EQ(p->windowTitle(), "Check Box (checkbox)");
        // This opens the picture picker on top of the property dialog, answered by the handler
        // registered just above.
        p->pickButton("on")->click();
        child<QPushButton>(p, "OkButton")->click();
        return p->result();
    };
    d.button("EDITOPTIONS")->click();
    QStringList expected = lines;
    // D1 is 209 in hexadecimal, so the field gets the art's number and not the file's name.
    expected[83 + 4] = "209";
    EXPECT_EQ(d.lines(), expected);
    // A double click on the element opens the same dialog.
    d.questions.shown.clear();
    d.questions.dialogs["ElementProperties"] = properties({{"x", "12"}});
    // The check box stands at 10, 110, so this point is 3 pixels inside its picture, clear of the
    // other elements.
    QTest::mouseDClick(child<PictureWidget>(d.w, "Image1"), Qt::LeftButton, Qt::NoModifier, QPoint(13, 113));
    EXPECT_TRUE(d.questions.shown.contains("ElementProperties"));
    // The record keeps its place at 83 and only its x differs, so the double click opened the
    // dialog for the element under the pointer.
    EXPECT_EQ(d.lines().mid(83, 3), QStringList({"checkbox", "12", "110"}));
}

// Walks the selection list by position, checks which controls the panel shows for each kind, then
// edits place and size through the spin boxes.
TEST(LaterKindsEditing, TheModifyPanelShowsAndEditsPlaceAndSizeOfEveryKind)
{
    Designer d(writeLibrary);
    d.load(kEvery);
    // One list entry for each record, in the same order as kRecords; the loop relies on this when
    // it uses one position for both.
    ASSERT_EQ(d.labels().size(), int(std::size(kRecords)));
    for (int position = 0; position < int(std::size(kRecords)); ++position) {
        const auto& r = kRecords[position];
        d.choose(position);
        ASSERT_EQ(d.w->document().selection(), r.at) << r.kind;
        // CSpinEdit6 is the width and CSpinEdit5 the height, as the values compared below show.
        EXPECT_EQ(d.find<QWidget>("CSpinEdit6")->isVisible(), r.size) << r.kind;
        EXPECT_EQ(d.find<QWidget>("CSpinEdit5")->isVisible(), r.size) << r.kind;
        EXPECT_TRUE(d.find<QWidget>("EDITOPTIONS")->isVisible()) << r.kind;
        // "text" also matches the cropped texts and the text entries, and "html" both html kinds.
        // What remains has a picture to change: the hued and tiled pictures, the two switches and
        // the two items.
        const bool art = QString(r.kind) != "checkertrans" && !QString(r.kind).contains("html") &&
                         !QString(r.kind).contains("text");
        EXPECT_EQ(d.find<QWidget>("CHANGEIMAGE")->isVisible(), art) << r.kind;
        // The panel shows the record's own numbers.
        d.w->refreshPanel();
        // kEvery can still be used here although earlier rounds changed the project, because this
        // round's record has not been edited yet.
        EXPECT_EQ(child<QSpinBox>(d.w, "CSpinEdit1")->value(), kEvery[r.at + 1].toInt()) << r.kind;
        if (r.size) {
            EXPECT_EQ(child<QSpinBox>(d.w, "CSpinEdit6")->value(), kEvery[r.at + 3].toInt()) << r.kind;
            EXPECT_EQ(child<QSpinBox>(d.w, "CSpinEdit5")->value(), kEvery[r.at + 4].toInt()) << r.kind;
            // "Options" has a row of its own below the size.
            EXPECT_GT(d.find<QWidget>("EDITOPTIONS")->y(), d.find<QWidget>("CSpinEdit5")->y()) << r.kind;
        }
        // Taken from the project and not from kEvery: the designer is shared by the rounds, so the
        // earlier records already hold their new numbers.
        const QStringList before = d.lines();
        child<QSpinBox>(d.w, "CSpinEdit1")->setValue(3);
        child<QSpinBox>(d.w, "CSpinEdit2")->setValue(4);
        QStringList expected = before;
        expected[r.at + 1] = "3";
        expected[r.at + 2] = "4";
        if (r.size) {
            // Distinct values for width and height, so a panel that mixed up the two fields would
            // fail.
            child<QSpinBox>(d.w, "CSpinEdit6")->setValue(77);
            child<QSpinBox>(d.w, "CSpinEdit5")->setValue(66);
            expected[r.at + 3] = "77";
            expected[r.at + 4] = "66";
        }
        EXPECT_EQ(d.lines(), expected) << r.kind;
    }
}

TEST(LaterKindsEditing, TheModifyPanelRefusesASizeThatCannotBeDrawn)
{
    // In this older record the size stands at offsets 4 and 5, after the picture's name, and there
    // is no format line.
    const QStringList frame = {"{BOP", "0", "resizepic", "0", "0", "F.bmp", "100", "60", "}EOP"};
    const struct {
        QStringList lines;
        int record;
        const char* edit;
        int value;
        const char* message;
    } cases[] = {
        {kEvery, 19, "CSpinEdit6", 99999, "Htmlgump at 100 10"},   // a box beyond the picture limits
        {kEvery, 35, "CSpinEdit5", 20000, "Croppedtext at 10 60"}, // the same for its height
        {frame, 2, "CSpinEdit6", 70000, "a frame of 70000 x 60"},  // a frame beyond the frame limits
    };
    for (const auto& c : cases) {
        Designer d(writeLibrary);
        d.load(c.lines);
        ASSERT_TRUE(d.w->selectRecord(c.record));
        child<QSpinBox>(d.w, c.edit)->setValue(c.value);
        // The refused size must leave the project untouched, including the record's other fields.
        EXPECT_EQ(d.lines(), c.lines) << c.edit;
        ASSERT_EQ(d.questions.errors.size(), 1) << c.edit;
        EXPECT_TRUE(d.questions.errors.first().contains(c.message))
            << d.questions.errors.first().toStdString();
        // Boxes and frames have separate limits, but both messages must say this.
        EXPECT_TRUE(d.questions.errors.first().contains("too large"))
            << d.questions.errors.first().toStdString();
        // The panel shows the size the record kept.
        d.w->refreshPanel();
        // Compared with the refused value instead of the kept one, which differs from row to row:
        // 80, 16 and 100.
        EXPECT_NE(child<QSpinBox>(d.w, c.edit)->value(), c.value) << c.edit;
    }
}

// Change Image acts in two ways: a kind with a picture name takes the picker's file directly,
// while switches and items, which hold art numbers, open the property dialog.
TEST(LaterKindsEditing, ChangeImageTakesAPictureOrOpensTheProperties)
{
    Designer d(writeLibrary);
    d.load(kEvery);
    d.questions.dialogs["TForm2"] = pick("CD.bmp");
    ASSERT_TRUE(d.w->selectRecord(8)); // the tiled picture: its picture is the last field
    d.button("CHANGEIMAGE")->click();
    QStringList expected = kEvery;
    // The picture of a gumppictiled record is at offset 5, behind its place and size. Those four
    // numbers must stay as they are.
    expected[8 + 5] = "CD.bmp";
    EXPECT_EQ(d.lines(), expected);
    for (const int record : {83, 90, 98}) { // a check box, a radio button, an item
        d.questions.shown.clear();
        // No edits and Cancel: this part tests which dialog opens, so the project has to stay the
        // same for the next round.
        d.questions.dialogs["ElementProperties"] = properties({}, false);
        ASSERT_TRUE(d.w->selectRecord(record));
        d.button("CHANGEIMAGE")->click();
        // The whole list is compared, which also shows that the picture picker did not open.
        EXPECT_EQ(d.questions.shown, QStringList{"ElementProperties"}) << record;
        EXPECT_EQ(d.lines(), expected) << record;
    }
}

// Chooses a kind for the brush, draws with press, move and release, and compares the new record.
// The brush must let go after one placement.
TEST(LaterKindsEditing, TheMoreBrushPlacesTheChosenKind)
{
    // Dragging from 30, 40 to 130, 90 gives a box of 100 x 50. The checkertrans row moves by one
    // pixel each way and still gets its usual 100 x 100, so so small a drag counts as a click.
    const struct {
        const char* kind;
        QPoint to; // where the button goes up
        QStringList fields;
    } cases[] = {
        {"checkbox", {30, 40}, {"30", "40", "210", "211", "0", "1"}},
        {"tilepic", {30, 40}, {"30", "40", "3821"}},
        // A kind with a size is dragged out, or takes its own size on a click.
        {"htmlgump", {130, 90}, {"30", "40", "100", "50", "1", "0", "<b>Text</b>"}},
        {"htmlgump", {30, 40}, {"30", "40", "200", "100", "1", "0", "<b>Text</b>"}},
        {"checkertrans", {31, 41}, {"30", "40", "100", "100"}},
    };
    for (const auto& c : cases) {
        Designer d(writeLibrary);
        auto* kinds = child<QComboBox>(d.w, "BrushKind");
        const int index = kinds->findText(c.kind);
        ASSERT_GE(index, 0) << c.kind;
        kinds->setCurrentIndex(index);
        // setCurrentIndex() does not send activated(), which Qt keeps for a choice made by the
        // user, so the test sends it itself.
        Q_EMIT kinds->activated(index); // choosing a kind puts the brush down
        ASSERT_TRUE(d.button("BrushMore")->isChecked()) << c.kind;
        press(d, {30, 40});
        move(d, c.to);
        release(d, c.to);
        EXPECT_EQ(d.lines(),
                  QStringList({"MORVANE FORMAT 2", "{BOP", "0", c.kind}) + c.fields + QStringList{"}EOP"})
            << c.kind;
        EXPECT_FALSE(d.button("BrushMore")->isChecked()) << c.kind;
        // The brushes stay exclusive with the new one among them.
        d.button("BrushMore")->click();
        d.button("BrushText")->click();
        EXPECT_FALSE(d.button("BrushMore")->isChecked());
    }
}

// Takes each kind through the shared commands in one sequence. Each step starts from the result of
// the one before, so "moved" keeps the record's current lines and the order of the steps matters.
TEST(LaterKindsEditing, SelectDragNudgeCloneReorderAndRemoveWorkOnEveryKind)
{
    for (int position = 0; position < int(std::size(kRecords)); ++position) {
        const auto& r = kRecords[position];
        const QStringList record = kEvery.mid(r.at, r.length);
        // Offsets 1 and 2 are x and y in each record of kEvery; the expected positions below are
        // all worked out from them.
        const int x = record[1].toInt(), y = record[2].toInt();
        Designer d(writeLibrary);
        // Without this setting the clone's offset of 10 is not a given, and the copy's numbers
        // below rely on it.
        d.w->settings().offsetClone = true;
        d.load(kEvery);
        // A press on the element selects it, and a drag moves it.
        press(d, {x + 3, y + 3});
        ASSERT_EQ(d.w->document().selection(), r.at) << r.kind;
        // The element was gripped 3 pixels inside its corner, and that grip must be kept: moving
        // from x + 3 to x + 23 shifts it by 20, and from y + 3 to y + 18 by 15.
        move(d, {x + 23, y + 18});
        release(d, {x + 23, y + 18});
        QStringList moved = record;
        moved[1] = QString::number(x + 20);
        moved[2] = QString::number(y + 15);
        EXPECT_EQ(d.lines().mid(r.at, r.length), moved) << r.kind;
        // The arrow keys nudge it.
        d.activate();
        // The key goes to the selection list, so the nudge has to work while that list has the
        // focus. One press moves the element by 1, from x + 20 to x + 21.
        d.key(child<QComboBox>(d.w, "ComboBox1"), Qt::Key_Right);
        moved[1] = QString::number(x + 21);
        EXPECT_EQ(d.lines().mid(r.at, r.length), moved) << r.kind;
        // Clone puts a copy 10 right and down at the end of the block.
        child<QAction>(d.w, "Clone1")->trigger();
        QStringList copy = moved;
        // The clone starts from the nudged place: 21 + 10 = 31 across and 15 + 10 = 25 down.
        copy[1] = QString::number(x + 31);
        copy[2] = QString::number(y + 25);
        // An entry's or a switch's copy takes the next free id; a radio's copy is
        // unchecked, as its group has a checked one. The copy becomes the selection.
        if (const int id = fieldOffset(r.kind, "id"); id > 0)
            copy[id] = "7";
        // Offset 5 is the checked field. Two checked buttons in one group would contradict each
        // other, so the copy gives way and the source keeps its mark.
        if (QString(r.kind) == "radio")
            copy[5] = "0";
        // The copy is the last record, just before "}EOP", which is the 1 subtracted. A cloned
        // check box gives 108 + 7 = 115 lines and starts at 115 - 1 - 7 = 107.
        EXPECT_EQ(d.lines().mid(d.lines().size() - 1 - r.length, r.length), copy) << r.kind;
        EXPECT_EQ(d.w->document().selection(), d.lines().size() - 1 - r.length) << r.kind;
        // Send to back makes it the block's first record, to front its last.
        ASSERT_TRUE(d.w->selectRecord(r.at));
        // The clone went in behind the other records, so r.at still points to the source, which
        // had to be selected again because the clone had taken the selection.
        child<QAction>(d.w, "SendSelectedtoFront1")->trigger(); // "Send Selected to Back"
        EXPECT_EQ(d.lines().mid(3, r.length), moved) << r.kind;
        // The record now starts at 3, right after the format line, "{BOP" and the page number.
        ASSERT_TRUE(d.w->selectRecord(3));
        child<QAction>(d.w, "SemdSelectedtoBack1")->trigger(); // "Send Selected to Front"
        // "To front" passes the clone as well, so the source ends up as the last record.
        EXPECT_EQ(d.lines().mid(d.lines().size() - 1 - r.length, r.length), moved) << r.kind;
        // Remove takes exactly its lines.
        const QStringList before = d.lines();
        ASSERT_TRUE(d.w->selectRecord(before.size() - 1 - r.length));
        d.button("REMOVEBUT")->click();
        // The source is removed and the clone stays, along with the records around it.
        EXPECT_EQ(d.lines(), before.mid(0, before.size() - 1 - r.length) + QStringList{"}EOP"}) << r.kind;
        EXPECT_TRUE(d.questions.errors.isEmpty()) << r.kind;
    }
}

// The kinds of the game's later clients in the designer: a button with an item picture
// edits its events as lines and its plate by art number; a tooltip has no place, so the
// Modify panel hides X and Y and the arrow keys leave it alone; its element takes it
// along when it moves in the drawing order.
TEST(LaterKindsEditing, AButtonWithAnItemPictureAndATooltip)
{
    // clang-format off
    const QStringList lines = {"MORVANE FORMAT 2", "{BOP", "0",
        "checkbox", "10", "110", "210", "211", "0", "5",                                  // 3
        "buttontileart", "40", "40", "2328", "2329", "1", "0", "1", "3821", "0", "10", "10", "", // 10
        "tooltip", "500000", "",                                                            // 23
        "}EOP"};
    // clang-format on
    Designer d(writeLibrary);
    d.load(lines);
    // A tooltip is labelled by its number, as it has no position to show.
    EXPECT_EQ(d.labels(), QStringList({"Checkbox at 10 110", "Buttontileart at 40 40", "Tooltip 500000"}));

    // A tooltip inserted while an element is selected goes right after that element.
    ASSERT_TRUE(d.w->selectRecord(3));
    insertAction(d, "tooltip")->trigger();
    // The new tooltip lands at 10, between the check box and the button. At the end of the block
    // it would follow the button's tooltip instead of the element it was inserted for.
    EXPECT_EQ(d.lines(), lines.mid(0, 10) + QStringList({"tooltip", "500000", ""}) + lines.mid(10));
    EXPECT_EQ(d.w->document().selection(), 10);
    // Undone so that the indices noted beside the lines above hold again for the rest of the test.
    d.w->undo();
    ASSERT_EQ(d.lines(), lines);

    ASSERT_TRUE(d.w->selectRecord(10));
    d.questions.dialogs["TForm2"] = pick("D1.bmp");
    d.questions.dialogs["ElementProperties"] = [](QDialog* dialog) {
        auto* p = static_cast<ElementPropertiesDialog*>(dialog);
        EXPECT_EQ(p->windowTitle(), "Button with Item Picture (buttontileart)");
        // The plate is stored as an art number like a switch's, so picking D1.bmp turns 2328 into
        // 209.
        p->pickButton("up")->click();
        setField(p, "events", "SAY one\nSAY two");
        setField(p, "close", "0");
        setField(p, "page", "2");
        child<QPushButton>(p, "OkButton")->click();
        return p->result();
    };
    d.button("EDITOPTIONS")->click();
    EXPECT_TRUE(d.questions.errors.isEmpty()) << d.questions.errors.join('|').toStdString();
    QStringList expected = lines;
    expected[10 + 3] = "209";
    expected[10 + 5] = "0";
    expected[10 + 6] = "2";
    // The line break stays inside a single entry of the list, so the indices after it do not
    // shift. The html text differs here: its breaks become spaces.
    expected[10 + 12] = "SAY one\nSAY two"; // events keep their lines
    EXPECT_EQ(d.lines(), expected);

    // The tooltip: no X and Y, no nudge, its number and arguments in the properties.
    d.choose(2);
    ASSERT_EQ(d.w->document().selection(), 23);
    EXPECT_FALSE(d.find<QWidget>("CSpinEdit1")->isVisible());
    EXPECT_FALSE(d.find<QWidget>("CSpinEdit2")->isVisible());
    EXPECT_TRUE(d.find<QWidget>("EDITOPTIONS")->isVisible());
    d.activate();
    d.key(child<QComboBox>(d.w, "ComboBox1"), Qt::Key_Right);
    // The key is ignored quietly: no line changes, and the check after this one finds no error
    // either.
    EXPECT_EQ(d.lines(), expected);
    EXPECT_TRUE(d.questions.errors.isEmpty()) << d.questions.errors.join('|').toStdString();
    d.questions.dialogs["ElementProperties"] = properties({{"cliloc", "500006"}, {"arguments", "@3@"}});
    d.button("EDITOPTIONS")->click();
    // A tooltip record is just its keyword, number and arguments, so these are offsets 1 and 2
    // from 23.
    expected[24] = "500006";
    expected[25] = "@3@";
    EXPECT_EQ(d.lines(), expected);

    // Sending the button to the back takes its tooltip along.
    ASSERT_TRUE(d.w->selectRecord(10));
    child<QAction>(d.w, "SendSelectedtoFront1")->trigger(); // "Send Selected to Back"
    // The button's 13 lines and the tooltip's 3 move as one run of 16, in their old order.
    EXPECT_EQ(d.lines().mid(3, 16), expected.mid(10, 16));
    // The check box now follows them, at 3 + 16 = 19, with its 7 lines unchanged.
    EXPECT_EQ(d.lines().mid(19, 7), expected.mid(3, 7));
    // Removing it removes the tooltip too.
    ASSERT_TRUE(d.w->selectRecord(3));
    d.button("REMOVEBUT")->click();
    // The check box alone is left. A tooltip that stayed behind would now follow it and so belong
    // to the wrong element.
    EXPECT_EQ(d.lines(), expected.mid(0, 3) + expected.mid(3, 7) + QStringList{"}EOP"});
}
