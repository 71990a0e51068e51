/*
 * Runs the rotating autosave against a real temporary folder and settings file. Two values in the
 * Files section steer the rotation: AutoT is the highest index and AutoCurrent the next one to
 * write. A save writes the copy under that index, then stores the following one, or 0 once the
 * total is reached. save() writes unconditionally and throws on failure, while saveIfChanged()
 * compares with the last saved list and hands a failure back as text. Autosave::list() and the
 * dialog then show the copies, newest first.
 */
#include "common/error.h"
#include "common/profile_file.h"
#include "document/autosave.h"
#include "document/autosave_list_dialog.h"
#include "document/element_list.h"
#include "document/project_file.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace morvane;

namespace {

// Gives each test a temporary folder that holds neither the AutoSave folder nor the settings file
// yet, so a test that writes no settings runs on the defaults: total 5, index 0.
class AutosaveTest : public ::testing::Test {
protected:
    // Must stay declared before the two paths, whose initialisers call it.
    QTemporaryDir dir;
    // Ends in a slash because the tests append file names to it directly.
    QString folder = dir.filePath("AutoSave/");
    QString settingsPath = dir.filePath("Kestrin.INI");

    // Builds one page block with n picture records, so lists of different n differ and n is also
    // the expected element count. document(0) is an empty block.
    QStringList document(int n) const
    {
        QStringList lines = {"{BOP", "0"};
        for (int i = 0; i < n; ++i)
            lines << "gumppic" << QString::number(i) << "0"
                  << "2.bmp";
        lines << "}EOP";
        return lines;
    }
    QString indexInFile() const { return ProfileFile(settingsPath).read("Files", "AutoCurrent"); }
    // Returns an empty list when the folder does not exist, which the idle case relies on.
    QStringList filesOnDisk() const { return QDir(folder).entryList(QDir::Files, QDir::Name); }
};

} // namespace

TEST_F(AutosaveTest, DefaultRotationWritesSixFilesThenWrapsToTheFirst)
{
    Autosave autosave(folder, settingsPath);
    QList<int> next;
    for (int i = 0; i < 7; ++i)
        next.append(autosave.save(document(i)));
    // save() returns the index of the next copy, not of the one just written: the sixth call
    // writes Auto.5 and returns 0, the seventh writes Auto.0 and returns 1.
    EXPECT_EQ(next, (QList<int>{1, 2, 3, 4, 5, 0, 1}));
    EXPECT_EQ(filesOnDisk(), (QStringList{"Auto.0", "Auto.1", "Auto.2", "Auto.3", "Auto.4", "Auto.5"}));
    // The seventh copy replaced the first; the second is still the second.
    EXPECT_EQ(project_file::read(folder + "Auto.0"), document(6));
    EXPECT_EQ(project_file::read(folder + "Auto.1"), document(1));
    EXPECT_EQ(project_file::read(folder + "Auto.5"), document(5));
    EXPECT_EQ(indexInFile(), "1");
    // Written as a project file is.
    EXPECT_EQ(test::readBytes(folder + "Auto.0").left(9), QByteArray("{BOP\r\n0\r\n"));
}

TEST_F(AutosaveTest, TotalAndIndexComeFromTheSettingsFileEachTime)
{
    // Each row follows three saves. With AutoT=2 and AutoCurrent=9 the first writes Auto.9; 9 is
    // not below 2, so the next index is 0, then 1, and 2 is left in the file. The row with
    // 2147483647 also shows that the wrap does not depend on adding 1 to the largest int.
    const struct {
        const char* name;
        QByteArray settings;
        QStringList written; // files in the order of three autosaves
        QString indexAfter;
    } cases[] = {
        {"total 1 alternates", "[Files]\r\nAutoT=1\r\n", {"Auto.0", "Auto.1", "Auto.0"}, "1"},
        {"rotation goes on from the stored index",
         "[Files]\r\nAutoCurrent=4\r\n",
         {"Auto.4", "Auto.5", "Auto.0"},
         "1"},
        {"an index above the total is written once, then wraps",
         "[Files]\r\nAutoT=2\r\nAutoCurrent=9\r\n",
         {"Auto.9", "Auto.0", "Auto.1"},
         "2"},
        {"a total that is no number reads as 5",
         "[Files]\r\nAutoT=five\r\nAutoCurrent=5\r\n",
         {"Auto.5", "Auto.0", "Auto.1"},
         "2"},
        {"an index that is no number reads as 0",
         "[Files]\r\nAutoCurrent=x\r\n",
         {"Auto.0", "Auto.1", "Auto.2"},
         "3"},
        {"a path in the index is no number",
         "[files]\r\nautocurrent=../../evil\r\n",
         {"Auto.0", "Auto.1", "Auto.2"},
         "3"},
        {"the largest index is written once, then wraps",
         "[Files]\r\nAutoT=3\r\nAutoCurrent=2147483647\r\n",
         {"Auto.2147483647", "Auto.0", "Auto.1"},
         "2"},
        {"a total beyond the Options range counts as 20",
         "[Files]\r\nAutoT=2147483647\r\nAutoCurrent=20\r\n",
         {"Auto.20", "Auto.0", "Auto.1"},
         "2"},
        {"a total below the range counts as 1",
         "[Files]\r\nAutoT=-7\r\n",
         {"Auto.0", "Auto.1", "Auto.0"},
         "1"},
        {"a negative index starts at 0",
         "[Files]\r\nAutoCurrent=-2147483648\r\n",
         {"Auto.0", "Auto.1", "Auto.2"},
         "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Copies left by the row before would otherwise satisfy the checks of this one.
        QDir(folder).removeRecursively();
        test::writeBytes(settingsPath, c.settings);
        Autosave autosave(folder, settingsPath);
        for (int i = 0; i < 3; ++i) {
            const QString expected = c.written[i];
            // A row may name the same file twice, as total 1 does with Auto.0. Without the
            // removal, the third check would pass on the copy from the first save.
            QFile::remove(folder + expected);
            autosave.save(document(i));
            EXPECT_TRUE(QFileInfo::exists(folder + expected)) << expected.toStdString();
        }
        EXPECT_EQ(indexInFile(), c.indexAfter);
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("evil")));
    }
}

