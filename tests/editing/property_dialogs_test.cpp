// The picture picker, the text entry with its preview timer, "Button Options" and the
// text colour picker, driven through their controls and, in a few cases, for real.
#include "designer_fixture.h"

#include "../text/font_fixture.h"
#include "editing/button_options_dialog.h"
#include "editing/picture_picker_dialog.h"
#include "editing/settings_records_dialog.h"
#include "editing/text_entry_dialog.h"
#include "hues/text_colour_dialog.h"
#include "widgets/picture_widget.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>

using namespace morvane;
using morvane::test::answer;
using morvane::test::Designer;
using morvane::test::FixtureGlyph;
using morvane::test::turnWheel;

namespace {

// A font whose upper-case "A" and "E" and the lower-case letters of "Example" are solid
// face-coloured blocks, so a rendered text shows its colour at (2, 5).
void writeFont(Designer& d)
{
    std::vector<FixtureGlyph> glyphs;
    // The lower-case letters carry an S in front of the letter in the glyph's name. Each glyph
    // gets the same block and an advance of 8 pixels, so "AAAAA" is 40 pixels wide and "Example"
    // 56.
    for (const char* name : {"A", "E", "Sx", "Sa", "Sm", "Sp", "Sl", "Se"})
        glyphs.push_back(FixtureGlyph(QByteArray(name) + ".BMP", "8").fill(1, 2, 5, 12, '2'));
    test::writeBytes(d.base() + "UO0.CORE", test::fontBytes(glyphs));
}

// A colour library of `total` entries named "A": entry e has red e * 8 and hue 1000 + e.
void writeLibrary(Designer& d, int total, const QByteArray& sphereOfFirst = QByteArray())
{
    // Red and hue both follow from e, so a test can tell an entry by either: entry 13 has red 104
    // and hue 1013. The red fits its byte up to entry 31. When sphereOfFirst is not empty it
    // replaces the hue of entry 1 only.
    QByteArray ini = "[NORMALS]\r\nTOTAL=" + QByteArray::number(total) + "\r\n";
    for (int e = 1; e <= total; ++e)
        ini += "[" + QByteArray::number(e) + "]\r\nNAME=A\r\nCOLOR=" + QByteArray::number(e * 8) +
               "\r\nSPHERE=" +
               (e == 1 && !sphereOfFirst.isEmpty() ? sphereOfFirst : QByteArray::number(1000 + e)) + "\r\n";
    test::writeBytes(d.base() + "ColorLibary.INI", ini);
}

// Reads a point inside the first letter's block. A row without a picture gives 0, which has no
// alpha and so differs from the opaque black of qRgb(0, 0, 0).
QRgb sample(const PictureWidget* row)
{
    return row->picture().isNull() ? 0 : row->picture().pixel(2, 5);
}

} // namespace

TEST(PicturePicker, ListsTheFolderPreviewsAndKeepsTheHighlightOnTheSameFolder)
{
    Designer d;
    d.writePicture("DATA/b.BMP", QSize(3, 4));
    d.writePicture("DATA/A.bmp", QSize(5, 6));
    test::writeBytes(d.base() + "DATA/notes.txt", "x");
    test::writeBytes(d.base() + "DATA/bad.bmp", "not a bitmap");
    d.writePicture("DATA/buttons/Up.bmp");
    PicturePickerDialog* picker = d.windows.TForm2;
    EXPECT_EQ(picker->windowTitle(), "Select Image for Pic");
    picker->setFolder(LibraryKind::Gumppic);
    QStringList names;
    for (int i = 0; i < picker->FileListBox1->count(); ++i)
        names.append(picker->FileListBox1->item(i)->text());
    // Files are listed by extension, in either case, and not by content: bad.bmp is there though
    // it is no bitmap, while notes.txt and the picture in the buttons subfolder are left out.
    EXPECT_EQ(names, QStringList({"A.bmp", "b.BMP", "bad.bmp"}));
    EXPECT_TRUE(picker->chosenFile().isEmpty());
    picker->FileListBox1->setCurrentRow(1);
    EXPECT_EQ(picker->chosenFile(), "b.BMP");
    EXPECT_EQ(picker->Image1->picture().size(), QSize(3, 4));
    // A file that is no picture is reported; the preview stays empty.
    picker->FileListBox1->setCurrentRow(2);
    EXPECT_EQ(d.questions.errors, QStringList{"Cannot open file " + d.base() + "DATA/bad.bmp"});
    EXPECT_TRUE(picker->Image1->picture().isNull());
    picker->FileListBox1->setCurrentRow(0);
    // Setting the folder already shown keeps the highlight, so a caller can refresh the list
    // without losing the choice; going over to another folder clears it.
    picker->setFolder(LibraryKind::Gumppic);
    EXPECT_EQ(picker->chosenFile(), "A.bmp");
    picker->setFolder(LibraryKind::Button);
    EXPECT_EQ(picker->FileListBox1->count(), 1);
    EXPECT_TRUE(picker->chosenFile().isEmpty());
}

