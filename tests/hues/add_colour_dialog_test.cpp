// "Add Text Color" and "Capture" driven through their controls: a new hue appended to
// the colour library and shown in the picker at once, the colour dialog, the countdown
// and what happens where the screen cannot be read.
#include "../editing/designer_fixture.h"
#include "../text/font_fixture.h"

#include "widgets/picture_widget.h"
#include "hues/add_colour_dialog.h"
#include "hues/capture_dialog.h"
#include "hues/colour_library.h"
#include "hues/text_colour_dialog.h"

#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

using namespace morvane;
using morvane::test::Designer;
using morvane::test::FixtureGlyph;

namespace {

// Each entry's SPHERE is its own number as text, so entry 3 has hue "3" and a test can tell from a
// hue which entry it came from. The same bytes later serve as the yardstick for refused entries,
// which must leave the file exactly like this.
const QByteArray kTenEntries = [] {
    QByteArray ini = "[NORMALS]\r\nTOTAL=10\r\n";
    for (int e = 1; e <= 10; ++e)
        ini += "[" + QByteArray::number(e) +
               "]\r\nNAME=A\r\nCOLOR=clLime\r\nSPHERE=" + QByteArray::number(e) + "\r\n";
    return ini;
}();

// A library of ten entries and a font whose "D" is a solid block of face colour.
void prepare(Designer& d)
{
    test::writeBytes(d.base() + "ColorLibary.INI", kTenEntries);
    // The filled block matters to the test that samples pixel (2, 5) of a picker row: "Deep blue"
    // begins with D, and a glyph with a gap there would show no entry colour.
    test::writeBytes(d.base() + "UO0.CORE",
                     test::fontBytes({FixtureGlyph("D.BMP", "8").fill(1, 2, 5, 12, '2')}));
}

// The search goes by Qt object name and gives nullptr when no child matches. Callers use the
// result at once, so the name passed must be that of an existing control.
QLineEdit* edit(QDialog* dialog, const char* name)
{
    return dialog->findChild<QLineEdit*>(QString::fromLatin1(name));
}
QPushButton* push(QDialog* dialog, const char* name)
{
    return dialog->findChild<QPushButton*>(QString::fromLatin1(name));
}

} // namespace

