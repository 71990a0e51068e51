// Files past the designer's limits are refused with a message before they are read;
// files at the limits are read.
#include "common/error.h"
#include "common/file_limits.h"
#include "common/profile_file.h"
#include "document/project_file.h"
#include "hues/colour_library.h"
#include "rendering/image_library.h"
#include "scripts/sphere_import.h"
#include "settings/settings.h"
#include "test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace morvane;

namespace {

// A file of that many bytes, written as a hole where the file system allows: its size
// is what counts.
void makeFileOfSize(const QString& path, qint64 size, const QByteArray& head = QByteArray())
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(head), head.size());
    ASSERT_TRUE(file.resize(size));
}

QString messageOf(const std::function<void()>& read)
{
    try {
        read();
    } catch (const Error& e) {
        return e.message();
    }
    return "(read)";
}

// A colour library of that many entries, each a section of three keys.
QByteArray colourLibrary(int entries)
{
    QByteArray bytes = "[NORMALS]\r\nTOTAL=" + QByteArray::number(entries) + "\r\n";
    for (int e = 1; e <= entries; ++e)
        bytes += "[" + QByteArray::number(e) + "]\r\nNAME=n\r\nCOLOR=$00000000\r\nSPHERE=" + QByteArray::number(e) +
                 "\r\n";
    return bytes;
}

} // namespace

TEST(FileLimits, FilesPastTheirLimitAreRefusedWithAMessage)
{
    QTemporaryDir dir;
    const QString base = dir.path() + "/";
    const QString project = dir.filePath("big.MVN");
    const QString script = dir.filePath("big.Scp");
    const QString settings = dir.filePath("Kestrin.INI");
    const QString colours = base + ColourLibrary::kFileName;
    ImageLibrary library(base);

    const struct {
        const char* name;
        std::function<void()> make;
        std::function<void()> read;
        QString message;
    } cases[] = {
        {"a project one byte past 64 MB",
         [&] { makeFileOfSize(project, kMaxProjectBytes + 1, "{BOP\r\n"); },
         [&] { project_file::readProject(project); },
         "'big.MVN' is too large for a project: the designer reads at most 64 MB"},
        {"a script one byte past 64 MB",
         [&] { makeFileOfSize(script, kMaxScriptBytes + 1, "[DIALOG d]\r\n"); },
         [&] { SphereImport::readScript(script); },
         "'big.Scp' is too large for a script: the designer reads at most 64 MB"},
        {"a settings file one byte past 1 MB",
         [&] { makeFileOfSize(settings, kMaxSettingsBytes + 1, "[Realtime Engine]\r\n"); },
         [&] { Settings::read(ProfileFile(settings)); },
         "'Kestrin.INI' is too large for a settings file: the designer reads at most 1 MB"},
        {"a write to that settings file",
         [&] { makeFileOfSize(settings, kMaxSettingsBytes + 1, "[Realtime Engine]\r\n"); },
         [&] {
             ProfileFile file(settings);
             file.write("Realtime Engine", "PERFECTtext", "0");
         },
         "'Kestrin.INI' is too large for a settings file: the designer reads at most 1 MB"},
        {"a colour library one byte past 8 MB",
         [&] { makeFileOfSize(colours, kMaxColourLibraryBytes + 1, "[NORMALS]\r\nTOTAL=1\r\n"); },
         [&] { ColourLibrary(base).loadHueList(); },
         "'ColorLibary.INI' is too large for a colour library: the designer reads at most 8 MB"},
        {"a colour library of 65,537 entries",
         [&] { test::writeBytes(colours, colourLibrary(kMaxColourLibrarySections)); },
         [&] { ColourLibrary(base).loadHueList(); },
         "'ColorLibary.INI' holds too many sections for a colour library: the designer reads at most 65536"},
    };
    for (const auto& c : cases) {
        c.make();
        EXPECT_EQ(messageOf(c.read), c.message) << c.name << ": " << messageOf(c.read).toStdString();
    }
}

TEST(FileLimits, FilesAtTheirLimitAreRead)
{
    QTemporaryDir dir;
    const QString base = dir.path() + "/";

    // A project of exactly 64 MB: read, then refused for what it holds, not its size.
    const QString project = dir.filePath("full.MVN");
    makeFileOfSize(project, kMaxProjectBytes, "{BOP\r\n");
    EXPECT_EQ(messageOf([&] { project_file::readProject(project); }), "'full.MVN' is not a Morvane project");

    // A settings file of exactly 1 MB: a key, then comment lines.
    const QString settings = dir.filePath("Kestrin.INI");
    QByteArray bytes = "[Realtime Engine]\r\nPERFECTtext=0\r\n";
    bytes += QByteArray(kMaxSettingsBytes - bytes.size(), ';');
    test::writeBytes(settings, bytes);
    EXPECT_FALSE(Settings::read(ProfileFile(settings)).perfectText);

    // A colour library of 65,535 entries and its NORMALS section.
    test::writeBytes(base + ColourLibrary::kFileName, colourLibrary(kMaxColourLibrarySections - 1));
    const QStringList hues = ColourLibrary(base).loadHueList();
    ASSERT_EQ(hues.size(), ColourLibrary::kMaxEntries);
    EXPECT_EQ(hues.last(), QString::number(ColourLibrary::kMaxEntries));
}

// A device that tells no size is read only up to just past the limit.
TEST(FileLimits, AnEndlessDeviceCostsNoMoreThanTheLimit)
{
    QFile zero("/dev/zero");
    ASSERT_TRUE(zero.open(QIODevice::ReadOnly));
    EXPECT_EQ(messageOf([&] { readAtMost(zero, 2 * 1024 * 1024, "project"); }),
              "'zero' is too large for a project: the designer reads at most 2 MB");
}
