#include "common/text_lines.h"

#include "common/line_breaks.h"

namespace morvane {

QStringList splitLines(const QByteArray& bytes)
{
    QStringList lines;
    const char* data = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < n) {
        const char c = data[i];
        if (c == '\r' || c == '\n') {
            lines.append(QString::fromLatin1(data + start, i - start));
            i += i + 1 < n && pairedBreak(c, data[i + 1]) ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < n)
        lines.append(QString::fromLatin1(data + start, n - start));
    return lines;
}

} // namespace morvane