TEST(AddTextColor, DeepBlueIsAppendedAndThePickerShowsIt)
{
    Designer d(prepare);
    AddColourDialog* add = d.windows.TForm17;
    TextColourDialog* picker = d.windows.TForm3;
    picker->refresh();
    // The maximum grows by one per entry, from 1 for ten entries to 2 for eleven below. At value v
    // the last of the ten rows shows entry v + 9.
    ASSERT_EQ(picker->ScrollBar1->maximum(), 1);
    EXPECT_EQ(add->swatchColour(), colours::clWhite);
    EXPECT_TRUE(edit(add, "Edit1")->text().isEmpty());

    // "Add new Color" in the picker, then the colour chosen in the colour dialog.
    d.questions.dialogs["TForm17"] = [](QDialog* dialog) {
        // The handler plays the user while the dialog is open. It only types and leaves without
        // pressing Button2, so nothing is added yet; the texts stay in the dialog and the later
        // clicks on it work with them.
        edit(dialog, "Edit2")->setText("Deep blue");
        edit(dialog, "Edit1")->setText("1365");
        return int(QDialog::Accepted);
    };
    picker->Button1->click();
    d.questions.dialogs["ColorDialog1"] = [](QDialog* dialog) {
        // This is exactly the RGB value of clNavy, which is why the swatch compares equal to the
        // constant and the file gets the colour's name instead of a hexadecimal number.
        static_cast<QColorDialog*>(dialog)->setCurrentColor(QColor(0, 0, 128));
        return int(QDialog::Accepted);
    };
    push(add, "Button1")->click();
    EXPECT_EQ(add->swatchColour(), colours::clNavy);
    push(add, "Button2")->click();
    EXPECT_TRUE(d.questions.errors.isEmpty()) << d.questions.errors.join("; ").toStdString();

    const ColourLibrary& library = d.w->session().colourLibrary();
    EXPECT_EQ(library.entryCount(), 11);
    EXPECT_TRUE(test::readBytes(d.base() + "ColorLibary.INI")
                    .endsWith("[11]\r\nNAME=Deep blue\r\nCOLOR=clNavy\r\nSPHERE=1365\r\n"));
    // The session's hue list is checked apart from the file, because an append that reached only
    // the file would pass the byte check and still leave the list one entry short.
    EXPECT_EQ(d.w->session().hueList().size(), 11);
    EXPECT_EQ(d.w->session().hueList().last(), "1365");
    // The picker was redrawn: its view can move to the new entry, drawn in navy.
    EXPECT_EQ(picker->ScrollBar1->maximum(), 2);
    picker->ScrollBar1->setValue(2);
    // Rows counts from 0 and selectRow from 1, so Rows[9] and selectRow(10) mean the same row.
    // With the scroll bar at 2 that row holds entry 2 + 9 = 11.
    EXPECT_EQ(picker->Rows[9]->picture().pixel(2, 5), qRgb(0, 0, 128));
    picker->selectRow(10);
    picker->okClick();
    EXPECT_EQ(picker->pickedHue(), 1365);

    // The fields stay; a second "Add" of the same hue asks first, and Cancel adds nothing.
    EXPECT_EQ(edit(add, "Edit2")->text(), "Deep blue");
    const QByteArray once = test::readBytes(d.base() + "ColorLibary.INI");
    push(add, "Button2")->click();
    EXPECT_EQ(d.questions.asked, QStringList{"The color library already has Deep blue, hue 1365 (entry 11)"});
    EXPECT_EQ(test::readBytes(d.base() + "ColorLibary.INI"), once);
    // Replace writes over that entry in its place; another hue under another name is new.
    d.questions.replaceAnswers.clear(); d.questions.replaceAnswers.enqueue(true);
    // The hue field still holds 1365, so entry 11 is found again and the question comes up a
    // second time. The changed case shows that the new name really is written.
    edit(add, "Edit2")->setText("DEEP BLUE");
    push(add, "Button2")->click();
    EXPECT_EQ(library.entryCount(), 11);
    EXPECT_TRUE(test::readBytes(d.base() + "ColorLibary.INI")
                    .endsWith("[11]\r\nNAME=DEEP BLUE\r\nCOLOR=clNavy\r\nSPHERE=1365\r\n"));
    edit(add, "Edit2")->setText("Sea");
    edit(add, "Edit1")->setText("1366");
    push(add, "Button2")->click();
    EXPECT_EQ(library.entryCount(), 12);
    // The two questions belong to the two repeated adds of hue 1365; adding "Sea" with hue 1366
    // asked nothing.
    EXPECT_EQ(d.questions.asked.size(), 2);
}

TEST(AddTextColor, ChooseThenCancelKeepsTheSwatch)
{
    Designer d(prepare);
    AddColourDialog* add = d.windows.TForm17;
    add->setSwatchColour(colourFromRgb(10, 20, 30));
    QColor presetSeen;
    d.questions.dialogs["ColorDialog1"] = [&presetSeen](QDialog* dialog) {
        auto* colours = static_cast<QColorDialog*>(dialog);
        // The colour is read before it is changed, since this is the only moment at which the
        // dialog still shows what it was opened with.
        presetSeen = colours->currentColor();
        // Choosing red before rejecting gives the test its point: with an untouched dialog, an
        // unchanged swatch would not prove that the rejected choice is dropped.
        colours->setCurrentColor(Qt::red);
        return int(QDialog::Rejected);
    };
    push(add, "Button1")->click();
    EXPECT_EQ(presetSeen, QColor(10, 20, 30));
    EXPECT_EQ(add->swatchColour(), colourFromRgb(10, 20, 30));
}

