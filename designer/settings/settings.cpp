/*
 * Ties each preference to its section, key and default text through one table, kKeys, and runs
 * construction, loading, saving and comparison as loops over it. assign() turns file text into a
 * member and textOf() turns it back, both picking the conversion by the member's type. A load
 * starts from the defaults and overwrites what the file validly gives, so a partial file still
 * yields a complete Settings. The remaining functions work out where the settings file lives.
 */
#include "settings/settings.h"

#include "common/install_layout.h"
#include "common/numbers.h"
#include "common/user_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <variant>

namespace morvane {

namespace {

using Member =
    std::variant<bool Settings::*, int Settings::*, ColourValue Settings::*, QString Settings::*>;

// A new member of Settings needs a row in the table of these: without one it gets no default and
// is neither loaded, saved nor compared, and nothing reports the lack.
struct Key {
    const char* section;
    const char* key;
    const char* defaultText; // in the form the file holds it
    Member member;
};

// Every key of the settings file, in the order they are written.
const Key kKeys[] = {
    {"Realtime Engine", "PERFECTtext", "1", &Settings::perfectText},
    {"Realtime Engine", "Transparent", "1", &Settings::transparent},
    {"Realtime Engine", "Background", "clWhite", &Settings::backgroundColour},
    {"Realtime Engine", "Selection", "clLime", &Settings::selectionColour},
    {"Realtime Engine", "CacheC", "1", &Settings::cacheImages},
    {"Realtime Engine", "TIMEING", "1", &Settings::timeDrawing},
    {"Realtime Engine", "GAUGE", "1", &Settings::showDrawGauge},
    {"Realtime Engine", "BCB", "1", &Settings::blackColourBlack},
    {"Realtime Engine", "ASC", "0", &Settings::allSelectionColour},
    {"Files", "Auto", "5", &Settings::autosaveEvery},
    {"Files", "AutoT", "5", &Settings::autosaveTotal},
    {"Files", "Auto1", "0", &Settings::autosaveOnRedraw},
    {"Files", "Auto2", "1", &Settings::autosaveOnTime},
    {"Files", "Auto3", "0", &Settings::autosaveOff},
    {"STARTUP", "UPDATE", "1", &Settings::checkForUpdates},
    {"STARTUP", "NEWS", "0", &Settings::showNews},
    {"Ruler", "MOUSEREAD", "1", &Settings::rulerMousePosition},
    {"Ruler", "DRAGREAD", "1", &Settings::rulerDragCorners},
    {"Ruler", "SMALL", "clGray", &Settings::rulerSmallTicks},
    {"Ruler", "LARGE", "clBlack", &Settings::rulerLargeTicks},
    {"Ruler", "BACK", "clWhite", &Settings::rulerBackground},
    {"Ruler", "INTER", "clRed", &Settings::rulerInteractive},
    {"Ruler", "SKIP", "9", &Settings::rulerSkip},
    {"Ruler", "MARK", "7", &Settings::rulerMark},
    {"Files", "AutoCurrent", "0", &Settings::autosaveCurrent},
    {"Mouse", "LEFT", "Select + Drag", &Settings::mouseLeft},
    {"Mouse", "RIGHT", "Menu", &Settings::mouseRight},
    {"STYLE", "Drawengine", "(1.2) Real Draw", &Settings::drawEngine},
    {"STYLE", "offsetclone", "1", &Settings::offsetClone},
    {"EXPORT", "Version", "55i - 99g", &Settings::exportVersion},
    {"Game Client", "Folder", "", &Settings::gameClientFolder},
};

// Sets the member from its file text; false (member unchanged) when the text is not a
// value of the key's form. A number where a number is expected that the user mistyped
// thus leaves the default in place instead of stopping the whole load.
bool assign(Settings& s, const Key& k, const QString& text)
{
    // std::visit calls the overload for the pointer type the row holds. A type added to Member
    // needs an overload both here and in textOf(), or the code does not compile.
    struct Visitor {
        Settings& s;
        const QString& text;
        bool operator()(bool Settings::*m) const
        {
            // Any number but 0 loads as true, so "2" sets the member and textOf() later writes it
            // back as "1".
            const auto v = tryToInt(text);
            if (v)
                s.*m = *v != 0;
            return v.has_value();
        }
        bool operator()(int Settings::*m) const
        {
            const auto v = tryToInt(text);
            if (v)
                s.*m = *v;
            return v.has_value();
        }
        bool operator()(ColourValue Settings::*m) const
        {
            const auto v = tryColourFromText(text);
            if (v)
                s.*m = *v;
            return v.has_value();
        }
        // Text has no invalid form: whatever the file holds is kept, and it is not compared with
        // the choices offered for it.
        bool operator()(QString Settings::*m) const
        {
            s.*m = text;
            return true;
        }
    };
    return std::visit(Visitor{s, text}, k.member);
}

QString textOf(const Settings& s, const Key& k)
{
    struct Visitor {
        const Settings& s;
        QString operator()(bool Settings::*m) const
        {
            return s.*m ? QStringLiteral("1") : QStringLiteral("0");
        }
        QString operator()(int Settings::*m) const { return QString::number(s.*m); }
        QString operator()(ColourValue Settings::*m) const { return colourToText(s.*m); }
        QString operator()(QString Settings::*m) const { return s.*m; }
    };
    return std::visit(Visitor{s}, k.member);
}

} // namespace

// The members have no initialisers and assign()'s result is ignored here, so each defaultText must
// parse as its member's type, or that member stays unset.
Settings::Settings()
{
    for (const Key& k : kKeys)
        assign(*this, k, QString::fromLatin1(k.defaultText));
}

Settings Settings::defaults() { return Settings(); }

Settings Settings::read(const ProfileFile& file)
{
    const ProfileSnapshot snapshot = file.snapshot();
    Settings s;
    for (const Key& k : kKeys) {
        const QString section = QString::fromLatin1(k.section);
        const QString key = QString::fromLatin1(k.key);
        // A missing key must not reach assign(): a text member would take whatever read() returned
        // for it and lose the default the constructor gave it.
        if (snapshot.contains(section, key))
            assign(s, k, snapshot.read(section, key));
    }
    return s;
}

void Settings::write(ProfileFile& file) const
{
    QList<ProfileValue> values;
    for (const Key& k : kKeys)
        values.append(
            {QString::fromLatin1(k.section), QString::fromLatin1(k.key), textOf(*this, k)});
    file.write(values);
}

// Going through the table keeps this in step with what is saved; the first differing row ends the
// search.
bool Settings::operator==(const Settings& other) const
{
    for (const Key& k : kKeys) {
        const bool same = std::visit([&](auto m) { return this->*m == other.*m; }, k.member);
        if (!same)
            return false;
    }
    return true;
}

QString settingsFileBesideProgram(const QString& programPath)
{
    const QFileInfo info(programPath);
    const QString name = info.fileName();
    // The dot is looked for in the file name alone, so one in a folder name does not count. The
    // last one decides: "tool.v2.exe" becomes "tool.v2.INI".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot < 0 ? name : name.left(dot);
    // Cutting the name's length off the end keeps the folder as it was written, separator
    // included; for a bare file name it is empty.
    const QString folder = programPath.left(programPath.size() - name.size());
    return folder + stem + QStringLiteral(".INI");
}

QString settingsFilePath(const QString& programPath, bool programFolderWritable, const QString& configHome)
{
    const QString beside = settingsFileBesideProgram(programPath);
    if (programFolderWritable)
        return beside;
    // cleanPath drops a trailing slash, so the configuration folder may be given with or without
    // one.
    return QDir::cleanPath(configHome) + QStringLiteral("/morvane/") + QFileInfo(beside).fileName();
}

QString settingsFilePath(const QString& programPath)
{
    // An installed package keeps settings per user even for root, who could write the
    // program's folder: that folder belongs to the package manager.
    const QString folder = QFileInfo(programPath).absolutePath();
    const bool writable = QFileInfo(folder).isWritable() && !isPackagedCopy(folder);
    const QString path = settingsFilePath(programPath, writable, userConfigHome());
    // mkpath also makes missing parents and accepts a folder that already exists, so this can run
    // at each lookup.
    if (!writable)
        QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

// The QCoreApplication object must exist before this is called, since applicationFilePath()
// depends on it.
QString settingsFilePath() { return settingsFilePath(QCoreApplication::applicationFilePath()); }

} // namespace morvane
