// libFuzzer harness for profile files (the settings file and the colour library): the
// first line of the input is "section<TAB>key<TAB>value", the rest the file. Any file
// reads as settings and as a colour library without a crash; then writing the key gives
// back the value written (line breaks become blanks) and leaves every other key's value
// as it was; and the settings written out read back the same.
#include "common/error.h"
#include "common/profile_file.h"
#include "fuzz_support.h"
#include "hues/colour_library.h"
#include "settings/settings.h"

#include <cstdio>
#include <cstdlib>

using namespace morvane;

namespace {

[[noreturn]] void fail(const char* what, const QString& detail)
{
    std::fprintf(stderr, "%s: %s\n", what, detail.toLocal8Bit().constData());
    std::abort();
}

// Section and key names the program could use: the file format has no way to hold a
// name with a line break, "=", "]", a leading "[" or ";", or blanks at its ends.
QString usableName(const QString& name, const char* fallback)
{
    const QString t = name.trimmed();
    if (t.isEmpty() || t != name || name.contains(QLatin1Char('=')) || name.contains(QLatin1Char(']')) ||
        name.contains(QLatin1Char('\r')) || name.contains(QLatin1Char('\n')) || name.startsWith(QLatin1Char('[')) ||
        name.startsWith(QLatin1Char(';')))
        return QString::fromLatin1(fallback);
    return name;
}

QString settingsText(const Settings& s)
{
    // Every key as Ok writes it, through a scratch file.
    const QString path = fuzz::scratch() + QStringLiteral("settings-copy.INI");
    QFile::remove(path);
    ProfileFile file(path);
    s.write(file);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    return QString::fromLatin1(f.readAll());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype cut = input.indexOf('\n');
    const QStringList fields = QString::fromLatin1(cut < 0 ? input : input.left(cut)).split(QLatin1Char('\t'));
    const QByteArray fileBytes = cut < 0 ? QByteArray() : input.mid(cut + 1);

    const QString base = fuzz::scratch();
    const QString path = base + ColourLibrary::kFileName;
    fuzz::put(path, fileBytes);
    ProfileFile file(path);

    // Read as settings: never throws, and what is read writes out and reads back the same.
    // Writing and reading back depends on the values alone, so values just tried (most
    // inputs hold no settings at all and read as the defaults) are not tried again.
    const Settings settings = Settings::read(file);
    static Settings lastTried;
    static bool triedAny = false;
    if (!triedAny || settings != lastTried) {
        const QString written = settingsText(settings);
        const Settings again = Settings::read(ProfileFile(fuzz::scratch() + QStringLiteral("settings-copy.INI")));
        if (again != settings)
            fail("settings changed on a write and read back", written);
        lastTried = settings;
        triedAny = true;
    }

    // Read as a colour library: colours may hold no number and say so.
    const ColourLibrary library(base);
    const QStringList hues = library.loadHueList();
    for (int e = 1; e <= qMin(int(hues.size()), 4); ++e) {
        try {
            library.readEntry(e);
            library.colourOfHue(hues[e - 1], hues);
        } catch (const Error&) {
        }
    }

    // Write one key; read it back; every other key keeps its value.
    const QString section = usableName(fields.value(0), "S");
    const QString key = usableName(fields.value(1), "K");
    QString value = fields.mid(2).join(QLatin1Char('\t'));
    const ProfileSnapshot before = file.snapshot();
    try {
        file.write(section, key, value);
    } catch (const Error& e) {
        fail("write failed", e.message());
    }
    value.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const ProfileSnapshot after = ProfileFile(path).snapshot();
    if (after.read(section, key, QStringLiteral("<missing>")) != value)
        fail("value read back differs", after.read(section, key, QStringLiteral("<missing>")));
    for (const QString& s : before.sections()) {
        for (const QString& k : before.keys(s)) {
            if (s.compare(section, Qt::CaseInsensitive) == 0 && k.compare(key, Qt::CaseInsensitive) == 0)
                continue;
            if (after.read(s, k) != before.read(s, k) || !after.contains(s, k))
                fail("another key changed", s + QLatin1Char('/') + k);
        }
    }
    return 0;
}
