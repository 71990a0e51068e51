// What a new user met building a shop dialog: documents that replace the one shown,
// the Modify panel after them, the help, the number fields, and the small things a
// desktop editor is expected to do (double clicks, remembered places, suggestions).
#include "designer_fixture.h"

#include "app/help_window.h"
#include "editing/picture_picker_dialog.h"
#include "editing/text_entry_dialog.h"
#include "hues/text_colour_dialog.h"
#include "scripts/import_dialog.h"
#include "widgets/number_edit_widget.h"
#include "widgets/picture_widget.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>

using namespace morvane;
using morvane::test::child;
using morvane::test::Designer;

namespace {

// A gumppic at (10, 20) whose picture is 8 by 6.
const QStringList kOnePicture = {"{BOP", "0", "gumppic", "10", "20", "13BE.bmp", "}EOP"};

// Given to the Designer constructor as its setup step, so a gumppic naming 13BE.bmp has a picture
// to draw.
void withPicture(Designer& d)
{
    d.writePicture("DATA/13BE.bmp", QSize(8, 6));
}

// Name is appended to the base folder with no separator added. The full path comes back so that it
// can go straight to openFile.
QString writeProject(Designer& d, const QString& name, const QByteArray& bytes)
{
    test::writeBytes(d.base() + name, bytes);
    return d.base() + name;
}

// The answer has to be queued before the click: click() runs the open command before it returns,
// and that command takes its path from the queue.
void openFile(Designer& d, const QString& path)
{
    d.questions.openFiles.enqueue(path);
    child<QToolButton>(d.w, "ToolButton3")->click();
}

// Counts exact matches only. The alpha byte is forced to 255, as qRgb leaves it, so the colour
// passed in must be opaque too.
int pixelsOf(const QImage& page, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            count += (page.pixel(x, y) | 0xFF000000) == colour;
    return count;
}

} // namespace

