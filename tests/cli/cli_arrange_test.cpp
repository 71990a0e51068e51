// `morvane arrange`: the designer's move, align, distribute and same-size commands on
// a project's page from the command line.
#include "document/project_file.h"
#include "test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using morvane::test::readBytes;
using morvane::test::runCli;
using morvane::test::writeBytes;

namespace {

// Passed as --base, the folder that the command takes its library from.
const QString kApp = QStringLiteral(MORVANE_APP_DIR);

// Page 1: a 300 by 200 frame, then three 20 by 20 pictures (elements 2 to 4).
QStringList shop()
{
    // A frame takes six lines and a picture four, so on page 1 the kinds stand at indexes 5, 11,
    // 15 and 19. The tests use these numbers directly; a line added here shifts them. Page 0 is
    // left empty on purpose for the error cases.
    return {"{BOP",    "0",   "}EOP",    "{BOP",    "1",  "resizepic", "10",      "10",
            "5054.bmp", "300", "200",     "gumppic", "40", "40",        "9D0.bmp", "gumppic",
            "90",      "70",  "9D1.bmp", "gumppic", "150", "100",      "9D2.bmp", "}EOP"};
}

// kindLine is the index of an element's kind; its X and Y are the two lines after it. Text that is
// no number would read as 0, so a wrong index can pass for a place.
QPoint placeOf(const QStringList& lines, int kindLine)
{
    return QPoint(lines[kindLine + 1].toInt(), lines[kindLine + 2].toInt());
}

} // namespace

TEST(CliArrange, MovesAlignsAndSpreadsThroughTheDesignersCommands)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("Shop.MVN");
    const QStringList lines = shop();
    // Guards the fixed indexes used below: if the layout of shop() changed, placeOf() would read
    // other fields as coordinates.
    ASSERT_EQ(lines[15], "gumppic");
    ASSERT_EQ(lines[19], "gumppic");
    // Elements count from 1, the frame being 1; without --elements the whole page moves. Right:
    // element 4 ends at 150 + 20 = 170, so element 2 goes to 170 - 20 = 150. Centres: the frame's
    // middle is 10 + 300 / 2 = 160, so element 3 goes to 160 - 10 = 150 and keeps its Y. Across:
    // the gaps between the pictures are 30 and 40, so each becomes 35 and element 3 starts at 60 +
    // 35 = 95.
    const struct {
        QStringList args;
        QList<QPoint> places; // of the frame and the three pictures afterwards
    } cases[] = {
        {{"--page", "1", "--move", "5,7"}, {{15, 17}, {45, 47}, {95, 77}, {155, 107}}},
        {{"--page", "1", "--elements", "4,2", "--align", "right"}, {{10, 10}, {150, 40}, {90, 70}, {150, 100}}},
        {{"--page", "1", "--elements", "2,3,4", "--align", "top"}, {{10, 10}, {40, 40}, {90, 40}, {150, 40}}},
        {{"--page", "1", "--elements", "1,3", "--align", "centres"}, {{10, 10}, {40, 40}, {150, 70}, {150, 100}}},
        {{"--page", "1", "--elements", "2,3,4", "--distribute", "across"}, {{10, 10}, {40, 40}, {95, 70}, {150, 100}}},
    };
    for (const auto& c : cases) {
        // Without --output the command saves over its project, so each case starts from a fresh
        // copy; otherwise the moves would add up.
        morvane::project_file::write(project, lines);
        QByteArray out, err;
        ASSERT_EQ(runCli(QStringList{"arrange", project, "--base", kApp} + c.args, &out, &err), 0)
            << c.args.join(' ').toStdString() << ": " << err.constData();
        const QStringList after = morvane::project_file::read(project);
        const QList<QPoint> places = {placeOf(after, 5), placeOf(after, 11), placeOf(after, 15),
                                      placeOf(after, 19)};
        EXPECT_EQ(places, c.places) << c.args.join(' ').toStdString();
    }

    // The later kinds count as one element each in a project of the later format.
    const QStringList later = QStringList{"MORVANE FORMAT 2"} + lines.mid(0, lines.size() - 1) +
                              QStringList{"tilepic", "200", "20", "0x0EED", "}EOP"};
    // The format line shifts every index by one and the old closing line is dropped, so the
    // tilepic's kind stands at 1 + 23 = 24. It is the fifth element of page 1.
    morvane::project_file::write(project, later);
    QByteArray err;
    // Number 6 is one past the end. The refused run must not save, because the next one expects
    // the tilepic still at 200,20 and ends at 203,23.
    EXPECT_EQ(runCli({"arrange", project, "--base", kApp, "--page", "1", "--elements", "6", "--move", "1,1"},
                     nullptr, &err),
              1);
    EXPECT_TRUE(err.contains("Page 1 has 5 elements")) << err.constData();
    ASSERT_EQ(runCli({"arrange", project, "--base", kApp, "--page", "1", "--elements", "5", "--move", "3,3"}), 0);
    EXPECT_EQ(placeOf(morvane::project_file::read(project), 24), QPoint(203, 23));

    // --output leaves the project as it was.
    morvane::project_file::write(project, lines);
    const QByteArray before = readBytes(project);
    ASSERT_EQ(runCli({"arrange", project, "--base", kApp, "--page", "1", "--move", "1,1", "--output",
                      dir.filePath("Moved.MVN")}),
              0);
    EXPECT_EQ(readBytes(project), before);
    // The first picture stood at 40,40, so the move by 1,1 shows in the output file, while the
    // project's bytes are unchanged.
    EXPECT_EQ(placeOf(morvane::project_file::read(dir.filePath("Moved.MVN")), 11), QPoint(41, 41));
}

