/*
 * Drives the page through its buttons, its folder field and a replaced folder chooser, and checks
 * the found-files text, the stored folder and the change signal along the way. The steps share one
 * page, so each starts from the state the one before it left. The later count of 0 holds only
 * because takeFirst has already emptied the spy.
 */
#include "client/game_client_page_widget.h"
#include "client_files.h"
#include "test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace morvane;

TEST(GameClientPage, SaysWhatTheFolderHolds)
{
    QTemporaryDir dir;
    test::writePackedGumps(
        dir.path(), {{1, test::solidImage(0xFF080808, 2, 2)}, {2, test::solidImage(0xFF080808, 2, 2)}});
    test::writeHues(dir.path(), QVector<test::HueRamp>(3000, test::HueRamp{}));
    GameClientPageWidget page;
    QSignalSpy changed(&page, &GameClientPageWidget::folderChanged);
    EXPECT_EQ(page.ClientFound->text(), "No game client set: only the library is drawn.");

    // The callback stands in for the folder dialog, so the click returns at once with the test's
    // folder.
    page.chooseFolder = [&](QWidget*, const QString&) { return dir.path(); };
    page.ClientBrowse->click();
    EXPECT_EQ(page.folder(), dir.path());
    EXPECT_EQ(page.ClientFound->text(), "gumpartLegacyMUL.uop, 2 entries, hues.mul 3,000 hues");
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.takeFirst().at(0).toString(), dir.path());

    // Cancel in the folder chooser keeps the folder.
    page.chooseFolder = [](QWidget*, const QString&) { return QString(); };
    page.ClientBrowse->click();
    EXPECT_EQ(page.folder(), dir.path());
    EXPECT_EQ(changed.count(), 0);

    // A typed folder is looked at when the typing is done.
    page.ClientFolder->clear();
    QTest::keyClicks(page.ClientFolder, dir.path() + "/none");
    // keyClicks neither presses Return nor moves the focus, so the signal that ends an edit is
    // raised by hand.
    QMetaObject::invokeMethod(page.ClientFolder, "editingFinished");
    EXPECT_EQ(page.ClientFound->text(), "The folder does not exist.");
    QTemporaryDir empty;
    page.setFolder(empty.path());
    EXPECT_EQ(page.ClientFound->text(), "No game client files found");

    page.ClientClear->click();
    EXPECT_EQ(page.folder(), QString());
    EXPECT_EQ(page.ClientFound->text(), "No game client set: only the library is drawn.");
}
