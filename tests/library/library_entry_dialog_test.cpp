// "Create New Button" and "Create New GumpPic" driven through their controls from the
// picture picker, as a user adds art and uses it at once.
#include "../editing/designer_fixture.h"

#include "document/project_file.h"
#include "editing/picture_picker_dialog.h"
#include "widgets/questions_dialog.h"
#include "library/library_entry_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

using namespace morvane;
using morvane::test::Designer;

namespace {

// Gives null when the dialog has no line edit of that object name, which ControlsOfBothWindows
// uses to test that the fields exist.
QLineEdit* edit(QDialog* dialog, const char* name)
{
    return dialog->findChild<QLineEdit*>(QString::fromLatin1(name));
}
QPushButton* push(QDialog* dialog, const char* name)
{
    return dialog->findChild<QPushButton*>(QString::fromLatin1(name));
}

// A picture file outside the library.
QString pictureFile(Designer& d, const char* name, QRgb colour, QSize size = QSize(9, 7))
{
    // RGB32 holds no transparency, so a pixel read back later can be compared directly with the
    // qRgb value filled in here.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QDir().mkpath(d.base() + "in");
    // No format is passed, so Qt takes it from the extension: "gem.bmp" becomes a bitmap and
    // "art.png" a PNG.
    EXPECT_TRUE(image.save(d.base() + "in/" + name));
    return d.base() + "in/" + name;
}

// The picker's handler: "Add other Uo Gump", then the named file picked with "Ok".
std::function<int(QDialog*)> addThenPick(const QString& file)
{
    // The name is captured by value because the handler runs later, when the test clicks the main
    // window's button and addThenPick has long returned.
    return [file](QDialog* dialog) {
        auto* picker = static_cast<PicturePickerDialog*>(dialog);
        // This click runs the entry dialog through its own handler in questions.dialogs, so the
        // new entry must be in the list by the time the next line searches it.
        picker->Button3->click();
        const auto found = picker->FileListBox1->findItems(file, Qt::MatchExactly);
        // Without this check first() would be called on an empty list. Rejected leaves the
        // document without the new element, and the test's own checks then report it.
        if (found.isEmpty())
            return int(QDialog::Rejected);
        picker->FileListBox1->setCurrentItem(found.first());
        return int(QDialog::Accepted);
    };
}

} // namespace

