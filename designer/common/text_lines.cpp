#include "common/text_lines.h"

#include "common/line_breaks.h"

#include <QHash>

namespace morvane {

QStringList splitLines(const QByteArray& bytes)
{
    const char* data = bytes.constData();
    const qsizetype n = bytes.size();

    // The lines are counted first, so the list is made at its size once instead of being
    // grown (and copied) as it fills.
    qsizetype count = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (data[i] == '\n')
            ++count;
        else if (data[i] == '\r' && (i + 1 == n || data[i + 1] != '\n'))
            ++count;
    }
    QStringList lines;
    lines.reserve(count + 1);

    // Short lines (numbers, keywords, empty lines) repeat all through a file: each distinct
    // one is made once and shared by every line that holds it, so a long file costs a list
    // slot per line rather than a string per line.
    QHash<quint64, QString> shortLines;
    const auto line = [&](qsizetype start, qsizetype length) -> QString {
        if (length > 7)
            return QString::fromLatin1(data + start, length);
        quint64 key = quint64(length) << 56;
        for (qsizetype k = 0; k < length; ++k)
            key |= quint64(uchar(data[start + k])) << (8 * k);
        auto it = shortLines.constFind(key);
        if (it == shortLines.constEnd())
            it = shortLines.insert(key, QString::fromLatin1(data + start, length));
        return *it;
    };

    qsizetype start = 0;
    qsizetype i = 0;
    while (i < n) {
        const char c = data[i];
        if (c == '\r' || c == '\n') {
            lines.append(line(start, i - start));
            i += i + 1 < n && pairedBreak(c, data[i + 1]) ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < n)
        lines.append(line(start, n - start));
    return lines;
}

} // namespace morvane
