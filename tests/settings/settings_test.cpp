/*
 * Checks how Settings are read from and written to the INI file, and how the path of that file is
 * chosen. Reading never fails on a bad value but falls back to the default of that key; writing
 * puts out every key in a fixed order, changes existing lines in place and throws Error when the
 * file cannot be written. The path tests go from pure text rules to real folders and the
 * environment variable XDG_CONFIG_HOME.
 */
#include "settings/settings.h"
#include "common/error.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace morvane;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath("Kestrin.INI");
};

// Every key at its default, in the order Ok writes them.
const QByteArray kDefaultFile = "[Realtime Engine]\r\n"
                                "PERFECTtext=1\r\n"
                                "Transparent=1\r\n"
                                "Background=clWhite\r\n"
                                "Selection=clLime\r\n"
                                "CacheC=1\r\n"
                                "TIMEING=1\r\n"
                                "GAUGE=1\r\n"
                                "BCB=1\r\n"
                                "ASC=0\r\n"
                                "[Files]\r\n"
                                "Auto=5\r\n"
                                "AutoT=5\r\n"
                                "Auto1=0\r\n"
                                "Auto2=1\r\n"
                                "Auto3=0\r\n"
                                "AutoCurrent=0\r\n"
                                "[STARTUP]\r\n"
                                "UPDATE=1\r\n"
                                "NEWS=0\r\n"
                                "[Ruler]\r\n"
                                "MOUSEREAD=1\r\n"
                                "DRAGREAD=1\r\n"
                                "SMALL=clGray\r\n"
                                "LARGE=clBlack\r\n"
                                "BACK=clWhite\r\n"
                                "INTER=clRed\r\n"
                                "SKIP=9\r\n"
                                "MARK=7\r\n"
                                "[Mouse]\r\n"
                                "LEFT=Select + Drag\r\n"
                                "RIGHT=Menu\r\n"
                                "[STYLE]\r\n"
                                "Drawengine=(1.2) Real Draw\r\n"
                                "offsetclone=1\r\n"
                                "[EXPORT]\r\n"
                                "Version=55i - 99g\r\n"
                                "[Game Client]\r\n"
                                "Folder=\r\n";

} // namespace

// Each default is spelled out besides the comparison with Settings::defaults(), because that
// comparison alone would still hold if a default were changed by mistake.
TEST_F(SettingsTest, NoFileGivesEveryDefault)
{
    const Settings s = Settings::read(ProfileFile(path));
    EXPECT_TRUE(s == Settings::defaults());
    EXPECT_TRUE(s.perfectText);
    EXPECT_TRUE(s.transparent);
    EXPECT_EQ(s.backgroundColour, colours::clWhite);
    EXPECT_EQ(s.selectionColour, colours::clLime);
    EXPECT_TRUE(s.cacheImages);
    EXPECT_TRUE(s.blackColourBlack);
    EXPECT_FALSE(s.allSelectionColour);
    EXPECT_FALSE(s.autosaveOnRedraw);
    EXPECT_TRUE(s.autosaveOnTime);
    EXPECT_FALSE(s.autosaveOff);
    EXPECT_EQ(s.autosaveEvery, 5);
    EXPECT_EQ(s.autosaveTotal, 5);
    EXPECT_EQ(s.autosaveCurrent, 0);
    EXPECT_TRUE(s.checkForUpdates);
    EXPECT_FALSE(s.showNews);
    EXPECT_EQ(s.rulerSmallTicks, colours::clGray);
    EXPECT_EQ(s.rulerLargeTicks, colours::clBlack);
    EXPECT_EQ(s.rulerBackground, colours::clWhite);
    EXPECT_EQ(s.rulerInteractive, colours::clRed);
    EXPECT_EQ(s.rulerSkip, 9);
    EXPECT_EQ(s.rulerMark, 7);
    EXPECT_EQ(s.mouseLeft, "Select + Drag");
    EXPECT_EQ(s.mouseRight, "Menu");
    EXPECT_EQ(s.drawEngine, "(1.2) Real Draw");
    EXPECT_TRUE(s.offsetClone);
    EXPECT_EQ(s.exportVersion, "55i - 99g");
}