TEST_F(AutosaveTest, KeepsTheOtherLinesOfTheSettingsFile)
{
    test::writeBytes(settingsPath, "; mine\r\n[Files]\r\nAuto=5\r\nAutoCurrent=2\r\nMine=1\r\n");
    Autosave(folder, settingsPath).save(document(1));
    // Compared byte for byte, line ends and the comment line included. Auto begins like
    // AutoCurrent but keeps its 5, so the key has to be matched as a whole.
    EXPECT_EQ(test::readBytes(settingsPath), "; mine\r\n[Files]\r\nAuto=5\r\nAutoCurrent=3\r\nMine=1\r\n");
}

TEST_F(AutosaveTest, CreatesTheMissingFolder)
{
    // Makes sure that the folder found afterwards was created by the save.
    ASSERT_FALSE(QFileInfo::exists(folder));
    Autosave(folder, settingsPath).save(document(2));
    EXPECT_EQ(project_file::read(folder + "Auto.0"), document(2));
}

TEST_F(AutosaveTest, FailureNamesTheFileAndKeepsTheIndex)
{
    // A file where the folder should be: neither the folder nor the copy can be made.
    test::writeBytes(dir.filePath("AutoSave"), "not a folder");
    test::writeBytes(settingsPath, "[Files]\r\nAutoCurrent=3\r\n");
    Autosave autosave(folder, settingsPath);
    try {
        autosave.save(document(1));
        FAIL() << "no error";
    } catch (const Error& e) {
        // The message names the full path of the copy that was tried, here with the stored index
        // 3.
        EXPECT_EQ(e.message(), "Cannot create file " + folder + "Auto.3");
    }
    // The index moves on only after a successful write, so the next attempt aims at the same file.
    EXPECT_EQ(indexInFile(), "3");
}

TEST_F(AutosaveTest, AutomaticSavesSkipUnchangedListsAndReportAFailureOnce)
{
    Autosave autosave(folder, settingsPath);
    // A fresh document counts as saved: an idle designer copies nothing.
    autosave.setBaseline(document(0));
    EXPECT_FALSE(autosave.saveIfChanged(document(0)).written);
    EXPECT_TRUE(filesOnDisk().isEmpty());

    auto first = autosave.saveIfChanged(document(1));
    EXPECT_TRUE(first.written);
    // Auto.0 has just been written, so the next index is 1.
    EXPECT_EQ(first.nextIndex, 1);
    EXPECT_TRUE(first.errorToShow.isEmpty());
    // Ticks that find the same list write nothing, however many.
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(autosave.saveIfChanged(document(1)).written);
    EXPECT_EQ(filesOnDisk(), QStringList{"Auto.0"});
    EXPECT_EQ(indexInFile(), "1");

    // The folder goes away and cannot come back: the first failure is reported, the
    // next ones are not, and nothing is thrown.
    QDir(folder).removeRecursively();
    test::writeBytes(dir.filePath("AutoSave"), "blocked");
    const auto failed = autosave.saveIfChanged(document(2));
    EXPECT_FALSE(failed.written);
    EXPECT_EQ(failed.errorToShow, "Cannot create file " + folder + "Auto.1");
    const auto again = autosave.saveIfChanged(document(3));
    EXPECT_FALSE(again.written);
    EXPECT_TRUE(again.errorToShow.isEmpty());
    // Neither failed attempt used up an index, so Auto.1 is still the next file.
    EXPECT_EQ(indexInFile(), "1");

    // Once it works again, the list that failed is written, and a later failure is
    // reported anew.
    QFile::remove(dir.filePath("AutoSave"));
    // document(3) was already passed to the failed call above. It is written now because a failed
    // attempt does not count as saved; otherwise the list would look unchanged and be skipped.
    EXPECT_TRUE(autosave.saveIfChanged(document(3)).written);
    EXPECT_EQ(project_file::read(folder + "Auto.1"), document(3));
    QDir(folder).removeRecursively();
    test::writeBytes(dir.filePath("AutoSave"), "blocked");
    EXPECT_FALSE(autosave.saveIfChanged(document(4)).errorToShow.isEmpty());
}