TEST(OpenProject, WhatCannotBeDrawnOrIsNoProjectIsRefusedWhole)
{
    Designer d(withPicture);
    // The file ends in a line break, yet the load must give exactly the seven lines of
    // kOnePicture, with no empty eighth.
    const QString good =
        writeProject(d, "good.MVN", "{BOP\r\n0\r\ngumppic\r\n10\r\n20\r\n13BE.bmp\r\n}EOP\r\n");
    openFile(d, good);
    ASSERT_EQ(d.lines(), kOnePicture);
    // A QImage copy keeps its pixels even if the canvas is painted again, so each refusal below is
    // compared with the picture as it stood here.
    const QImage shown = child<PictureWidget>(d.w, "Image1")->picture();
    const QStringList labels = d.labels();
    // In "later page.MVN" page 0 is sound and the bad width stands on page 2, so checking the
    // shown page alone would let it through. The zeros of "shot.png" are added by the fill
    // constructor because a QByteArray made from a literal ends at its first zero byte.
    const struct {
        const char* file;
        QByteArray bytes;
        const char* error;
    } cases[] = {
        {"bad.MVN", "{BOP\r\n0\r\ngumppic\r\nabc\r\n20\r\n13BE.bmp\r\n}EOP\r\n",
         "'abc' is not a valid integer value"},
        {"later page.MVN",
         "{BOP\r\n0\r\n}EOP\r\n{BOP\r\n2\r\nresizepic\r\n0\r\n0\r\nF.bmp\r\nwide\r\n9\r\n}EOP\r\n",
         "'wide' is not a valid integer value"},
        {"shot.png", QByteArray("\x89PNG\r\n\x1a\n") + QByteArray(8, '\0'),
         "'shot.png' is not a Morvane project"},
        {"notes.txt", "buy\r\nsell\r\n", "'notes.txt' is not a Morvane project"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The comparison takes in the whole list, so it must start empty for each file; a second
        // message for one refusal would fail as well.
        d.questions.errors.clear();
        openFile(d, writeProject(d, c.file, c.bytes));
        EXPECT_EQ(d.questions.errors, QStringList{c.error});
        // The document, its file, the canvas and the list stay those of the good project.
        EXPECT_EQ(d.lines(), kOnePicture);
        EXPECT_EQ(d.w->document().filePath(), good);
        EXPECT_EQ(child<PictureWidget>(d.w, "Image1")->picture(), shown);
        EXPECT_EQ(d.labels(), labels);
        // This text is left from opening the good project; a refusal reports through the error
        // message and leaves the label as it was.
        EXPECT_EQ(child<QLabel>(d.w, "Label8")->text(), "Project Opened");
    }
}

TEST(NewDocuments, TheModifyPanelAndTheHighlightOfTheOldOneAreGone)
{
    const struct {
        const char* how;
        std::function<void(Designer&)> replace;
    } cases[] = {
        {"New", [](Designer& d) { child<QToolButton>(d.w, "ToolButton1")->click(); }},
        // The same lines again: the picture must still be composed anew.
        {"Open",
         [](Designer& d) {
             openFile(
                 d, writeProject(d, "same.MVN", "{BOP\r\n0\r\ngumppic\r\n10\r\n20\r\n13BE.bmp\r\n}EOP\r\n"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Designer d(withPicture);
        d.load({"{BOP", "0", "resizepic", "30", "40", "F.bmp", "70", "50", "gumppic", "10", "20", "13BE.bmp",
                "}EOP"});
        // The frame comes first because choosing it shows the width and height edits; the gumppic
        // then has to hide them again.
        d.choose(0);
        d.choose(1);
        const QRgb lime = qRgb(0, 255, 0);
        // Makes sure the highlight is really drawn beforehand; otherwise the count of zero at the
        // end would prove nothing.
        ASSERT_GT(pixelsOf(child<PictureWidget>(d.w, "Image1")->picture(), lime), 0);
        ASSERT_TRUE(child<QSpinBox>(d.w, "CSpinEdit1")->isEnabled());
        c.replace(d);
        for (const char* name : {"CSpinEdit1", "CSpinEdit2"}) {
            EXPECT_FALSE(child<QSpinBox>(d.w, name)->isEnabled()) << name;
            EXPECT_EQ(child<QSpinBox>(d.w, name)->value(), 0) << name;
        }
        for (const char* name : {"CSpinEdit5", "CSpinEdit6"})
            EXPECT_FALSE(child<QSpinBox>(d.w, name)->isVisible()) << name;
        EXPECT_FALSE(child<QPushButton>(d.w, "CHANGEIMAGE")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(d.w, "EDITOPTIONS")->isEnabled());
        EXPECT_EQ(pixelsOf(child<PictureWidget>(d.w, "Image1")->picture(), lime), 0);
    }
}

TEST(Help, ThePageShowsInTheDesignersOwnWindow)
{
    Designer d;
    const QString page = d.base() + "Morvane.html";
    // The path is set while the file does not exist yet. The first trigger must name it in the
    // error and the second must succeed, so a failed attempt may not be remembered.
    d.w->session().setHelpPath(page);
    d.action("Help2")->trigger();
    EXPECT_EQ(d.questions.errors, QStringList{"Cannot open file " + page});
    test::writeBytes(
        page, "<html><head><title>Morvane 1.4 - Help</title></head><body><h1>The window</h1></body></html>");
    d.questions.errors.clear();
    d.action("Help2")->trigger();
    EXPECT_TRUE(d.questions.errors.isEmpty());
    // findChild looks only below the main window, so the help window has to be its descendant and
    // carry this object name.
    auto* help = d.w->findChild<HelpWindow*>("HelpWindow");
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    // The phrase stands in the heading and not in the title, so finding it shows that the body of
    // the page was loaded.
    EXPECT_TRUE(child<QTextBrowser>(help, "HelpBrowser")->toPlainText().contains("The window"));
}

TEST(NumberFields, ARefusedKeyIsToldOnTheStatusLine)
{
    Designer d(withPicture);
    d.load(kOnePicture);
    d.choose(0);
    d.activate();
    d.key(child<QSpinBox>(d.w, "CSpinEdit1"), Qt::Key_X);
    EXPECT_EQ(d.w->statusBar()->currentMessage(), NumberEdit::refusedKeyHint());
    EXPECT_EQ(d.lines(), kOnePicture);
}

TEST(MainWindowLayout, TheNarrowestWindowShowsTheWholeToolBar)
{
    Designer d;
    // 120 is meant to be too narrow: the window's own minimum has to hold it at the tool bar's
    // width or more.
    d.w->resize(120, 518);
    QApplication::processEvents();
    EXPECT_GE(d.w->width(), child<QToolBar>(d.w, "ToolBar1")->sizeHint().width());
    for (const char* name : {"ComboBox1", "ToolButton15", "REMOVEBUT", "CSpinEdit3"})
        EXPECT_TRUE(d.find<QWidget>(name)->isVisible()) << name;
}

TEST(Dialogs, ChangeImageAndOptionsOpenOnTheElementsOwnValues)
{
    Designer d([](Designer& d) {
        // The wanted picture has a neighbour on either side in name order, so a picker that merely
        // opened on its first or last file would not pass.
        for (const char* name : {"DATA/0A.bmp", "DATA/13BE.bmp", "DATA/2F.bmp"})
            d.writePicture(name);
        // Entry e carries the colour number 1000 + e, so the text's colour 1017 belongs to entry
        // 17.
        QByteArray ini = "[NORMALS]\r\nTOTAL=25\r\n";
        for (int e = 1; e <= 25; ++e)
            ini += "[" + QByteArray::number(e) +
                   "]\r\nNAME=A\r\nCOLOR=0\r\nSPHERE=" + QByteArray::number(1000 + e) + "\r\n";
        test::writeBytes(d.base() + "ColorLibary.INI", ini);
    });
    // The record spells the file in lower case while the disk has 13BE.bmp; the picker must match
    // them regardless of case and give the disk's spelling.
    d.load({"{BOP", "0", "gumppic", "10", "20", "13be.bmp", "text", "1", "2", "1017", "Sell", "}EOP"});
    d.choose(0);
    QString highlighted;
    d.questions.dialogs["TForm2"] = [&highlighted](QDialog* dialog) {
        highlighted = static_cast<PicturePickerDialog*>(dialog)->chosenFile();
        return int(QDialog::Rejected);
    };
    d.button("CHANGEIMAGE")->click();
    EXPECT_EQ(highlighted, "13BE.bmp");

    d.choose(1);
    int entry = 0;
    d.questions.dialogs["TForm3"] = [&entry](QDialog* dialog) {
        auto* picker = static_cast<TextColourDialog*>(dialog);
        // A row of the list is not taken as the entry number; entryOfRow translates it.
        entry = picker->entryOfRow(picker->selectedRow());
        picker->okClick();
        return picker->result();
    };
    d.button("EDITOPTIONS")->click();
    EXPECT_EQ(entry, 17);
    EXPECT_EQ(d.w->document().list().line(9), "1017");
}

TEST(Dialogs, TheExportOffersTheProjectsNameSelected)
{
    Designer d;
    d.questions.saveFiles.enqueue(d.base() + "Shop Keeper.MVN");
    ASSERT_TRUE(d.w->saveProjectAs());
    d.questions.inputs.enqueue(std::optional<QString>("d_shop"));
    d.action("Export1")->trigger();
    // Only the bare name is offered, without folder or .MVN.
    EXPECT_EQ(d.questions.offered, QStringList{"Shop Keeper"});
    // An unsaved project offers nothing.
    child<QToolButton>(d.w, "ToolButton1")->click();
    // An empty optional stands for cancelling the question; what it offered is still recorded, at
    // index 1 after the first export's.
    d.questions.inputs.enqueue(std::nullopt);
    d.action("Export1")->trigger();
    EXPECT_EQ(d.questions.offered.value(1), "");
}

TEST(Canvas, ADoubleClickOnTheSelectedElementOpensWhatEditsIt)
{
    Designer d([](Designer& d) {
        d.writePicture("DATA/13BE.bmp", QSize(8, 6));
        // Button pictures lie in their own folder, though the record names just B.bmp.
        d.writePicture("DATA/buttons/B.bmp", QSize(8, 6));
    });
    d.load({"{BOP", "0", "gumppic", "10", "20", "13BE.bmp", "button", "40", "20", "B.bmp", "1", "0", "0", "",
            "}EOP"});
    d.questions.dialogs["TForm2"] = [](QDialog*) { return int(QDialog::Rejected); };
    // With pictures of 8 by 6, the first point falls in the gumppic at 10, 20 and the second in
    // the button at 40, 20; the third hits neither.
    const struct {
        QPoint at;
        const char* shown; // nullptr: nothing
    } cases[] = {{{12, 22}, "TForm2"}, {{42, 22}, "TForm11"}, {{100, 100}, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown ? c.shown : "empty canvas");
        d.questions.shown.clear();
        // The single click selects the element, which the double click then acts on.
        QTest::mouseClick(child<PictureWidget>(d.w, "Image1"), Qt::LeftButton, Qt::NoModifier, c.at);
        QTest::mouseDClick(child<PictureWidget>(d.w, "Image1"), Qt::LeftButton, Qt::NoModifier, c.at);
        EXPECT_EQ(d.questions.shown, c.shown ? QStringList{c.shown} : QStringList());
        // A press on an element can begin a drag, so the dialog opened by the double click must
        // not leave one running.
        EXPECT_FALSE(d.w->session().isDragging());
    }
    // The elements stayed where they were, and both are drawn again.
    EXPECT_EQ(d.lines().mid(2, 3), QStringList({"gumppic", "10", "20"}));
    EXPECT_EQ(d.labels().size(), 2);
}

TEST(Canvas, TheViewScrollsAsFarAsTheElementsReach)
{
    Designer d([](Designer& d) { d.writePicture("DATA/13BE.bmp", QSize(8, 6)); });
    auto* across = child<QScrollBar>(d.w, "ScrollBar1");
    auto* down = child<QScrollBar>(d.w, "ScrollBar2");
    EXPECT_EQ(across->maximum(), 400);
    d.load({"{BOP", "0", "gumppic", "900", "1200", "13BE.bmp", "}EOP"});
    const QSize view = child<PictureWidget>(d.w, "Image1")->size();
    // Scrolled to the end, the element stands inside the canvas.
    across->setValue(across->maximum());
    down->setValue(down->maximum());
    // The picture's far corner is 900 + 8 by 1200 + 6. In a view 500 wide, for example, the bar
    // must reach at least 408, and no more than 900 or the left edge would be scrolled out of
    // sight.
    EXPECT_LE(908 - across->value(), view.width());
    EXPECT_LE(1206 - down->value(), view.height());
    EXPECT_GE(900 - across->value(), 0);
    // The label keeps the document's coordinates whatever the scroll position; 5054 is 13BE read
    // as hexadecimal.
    EXPECT_EQ(d.labels(), QStringList{"Gumppic at 900 1200 Useing 5054"});
}

TEST(StatusLine, AnImportSaysWhatHappened)
{
    Designer d(withPicture);
    test::writeBytes(d.base() + "shop.scp", "[DIALOG d_shop]\r\ngumppic 1 1 5054\r\n");
    // An element is chosen before the import so that the last check can show the panel letting go
    // of it.
    d.load(kOnePicture);
    d.choose(0);
    // Queued for the browse button, which is clicked inside the dialog handler while the import
    // action is still running.
    d.questions.openFiles.enqueue(d.base() + "shop.scp");
    d.questions.dialogs["TForm14"] = [](QDialog* dialog) {
        auto* import = static_cast<ImportDialog*>(dialog);
        QTest::mouseClick(import->Button1, Qt::LeftButton); // browse
        import->Edit2->setText("d_shop");
        QTest::mouseClick(import->Button2, Qt::LeftButton);
        return import->result();
    };
    d.action("Import1")->trigger();
    // The script's decimal 5054 becomes the hexadecimal file name 13BE.bmp, and the imported
    // element takes the place of the one at 10, 20.
    EXPECT_EQ(d.lines().mid(0, 6), QStringList({"{BOP", "0", "gumppic", "1", "1", "13BE.bmp"}));
    EXPECT_EQ(child<QLabel>(d.w, "Label8")->text(), "Dialog Imported");
    EXPECT_FALSE(child<QSpinBox>(d.w, "CSpinEdit1")->isEnabled());
}
