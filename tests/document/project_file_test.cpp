/*
 * Checks how a project's list of lines is turned into file bytes and back, and which files are
 * taken as projects at all. Parsing and serializing are tried on bytes in memory, the rest on real
 * files in a temporary folder that goes away with each test. The reader is lenient about line
 * breaks and byte order marks, while the writer has one form, CR LF after each line. Failures come
 * as Error, and several tests compare the message as well.
 */
#include "common/error.h"
#include "document/element_list.h"
#include "document/project_file.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace morvane;

TEST(ProjectFile, ReadingSplitsAtEveryKindOfLineBreak)
{
    // A break ends a line, so one at the end of the file adds no empty entry. CR LF and LF CR
    // count as one break each: in "a\r\r\nb" the first CR stands alone and the pair follows, which
    // gives "a", "" and "b".
    const struct {
        const char* name;
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"CR LF", "{BOP\r\n0\r\n}EOP\r\n", {"{BOP", "0", "}EOP"}},
        {"LF only", "{BOP\n0\n}EOP\n", {"{BOP", "0", "}EOP"}},
        {"CR only", "{BOP\r0\r}EOP\r", {"{BOP", "0", "}EOP"}},
        {"mixed", "{BOP\r\n0\n}EOP\r", {"{BOP", "0", "}EOP"}},
        {"LF CR", "{BOP\n\r0\n\r\n\r}EOP\n\r", {"{BOP", "0", "", "}EOP"}},
        {"a lone break before a pair", "a\r\r\nb\n\n\rc", {"a", "", "b", "", "c"}},
        {"a UTF-8 byte order mark in front", "\xEF\xBB\xBF{BOP\r\n0\r\n}EOP\r\n", {"{BOP", "0", "}EOP"}},
        {"last line without a break", "{BOP\r\n0\r\n}EOP", {"{BOP", "0", "}EOP"}},
        {"empty lines in between are entries", "a\r\n\r\n\nb\r\n", {"a", "", "", "b"}},
        {"a lone empty line", "\r\n", {""}},
        {"empty file", "", {}},
        {"single-byte characters", "caf\xe9\r\n", {QString::fromLatin1("caf\xe9")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(project_file::parse(c.bytes), c.lines);
    }
}

TEST(ProjectFile, FreshDocumentIsFifteenBytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("fresh.MVN");
    project_file::write(path, ElementList::initialLines());
    // Three lines of 4, 1 and 4 characters with two bytes of line break each: 6 + 3 + 6 = 15.
    EXPECT_EQ(test::readBytes(path), QByteArray("{BOP\r\n0\r\n}EOP\r\n"));
    EXPECT_EQ(test::readBytes(path).size(), 15);
}

TEST(ProjectFile, RoundTripsKeepEveryRecordIntact)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.MVN");
    // Values that are easily lost on the way: an empty last value, line breaks within a value with
    // one at its very end, and a character beyond ASCII.
    const QStringList lines = {"{BOP", "0",
                               "button", "1", "2", "Blue dot.bmp", "0", "0", "0", "", // empty events
                               "button", "3", "4", "Blue dot.bmp", "1", "0", "1", "say Hello\nsay Bye\n", // several lines
                               "text", "5", "7", "95", QString::fromLatin1("\xc0 la carte"),
                               "}EOP"};
    project_file::write(path, lines);
    EXPECT_EQ(project_file::read(path), lines);
    // The multi-line events text stays in one file line.
    const QByteArray bytes = test::readBytes(path);
    // One CR LF for each entry of the list. A break within a value must not be written as CR LF,
    // or the count would be higher and the value would be read back as several lines.
    EXPECT_EQ(bytes.count("\r\n"), lines.size());
    // A list kept compact (as read, or as the import builds it) is written byte for byte
    // alike.
    const ElementList compact(project_file::readProjectLines(path));
    EXPECT_EQ(project_file::serialize(compact), bytes);
    EXPECT_EQ(project_file::serialize(ElementList(lines)), bytes);
}

TEST(ProjectFile, OldMultiLineEventsStillReadAsSeparateLines)
{
    // A file written before line breaks in values were kept together.
    const QByteArray old = "{BOP\r\n0\r\nbutton\r\n1\r\n2\r\nB.bmp\r\n0\r\n0\r\n1\r\nsay a\r\nsay b\r\n}EOP\r\n";
    // The events text is not joined again. The button starts at 2 and is 8 lines long, so "say a"
    // at 9 is its last value and "say b" at 10 stands outside the record.
    const QStringList lines = project_file::parse(old);
    EXPECT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[9], "say a");
    EXPECT_EQ(lines[10], "say b");
    // Such a file is written back byte for byte.
    EXPECT_EQ(project_file::serialize(lines), old);
}

