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
    const qsizetype k = hueList.indexOf(hue);
    return entryColour(int(k) + 1);
}

void ColourLibrary::appendEntry(const QString& name, ColourValue colour, const QString& hue)
{
    const QString section = QString::number(entryCount() + 1);
    m_file.write({{kNormals, kTotal, section},
                  {section, kName, name},
                  {section, kColor, colourToText(colour)},
                  {section, kSphere, hue}});
}

void ColourLibrary::appendCheckedEntry(const QString& name, ColourValue colour, const QString& hue)
{
    // Values are read back without their surrounding blanks: a name of blanks is none.
    if (name.trimmed().isEmpty())
        throw Error(QStringLiteral("The color needs a name"));
    const bool decimal = !hue.isEmpty() && std::all_of(hue.begin(), hue.end(), [](QChar c) {
        return c.unicode() >= '0' && c.unicode() <= '9';
    });
    if (!decimal || !tryToInt(hue))
        throw Error(notAnInteger(hue));
    appendEntry(name, colour, hue);
}

} // namespace morvane
