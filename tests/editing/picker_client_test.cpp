/*
 * Checks the picture picker's view of the game client's own gumps: choosing one by number, copying
 * one into the library, drawing thumbnails on demand, and the view staying off without a client.
 * Each test builds a fixture that writes a client and a one-picture library into temporary
 * folders, then drives the dialog through its widgets. The folder is set before the client view is
 * shown, and a gump is chosen after that. Results are read back from the dialog, the scripted
 * questions and the files in DATA.
 */
#include "client/game_client.h"
#include "client/gump_rows.h"
#include "client_files.h"
#include "editing/client_art_widget.h"
#include "editing/picture_picker_dialog.h"
#include "scripted_questions.h"
#include "test_support.h"

#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace morvane;

namespace {

// Member order matters: base is built from baseDir and library from base, and picker, declared
// last, is destroyed before the library and the questions it was given by pointer.
struct PickerFixture {
    QTemporaryDir baseDir;
    QTemporaryDir clientDir;
    QString base = baseDir.path() + "/";
    ImageLibrary library{base};
    test::ScriptedQuestions questions;
    PicturePickerDialog picker;

    explicit PickerFixture(int gumpCount = 40)
    {
        QMap<int, QImage> gumps;
        // Numbers run on from 0x1000, and colour and size follow from the offset: 0x1002 is 10 by
        // 6 in the 15-bit colour 0x0423, which lets a test tell which gump was copied.
        for (int id = 0; id < gumpCount; ++id)
            gumps.insert(0x1000 + id, test::solidImage(widen15(quint16(0x0421 + id)), 8 + id % 5, 6));
        test::writeGumpPair(clientDir.path(), gumps);
        test::writeBytes(base + "DATA/A.bmp", test::bmpBytes(test::solidImage(0xFF112233, 3, 3)));
        auto client = std::make_shared<GameClient>();
        client->open(clientDir.path());
        library.setClient(client);
        picker.setLibrary(&library);
        picker.setQuestions(&questions);
        picker.resize(683, 483);
    }
};

} // namespace

TEST(PickerClientView, ChoosingAGumpUsesItsNumber)
{
    PickerFixture fx;
    fx.picker.setFolder(LibraryKind::Gumppic);
    ASSERT_TRUE(fx.picker.Button4->isEnabled());
    fx.picker.Button4->click();
    ASSERT_TRUE(fx.picker.showingClient());
    EXPECT_FALSE(fx.picker.Button3->isVisible() && fx.picker.isVisible());
    ClientArtWidget* view = fx.picker.ClientView;
    EXPECT_EQ(view->model()->rowCount(), 40);

    // Typing a number filters the grid to the gumps it starts.
    QTest::keyClicks(view->filter(), "0x102");
    EXPECT_EQ(view->model()->rowCount(), 8); // 0x1020 .. 0x1027
    EXPECT_EQ(view->model()->data(view->model()->index(0), Qt::DisplayRole).toString(), "1020");
    view->choose(0x1023);
    EXPECT_EQ(view->chosenNumber(), 0x1023);
    EXPECT_EQ(fx.picker.chosenFile(), "1023.bmp");
    fx.picker.okClick();
    EXPECT_EQ(fx.picker.result(), int(QDialog::Accepted));
    EXPECT_TRUE(fx.questions.warnings.isEmpty());

    // A frame is named by its decimal number.
    fx.picker.setFolder(LibraryKind::Resizepic);
    fx.picker.showClient(true);
    view->filter()->clear();
    view->choose(0x1005);
    // Named in hexadecimal, as in the gump folder, this would be 1005.bmp; 0x1005 is 4101 in
    // decimal.
    EXPECT_EQ(fx.picker.chosenFile(), "4101.bmp");
    EXPECT_FALSE(fx.picker.Button5->isEnabled()); // the library takes no new frames

    // Back to the library list.
    fx.picker.showClient(false);
    fx.picker.setFolder(LibraryKind::Gumppic);
    EXPECT_EQ(fx.picker.FileListBox1->count(), 1);
}