TEST(LibraryEntryDialogs, ControlsOfBothWindows)
{
    Designer d;
    const struct {
        QDialog* dialog;
        const char* title;
        QStringList edits;
        QStringList labels;
    } cases[] = {
        {d.windows.TForm6,
         "Create New Button",
         {"Edit1", "Edit2", "Edit3", "Edit4"},
         {"Picture displayed for button :", "Name this button :", " Up Gump In Hexdecimal :",
          " Down Gump In Hexdecimal :"}},
        {d.windows.TForm7,
         "Create New GumpPic",
         {"Edit1", "Edit2"},
         {"Picture displayed for button :", " Gump In Hexdecimal :"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.dialog->windowTitle(), c.title);
        // Labels that do not exist are skipped, so comparing the whole list also shows that TForm7
        // has no Label3 or Label4.
        QStringList labels;
        for (const char* name : {"Label1", "Label2", "Label3", "Label4"})
            if (auto* label = c.dialog->findChild<QLabel*>(QString::fromLatin1(name)))
                labels.append(label->text());
        EXPECT_EQ(labels, c.labels) << c.title;
        for (const QString& name : c.edits)
            EXPECT_NE(edit(c.dialog, name.toLatin1()), nullptr) << c.title << name.toStdString();
        EXPECT_EQ(push(c.dialog, "Button1")->text(), "Browse");
        EXPECT_EQ(push(c.dialog, "Button2")->text(), "Add to Libary");
        EXPECT_EQ(push(c.dialog, "Button3")->text(), "Close");
        // A close box and no other title-bar buttons.
        EXPECT_TRUE(c.dialog->windowFlags() & Qt::WindowCloseButtonHint);
        // The mask joins both flags, so the check passes only when neither is set.
        EXPECT_FALSE(c.dialog->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    }
}

TEST(LibraryEntryDialogs, ANewButtonCanBePickedAtOnceAndExportsItsArtNumbers)
{
    Designer d;
    const QString gem = pictureFile(d, "gem.bmp", qRgb(220, 10, 10));
    // The answer must be queued before Browse is clicked; an empty queue counts as Cancel.
    d.questions.openFiles.enqueue(gem);
    // Both handlers have to be in place before AddButton is clicked, since that one click runs the
    // whole chain: the picker opens, its Button3 opens this dialog, the entry is added, and the
    // picker then chooses it.
    d.questions.dialogs["TForm6"] = [](QDialog* dialog) {
        push(dialog, "Button1")->click(); // Browse
        edit(dialog, "Edit2")->setText("Red gem");
        edit(dialog, "Edit3")->setText("13BE");
        edit(dialog, "Edit4")->setText("13BF");
        push(dialog, "Button2")->click();
        return int(QDialog::Accepted);
    };
    // The file is called by the typed name plus ".Bmp", and the picker lists it under that full
    // name.
    d.questions.dialogs["TForm2"] = addThenPick("Red gem.Bmp");
    d.button("AddButton")->click();
    EXPECT_EQ(d.questions.lastFilter, "Bitmaps (*.bmp)|*.bmp");
    EXPECT_TRUE(d.questions.errors.isEmpty()) << d.questions.errors.join("; ").toStdString();
    EXPECT_EQ(edit(d.windows.TForm6, "Edit1")->text(), gem);
    EXPECT_EQ(d.windows.TForm6->findChild<QLabel*>("Status")->text(), "Red gem added");
    // The up number is on the first line and the down number on the second, each ended by CR LF
    // and kept in hexadecimal as typed.
    EXPECT_EQ(test::readBytes(d.base() + "DATA/buttons/Red gem.CS"), QByteArray("13BE\r\n13BF\r\n"));
    // The element takes four lines after the first two of the document: its kind, two coordinates
    // and the picture's file name.
    ASSERT_EQ(d.lines().mid(2, 4), QStringList({"button", "0", "0", "Red gem.Bmp"}));
    EXPECT_EQ(d.labels(), QStringList{"Button at 0 0 Useing Red gem"});
    // The exporter finds the new description: 0x13BE and 0x13BF in decimal.
    QByteArray script;
    const QString project = d.base() + "p.MVN";
    project_file::write(project, d.lines());
    // The base folder is passed so that the export looks in this test's own library, where the
    // description was just written.
    ASSERT_EQ(test::runCli({"export", project, "--base", d.base()}, &script), 0);
    // For example 0x13BE is 4096 + 768 + 176 + 14 = 5054.
    EXPECT_TRUE(script.contains("5054 5055")) << script.toStdString();
}

TEST(LibraryEntryDialogs, ANewGumpPictureCanBePickedAtOnce)
{
    Designer d;
    const QString png = pictureFile(d, "art.png", qRgb(0, 90, 200));
    d.questions.dialogs["TForm7"] = [png](QDialog* dialog) {
        // The path is typed straight into the field, so this way of adding works without Browse
        // and no file is queued.
        edit(dialog, "Edit1")->setText(png);
        edit(dialog, "Edit2")->setText("13BE");
        push(dialog, "Button2")->click();
        return int(QDialog::Accepted);
    };
    d.questions.dialogs["TForm2"] = addThenPick("13BE.Bmp");
    d.button("AddGumppic")->click();
    EXPECT_TRUE(d.questions.errors.isEmpty()) << d.questions.errors.join("; ").toStdString();
    EXPECT_EQ(d.lines().mid(2, 4), QStringList({"gumppic", "0", "0", "13BE.Bmp"}));
    // The file name holds the art number in hexadecimal, while the label shows it in decimal.
    EXPECT_EQ(d.labels(), QStringList{"Gumppic at 0 0 Useing 5054"});
    // (8, 6) is the last pixel of the 9 by 7 picture. The name is asked for in lower case although
    // the file is "13BE.Bmp", so the lookup must ignore letter case.
    EXPECT_EQ(d.w->session().library().load(LibraryKind::Gumppic, "13be.bmp").pixel(8, 6), qRgb(0, 90, 200));
}

TEST(LibraryEntryDialogs, RefusalsAreShownAndTheFieldsStay)
{
    Designer d;
    const QString gem = pictureFile(d, "gem.bmp", qRgb(220, 10, 10));
    // The dialog is never shown here: click() works on a hidden button, so no handler or event
    // loop is needed.
    QDialog* dialog = d.windows.TForm6;
    const struct {
        const char* name;
        const char* up;
        QString error;
    } cases[] = {
        {"Red gem", "13ZZ", "'13ZZ' is not a valid integer value"},
        {"../Red gem", "13BE",
         "'../Red gem' cannot be used as a library entry name: it must be a plain file name without folders"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so the comparison below proves that exactly one message came from
        // this click.
        d.questions.errors.clear();
        edit(dialog, "Edit1")->setText(gem);
        edit(dialog, "Edit2")->setText(c.name);
        edit(dialog, "Edit3")->setText(c.up);
        edit(dialog, "Edit4")->setText("13BF");
        push(dialog, "Button2")->click();
        EXPECT_EQ(d.questions.errors, QStringList{c.error});
        EXPECT_EQ(edit(dialog, "Edit2")->text(), c.name);
        EXPECT_EQ(edit(dialog, "Edit3")->text(), c.up);
        EXPECT_TRUE(dialog->findChild<QLabel*>("Status")->text().isEmpty());
        // The folder may be missing or may exist without files; only a file in it would mean that
        // the refused entry was written.
        EXPECT_FALSE(QDir(d.base() + "DATA/buttons").exists() &&
                     !QDir(d.base() + "DATA/buttons").entryList(QDir::Files).isEmpty());
    }
    // An empty picture path gets the loader's message; Browse cancelled keeps the path.
    d.questions.errors.clear();
    QDialog* gump = d.windows.TForm7;
    edit(gump, "Edit1")->clear();
    edit(gump, "Edit2")->setText("13BE");
    push(gump, "Button2")->click();
    EXPECT_EQ(d.questions.errors, QStringList{"Unknown picture file extension (.)"});
    edit(gump, "Edit1")->setText(gem);
    push(gump, "Button1")->click(); // no file queued: Cancel
    EXPECT_EQ(edit(gump, "Edit1")->text(), gem);
    EXPECT_FALSE(QFile::exists(d.base() + "DATA/13BE.Bmp"));
}

TEST(LibraryEntryDialogs, CloseForRealThenFrameModeRefuses)
{
    Designer d;
    QDialog* dialog = d.windows.TForm7;
    // exec() blocks, so the click is queued first and is delivered once the dialog's own event
    // loop runs. If Button3 did not close the dialog, exec() would not return.
    QTimer::singleShot(0, dialog, [dialog] { QTest::mouseClick(push(dialog, "Button3"), Qt::LeftButton); });
    dialog->exec();
    EXPECT_FALSE(dialog->isVisible());
    PicturePickerDialog* picker = d.windows.TForm2;
    // In this mode the same Button3 gives a warning and opens no entry dialog, hence the empty
    // list of shown dialogs at the end.
    picker->setMode(LibraryKind::Resizepic);
    picker->Button3->click();
    EXPECT_EQ(d.questions.warnings, QStringList{"This Feature is not added due to stability"});
    EXPECT_TRUE(d.questions.shown.isEmpty());
}

TEST(LibraryEntryDialogs, TheFileDialogNamesEachPatternOnce)
{
    // The text before the bar is the description and the text after it the pattern. The pattern is
    // added in brackets only where the description lacks it, and text without a bar stays as it
    // is.
    EXPECT_EQ(dialogFilter("Bitmaps (*.bmp)|*.bmp"), "Bitmaps (*.bmp)");
    EXPECT_EQ(dialogFilter("Morvane file|*.MVN"), "Morvane file (*.MVN)");
    EXPECT_EQ(dialogFilter("Scripts"), "Scripts");
}

TEST(LibraryEntryDialogs, EnterAddsAndEscapeCloses)
{
    Designer d;
    const QString png = pictureFile(d, "art.png", qRgb(0, 90, 200));
    QDialog* dialog = d.windows.TForm7;
    // Capturing by reference is sound because exec() below returns only after the lambda has run,
    // while the locals still exist.
    QTimer::singleShot(0, dialog, [&] {
        edit(dialog, "Edit1")->setText(png);
        edit(dialog, "Edit2")->setText("A3C");
        // Return has to come before Escape: the file checked at the end exists only if the entry
        // was added while the dialog was still open.
        QTest::keyClick(edit(dialog, "Edit2"), Qt::Key_Return);
        QTest::keyClick(edit(dialog, "Edit2"), Qt::Key_Escape);
    });
    dialog->exec();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(QFile::exists(d.base() + "DATA/A3C.Bmp"));
}

// A shipped entry is not lost without a word: "Add to Libary" with a name the library
// has (in any letter case) asks first, naming the files; Cancel writes nothing.
TEST(LibraryEntryDialogs, AnExistingEntryIsReplacedOnlyAfterReplace)
{
    Designer d;
    const QString png = pictureFile(d, "art.png", qRgb(0, 90, 200), QSize(3, 3));
    // The contents need not be real pictures: the files only have to exist under these names and
    // be recognisable when kept.
    test::writeBytes(d.base() + "DATA/9D1.bmp", "shipped gump");
    test::writeBytes(d.base() + "DATA/buttons/OK.bmp", "shipped button");
    test::writeBytes(d.base() + "DATA/buttons/OK.CS", "F7\r\nF8\r\n");
    // The files were written behind the library's back, so it has to look at its folders again to
    // know them.
    d.w->session().library().refresh();
    const struct {
        QDialog* dialog;
        QStringList fields; // Edit2.., as typed
        QString question;
        QString file;    // one of the files asked about
        QByteArray kept; // its bytes before
    } cases[] = {
        {d.windows.TForm7, {"9d1"}, "The library already has DATA/9D1.bmp", "DATA/9D1.bmp", "shipped gump"},
        {d.windows.TForm6,
         {"ok", "13BE", "13BF"},
         "The library already has DATA/buttons/OK.bmp and DATA/buttons/OK.CS",
         "DATA/buttons/OK.CS",
         "F7\r\nF8\r\n"},
    };
    for (const auto& c : cases) {
        d.questions.asked.clear();
        edit(c.dialog, "Edit1")->setText(png);
        // Edit1 holds the picture path, so fields[0] goes to Edit2, fields[1] to Edit3 and so on;
        // TForm7 has just the one.
        for (int i = 0; i < c.fields.size(); ++i)
            edit(c.dialog, QByteArray("Edit") + QByteArray::number(i + 2))->setText(c.fields[i]);
        // false stands for Cancel in the replace question. The queue is emptied first so that no
        // earlier answer is taken instead.
        d.questions.replaceAnswers.clear(); d.questions.replaceAnswers.enqueue(false);
        push(c.dialog, "Button2")->click();
        EXPECT_EQ(d.questions.asked, QStringList{c.question});
        EXPECT_EQ(test::readBytes(d.base() + c.file), c.kept);
        EXPECT_EQ(c.dialog->findChild<QLabel*>("Status")->text(), c.fields[0] + " not replaced");

        d.questions.replaceAnswers.clear(); d.questions.replaceAnswers.enqueue(true);
        push(c.dialog, "Button2")->click();
        EXPECT_NE(test::readBytes(d.base() + c.file), c.kept);
        EXPECT_EQ(c.dialog->findChild<QLabel*>("Status")->text(), c.fields[0] + " replaced");
        EXPECT_TRUE(d.questions.errors.isEmpty()) << d.questions.errors.join("; ").toStdString();
    }
    // The entry was typed as "ok", yet the new numbers are in "OK.CS": the replaced file keeps its
    // old spelling.
    EXPECT_EQ(test::readBytes(d.base() + "DATA/buttons/OK.CS"), QByteArray("13BE\r\n13BF\r\n"));
    // A size of 3 by 3 shows that a real picture has taken the place of the placeholder bytes.
    EXPECT_EQ(d.w->session().library().load(LibraryKind::Gumppic, "9D1.bmp").size(), QSize(3, 3));
}