TEST(PicturePicker, OkNeedsAHighlightedFile)
{
    Designer d;
    d.writePicture("DATA/A.bmp");
    PicturePickerDialog* picker = d.windows.TForm2;
    picker->setFolder(LibraryKind::Gumppic);
    // A known result to start from: if it is still 0 after the click, the warning has left the
    // dialog unaccepted.
    picker->setResult(0);
    picker->Button1->click();
    EXPECT_EQ(d.questions.warnings, QStringList{"Select an image please"});
    EXPECT_EQ(picker->result(), 0);
    picker->FileListBox1->setCurrentRow(0);
    picker->Button1->click();
    EXPECT_EQ(picker->result(), int(QDialog::Accepted));
}

TEST(PicturePicker, AddOtherUoGumpActsByMode)
{
    const struct {
        LibraryKind mode;
        const char* dialog; // shown, or none
        const char* warning;
    } cases[] = {{LibraryKind::Gumppic, "TForm7", nullptr},
                 {LibraryKind::Button, "TForm6", nullptr},
                 {LibraryKind::Resizepic, nullptr, "This Feature is not added due to stability"}};
    for (const auto& c : cases) {
        Designer d;
        d.writePicture("DATA/A.bmp");
        PicturePickerDialog* picker = d.windows.TForm2;
        // Only the mode varies. The folder listed is the same in each case, so what Button3 opens
        // must come from setMode() and not from setFolder().
        picker->setMode(c.mode);
        picker->setFolder(LibraryKind::Gumppic);
        picker->FileListBox1->setCurrentRow(0);
        // A library entry made meanwhile shows up in the list at once.
        for (const char* name : {"TForm6", "TForm7"})
            d.questions.dialogs[name] = [&d](QDialog*) {
                d.writePicture("DATA/0B00.bmp");
                return int(QDialog::Accepted);
            };
        picker->Button3->click();
        EXPECT_EQ(d.questions.shown, c.dialog ? QStringList{c.dialog} : QStringList()) << int(c.mode);
        EXPECT_EQ(d.questions.warnings, c.warning ? QStringList{c.warning} : QStringList()) << int(c.mode);
        EXPECT_EQ(picker->FileListBox1->count(), c.dialog ? 2 : 1);
        // 0B00.bmp sorts in front of A.bmp, so the highlight has to follow the file's name; kept
        // by row number it would have moved to the new file.
        EXPECT_EQ(picker->chosenFile(), "A.bmp");
        EXPECT_EQ(d.lines(), QStringList({"{BOP", "0", "}EOP"}));
    }
}

TEST(PicturePicker, DrivenForRealFromAddGumppic)
{
    Designer d;
    d.writePicture("DATA/13BE.bmp", QSize(12, 9));
    bool stayedOpen = false;
    QSize preview;
    d.questions.dialogs["TForm2"] = [&](QDialog* dialog) {
        auto* picker = static_cast<PicturePickerDialog*>(dialog);
        // exec() blocks, so the input is queued first and runs once the dialog's own event loop
        // turns. The locals captured by reference are still alive then, as the handler returns
        // only after exec() does.
        QTimer::singleShot(0, dialog, [&, picker] {
            QTest::mouseClick(picker->Button1, Qt::LeftButton); // nothing highlighted yet
            stayedOpen = picker->isVisible();
            QListWidget* list = picker->FileListBox1;
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(list->item(0)).center());
            preview = picker->Image1->picture().size();
            QTest::mouseClick(picker->Button1, Qt::LeftButton);
        });
        return dialog->exec();
    };
    d.button("AddGumppic")->click();
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(d.questions.warnings.value(0), "Select an image please");
    EXPECT_EQ(preview, QSize(12, 9));
    EXPECT_EQ(d.lines(), QStringList({"{BOP", "0", "gumppic", "0", "0", "13BE.bmp", "}EOP"}));

    // Cancel, pressed for real, adds nothing and raises the cancelled flag.
    d.questions.dialogs["TForm2"] = [](QDialog* dialog) {
        QTimer::singleShot(0, dialog, [dialog] {
            QTest::mouseClick(static_cast<PicturePickerDialog*>(dialog)->Button2, Qt::LeftButton);
        });
        return dialog->exec();
    };
    d.button("AddGumppic")->click();
    EXPECT_TRUE(d.w->dialogCancelled());
    EXPECT_EQ(d.lines().size(), 7); // nothing added
}