TEST(ProjectFile, UnreadableAndUnwritablePaths)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("missing.MVN");
    try {
        project_file::read(missing);
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "Cannot open file " + missing);
    }
    // Writing does not create missing folders.
    const QString unwritable = dir.filePath("no/such/folder/x.MVN");
    try {
        project_file::write(unwritable, ElementList::initialLines());
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "Cannot create file " + unwritable);
    }
    EXPECT_THROW(project_file::read(dir.path()), Error); // a folder is no file
}

TEST(ProjectFile, FailedSaveLeavesTheOldFileIntact)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.MVN");
    project_file::write(path, {"{BOP", "0", "}EOP"});
    // A folder that refuses new files: the save cannot finish and must not touch the file.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // For root the permissions have no effect and the probe file can be made. The check is then
    // left out, as the save would go through.
    const bool root = QFile(dir.filePath("probe")).open(QIODevice::WriteOnly);
    if (!root) {
        EXPECT_THROW(project_file::write(path, {"{BOP", "1", "}EOP"}), Error);
        EXPECT_EQ(test::readBytes(path), QByteArray("{BOP\r\n0\r\n}EOP\r\n"));
    }
    // Must come before the skip, which leaves the test at once. Without write permission the
    // temporary folder could not be removed.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (root)
        GTEST_SKIP() << "running as root: folder permissions do not stop writes";
}

TEST(ProjectFile, DefaultExtension)
{
    EXPECT_EQ(project_file::withDefaultExtension("/a/dialog"), "/a/dialog.MVN");
    EXPECT_EQ(project_file::withDefaultExtension("/a/dialog.mvn"), "/a/dialog.mvn");
    // The dot belongs to the folder, not to the file name, so the extension is still added. An
    // extension already there keeps its case, as the line above shows.
    EXPECT_EQ(project_file::withDefaultExtension("/a.b/dialog"), "/a.b/dialog.MVN");
}

TEST(ProjectFile, AFileThatIsNoProjectIsRefusedByName)
{
    QTemporaryDir dir;
    // A project needs a "{BOP" that fills a whole line, though not the first one, and no zero byte
    // anywhere. The picture is given with its length of 22 because it holds zero bytes, at which a
    // plain string literal would end.
    const struct {
        const char* name;
        QByteArray bytes;
        bool project;
    } cases[] = {
        {"fresh.MVN", "{BOP\r\n0\r\n}EOP\r\n", true},
        {"lf.MVN", "LOCATION\n1\n2\n{BOP\n3\n}EOP", true},
        {"logo.png", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR{BOP\r\n", 22), false},
        {"nul.MVN", QByteArray("{BOP\r\n0\r\n") + QByteArray(1, '\0') + "}EOP\r\n", false},
        {"notes.txt", "Shop dialog\r\nsell items\r\n", false},
        {"empty.MVN", "", false},
        {"indented.MVN", " {BOP\r\n0\r\n}EOP\r\n", false}, // keywords are whole lines
        {"marked.MVN", "\xEF\xBB\xBF\xEF\xBB\xBF{BOP\n\r0\n\r\n\r}EOP", true},
        {"events.MVN", "{BOP\r\n0\r\nsay a\x1fsay b\x1f\r\ncaf\xe9\r}EOP\r\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.name);
        test::writeBytes(path, c.bytes);
        // The compact reading gives the very lines of the plain one, or the same refusal.
        if (c.project) {
            // read() takes any file without this check, so it serves as the measure for both
            // checked readers.
            EXPECT_EQ(project_file::readProject(path), project_file::read(path));
            EXPECT_EQ(ElementList(project_file::readProjectLines(path)).lines(), project_file::read(path));
            continue;
        }
        // Both checked readers go through the same steps, so neither can refuse a file with a
        // different message.
        for (const auto& read : {std::function<void()>([&] { project_file::readProject(path); }),
                                 std::function<void()>([&] { project_file::readProjectLines(path); })}) {
            try {
                read();
                ADD_FAILURE() << "read as a project";
            } catch (const Error& e) {
                // The message gives the file name alone, without its folder.
                EXPECT_EQ(e.message(), QString("'%1' is not a Morvane project").arg(c.name));
            }
        }
    }
    // A missing file is still reported as one.
    EXPECT_THROW(
        {
            try {
                project_file::readProject(dir.filePath("gone.MVN"));
            } catch (const Error& e) {
                EXPECT_EQ(e.message(), "Cannot open file " + dir.filePath("gone.MVN"));
                // Thrown on after the message is compared, so that EXPECT_THROW also notices when
                // no error came at all.
                throw;
            }
        },
        Error);
}
