/*
 * Decides when an autosave copy is offered for recovery after a crash. Two copies with set times
 * stand in a temporary folder, and each row varies the run flag, the last clean exit and the last
 * project. A copy counts only if the last run did not end cleanly, it is no older than the
 * recorded exit and it differs from the saved project.
 */
#include "document/autosave_recovery.h"
#include "test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace morvane;

namespace {

const QByteArray kWork = "{BOP\r\n0\r\ngumppic\r\n1\r\n2\r\n1.bmp\r\n}EOP\r\n";
const QByteArray kSaved = "{BOP\r\n0\r\n}EOP\r\n";

void setModified(const QString& path, const QDateTime& when)
{
    QFile file(path);
    // ReadWrite keeps the content, where WriteOnly alone would empty the file.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

} // namespace

TEST(AutosaveRecovery, OnlyUnsavedWorkNewerThanTheLastCleanExitIsOffered)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("AutoSave/");
    // Lies a minute back, so that a clean exit one second after the copy is still in the past.
    const QDateTime copyTime = QDateTime::currentDateTimeUtc().addSecs(-60);
    test::writeBytes(folder + "Auto.0", kSaved);
    setModified(folder + "Auto.0", copyTime.addSecs(-30));
    test::writeBytes(folder + "Auto.1", kWork); // the newest
    setModified(folder + "Auto.1", copyTime);
    test::writeBytes(dir.filePath("saved.MVN"), kSaved);
    test::writeBytes(dir.filePath("same.MVN"), kWork);

    const struct {
        const char* what;
        bool running;
        QDateTime cleanExit;
        QString lastProject;
        bool offered;
    } cases[] = {
        {"a crash after the copy", true, copyTime.addSecs(-3600), dir.filePath("saved.MVN"), true},
        {"no clean exit ever recorded", true, QDateTime(), QString(), true},
        {"the last run ended cleanly", false, QDateTime(), dir.filePath("saved.MVN"), false},
        {"the copy is older than the last clean exit", true, copyTime.addSecs(1), QString(), false},
        {"the copy holds what was saved", true, QDateTime(), dir.filePath("same.MVN"), false},
        {"the saved project is gone", true, QDateTime(), dir.filePath("gone.MVN"), true},
    };
    for (const auto& c : cases) {
        const std::optional<AutosaveFile> copy = recoveryCandidate(folder, c.running, c.cleanExit, c.lastProject);
        EXPECT_EQ(copy.has_value(), c.offered) << c.what;
        if (copy)
            EXPECT_EQ(copy->path, folder + "Auto.1") << c.what;
    }
    // A folder that does not exist yields no candidate, even with the crash flag set.
    EXPECT_FALSE(recoveryCandidate(dir.filePath("none/"), true, QDateTime(), QString()));
}