TEST(TextEntry, FiveQuickKeystrokesDrawOnePreviewAfter350Ms)
{
    Designer d([](Designer& d) {
        writeFont(d);
        // SPHERE=0 ties clLime to hue 0, the hue in force before any pick, so the preview has a
        // library colour to show.
        test::writeBytes(d.base() + "ColorLibary.INI",
                         "[NORMALS]\r\nTOTAL=1\r\n[1]\r\nCOLOR=clLime\r\nSPHERE=0\r\n");
    });
    TextEntryDialog* entry = d.windows.TForm4;
    QTimer* timer = entry->UPDATER;
    // Its first tick came right after start-up and left it off at 100 ms.
    ASSERT_TRUE(QTest::qWaitFor([timer] { return !timer->isActive(); }, 2000));
    EXPECT_EQ(timer->interval(), 100);
    int renders = 0;
    // renderPreview is a replaceable callable. The wrapper counts the calls and passes each one to
    // the saved original, so the picture is still drawn as usual.
    const auto render = entry->renderPreview;
    entry->renderPreview = [&](const QString& text) {
        ++renders;
        return render(text);
    };
    entry->clearPreview();
    QTest::keyClicks(entry->Edit1, "AAAAA");
    EXPECT_TRUE(timer->isActive());
    // The expected intervals fit 50 ms added per change to the resting 100 ms: 100 + 5 * 50 = 350
    // here, and 150 after the single setText() below.
    EXPECT_EQ(timer->interval(), 350);
    EXPECT_EQ(renders, 0);
    EXPECT_TRUE(entry->Image1->picture().isNull());
    // Raising the signal by hand runs the tick at once, without waiting for the 350 ms; the tick
    // must stop the timer and put the interval back.
    ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout"));
    EXPECT_EQ(renders, 1);
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(timer->interval(), 100);
    // Drawn in the colour of the hue picked last (0 before any pick): lime here.
    ASSERT_EQ(entry->Image1->picture().size(), QSize(40, 21));
    EXPECT_EQ(entry->Image1->picture().pixel(2, 5), qRgb(0, 255, 0));
    // A text put there by a caller counts as a change too.
    entry->Edit1->setText("A");
    EXPECT_EQ(timer->interval(), 150);
}

TEST(TextEntry, DrivenForRealEnterClosesAndEscapeDoesNot)
{
    Designer d;
    bool openAfterEscape = false;
    d.questions.dialogs["TForm4"] = [&](QDialog* dialog) {
        auto* entry = static_cast<TextEntryDialog*>(dialog);
        QTimer::singleShot(0, dialog, [&, entry] {
            entry->Edit1->clear();
            QTest::keyClick(entry->Edit1, Qt::Key_Escape);
            openAfterEscape = entry->isVisible();
            QTest::keyClicks(entry->Edit1, "Hi there");
            QTest::keyClick(entry->Edit1, Qt::Key_Return);
        });
        return dialog->exec();
    };
    d.button("AddText")->click();
    EXPECT_TRUE(openAfterEscape);
    // The third number after the word text is the hue, 0 because no colour was picked.
    EXPECT_EQ(d.lines(), QStringList({"{BOP", "0", "text", "0", "0", "0", "Hi there", "}EOP"}));
}