TEST(CliArrange, UsageAndProjectErrorsLeaveTheProjectAlone)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("Shop.MVN");
    morvane::project_file::write(project, shop());
    const QByteArray before = readBytes(project);
    // Status 2 means the arguments themselves are refused; status 1 means they are well formed but
    // do not fit the project, such as element 9 on a page of four.
    const struct {
        QStringList args;
        int status;
        const char* message;
    } cases[] = {
        {{"--page", "1"}, 2, "give one of --move, --align, --distribute and --same"},
        {{"--move", "1,1", "--align", "left"}, 2, "give one of"},
        {{"--move", "1"}, 2, "--move takes DX,DY"},
        {{"--align", "diagonal"}, 2, "--align takes left, right"},
        {{"--distribute", "sideways"}, 2, "--distribute takes across or down"},
        {{"--elements", "1,x", "--move", "1,1"}, 2, "--elements takes element numbers"},
        {{"--elements", "0", "--move", "1,1"}, 2, "--elements takes element numbers"},
        {{"--page", "-1", "--move", "1,1"}, 2, "--page takes a page number"},
        {{"--page", "1", "--elements", "9", "--move", "1,1"}, 1, "Page 1 has 4 elements; there is no element 9"},
        {{"--page", "0", "--move", "1,1"}, 1, "Page 0 of"},
        {{"--page", "7", "--move", "1,1"}, 1, "Page 7 of"},
    };
    for (const auto& c : cases) {
        QByteArray err;
        EXPECT_EQ(runCli(QStringList{"arrange", project, "--base", kApp} + c.args, nullptr, &err), c.status)
            << c.args.join(' ').toStdString();
        EXPECT_TRUE(err.contains(c.message)) << c.args.join(' ').toStdString() << ": " << err.constData();
        // The bytes are compared after every case and the project is written only once, so a case
        // that altered it would make the later ones fail too.
        EXPECT_EQ(readBytes(project), before) << c.args.join(' ').toStdString();
    }
    QByteArray err;
    EXPECT_EQ(runCli({"arrange", dir.filePath("missing.MVN"), "--move", "1,1"}, nullptr, &err), 1);
    EXPECT_FALSE(err.isEmpty());
    // The length is given because the bytes include zeros: without it the array would end after
    // "BM".
    writeBytes(dir.filePath("picture.MVN"), QByteArray("BM\0\0", 4));
    EXPECT_EQ(runCli({"arrange", dir.filePath("picture.MVN"), "--move", "1,1"}, nullptr, &err), 1);
    EXPECT_TRUE(err.contains("is not a Morvane project")) << err.constData();
}