// Compares the bytes of the whole file, so the order of keys, the spelling of names and the CRLF
// line ends are all fixed.
TEST_F(SettingsTest, WritesAllThirtyKeysInOrder)
{
    ProfileFile file(path);
    Settings::defaults().write(file);
    EXPECT_EQ(test::readBytes(path), kDefaultFile);
}

TEST_F(SettingsTest, ValuesAreReadInTheirForms)
{
    // A value that should be understood is tried on a key whose default is different: NEWS=0x10
    // must give true while NEWS is false by default. For values that should be refused,
    // PERFECTtext and ASC have opposite defaults, so "yes" must give true for one and false for
    // the other. It is the default that counts, not the word.
    const struct {
        const char* name;
        QByteArray line; // under [Realtime Engine] unless it names its own section
        std::function<bool(const Settings&)> holds;
    } cases[] = {
        {"boolean 0x10 is true", "[STARTUP]\r\nNEWS=0x10", [](auto& s) { return s.showNews; }},
        {"boolean $1 is true", "[STARTUP]\r\nNEWS=$1", [](auto& s) { return s.showNews; }},
        {"boolean 0 is false", "PERFECTtext=0", [](auto& s) { return !s.perfectText; }},
        {"boolean -1 is true", "ASC=-1", [](auto& s) { return s.allSelectionColour; }},
        {"boolean word takes default true", "PERFECTtext=yes",
         [](auto& s) { return s.perfectText; }},
        {"boolean word takes default false", "ASC=yes",
         [](auto& s) { return !s.allSelectionColour; }},
        {"boolean empty takes default", "PERFECTtext=", [](auto& s) { return s.perfectText; }},
        {"key and section in other case", "[realtime engine]\r\nperfecttext=0",
         [](auto& s) { return !s.perfectText; }},
        {"integer with leading zeros", "[Ruler]\r\nSKIP=012",
         [](auto& s) { return s.rulerSkip == 12; }},
        {"integer in hexadecimal", "[Files]\r\nAuto=$A",
         [](auto& s) { return s.autosaveEvery == 10; }},
        {"integer word takes default", "[Ruler]\r\nSKIP=nine",
         [](auto& s) { return s.rulerSkip == 9; }},
        {"autosave index word takes default", "[Files]\r\nAutoCurrent=x",
         [](auto& s) { return s.autosaveCurrent == 0; }},
        {"colour $ digits", "Background=$000000FF",
         [](auto& s) { return s.backgroundColour == colours::clRed; }},
        {"colour decimal", "Selection=255",
         [](auto& s) { return s.selectionColour == colours::clRed; }},
        {"colour name in other case", "Selection=CLNAVY",
         [](auto& s) { return s.selectionColour == colours::clNavy; }},
        {"colour word takes default", "Background=purple",
         [](auto& s) { return s.backgroundColour == colours::clWhite; }},
        {"text as written", "[Mouse]\r\nLEFT=  Remove  ",
         [](auto& s) { return s.mouseLeft == "Remove"; }},
        {"text not checked here", "[EXPORT]\r\nVersion=99",
         [](auto& s) { return s.exportVersion == "99"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A line that starts with a bracket brings its own section; ASC=-1, for one, becomes a
        // file with [Realtime Engine] above it.
        const QByteArray content =
            c.line.startsWith('[') ? c.line : "[Realtime Engine]\r\n" + c.line;
        test::writeBytes(path, content + "\r\n");
        // The texts show two rules: spaces around a value are dropped, so "  Remove  " reads as
        // Remove, and an unknown text such as 99 is passed on, since the options dialog is what
        // checks it against its lists.
        EXPECT_TRUE(c.holds(Settings::read(ProfileFile(path))));
    }
}

// Only the colour's value is kept, not the form it was read in. $000000FF is red, which has a
// name, so the rewritten line says clRed.
TEST_F(SettingsTest, RedReadAsDigitsIsWrittenBackByName)
{
    test::writeBytes(path, "[Realtime Engine]\r\nBackground=$000000FF\r\n");
    ProfileFile file(path);
    Settings::read(file).write(file);
    EXPECT_EQ(file.read("Realtime Engine", "Background"), "clRed");
    // The line ends on both sides make this match the whole line, not a part of a longer one.
    EXPECT_TRUE(test::readBytes(path).contains("\r\nBackground=clRed\r\n"));
}

// Except for autosaveOff, each field is given a value other than its default, so a key that is not
// written or not read back makes the comparison fail. A new setting belongs in this list as well.
TEST_F(SettingsTest, WriteThenReadGivesTheSameSettings)
{
    Settings s;
    s.perfectText = false;
    s.transparent = false;
    // This colour has no name in the file, so it is written in digits: blue 00, green 80 and red
    // FF give $000080FF.
    s.backgroundColour = colourFromRgb(255, 128, 0);
    s.selectionColour = colours::clNavy;
    s.cacheImages = false;
    s.timeDrawing = false;
    s.showDrawGauge = false;
    s.blackColourBlack = false;
    s.allSelectionColour = true;
    s.autosaveEvery = 17;
    s.autosaveTotal = 3;
    s.autosaveOnRedraw = true;
    s.autosaveOnTime = false;
    s.autosaveOff = false;
    s.checkForUpdates = false;
    s.showNews = true;
    s.rulerMousePosition = false;
    s.rulerDragCorners = false;
    s.rulerSmallTicks = 0x010203;
    s.rulerLargeTicks = colours::clWhite;
    s.rulerBackground = colours::clBlack;
    s.rulerInteractive = colours::clAqua;
    s.rulerSkip = 30;
    s.rulerMark = 2;
    s.autosaveCurrent = 4;
    s.mouseLeft = "Remove";
    s.mouseRight = "NONE";
    s.drawEngine = "(1.1) Insert";
    s.offsetClone = false;
    s.exportVersion = "48e - 51a";
    s.gameClientFolder = "/games/uo client";

    // Written over a file of the user's, whose own lines stay.
    test::writeBytes(path, "; my settings\r\n[Files]\r\nAuto=1\r\nMine=yes\r\n");
    ProfileFile file(path);
    s.write(file);
    const Settings back = Settings::read(file);
    EXPECT_TRUE(back == s);
    // Guards against a comparison that would treat any two Settings as equal.
    EXPECT_FALSE(back == Settings::defaults());
    EXPECT_EQ(back.backgroundColour, colourFromRgb(255, 128, 0));
    EXPECT_EQ(back.drawEngine, "(1.1) Insert");
    EXPECT_EQ(file.read("Game Client", "Folder"), "/games/uo client");
    EXPECT_EQ(file.read("Realtime Engine", "Background"), "$000080FF");
    EXPECT_EQ(file.read("Files", "Mine"), "yes");
    // Auto=1 becomes Auto=17 on its own line, with the comment above and Mine=yes below left where
    // they were. The keys that were absent come later, hence startsWith.
    EXPECT_TRUE(
        test::readBytes(path).startsWith("; my settings\r\n[Files]\r\nAuto=17\r\nMine=yes\r\n"));
}

TEST_F(SettingsTest, FailedWriteSaysUnableToWrite)
{
    const QString target = dir.filePath("missing/Kestrin.INI");
    ProfileFile file(target);
    // FAIL() is reached only if write() returns normally. The folder is absent, and write() must
    // report that instead of creating it.
    try {
        Settings::defaults().write(file);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "Unable to write to " + target);
    }
}

// Only the last extension of the file name is replaced: Kestrin.tar.gz becomes Kestrin.tar.INI,
// and the dot in the folder v1.4 does not count. A name without an extension gets .INI added.
TEST(SettingsFilePath, BesideTheProgramIsItsPathWithTheExtensionINI)
{
    const struct {
        const char* program;
        const char* settings;
    } cases[] = {
        {"/opt/morvane/Kestrin", "/opt/morvane/Kestrin.INI"},
        {"C:/Games/Morvane/Kestrin.exe", "C:/Games/Morvane/Kestrin.INI"},
        {"/opt/v1.4/Kestrin", "/opt/v1.4/Kestrin.INI"},
        {"/opt/morvane/Kestrin.tar.gz", "/opt/morvane/Kestrin.tar.INI"},
        {"Kestrin", "Kestrin.INI"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(settingsFileBesideProgram(c.program), c.settings) << c.program;
}

// Whether the folder is writable is passed in, so these paths need not exist. In the configuration
// folder the file goes into a morvane subfolder, the program's extension is dropped, and a final
// slash on the base folder must not be doubled.
TEST(SettingsFilePath, BesideTheProgramOnlyWhenItsFolderIsWritable)
{
    const struct {
        const char* program;
        bool writable;
        const char* configHome;
        const char* settings;
    } cases[] = {
        {"/home/me/morvane/Kestrin", true, "/home/me/.config", "/home/me/morvane/Kestrin.INI"},
        {"/opt/morvane/Kestrin", false, "/home/me/.config", "/home/me/.config/morvane/Kestrin.INI"},
        {"/opt/morvane/Kestrin", false, "/srv/cfg/", "/srv/cfg/morvane/Kestrin.INI"},
        {"/opt/morvane/Kestrin.exe", false, "/srv/cfg", "/srv/cfg/morvane/Kestrin.INI"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(settingsFilePath(c.program, c.writable, c.configHome), c.settings) << c.program;
}

TEST(SettingsFilePath, FollowsTheProgramFolderOnDisk)
{
    QTemporaryDir dir;
    // Kept for the restore below, since the environment belongs to the whole process and other
    // tests would otherwise see the temporary folder.
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + "/config"));
    // An unpacked app folder the user owns.
    EXPECT_EQ(settingsFilePath(dir.path() + "/Kestrin"), dir.path() + "/Kestrin.INI");
    // A folder the user cannot write (here: one that does not exist; the tests may run
    // as root, who writes anywhere): the configuration folder, made ready for a save.
    const QString settings = settingsFilePath(dir.path() + "/opt/morvane/Kestrin");
    // Asking for the path must already create the folder, because write() does not create missing
    // ones.
    EXPECT_EQ(settings, dir.path() + "/config/morvane/Kestrin.INI");
    EXPECT_TRUE(QFileInfo(dir.path() + "/config/morvane").isDir());
    ProfileFile file(settings);
    Settings::defaults().write(file);
    EXPECT_TRUE(file.exists());
    // Mends: a copy the package installed, run by root who may write its folder, kept
    // its settings there, and the package's removal left the folder behind.
    QDir().mkpath(dir.path() + "/usr/lib/morvane");
    // The folder is now writable, like the first one in this test, yet the presence of this empty
    // marker file must send the settings to the configuration folder.
    test::writeBytes(dir.path() + "/usr/lib/morvane/installed-by-package", "");
    EXPECT_EQ(settingsFilePath(dir.path() + "/usr/lib/morvane/Kestrin"), dir.path() + "/config/morvane/Kestrin.INI");
    // A null array means that the variable was not set, which differs from set but empty. The
    // checks above are EXPECTs; a failing ASSERT would leave the test before this restore.
    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
    // The running program: the test's folder in the build is writable, as an unpacked
    // app folder is.
    EXPECT_EQ(settingsFilePath(), settingsFileBesideProgram(QCoreApplication::applicationFilePath()));
}
