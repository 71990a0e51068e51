// Reading a whole regular file: its bytes up to the reader's limit, and otherwise the
// refusal that says why, without waiting on anything that is no regular file.
#include "common/regular_file.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace morvane;

TEST(RegularFile, WholeFilesUpToTheLimitAndRefusalsPastIt)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QByteArray sixteen;
    for (int k = 0; k < 16; ++k)
        sixteen += char('a' + k);
    test::writeBytes(dir.filePath("sixteen"), sixteen);
    test::writeBytes(dir.filePath("empty"), QByteArray());
    // The system's own files tell a size of 0 and hold more: read on to their end.
    const QString status = QStringLiteral("/proc/self/status");
    const struct {
        const char* name;
        QString path;
        qint64 limit;
        FileRefusal why;
        QByteArray start; // of what is read
        qint64 size;      // of what is read; -1: some bytes
    } cases[] = {
        {"at the limit", dir.filePath("sixteen"), 16, FileRefusal::None, "abcdefghijklmnop", 16},
        {"one byte past it", dir.filePath("sixteen"), 15, FileRefusal::TooLarge, {}, 0},
        {"empty", dir.filePath("empty"), 0, FileRefusal::None, {}, 0},
        {"telling no size", status, 1 << 20, FileRefusal::None, "Name:", -1},
        {"telling no size, past the limit", status, 64, FileRefusal::TooLarge, {}, 0},
        {"missing", dir.filePath("nothing"), 16, FileRefusal::Missing, {}, 0},
        {"no path", QString(), 16, FileRefusal::Missing, {}, 0},
        {"a folder", dir.path(), 16, FileRefusal::NotRegular, {}, 0},
        {"a FIFO without writer", fifo, 16, FileRefusal::NotRegular, {}, 0},
        {"a device", QStringLiteral("/dev/zero"), 16, FileRefusal::NotRegular, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileRefusal why = FileRefusal::Unreadable;
        const std::optional<QByteArray> bytes = readRegularFile(c.path, c.limit, &why);
        EXPECT_EQ(why, c.why);
        ASSERT_EQ(bytes.has_value(), c.why == FileRefusal::None);
        if (!bytes)
            continue;
        EXPECT_TRUE(bytes->startsWith(c.start));
        if (c.size >= 0)
            EXPECT_EQ(bytes->size(), c.size);
        else
            EXPECT_GT(bytes->size(), 0);
    }
}
