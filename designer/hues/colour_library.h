// The colour library "ColorLibary.INI" in the base folder: for each known hue a display
// name, the hue number the server uses and the screen colour its text is drawn in.
//
// Only the hue list is held in memory (by the caller); names and colours
// are read from the file whenever they are asked for, so hand edits show at once. The
// file is parsed again only when it changes on disk, which keeps "colour of a hue" cheap
// enough to be asked for every text of every redraw.
#pragma once

#include "common/profile_file.h"
#include "hues/colour_text.h"

#include <QString>
#include <QStringList>

namespace morvane {

struct ColourEntry {
    QString name;
    ColourValue colour = colours::clBlack;
    QString sphere;
};

class ColourLibrary {
public:
    static inline const QString kFileName = QStringLiteral("ColorLibary.INI");
    static inline const QString kDefaultName = QStringLiteral("Example");
    static inline const QString kDefaultHue = QStringLiteral("0");
    // A "TOTAL" above this counts as this many entries: the game has some 3000 hues, and
    // a mistyped count must not make the designer read millions of missing entries.
    static constexpr int kMaxEntries = 10000;

    // base: the base folder text, ending in "/".
    explicit ColourLibrary(const QString& base);
    void setBase(const QString& base);
    const QString& path() const { return m_file.path(); }

    // "TOTAL" of "NORMALS" (decimal, "$" or "0x" hexadecimal; missing or no number: 10),
    // at most kMaxEntries. Below 1 there are no entries.
    int entryCount() const;

    // The "SPHERE" texts of entries 1..entryCount() as written in the file (missing: "0").
    QStringList loadHueList() const;

    // One entry's keys, each with its default. entryColour throws "'%s' is not a valid
    // integer value" when "COLOR" is neither a colour name nor a number.
    QString entryName(int entry) const;
    ColourValue entryColour(int entry) const;
    QString entrySphere(int entry, const QString& defaultHue = kDefaultHue) const;
    ColourEntry readEntry(int entry, const QString& defaultHue = kDefaultHue) const;

    // The colour of the first entry whose hue text equals hue exactly ("095" is not "95")
    // in hueList; a hue not in the list reads the section "0", normally missing: black.
    // Throws like entryColour.
    ColourValue colourOfHue(const QString& hue, const QStringList& hueList) const;

    // Writes TOTAL + 1 as the new "TOTAL", then that entry's "NAME", "COLOR" (colour
    // text) and "SPHERE" (as given, unchecked), all in one save. Throws "Unable to write
    // to %s" when the file cannot be written; nothing is written then.
    void appendEntry(const QString& name, ColourValue colour, const QString& hue);
    // appendEntry for what a user typed: a name of blanks only is refused, and so is a
    // hue that is not a decimal number ("'%s' is not a valid integer value"), before
    // anything is written. A colour the library already has (sameEntry) is refused
    // with sameEntryMessage unless replace is set; then that entry is written over in
    // its place.
    void appendCheckedEntry(const QString& name, ColourValue colour, const QString& hue, bool replace = false);
    // The checks of appendCheckedEntry on what was typed, without writing.
    static void checkTypedEntry(const QString& name, const QString& hue);

    // The first entry (from 1) that a new colour would repeat: one with the same hue
    // number, or with the same name in any letter case; 0 when there is none.
    int sameEntry(const QString& name, const QString& hue) const;
    // "The color library already has Bright White, hue 1153 (entry 7)".
    QString sameEntryMessage(int entry) const;
    // One entry's three keys written over in one save, after the checks of a typed entry.
    void replaceCheckedEntry(int entry, const QString& name, ColourValue colour, const QString& hue);
    // Takes one entry out: the entries after it move up one place and "TOTAL" goes down
    // by one, all in one save, so no gap is left. An entry outside 1..TOTAL changes
    // nothing.
    void removeEntry(int entry);
    // The first entry whose hue is the same number as hue (or the same text where either
    // is no number), or 0 when none is; `except` is passed over.
    int findHue(const QString& hue, int except = 0) const;

private:
    ProfileFile m_file;
};

} // namespace morvane
