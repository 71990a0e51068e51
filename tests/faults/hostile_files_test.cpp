// Library, client and settings files that are not what they claim: an endless device, a
// huge file, a FIFO, a link to a device, a link out of the base folder and a dangling
// link, each put in place of one file and read and written the way the designer does.
// Nothing blocks, nothing reads without end, nothing is written through a link, and
// each gives its message.
#include "client/game_client.h"
#include "common/error.h"
#include "common/profile_file.h"
#include "hues/colour_library.h"
#include "library/library_entry.h"
#include "rendering/image_library.h"
#include "settings/settings.h"
#include "text/glyph_font.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

using namespace morvane;
using morvane::test::readBytes;
using morvane::test::writeBytes;

namespace {

enum class Form { Endless, Huge, Fifo, DeviceLink, LinkOut, Dangling, Count };
const char* const kFormNames[] = {"endless", "huge", "FIFO", "link to a device", "link out of the base folder",
                                  "dangling link"};

// What a reader or writer did: its message, or what it read ("" for a plain success).
QString outcomeOf(const std::function<QString()>& action)
{
    try {
        return action();
    } catch (const Error& e) {
        return e.message();
    }
}

struct Place {
    QString file;     // relative to the scratch folder
    QByteArray sound; // good content, for the file a link out of the base folder names
    std::function<QString(const QString& base)> read;
    std::function<QString(const QString& base)> write; // null: nothing writes it
    // Per form: what read gives, then what write gives ("%1" is the file's full path).
    QString reads[int(Form::Count)];
    QString writes[int(Form::Count)];
};

// A cell left to the size limits of the profile files, which are checked with them.
const QString kSizeLimit = QStringLiteral("(size limit)");

QByteArray bitmap()
{
    return test::bmpBytes(test::solidImage(qRgb(9, 8, 7), 2, 3));
}

QByteArray gumpIndexOfOneEntry()
{
    // Gump 0: offset 0, length 8, 1 x 1 pixels; its one row is a run of one pixel.
    QByteArray idx(12, '\0');
    idx[4] = 8;
    idx[8] = 1;
    idx[10] = 1;
    return idx;
}

} // namespace

