/*
 * Reads and writes the colour library through one ProfileFile, in which section NORMALS holds the
 * count and sections "1", "2" and so on hold the entries. A reader of several keys takes a single
 * snapshot, so count and entries come from the same state of the file. Writers gather their keys
 * into one write call. Typed input goes through checkTypedEntry and sameEntry before appendEntry
 * or an overwrite. Entries are known only by position, so a removal renumbers those after it and
 * makes a hue list loaded earlier out of step.
 */
#include "hues/colour_library.h"

#include "common/error.h"
#include "common/numbers.h"

#include <algorithm>

namespace morvane {

namespace {

const QString kNormals = QStringLiteral("NORMALS");
const QString kTotal = QStringLiteral("TOTAL");
const QString kName = QStringLiteral("NAME");
const QString kColor = QStringLiteral("COLOR");
const QString kSphere = QStringLiteral("SPHERE");
const QString kBlackText = QStringLiteral("clBlack");
constexpr int kDefaultTotal = 10;

int entryCountOf(const ProfileSnapshot& s)
{
    // Only the upper end is clamped: 250000 becomes 10000, while zero or a negative count passes
    // through, so callers must take anything below 1 as an empty library.
    return std::min(s.readInt(kNormals, kTotal, kDefaultTotal), ColourLibrary::kMaxEntries);
}

ProfileLimits limits()
{
    return ProfileLimits{kMaxColourLibraryBytes, kMaxColourLibrarySections, QStringLiteral("colour library")};
}

} // namespace

ColourLibrary::ColourLibrary(const QString& base) : m_file(base + kFileName, limits()) {}

void ColourLibrary::setBase(const QString& base) { m_file = ProfileFile(base + kFileName, limits()); }

int ColourLibrary::entryCount() const { return entryCountOf(m_file.snapshot()); }

QStringList ColourLibrary::loadHueList() const
{
    const ProfileSnapshot s = m_file.snapshot();
    const int total = entryCountOf(s);
    QStringList hues;
    if (total < 1)
        return hues;
    // An entry without its section reads as the default hue, so only the sections the
    // file holds are looked at: a large TOTAL over a few entries costs the list alone.
    // A section counts only under its plain number ("01" is not entry 1).
    hues = QStringList(total, kDefaultHue);
    for (const QString& section : s.sections()) {
        bool ok = false;
        const int e = section.toInt(&ok);
        if (ok && e >= 1 && e <= total && section == QString::number(e))
            hues[e - 1] = s.read(section, kSphere, kDefaultHue);
    }
    return hues;
}

QString ColourLibrary::entryName(int entry) const
{
    return m_file.read(QString::number(entry), kName, kDefaultName);
}

ColourValue ColourLibrary::entryColour(int entry) const
{
    // A missing "COLOR" reads as "clBlack" and gives black; only a text that is present but
    // unreadable throws.
    return colourFromText(m_file.read(QString::number(entry), kColor, kBlackText));
}

QString ColourLibrary::entrySphere(int entry, const QString& defaultHue) const
{
    return m_file.read(QString::number(entry), kSphere, defaultHue);
}

ColourEntry ColourLibrary::readEntry(int entry, const QString& defaultHue) const
{
    const ProfileSnapshot s = m_file.snapshot();
    const QString section = QString::number(entry);
    ColourEntry e;
    e.name = s.read(section, kName, kDefaultName);
    e.colour = colourFromText(s.read(section, kColor, kBlackText));
    e.sphere = s.read(section, kSphere, defaultHue);
    return e;
}

ColourValue ColourLibrary::colourOfHue(const QString& hue, const QStringList& hueList) const
{
    // Position k in the list is entry k + 1, so a match at index 4 reads section "5"; no match
    // gives -1 and therefore section "0". The list must have been loaded since the last change of
    // entries, or the position belongs to another entry.
    const qsizetype k = hueList.indexOf(hue);
    return entryColour(int(k) + 1);
}

void ColourLibrary::appendEntry(const QString& name, ColourValue colour, const QString& hue)
{
    // The same number serves as the new "TOTAL" and as the section name: with 12 entries both are
    // "13". A file without "TOTAL" counts as 10, so its first appended entry is 11.
    const QString section = QString::number(entryCount() + 1);
    m_file.write({{kNormals, kTotal, section},
                  {section, kName, name},
                  {section, kColor, colourToText(colour)},
                  {section, kSphere, hue}});
}

namespace {

// Hue texts that name the same hue: equal decimal numbers ("095" and "95"), or the same
// text when either is no number.
bool sameHue(const QString& a, const QString& b)
{
    // At most nine digits count as decimal, because 999999999 still fits an int and toInt cannot
    // overflow; longer digit strings are compared as text.
    const auto decimal = [](const QString& t) {
        return !t.isEmpty() && t.size() <= 9 &&
               std::all_of(t.begin(), t.end(), [](QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; });
    };
    if (decimal(a) && decimal(b))
        return a.toInt() == b.toInt();
    return a == b;
}

} // namespace

// Either match is enough: the hue or the name. An entry whose section is missing takes part with
// its defaults, so it matches hue "0" and the name "example".
int ColourLibrary::sameEntry(const QString& name, const QString& hue) const
{
    const ProfileSnapshot s = m_file.snapshot();
    const int total = entryCountOf(s);
    const QString wanted = name.trimmed();
    for (int e = 1; e <= total; ++e) {
        const QString section = QString::number(e);
        if (sameHue(s.read(section, kSphere, kDefaultHue), hue.trimmed()) ||
            s.read(section, kName, kDefaultName).compare(wanted, Qt::CaseInsensitive) == 0)
            return e;
    }
    return 0;
}

QString ColourLibrary::sameEntryMessage(int entry) const
{
    const ProfileSnapshot s = m_file.snapshot();
    const QString section = QString::number(entry);
    return QStringLiteral("The color library already has %1, hue %2 (entry %3)")
        .arg(s.read(section, kName, kDefaultName), s.read(section, kSphere, kDefaultHue))
        .arg(entry);
}

void ColourLibrary::checkTypedEntry(const QString& name, const QString& hue)
{
    // Values are read back without their surrounding blanks: a name of blanks is none.
    if (name.trimmed().isEmpty())
        throw Error(QStringLiteral("The color needs a name"));
    // Digits are tested first because tryToInt also takes hexadecimal such as "$5F", which is not
    // allowed for a typed hue. tryToInt then has the last word on digits that make no usable int.
    const bool decimal = !hue.isEmpty() && std::all_of(hue.begin(), hue.end(), [](QChar c) {
        return c.unicode() >= '0' && c.unicode() <= '9';
    });
    if (!decimal || !tryToInt(hue))
        throw Error(notAnInteger(hue));
}

namespace {

QList<ProfileValue> entryValues(const QString& section, const QString& name, const QString& colour,
                                const QString& hue)
{
    return {{section, kName, name}, {section, kColor, colour}, {section, kSphere, hue}};
}

} // namespace

// Nothing is written until both the checks and the search for a repeat are done. With replace set,
// the repeated entry keeps its number and "TOTAL" is left alone, so hue list positions stay valid.
void ColourLibrary::appendCheckedEntry(const QString& name, ColourValue colour, const QString& hue, bool replace)
{
    checkTypedEntry(name, hue);
    const int same = sameEntry(name, hue);
    if (same == 0) {
        appendEntry(name, colour, hue);
        return;
    }
    if (!replace)
        throw Error(sameEntryMessage(same));
    m_file.write(entryValues(QString::number(same), name, colourToText(colour), hue));
}

// Neither the range of entry nor a repeat of another entry is checked here; the caller settles
// both beforehand, for which findHue can pass over the entry being edited.
void ColourLibrary::replaceCheckedEntry(int entry, const QString& name, ColourValue colour,
                                        const QString& hue)
{
    checkTypedEntry(name, hue);
    m_file.write(entryValues(QString::number(entry), name, colourToText(colour), hue));
}

void ColourLibrary::removeEntry(int entry)
{
    const ProfileSnapshot s = m_file.snapshot();
    const int total = entryCountOf(s);
    if (entry < 1 || entry > total)
        return;
    // Each later entry is copied down one place from the snapshot taken before the write. Removing
    // 2 of 4 sets "TOTAL" to 3 and writes 3 over 2 and 4 over 3; section "4" is not rewritten but
    // now lies outside the count. Colours move as raw text, so one that is no valid colour does
    // not throw here.
    QList<ProfileValue> values{{kNormals, kTotal, QString::number(total - 1)}};
    for (int e = entry; e < total; ++e) {
        const QString next = QString::number(e + 1);
        values += entryValues(QString::number(e), s.read(next, kName, kDefaultName),
                              s.read(next, kColor, kBlackText), s.read(next, kSphere, kDefaultHue));
    }
    m_file.write(values);
}

int ColourLibrary::findHue(const QString& hue, int except) const
{
    const QStringList hues = loadHueList();
    const std::optional<int> wanted = tryToInt(hue.trimmed());
    for (int k = 0; k < hues.size(); ++k) {
        if (k + 1 == except)
            continue;
        const std::optional<int> number = tryToInt(hues[k].trimmed());
        // Numbers are compared only when both texts are numbers, so "$5F" finds "95" here,
        // although sameHue would compare those two as text.
        if (wanted && number ? *wanted == *number : hues[k].trimmed() == hue.trimmed())
            return k + 1;
    }
    return 0;
}

} // namespace morvane