TEST(AddTextColor, RefusedEntriesWriteNothing)
{
    Designer d(prepare);
    AddColourDialog* add = d.windows.TForm17;
    // Each case has one bad field beside a good one, so the expected message can only come from
    // that field. Hues must be plain decimal digits here: the $ and 0x forms that TOTAL accepts in
    // the library file are refused, a leading space is not trimmed, and 99999999999 is beyond the
    // 32-bit limit of 2147483647.
    const struct {
        const char* name;
        const char* hue;
        const char* error;
    } cases[] = {
        {"", "1365", "The color needs a name"},
        {"   ", "1365", "The color needs a name"},
        {"Deep blue", "", "'' is not a valid integer value"},
        {"Deep blue", "abc", "'abc' is not a valid integer value"},
        {"Deep blue", "$555", "'$555' is not a valid integer value"},
        {"Deep blue", "0x555", "'0x555' is not a valid integer value"},
        {"Deep blue", "-5", "'-5' is not a valid integer value"},
        {"Deep blue", " 5", "' 5' is not a valid integer value"},
        {"Deep blue", "99999999999", "'99999999999' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        // Errors pile up in the list, so it is emptied per case; the comparison below then also
        // proves that a refusal reports one message and not two.
        d.questions.errors.clear();
        edit(add, "Edit2")->setText(c.name);
        edit(add, "Edit1")->setText(c.hue);
        push(add, "Button2")->click();
        EXPECT_EQ(d.questions.errors, QStringList{c.error}) << c.name << "/" << c.hue;
        EXPECT_EQ(test::readBytes(d.base() + "ColorLibary.INI"), kTenEntries) << c.name << "/" << c.hue;
        // The refused text stays in the field, where the user can correct it.
        EXPECT_EQ(edit(add, "Edit1")->text(), c.hue);
    }
}

TEST(TextColorPicker, EntriesAreEditedAndRemovedFromTheList)
{
    Designer d(prepare);
    TextColourDialog* picker = d.windows.TForm3;
    const ColourLibrary& library = d.w->session().colourLibrary();
    picker->refresh();
    auto* editButton = push(picker, "EditColor");
    auto* removeButton = push(picker, "RemoveColor");
    // Both buttons are used directly from here on, so a missing one has to end the test at this
    // point.
    ASSERT_NE(editButton, nullptr);
    ASSERT_NE(removeButton, nullptr);
    EXPECT_EQ(editButton->text(), "Edit");
    EXPECT_EQ(removeButton->text(), "Remove");

    // Edit opens the entry of the selected row; Save writes it over that entry.
    picker->selectRow(3);
    QString shownName, shownHue, title;
    d.questions.dialogs["TForm17"] = [&](QDialog* dialog) {
        title = dialog->windowTitle();
        shownName = edit(dialog, "Edit2")->text();
        shownHue = edit(dialog, "Edit1")->text();
        edit(dialog, "Edit2")->setText("Gold");
        edit(dialog, "Edit1")->setText("53");
        // Save is pressed inside the handler, while the dialog is still open for entry 3. The
        // value returned is then whatever result that click left in the dialog.
        push(dialog, "Button2")->click();
        return dialog->result();
    };
    editButton->click();
    EXPECT_EQ(title, "Edit Text Color");
    EXPECT_EQ(shownName, "A");
    EXPECT_EQ(shownHue, "3");
    EXPECT_EQ(library.entryCount(), 10);
    EXPECT_EQ(library.readEntry(3).name, "Gold");
    // The hue list counts from 0 and entries from 1, so index 2 is entry 3.
    EXPECT_EQ(d.w->session().hueList()[2], "53");
    // The dialog adds again when opened from "Add new Color".
    QString addTitle, addCaption;
    // The new handler replaces the one for editing under the same key. It presses nothing and only
    // records the title and caption, which must have gone back from editing to adding.
    d.questions.dialogs["TForm17"] = [&](QDialog* dialog) {
        addTitle = dialog->windowTitle();
        addCaption = push(dialog, "Button2")->text();
        return int(QDialog::Accepted);
    };
    picker->Button1->click();
    EXPECT_EQ(addTitle, "Add Text Color");
    EXPECT_EQ(addCaption, "Add");

    // Remove asks first; "Keep" keeps the entry.
    picker->selectRow(2);
    removeButton->click();
    EXPECT_EQ(d.questions.asked.last(), "Remove \"A\" (hue 2) from the color library?");
    EXPECT_EQ(library.entryCount(), 10);
    // The first click had no queued confirmation and kept the entry; this one makes the same click
    // remove it.
    d.questions.confirms.enqueue(true);
    removeButton->click();
    EXPECT_EQ(library.entryCount(), 9);
    // Entry 2 is gone and the edited hue "53" has moved up from third to second place, so the
    // order of the rest is kept and no gap remains.
    EXPECT_EQ(d.w->session().hueList(), QStringList({"1", "53", "4", "5", "6", "7", "8", "9", "10"}));
    EXPECT_TRUE(d.questions.errors.isEmpty()) << d.questions.errors.join("; ").toStdString();
}

TEST(Capture, CountsDownThreeTwoOneZeroAndTakesThePixelOnTheFourthTick)
{
    Designer d(prepare);
    AddColourDialog* add = d.windows.TForm17;
    CaptureDialog* capture = d.windows.TForm18;
    EXPECT_EQ(capture->windowTitle(), "Capture");
    EXPECT_EQ(capture->findChild<QLabel*>("Label1")->text(), "MOVE THE MOUSE INTO POSISION");
    QLabel* countdown = capture->findChild<QLabel*>("Label2");
    QTimer* timer = capture->findChild<QTimer*>("Timer1");
    ASSERT_NE(timer, nullptr);
    // The interval is only checked, never waited for: the handlers call Timer1Timer() themselves,
    // so the countdown takes no real seconds.
    EXPECT_EQ(timer->interval(), 1000);
    EXPECT_FALSE(timer->isActive());

    QList<QPoint> readAt;
    ColourValue nextColour = colourFromRgb(1, 2, 3);
    // The replacement reader notes each position it is asked for and looks up nextColour at the
    // time of the call, so every round of the loop below can supply another colour.
    capture->setPixelReader([&](const QPoint& at) {
        readAt.append(at);
        ScreenPixel pixel;
        pixel.colour = nextColour;
        return pixel;
    });
    QStringList texts;
    // Starting at -1 tells a handler that never ran from one that counted no reads, which gives 0.
    int readsBeforeLastTick = -1;
    d.questions.dialogs["TForm18"] = [&](QDialog* dialog) {
        auto* c = static_cast<CaptureDialog*>(dialog);
        EXPECT_TRUE(timer->isActive());
        // The text is taken once before any tick and once after each of three ticks, which makes
        // the four texts from 3 down to 0.
        texts.append(countdown->text());
        for (int tick = 1; tick <= 3; ++tick) {
            c->Timer1Timer();
            texts.append(countdown->text());
        }
        readsBeforeLastTick = readAt.size();
        // Step 5 is the state in which only the reading tick is left; once the capture has ended,
        // step() is 0 again.
        EXPECT_EQ(c->step(), 5);
        c->reject(); // Escape does not stop it
        EXPECT_TRUE(timer->isActive());
        c->Timer1Timer();
        return c->result();
    };
    // A second capture behaves exactly like the first.
    for (ColourValue colour : {colourFromRgb(1, 2, 3), colourFromRgb(200, 100, 50)}) {
        texts.clear();
        readAt.clear();
        nextColour = colour;
        push(add, "Button4")->click();
        EXPECT_EQ(texts, QStringList({"Capture in 3 Seconds", "Capture in 2 Seconds", "Capture in 1 Seconds",
                                      "Capture in 0 Seconds"}));
        EXPECT_EQ(readsBeforeLastTick, 0);
        // The list holds a single position, so the pixel is read once, at the cursor.
        EXPECT_EQ(readAt, QList<QPoint>{QCursor::pos()});
        EXPECT_EQ(add->swatchColour(), colour);
        EXPECT_FALSE(timer->isActive());
        EXPECT_EQ(capture->step(), 0);
    }
    EXPECT_TRUE(d.questions.warnings.isEmpty());
}

TEST(Capture, AScreenThatCannotBeReadKeepsTheSwatchAndSaysWhy)
{
    Designer d(prepare);
    AddColourDialog* add = d.windows.TForm17;
    CaptureDialog* capture = d.windows.TForm18;
    add->setSwatchColour(colours::clTeal);
    capture->setPixelReader([](const QPoint&) {
        ScreenPixel pixel;
        pixel.failure = "no screen here";
        return pixel;
    });
    d.questions.dialogs["TForm18"] = [](QDialog* dialog) {
        auto* c = static_cast<CaptureDialog*>(dialog);
        // Three ticks count down and the fourth tries to read the pixel, so all four are needed to
        // reach the failure.
        for (int tick = 1; tick <= 4; ++tick)
            c->Timer1Timer();
        return c->result();
    };
    push(add, "Button4")->click();
    EXPECT_EQ(add->swatchColour(), colours::clTeal);
    EXPECT_EQ(d.questions.warnings, QStringList{"no screen here"});

    // The platform's own reader names the platform when it cannot read the screen, or
    // gives a colour; either way it never leaves both empty.
    const ScreenPixel real = readScreenPixel(QCursor::pos());
    // Both sides are bool, so EXPECT_NE works as an exclusive or: a colour without a failure text,
    // or a failure text without a colour, but not both together.
    EXPECT_NE(real.colour.has_value(), !real.failure.isEmpty());
}
