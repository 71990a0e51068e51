/*
 * Translates a button's text lines to values and back. The number line holds an event flag, an
 * optional id and, after line breaks inside the same string, markers; the picture line holds two
 * hexadecimal numbers before the extension. Text that does not fit gives empty optionals instead
 * of an error.
 */
#include "document/button_record.h"

#include <charconv>

namespace morvane {

namespace {
const QString kArtExtension = QStringLiteral(".art");

std::optional<int> hexNumber(QStringView word)
{
    if (word.isEmpty() || word.size() > 8)
        return std::nullopt;
    bool ok = false;
    const uint value = word.toString().toUInt(&ok, 16);
    // Eight digits can exceed an int: 7FFFFFFF is accepted, 80000000 is refused rather than turned
    // negative.
    if (!ok || value > 0x7FFFFFFFu)
        return std::nullopt;
    return int(value);
}
} // namespace

ButtonNumber readButtonNumber(const QString& line)
{
    ButtonNumber number;
    QStringList lines = line.split(QLatin1Char('\n'));
    const QString first = lines.takeFirst();
    const qsizetype blank = first.indexOf(QLatin1Char(' '));
    // "1 42" gives the flag and id 42, while "0" gives neither; a first word other than "1" reads
    // as no events.
    number.hasEvents = (blank < 0 ? first : first.left(blank)) == QLatin1String("1");
    if (blank >= 0) {
        bool ok = false;
        const int id = first.mid(blank + 1).toInt(&ok);
        if (ok)
            number.id = id;
    }
    // Markers are kept only beside an id, matching buttonNumberLine, which writes the bare flag
    // when there is no id.
    if (number.id)
        number.markers = lines;
    return number;
}

QString buttonNumberLine(const ButtonNumber& number)
{
    if (!number.id)
        return number.hasEvents ? QStringLiteral("1") : QStringLiteral("0");
    // Made in one piece: an import writes this line for every button of a dialog.
    char head[16] = {number.hasEvents ? '1' : '0', ' '};
    // The flag and blank leave 14 characters, and the longest int, -2147483648, needs 11, so the
    // conversion always fits.
    const char* end = std::to_chars(head + 2, head + sizeof head, *number.id).ptr;
    qsizetype length = end - head;
    for (const QString& marker : number.markers)
        length += 1 + marker.size();
    QString line;
    line.reserve(length);
    line += QLatin1String(head, end - head);
    for (const QString& marker : number.markers) {
        line += QLatin1Char('\n');
        line += marker;
    }
    return line;
}

std::optional<std::pair<int, int>> buttonArt(const QString& pictureLine)
{
    if (!pictureLine.endsWith(kArtExtension, Qt::CaseInsensitive))
        return std::nullopt;
    const QStringView numbers = QStringView(pictureLine).chopped(kArtExtension.size());
    const qsizetype blank = numbers.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return std::nullopt;
    const auto up = hexNumber(numbers.left(blank));
    const auto down = hexNumber(numbers.mid(blank + 1));
    if (!up || !down)
        return std::nullopt;
    return std::make_pair(*up, *down);
}

// The inverse of buttonArt: 31 and 32 give "1F 20.art". The extension is added after the
// upper-casing and stays lower case.
QString buttonArtLine(int up, int down)
{
    return QString::number(up, 16).toUpper() + QLatin1Char(' ') + QString::number(down, 16).toUpper() +
           kArtExtension;
}

} // namespace morvane