TEST(ButtonOptions, PageSpinEditKeepsZeroAndEscapeDoesNotClose)
{
    Designer d;
    ButtonOptionsDialog* options = d.windows.TForm11;
    EXPECT_EQ(options->windowTitle(), "Button Options");
    // A page below zero is turned into 0, and the page is handed out as text.
    options->CSpinEdit1->setValue(-4);
    EXPECT_EQ(options->pageToSwitchTo(), "0");
    bool openAfterEscape = false;
    QTimer::singleShot(0, options, [&] {
        QTest::keyClick(options->Memo1, Qt::Key_Escape);
        openAfterEscape = options->isVisible();
        QTest::mouseClick(options->Button1, Qt::LeftButton);
    });
    EXPECT_EQ(options->exec(), int(QDialog::Accepted));
    EXPECT_TRUE(openAfterEscape);
}

TEST(TextColourPicker, ScrollsThroughTwentyFiveEntries)
{
    Designer d([](Designer& d) {
        writeFont(d);
        writeLibrary(d, 25);
    });
    TextColourDialog* picker = d.windows.TForm3;
    EXPECT_EQ(picker->pickedHue(), 0); // before any "Ok"
    picker->refresh();
    QScrollBar* bar = picker->ScrollBar1;
    EXPECT_EQ(bar->minimum(), 1);
    // With ten rows the last useful start is 25 - 10 + 1 = 16, which shows entries 16 to 25.
    EXPECT_EQ(bar->maximum(), 16);
    EXPECT_EQ(d.w->session().hueList().size(), 25);
    EXPECT_EQ(d.w->session().hueList().value(24), "1025");
    // Row r of a view that starts at first shows entry first + r - 1. For row 3 from 11 that is
    // entry 13, with a red of 104.
    auto rowsShow = [&](int first) {
        for (int r = 1; r <= 10; ++r)
            EXPECT_EQ(qRed(sample(picker->Rows[r - 1])), (first + r - 1) * 8)
                << "row " << r << " from " << first;
    };
    rowsShow(1);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(bar->value(), 11);
    rowsShow(11);
    // With the view at 11, "Ok" on row 3 takes entry 13.
    picker->selectRow(3);
    picker->okClick();
    EXPECT_EQ(picker->pickedHue(), 1013);
    // A step of 10 from 11 would give 21; the bar stops at its maximum of 16, so the last view
    // overlaps the one before it.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(bar->value(), 16);
    rowsShow(16);
    // The main window's text colour is that of the last row drawn.
    EXPECT_EQ(qRed(d.w->session().textColour()), 25 * 8);
    // The member Image1 is the hidden palette, and the first row is named Image11 while the second
    // is plain Image2. Code that finds rows by name has to allow for this.
    EXPECT_EQ(picker->Rows[0]->objectName(), "Image11");
    EXPECT_EQ(picker->Rows[1]->objectName(), "Image2");
}