TEST(HostileFiles, EachFormGivesItsMessageThroughTheReadersAndWriters)
{
    const QString notRegular = "Cannot open file %1: it is not a regular file";
    const QString buttonRefused = "Cannot create file %1: it is not a regular file, and the library replaces only "
                                  "its own regular files";
    const QString linkRefused = "Unable to write to %1: it is a link, and the designer writes only regular files";

    const Place places[] = {
        {"DATA/buttons/Accept.CS",
         "FA5\r\nFA7\r\n",
         [](const QString& base) { return ImageLibrary(base).readButtonDescription("Accept.bmp").join(','); },
         [](const QString& base) {
             ImageLibrary library(base);
             library.writeButtonEntry("Accept", test::solidImage(qRgb(1, 1, 1), 2, 2), "1", "2", true);
             return QString();
         },
         {notRegular, "Cannot open file %1: it is larger than 512 bytes", notRegular, notRegular, "FA5,FA7",
          "Cannot open file %1"},
         {buttonRefused, "", buttonRefused, buttonRefused, buttonRefused, buttonRefused}},
        {"DATA/13BE.bmp",
         bitmap(),
         [](const QString& base) {
             const QImage picture = ImageLibrary(base).load(LibraryKind::Gumppic, "13BE.bmp");
             return picture.isNull() ? QString("missing") : QString("%1x%2").arg(picture.width()).arg(picture.height());
         },
         [](const QString& base) {
             ImageLibrary library(base);
             library.writeGumpEntry("13BE", test::solidImage(qRgb(1, 1, 1), 2, 2), true);
             return QString();
         },
         {"missing", "missing", "missing", "missing", "2x3", "missing"},
         {buttonRefused, "", buttonRefused, buttonRefused, buttonRefused, buttonRefused}},
        {"UO0.CORE",
         readBytes(MORVANE_APP_DIR "/UO0.CORE"),
         [](const QString& base) {
             GlyphFont font;
             font.load(base + "UO0.CORE");
             return font.glyphCount() > 0 ? QString("font") : QString("no font");
         },
         nullptr,
         {"no font", "no font", "no font", "no font", "font", "no font"},
         {}},
        {"ColorLibary.INI",
         "[NORMALS]\r\nTOTAL=1\r\n[1]\r\nNAME=White\r\nSPHERE=1153\r\n",
         [](const QString& base) { return ColourLibrary(base).loadHueList().join(','); },
         [](const QString& base) {
             ColourLibrary(base).appendCheckedEntry("Navy", colours::clNavy, "1365");
             return QString();
         },
         {"0,0,0,0,0,0,0,0,0,0", kSizeLimit, "0,0,0,0,0,0,0,0,0,0", "0,0,0,0,0,0,0,0,0,0", "1153",
          "0,0,0,0,0,0,0,0,0,0"},
         {linkRefused, kSizeLimit, "Unable to write to %1", linkRefused, linkRefused, linkRefused}},
        {"Kestrin.INI",
         "[Files]\r\nAutoT=7\r\n",
         [](const QString& base) {
             const Settings s = Settings::read(ProfileFile(base + "Kestrin.INI"));
             return s == Settings::defaults() ? QString("defaults") : QString("total %1").arg(s.autosaveTotal);
         },
         [](const QString& base) {
             ProfileFile file(base + "Kestrin.INI");
             Settings::defaults().write(file);
             return QString();
         },
         {"defaults", kSizeLimit, "defaults", "defaults", "total 7", "defaults"},
         {linkRefused, kSizeLimit, "Unable to write to %1", linkRefused, linkRefused, linkRefused}},
        {"client/gumpidx.mul",
         gumpIndexOfOneEntry(),
         [](const QString& base) {
             writeBytes(base + "client/gumpart.mul", QByteArray("\0\0\0\0\x1F\x7C\x01\0", 8));
             return openGameClient(base + "client")->summary();
         },
         nullptr,
         {"No game client files found in %2", "No game client files found in %2", "No game client files found in %2",
          "No game client files found in %2", "gumpart.mul, 1 entry", "No game client files found in %2"},
         {}},
        {"client/hues.mul",
         QByteArray(4 + 8 * 88, '\x01'),
         [](const QString& base) { return openGameClient(base + "client")->summary(); },
         nullptr,
         {"No game client files found in %2", "No game client files found in %2", "No game client files found in %2",
          "No game client files found in %2", "hues.mul 8 hues", "No game client files found in %2"},
         {}},
    };

    for (const Place& place : places) {
        for (int f = 0; f < int(Form::Count); ++f) {
            const Form form = Form(f);
            SCOPED_TRACE(place.file.toStdString() + " as " + kFormNames[f]);
            QTemporaryDir dir;
            QTemporaryDir outside;
            const QString base = dir.path() + "/";
            const QString path = base + place.file;
            QDir().mkpath(QFileInfo(path).absolutePath());
            const QByteArray target = QFile::encodeName(path);
            switch (form) {
            case Form::Endless:
                ASSERT_TRUE(QFile::link("/dev/zero", path));
                break;
            case Form::Huge: {
                // 3 GB that take no room on disk: read whole, they would cost as much memory.
                QFile huge(path);
                ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
                ASSERT_TRUE(huge.resize(qint64(3) << 30));
                break;
            }
            case Form::Fifo:
                ASSERT_EQ(::mkfifo(target.constData(), 0600), 0);
                break;
            case Form::DeviceLink:
                ASSERT_TRUE(QFile::link("/dev/null", path));
                break;
            case Form::LinkOut:
                writeBytes(outside.filePath("sound"), place.sound);
                ASSERT_TRUE(QFile::link(outside.filePath("sound"), path));
                break;
            case Form::Dangling:
                ASSERT_TRUE(QFile::link(outside.filePath("nowhere"), path));
                break;
            case Form::Count:
                break;
            }
            if (place.reads[f] == kSizeLimit)
                continue;
            const auto expected = [&](const QString& text) {
                return QString(text).replace("%1", path).replace("%2", base + "client");
            };
            EXPECT_EQ(outcomeOf([&] { return place.read(base); }), expected(place.reads[f])) << "reading";
            if (place.write) {
                EXPECT_EQ(outcomeOf([&] { return place.write(base); }), expected(place.writes[f])) << "writing";
                // Nothing was written where a link points, and nothing appeared there.
                if (form == Form::LinkOut)
                    EXPECT_EQ(readBytes(outside.filePath("sound")), place.sound);
                EXPECT_FALSE(QFileInfo::exists(outside.filePath("nowhere")));
            }
        }
    }
}