TEST_F(AutosaveTest, OnDemandSavesEvenAnUnchangedList)
{
    Autosave autosave(folder, settingsPath);
    autosave.setBaseline(document(1));
    // The list equals the baseline, so saveIfChanged() would write nothing here. save() makes no
    // such comparison and fills two places in the rotation.
    autosave.save(document(1));
    autosave.save(document(1));
    EXPECT_EQ(filesOnDisk(), (QStringList{"Auto.0", "Auto.1"}));
}

TEST_F(AutosaveTest, ListsTheCopiesNewestFirstWithTheirElementCounts)
{
    QDir().mkpath(folder);
    // The times give the order 1, 2, 0, which neither names nor element counts would give. Auto.x
    // and Other are the newest files, so they would head the list if their names were accepted.
    const struct {
        const char* name;
        int elements;
        int secondsAgo;
    } files[] = {{"Auto.0", 2, 30}, {"Auto.1", 5, 10}, {"Auto.2", 0, 20}, {"Auto.x", 1, 0}, {"Other", 1, 0}};
    const QDateTime now = QDateTime::currentDateTime();
    for (const auto& f : files) {
        const QString path = folder + f.name;
        project_file::write(path, document(f.elements));
        QFile file(path);
        // The time is set after the write, since writing stamps the file with the current time.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(now.addSecs(-f.secondsAgo), QFileDevice::FileModificationTime));
    }
    const QList<AutosaveFile> listed = Autosave::list(folder);
    // Stops the test here on a wrong size, as the lines below index the list.
    ASSERT_EQ(listed.size(), 3);
    EXPECT_EQ(listed[0].index, 1);
    EXPECT_EQ(listed[0].elementCount, 5);
    EXPECT_EQ(listed[1].index, 2);
    EXPECT_EQ(listed[1].elementCount, 0);
    EXPECT_EQ(listed[2].index, 0);
    EXPECT_EQ(listed[2].elementCount, 2);
    EXPECT_EQ(QFileInfo(listed[0].path).fileName(), "Auto.1");
    EXPECT_TRUE(Autosave::list(dir.filePath("missing")).isEmpty());
}

TEST(CountElements, CountsRecordsNotValues)
{
    // Walking by record takes 5 lines for the text, 8 for the button and 6 for the frame, which
    // ends at the block's last line. Counting the kind words alone would give 4.
    const QStringList lines = {"{BOP", "0",     "text", "1",    "2",        "0", "button",    "button", "1",
                               "2",    "a.bmp", "0",    "0",    "0",        "",  "resizepic", "0",      "0",
                               "3",    "10",    "10",   "}EOP", "LOCATION", "0", "0"};
    // The text record's value "button" is no record of its own.
    EXPECT_EQ(countElements(lines), 3);
    EXPECT_EQ(countElements({}), 0);
}

TEST_F(AutosaveTest, ListDialogOffersTheNewestCopyFirst)
{
    Autosave autosave(folder, settingsPath);
    autosave.save(document(1));
    autosave.save(document(4));
    // Two saves in a row can carry nearly the same time, so the first copy is set back a minute to
    // make the order certain.
    QFile old(folder + "Auto.0");
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        old.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    old.close();

    AutosaveListDialog dialog;
    dialog.showFolder(folder);
    auto* list = dialog.findChild<QTreeWidget*>("AutosaveList");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "Auto.1");
    EXPECT_EQ(list->topLevelItem(0)->text(2), "4");
    EXPECT_EQ(list->topLevelItem(1)->text(2), "1");
    // Nothing has been selected by the test yet: the dialog itself preselects the newest copy.
    EXPECT_EQ(QFileInfo(dialog.chosenPath()).fileName(), "Auto.1");
    list->setCurrentItem(list->topLevelItem(1));
    EXPECT_EQ(QFileInfo(dialog.chosenPath()).fileName(), "Auto.0");

    // An empty folder offers nothing to open.
    dialog.showFolder(dir.filePath("none"));
    // The same dialog is filled again, so the choice from the former folder has to be dropped too.
    EXPECT_TRUE(dialog.chosenPath().isEmpty());
    EXPECT_FALSE(dialog.findChild<QPushButton*>("OpenButton")->isEnabled());
}

// "Every" from a hand-edited settings file is held to the Options range before it
// becomes milliseconds, so no value overflows the timer's interval.
TEST(AutosaveInterval, HeldToOneToSixtyMinutes)
{
    // 5 minutes are 5 * 60000 = 300000 ms. 35792 is the first number of minutes whose
    // milliseconds, 2147520000, exceed the largest int, 2147483647. The lowest int is written as a
    // subtraction because 2147483648 is no int literal.
    const struct {
        int every;
        int ms;
    } cases[] = {{5, 300000}, {1, 60000}, {60, 3600000}, {0, 60000}, {-5, 60000},
                 {61, 3600000}, {35792, 3600000}, {2147483647, 3600000}, {-2147483647 - 1, 60000}};
    for (const auto& c : cases)
        EXPECT_EQ(Autosave::intervalMs(c.every), c.ms) << c.every;
}