TEST(TextColourPicker, TheWheelScrollsTheList)
{
    Designer d([](Designer& d) {
        writeFont(d);
        writeLibrary(d, 25);
    });
    TextColourDialog* picker = d.windows.TForm3;
    picker->refresh();
    QScrollBar* bar = picker->ScrollBar1;
    // A notch moves as many entries as the desktop scrolls lines, over a row's name or
    // its radio button alike; the ends hold.
    const int lines = QApplication::wheelScrollLines();
    // The cases run in order on one dialog, each starting where the last one stopped. A notch is
    // an angle of 120; with 3 lines per notch the top row goes from 1 to 4, 7, 4, 16 and 1.
    const struct {
        const char* name;
        QWidget* over;
        int angle;
        int first; // the entry the top row shows afterwards
    } cases[] = {
        {"down over a name", picker->Rows[4], -120, 1 + lines},
        {"down over a radio button", picker->RadioButton[7], -120, 1 + 2 * lines},
        {"up over the dialog", picker, 120, 1 + lines},
        {"far down stops at the end", picker->Rows[0], -120 * 20, 16},
        {"far up stops at the start", picker->Rows[9], 120 * 20, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        turnWheel(c.over, {0, c.angle});
        EXPECT_EQ(bar->value(), c.first);
        // The rows are drawn for the new place.
        EXPECT_EQ(qRed(sample(picker->Rows[0])), c.first * 8);
    }
}

TEST(TextColourPicker, FourEntriesLeaveRowsOfBlackExamplesThatPick95)
{
    Designer d([](Designer& d) {
        writeFont(d);
        writeLibrary(d, 4);
    });
    TextColourDialog* picker = d.windows.TForm3;
    // Plants a position such as a longer list would leave behind. The maximum has to be raised
    // first, since a scroll bar clamps its value to its range.
    picker->ScrollBar1->setMaximum(30);
    picker->ScrollBar1->setValue(20);
    picker->refresh(); // the view moves back to the only place it has
    EXPECT_EQ(picker->ScrollBar1->maximum(), 1);
    EXPECT_EQ(picker->ScrollBar1->value(), 1);
    // Row 4 holds the last real entry; rows 5 to 10 have none behind them and fall back to a black
    // sample text.
    EXPECT_EQ(qRed(sample(picker->Rows[3])), 4 * 8);
    for (int r = 5; r <= 10; ++r) {
        // "Example": eight-pixel advances, "E" then six lower-case letters.
        EXPECT_EQ(picker->Rows[r - 1]->picture().width(), 56) << r;
        EXPECT_EQ(sample(picker->Rows[r - 1]), qRgb(0, 0, 0)) << r;
    }
    // Row 6 would be entry 6 of 4. Picking it is allowed and gives the fixed hue 95.
    picker->selectRow(6);
    picker->okClick();
    EXPECT_EQ(picker->pickedHue(), 95);
    // The pick, the row and the position persist; "Add new Color" opens its window.
    EXPECT_EQ(picker->selectedRow(), 6);
    picker->Button1->click();
    EXPECT_EQ(d.questions.shown, QStringList{"TForm17"});
    EXPECT_EQ(picker->pickedHue(), 95);
}

TEST(TextColourPicker, AHueThatIsNoNumberKeepsThePickerOpen)
{
    Designer d([](Designer& d) { writeLibrary(d, 3, "abc"); });
    TextColourDialog* picker = d.windows.TForm3;
    picker->refresh();
    // A valid pick comes first, so there is a hue for the failed one to leave in place.
    picker->selectRow(2);
    picker->okClick();
    ASSERT_EQ(picker->pickedHue(), 1002);
    // The first pick accepted the dialog, so the result is cleared to show whether the second one
    // does.
    picker->setResult(0);
    picker->selectRow(1);
    picker->Button3->click();
    EXPECT_EQ(d.questions.errors, QStringList{"'abc' is not a valid integer value"});
    EXPECT_EQ(picker->pickedHue(), 1002);
    EXPECT_EQ(picker->result(), 0);
}

TEST(TextColourPicker, PaletteAndLayout)
{
    Designer d;
    TextColourDialog* picker = d.windows.TForm3;
    EXPECT_EQ(picker->windowTitle(), "Color of text");
    // isVisibleTo() asks whether the image would show if the dialog did. isVisible() would be
    // false for any child of a dialog that is not shown.
    EXPECT_FALSE(picker->Image1->isVisibleTo(picker));
    const QImage palette = picker->Image1->pixmap().toImage();
    ASSERT_EQ(palette.size(), QSize(11, 1));
    EXPECT_EQ(palette.pixel(0, 0), qRgb(140, 198, 239));
    EXPECT_EQ(palette.pixel(1, 0), qRgb(189, 189, 189)); // the glyph face colour
    EXPECT_EQ(palette.pixel(10, 0), qRgb(156, 156, 156));
    EXPECT_EQ(picker->ScrollBar1->singleStep(), 10);
    EXPECT_EQ(picker->ScrollBar1->pageStep(), 20);
    EXPECT_TRUE(picker->RadioButton[0]->isChecked());
    EXPECT_EQ(picker->RadioButton[9]->geometry(), QRect(20, 252, 17, 17));
}

TEST(TextColourPicker, DrivenForRealFromAddText)
{
    Designer d([](Designer& d) { writeLibrary(d, 12); });
    // One press of AddText goes through both dialogs: the colour picker is run with real input,
    // while the text entry is only filled in by a scripted answer.
    d.questions.dialogs["TForm3"] = [](QDialog* dialog) {
        auto* picker = static_cast<TextColourDialog*>(dialog);
        QTimer::singleShot(0, dialog, [picker] {
            QTest::keyClick(picker, Qt::Key_Escape); // no way out but "Ok"
            picker->ScrollBar1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            QTest::mouseClick(picker->RadioButton[1], Qt::LeftButton);
            QTest::mouseClick(picker->Button3, Qt::LeftButton);
        });
        return dialog->exec();
    };
    d.questions.dialogs["TForm4"] =
        answer<TextEntryDialog>([](TextEntryDialog* t) { t->Edit1->setText("Gold"); });
    d.button("AddText")->click();
    // Twelve entries: the view can start at 1 to 3; row 2 of view 3 is entry 4.
    EXPECT_EQ(d.lines(), QStringList({"{BOP", "0", "text", "0", "0", "1004", "Gold", "}EOP"}));
}

TEST(TextEntry, EveryOpeningPutsTheFocusInTheLineWithItsTextSelected)
{
    Designer d;
    TextEntryDialog* entry = d.windows.TForm4;
    // First opening: "A" typed, then "Ok" clicked with the mouse, which takes the focus.
    QTimer::singleShot(0, entry, [entry] {
        QTest::keyClicks(entry->Edit1, "A");
        QTest::mouseClick(entry->Button1, Qt::LeftButton);
    });
    ASSERT_EQ(entry->exec(), int(QDialog::Accepted));
    // Second opening: typing goes to the line and replaces the old text.
    QWidget* focused = nullptr;
    QString selected;
    QTimer::singleShot(0, entry, [&, entry] {
        focused = QApplication::focusWidget();
        selected = entry->Edit1->selectedText();
        // Typing goes to whatever holds the focus, not straight to Edit1, so a focus left on the
        // button would show in the final text.
        if (focused)
            QTest::keyClicks(focused, "Sell Items");
        // Leaves the dialog, as exec() would otherwise wait for ever; the click is skipped if the
        // typing has already closed it.
        if (entry->isVisible())
            QTest::mouseClick(entry->Button1, Qt::LeftButton);
    });
    ASSERT_EQ(entry->exec(), int(QDialog::Accepted));
    EXPECT_EQ(focused, entry->Edit1);
    EXPECT_EQ(selected, "A");
    EXPECT_EQ(entry->Edit1->text(), "Sell Items");
}

TEST(TextEntry, EnterOnAStructureWordReportsItOnce)
{
    Designer d;
    TextEntryDialog* entry = d.windows.TForm4;
    QStringList errorsAfterEnter;
    bool stayedOpen = false;
    QTimer::singleShot(0, entry, [&, entry] {
        entry->Edit1->setText("button");
        // In a dialog, Enter in a line edit can both raise the edit's own signal and press the
        // default button. One press must still give one report.
        QTest::keyClick(entry->Edit1, Qt::Key_Return);
        // Copied before the second Enter, so that an extra report is put down to the right press;
        // the count checked at the end shows that "Buy" added none.
        errorsAfterEnter = d.questions.errors;
        stayedOpen = entry->isVisible();
        entry->Edit1->setText("Buy");
        QTest::keyClick(entry->Edit1, Qt::Key_Return);
    });
    EXPECT_EQ(entry->exec(), int(QDialog::Accepted));
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(errorsAfterEnter.size(), 1);
    EXPECT_TRUE(errorsAfterEnter[0].startsWith("'button' is a word the project file uses"));
    EXPECT_EQ(d.questions.errors.size(), 1);
}

TEST(DialogsThatMustBeAnswered, EscapeAndTheCloseBoxLeaveThemOpen)
{
    Designer d;
    d.windows.TForm4->Edit1->setText("Hi"); // an empty text is not taken
    const struct {
        QDialog* dialog;
        const char* ok;
    } cases[] = {{d.windows.TForm3, "Button3"},
                 {d.windows.TForm4, "Button1"},
                 {d.windows.TForm9, "Button1"},
                 {d.windows.TForm11, "Button1"},
                 {d.windows.TForm13, "Button1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog->objectName().toStdString());
        // Whatever the window manager draws, the window asks for no close box.
        EXPECT_FALSE(c.dialog->windowFlags() & Qt::WindowCloseButtonHint);
        bool openAfterEscape = false;
        bool openAfterClose = false;
        QTimer::singleShot(0, c.dialog, [&] {
            // The key goes to the focused widget, as a real press would, so a child that handles
            // Escape itself is covered too; the dialog takes it when nothing has the focus.
            QWidget* focused = QApplication::focusWidget();
            QTest::keyClick(focused ? focused : c.dialog, Qt::Key_Escape);
            openAfterEscape = c.dialog->isVisible();
            c.dialog->close(); // what the window manager's close box asks
            openAfterClose = c.dialog->isVisible();
            // If Escape or close() got through, the dialog is already ending and there is nothing
            // left to click; the checks after exec() then fail.
            if (c.dialog->isVisible())
                QTest::mouseClick(c.dialog->findChild<QPushButton*>(c.ok), Qt::LeftButton);
        });
        EXPECT_EQ(c.dialog->exec(), int(QDialog::Accepted));
        EXPECT_TRUE(openAfterEscape);
        EXPECT_TRUE(openAfterClose);
    }
}

TEST(PicturePicker, EscapeAndTheCloseBoxCancelWithoutAdding)
{
    const struct {
        const char* how;
        std::function<void(QDialog*)> leave;
    } cases[] = {{"Escape", [](QDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); }},
                 {"close box", [](QDialog* dialog) { dialog->close(); }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Designer d;
        d.writePicture("DATA/13BE.bmp");
        d.questions.dialogs["TForm2"] = [&c](QDialog* dialog) {
            QTimer::singleShot(0, dialog, [&c, dialog] {
                // A file is highlighted first, so what keeps the project unchanged is the
                // cancelling and not a missing choice.
                static_cast<PicturePickerDialog*>(dialog)->FileListBox1->setCurrentRow(0);
                c.leave(dialog);
            });
            return dialog->exec();
        };
        d.button("AddGumppic")->click();
        EXPECT_EQ(d.questions.shown, QStringList{"TForm2"});
        EXPECT_EQ(d.lines(), QStringList({"{BOP", "0", "}EOP"}));
    }
}

TEST(PicturePicker, ADoubleClickChoosesAndAPictureCanBeHighlightedByName)
{
    Designer d;
    for (const char* name : {"DATA/0A.bmp", "DATA/13BE.bmp", "DATA/2F.bmp"})
        d.writePicture(name, QSize(4, 5));
    PicturePickerDialog* picker = d.windows.TForm2;
    picker->setFolder(LibraryKind::Gumppic);
    // An element's own picture, written in another case than the file's.
    picker->highlight("13be.BMP");
    EXPECT_EQ(picker->chosenFile(), "13BE.bmp");
    EXPECT_EQ(picker->Image1->picture().size(), QSize(4, 5));
    picker->highlight("gone.bmp"); // not listed: the highlight stays
    EXPECT_EQ(picker->chosenFile(), "13BE.bmp");

    QTimer::singleShot(0, picker, [picker] {
        QListWidget* list = picker->FileListBox1;
        // Item 2 is 2F.bmp. The highlight so far is on 13BE.bmp, so the final choice can only come
        // from these clicks.
        const QPoint at = list->visualItemRect(list->item(2)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        // Ends exec() with Rejected if the double click did not accept, so the test fails instead
        // of hanging.
        if (picker->isVisible())
            picker->reject();
    });
    EXPECT_EQ(picker->exec(), int(QDialog::Accepted));
    EXPECT_EQ(picker->chosenFile(), "2F.bmp");
}

TEST(TextColourPicker, SelectsAnElementsOwnHueWhereverItStands)
{
    Designer d([](Designer& d) { writeLibrary(d, 25); });
    TextColourDialog* picker = d.windows.TForm3;
    picker->refresh();
    // The cases build on each other. Entry 25 can only stand in row 10 of the view from 16, and
    // entry 2 afterwards only in a view from 1 or 2, so the bar has to move both ways. The last
    // two hues are in no entry, one of them not even a number, and leave entry 2 selected.
    const struct {
        const char* hue;
        bool found;
        int entry; // the entry selected afterwards
    } cases[] = {{"1004", true, 4},   {"1017", true, 17}, {"1025", true, 25},
                 {"1002", true, 2},   {"5", false, 2},    {"abc", false, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hue);
        EXPECT_EQ(picker->selectHue(c.hue), c.found);
        EXPECT_EQ(picker->entryOfRow(picker->selectedRow()), c.entry);
    }
    // Selecting a row is not yet a pick; pickedHue() takes over the hue on okClick().
    picker->selectHue("1017");
    picker->okClick();
    EXPECT_EQ(picker->pickedHue(), 1017);
}
