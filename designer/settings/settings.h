// Every user preference with its default, and the settings file that keeps them: a
// profile file beside the program bearing its name with the extension ".INI".
#pragma once

#include "common/profile_file.h"
#include "hues/colour_text.h"

#include <QString>
#include <QStringList>

namespace morvane {

// The choices the Options dialog offers for the text settings.
inline const QStringList kMouseActions = {QStringLiteral("Select + Drag"), QStringLiteral("Menu"),
                                          QStringLiteral("Select"),        QStringLiteral("Remove"),
                                          QStringLiteral("AutoSave"),      QStringLiteral("NONE")};
inline const QStringList kCreationModes = {QStringLiteral("(1.1) Insert"),
                                           QStringLiteral("(1.2) Real Draw")};
inline const QStringList kExportVersions = {QStringLiteral("55i - 99g"),
                                            QStringLiteral("48e - 51a")};

// Members are named after what they do; the comment gives the key in the file. Their
// defaults live with the keys in one table in settings.cpp, which a new Settings takes.
struct Settings {
    Settings();

    // "Realtime Engine"
    bool perfectText;             // PERFECTtext
    bool transparent;             // Transparent
    ColourValue backgroundColour; // Background
    ColourValue selectionColour;  // Selection
    bool cacheImages;             // CacheC
    bool timeDrawing;             // TIMEING
    bool showDrawGauge;           // GAUGE
    bool blackColourBlack;        // BCB
    bool allSelectionColour;      // ASC
    // "Files"
    int autosaveEvery;     // Auto (minutes)
    int autosaveTotal;     // AutoT
    bool autosaveOnRedraw; // Auto1
    bool autosaveOnTime;   // Auto2
    bool autosaveOff;      // Auto3
    // "STARTUP"
    bool checkForUpdates; // UPDATE
    bool showNews;        // NEWS
    // "Ruler"
    bool rulerMousePosition;      // MOUSEREAD
    bool rulerDragCorners;        // DRAGREAD
    ColourValue rulerSmallTicks;  // SMALL
    ColourValue rulerLargeTicks;  // LARGE
    ColourValue rulerBackground;  // BACK
    ColourValue rulerInteractive; // INTER
    int rulerSkip;                // SKIP
    int rulerMark;                // MARK
    // "Files" again: the autosave index, kept here between runs
    int autosaveCurrent; // AutoCurrent
    // "Mouse"
    QString mouseLeft;  // LEFT
    QString mouseRight; // RIGHT
    // "STYLE"
    QString drawEngine; // Drawengine
    bool offsetClone;   // offsetclone
    // "EXPORT"
    QString exportVersion; // Version
    // "Game Client": the game client folder whose art and hues fill in what the
    // library lacks; empty for none
    QString gameClientFolder; // Folder

    // Every key at its default, as with no settings file (the same as Settings()).
    static Settings defaults();

    // Every key from the file; a missing key takes its default. Booleans are read as
    // integers (decimal, "$" or "0x" hexadecimal) where anything but 0 is true; a
    // boolean, integer or colour key that holds no valid value also takes its default.
    static Settings read(const ProfileFile& file);

    // Every key in the order the Options dialog writes them, in one save:
    // booleans as "1" or "0", integers in decimal, colours as colour text. Throws
    // "Unable to write to %s" when the file cannot be written.
    void write(ProfileFile& file) const;

    bool operator==(const Settings& other) const;
    bool operator!=(const Settings& other) const { return !(*this == other); }
};

// The settings file beside a program: its path with the extension changed to ".INI",
// or ".INI" appended when the file name has none (/opt/morvane/Kestrin -> Kestrin.INI).
QString settingsFileBesideProgram(const QString& programPath);
// Where a program keeps its settings: beside it when its folder is writable (an
// unpacked app folder), otherwise under the user's configuration folder with the same
// name (configHome/morvane/Kestrin.INI for a designer installed under /opt).
QString settingsFilePath(const QString& programPath, bool programFolderWritable, const QString& configHome);
// The settings file of a program by that rule, with $XDG_CONFIG_HOME. When the file
// lives under the configuration folder, that folder is made, so the first save finds it.
QString settingsFilePath(const QString& programPath);
// The settings file of the running program; the one every reader and writer uses.
QString settingsFilePath();

} // namespace morvane