TEST(PickerClientView, AddToLibraryCopiesTheGumpIntoData)
{
    PickerFixture fx;
    fx.picker.setFolder(LibraryKind::Gumppic);
    fx.picker.showClient(true);
    fx.picker.ClientView->choose(0x1002);
    fx.picker.Button5->click();
    EXPECT_TRUE(fx.questions.errors.isEmpty()) << fx.questions.errors.join("; ").toStdString();
    EXPECT_FALSE(fx.picker.showingClient());
    EXPECT_EQ(fx.picker.chosenFile(), "1002.Bmp");
    const QImage copied = QImage(fx.base + "DATA/1002.Bmp");
    ASSERT_FALSE(copied.isNull());
    EXPECT_EQ(copied.pixel(0, 0), widen15(0x0423));

    // The same gump again: the library's picture stays unless the user says Replace, and
    // is the one picked either way.
    test::writeBytes(fx.base + "DATA/1002.Bmp", test::bmpBytes(test::solidImage(0xFF010203, 2, 2)));
    // The refusal has to come first: a replacement would leave the 10 by 6 gump in place, and the
    // 2 by 2 size expected after a refusal could no longer be seen.
    for (const bool replace : {false, true}) {
        fx.questions.replaceAnswers.clear(); fx.questions.replaceAnswers.enqueue(replace);
        fx.picker.showClient(true);
        fx.picker.ClientView->choose(0x1002);
        fx.picker.Button5->click();
        EXPECT_EQ(fx.questions.asked.last(), "The library already has DATA/1002.Bmp");
        EXPECT_EQ(fx.picker.chosenFile(), "1002.Bmp");
        EXPECT_EQ(QImage(fx.base + "DATA/1002.Bmp").size(), replace ? QSize(10, 6) : QSize(2, 2)) << replace;
    }
    EXPECT_TRUE(fx.questions.errors.isEmpty()) << fx.questions.errors.join("; ").toStdString();

    // A button gets a library entry with its description, made when Ok is pressed.
    fx.picker.setFolder(LibraryKind::Button);
    fx.picker.showClient(true);
    fx.picker.ClientView->choose(0x1004);
    fx.picker.okClick();
    EXPECT_EQ(fx.picker.chosenFile(), "Gump 1004.BMP");
    EXPECT_EQ(test::readBytes(fx.base + "DATA/buttons/Gump 1004.CS"), QByteArray("1004\r\n1004\r\n"));

    // Nothing highlighted: the usual warning.
    fx.picker.setFolder(LibraryKind::Gumppic);
    fx.picker.showClient(true);
    fx.picker.ClientView->grid()->clearSelection();
    fx.picker.Button5->click();
    EXPECT_EQ(fx.questions.warnings, QStringList{"Select an image please"});
}

// Counts the thumbnails drawn so far in a grid of 3,000. The dialog is really shown here, since
// views paint only when visible, and each short wait lets the event loop deliver the paint events.
TEST(PickerClientView, ThumbnailsAreDrawnOnlyAsTheyScrollIntoView)
{
    PickerFixture fx(3000);
    fx.picker.setFolder(LibraryKind::Gumppic);
    fx.picker.show();
    fx.picker.showClient(true);
    QListView* grid = fx.picker.ClientView->grid();
    QTest::qWait(50);
    const int first = fx.picker.ClientView->model()->thumbnailsDrawn();
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 200); // a screenful, not 3,000
    // The last gump, 0x1BB7, lies far below the first screenful. Jumping to it may draw the
    // screenful there but not the thousands passed on the way, hence the limit of 400.
    fx.picker.ClientView->choose(0x1000 + 2999);
    QTest::qWait(50);
    const int later = fx.picker.ClientView->model()->thumbnailsDrawn();
    EXPECT_GT(later, first);
    EXPECT_LT(later, 400);
    EXPECT_TRUE(grid->viewport()->rect().intersects(grid->visualRect(grid->currentIndex())));
}

TEST(PickerClientView, WithoutAClientTheViewIsOff)
{
    PickerFixture fx;
    // The fixture has already installed a client, so it is taken away before the folder is set;
    // showClient(true) must then leave the client view closed.
    fx.library.setClient(nullptr);
    fx.picker.setFolder(LibraryKind::Gumppic);
    EXPECT_FALSE(fx.picker.Button4->isEnabled());
    fx.picker.showClient(true);
    EXPECT_FALSE(fx.picker.showingClient());
}
