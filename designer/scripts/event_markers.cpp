#include "scripts/event_markers.h"

#include "scripts/script_words.h"

namespace morvane {

std::optional<EventMarker> readEventMarker(QStringView text)
{
    const QStringView line = trimmedLine(withoutComment(text));
    // The key runs to the "=" or the first blank.
    qsizetype end = 0;
    while (end < line.size() && line[end] != QLatin1Char('=') && line[end].unicode() > 0x20)
        ++end;
    const QStringView key = line.left(end);
    if (key.compare(QLatin1String("on"), Qt::CaseInsensitive) != 0 &&
        key.compare(QLatin1String("onbutton"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    QStringView rest = line.mid(end);
    if (rest.startsWith(QLatin1Char('=')))
        rest = rest.mid(1);
    EventMarker marker;
    marker.names = trimmedLine(rest);
    // A comma separates the numbers as a blank does; only a line that has one is copied.
    QString spaced;
    if (marker.names.contains(QLatin1Char(','))) {
        spaced = marker.names.toString();
        spaced.replace(QLatin1Char(','), QLatin1Char(' '));
    }
    ScriptWords words(spaced.isNull() ? marker.names : QStringView(spaced));
    const QStringView first = words.command();
    const QStringView second = words.nextWord();
    marker.readable = isWholeScriptNumber(first) && (second.isEmpty() || isWholeScriptNumber(second)) &&
                      words.rest().isEmpty();
    if (marker.readable) {
        marker.low = *scriptNumber(first);
        marker.high = second.isEmpty() ? marker.low : *scriptNumber(second);
    }
    return marker;
}

} // namespace morvane
