// A picture dropped on the picture picker: offered to the library through the dialog
// "Add other Uo Gump" opens, with the picture filled in.
#include "editing/picture_picker_dialog.h"
#include "library/library_entry_dialog.h"
#include "scripted_questions.h"
#include "test_support.h"

#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

using namespace morvane;

namespace {

// Members are built in the order they are declared, so base can read baseDir and library can take
// base. They are destroyed in reverse, so the three dialogs go before the library and the
// questions whose addresses they were given.
struct DropFixture {
    QTemporaryDir baseDir;
    QTemporaryDir dropDir;
    QString base = baseDir.path() + "/";
    ImageLibrary library{base};
    test::ScriptedQuestions questions;
    PicturePickerDialog picker;
    LibraryEntryDialog createButton{LibraryKind::Button};
    LibraryEntryDialog createGumpPic{LibraryKind::Gumppic};

    // The pictures and folders are in place before the dialogs are given the library. The dialogs
    // share one library and one ScriptedQuestions, so a test can look in a single place for what
    // any of them asked.
    DropFixture()
    {
        test::writeBytes(base + "DATA/A.bmp", test::bmpBytes(test::solidImage(0xFF112233, 3, 3)));
        QDir().mkpath(base + "DATA/buttons");
        QDir().mkpath(base + "DATA/resizepic");
        for (LibraryEntryDialog* entry : {&createButton, &createGumpPic}) {
            entry->setLibrary(&library);
            entry->setQuestions(&questions);
        }
        picker.setLibrary(&library);
        picker.setQuestions(&questions);
        picker.setEntryDialogs(&createButton, &createGumpPic);
    }

    // Drags the files over the picker and drops them; whether the picker took the drag.
    bool drop(const QStringList& paths)
    {
        // Both events hold just a pointer to this data. It can live on the stack because sendEvent
        // returns after the event has been handled.
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.append(QUrl::fromLocalFile(path));
        data.setUrls(urls);
        const QPoint at = picker.rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&picker, &enter);
        // A widget that refuses the drag never receives a drop, so none is sent. False therefore
        // means that either the drag or the drop was refused.
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&picker, &dropped);
        return dropped.isAccepted();
    }
};

} // namespace

TEST(PickerDrop, APictureDroppedIsOfferedToTheLibrary)
{
    DropFixture fx;
    const QString png = fx.dropDir.filePath("Scroll.png");
    ASSERT_TRUE(test::solidImage(0xFF405060, 5, 4).save(png));
    fx.picker.setMode(LibraryKind::Gumppic);
    fx.picker.setFolder(LibraryKind::Gumppic);
    QString offered;
    // Plays the user while the drop is still being handled. It captures locals by reference, so
    // they must outlive any drop that can open this dialog.
    fx.questions.dialogs["TForm7"] = [&](QDialog* dialog) {
        offered = dialog->findChild<QLineEdit*>("Edit1")->text();
        dialog->findChild<QLineEdit*>("Edit2")->setText("13BE");
        dialog->findChild<QPushButton*>("Button2")->click(); // "Add to Libary"
        return int(QDialog::Accepted);
    };
    EXPECT_TRUE(fx.drop({png}));
    EXPECT_EQ(fx.questions.shown, QStringList{"TForm7"});
    EXPECT_EQ(offered, png);
    EXPECT_TRUE(fx.questions.errors.isEmpty()) << fx.questions.errors.join('|').toStdString();
    // The file is named after the number typed into Edit2, not after Scroll.png. Loading it shows
    // that it is a readable picture and not merely present.
    EXPECT_FALSE(QImage(fx.base + "DATA/13BE.Bmp").isNull());
    // The new entry is listed at once.
    EXPECT_FALSE(fx.picker.FileListBox1->findItems("13BE.Bmp", Qt::MatchFixedString).isEmpty());

    // A button picture goes to "Create New Button" in the button folder.
    fx.picker.setMode(LibraryKind::Button);
    fx.picker.setFolder(LibraryKind::Button);
    const QString bmp = fx.dropDir.filePath("Gem.BMP");
    ASSERT_TRUE(test::solidImage(0xFF802020, 6, 6).save(bmp, "BMP"));
    fx.questions.dialogs["TForm6"] = [&](QDialog* dialog) {
        offered = dialog->findChild<QLineEdit*>("Edit1")->text();
        return int(QDialog::Rejected); // closed without adding
    };
    // The dialog is closed with Rejected, yet the drop counts as accepted: the result tells that
    // the picker took the file, not that an entry was added.
    EXPECT_TRUE(fx.drop({bmp}));
    EXPECT_EQ(offered, bmp);
    // The list still holds TForm7 from the first drop, so the last name is compared.
    EXPECT_EQ(fx.questions.shown.last(), "TForm6");
}

TEST(PickerDrop, WhatIsNoPictureOrNoPlaceForOneIsRefused)
{
    DropFixture fx;
    const QString text = fx.dropDir.filePath("notes.txt");
    test::writeBytes(text, "hello");
    const QString png = fx.dropDir.filePath("Frame.png");
    ASSERT_TRUE(test::solidImage(0xFF405060, 5, 4).save(png));
    fx.picker.setMode(LibraryKind::Gumppic);
    fx.picker.setFolder(LibraryKind::Gumppic);
    EXPECT_FALSE(fx.drop({text}));
    EXPECT_FALSE(fx.drop({}));
    EXPECT_TRUE(fx.questions.shown.isEmpty());
    // Frames take no new entries: the picker says so, as "Add other Uo Gump" does.
    fx.picker.setMode(LibraryKind::Resizepic);
    fx.picker.setFolder(LibraryKind::Resizepic);
    // The result is left unchecked here; what counts is the warning and that no dialog opens.
    fx.drop({png});
    EXPECT_EQ(fx.questions.warnings, QStringList{"This Feature is not added due to stability"});
    EXPECT_TRUE(fx.questions.shown.isEmpty());
}
