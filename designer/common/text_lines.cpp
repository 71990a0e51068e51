#include "common/text_lines.h"

#include "common/line_breaks.h"

namespace morvane {

QString LineMaker::operator()(const char* data, qsizetype length)
{
    if (length > 7)
        return QString::fromLatin1(data, length);
    quint64 key = quint64(length) << 56;
    for (qsizetype k = 0; k < length; ++k)
        key |= quint64(uchar(data[k])) << (8 * k);
    auto it = m_shortLines.constFind(key);
    if (it == m_shortLines.constEnd())
        it = m_shortLines.insert(key, QString::fromLatin1(data, length));
    return *it;
}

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

    LineMaker line;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < n) {
        const char c = data[i];
        if (c == '\r' || c == '\n') {
            lines.append(line(data + start, i - start));
            i += i + 1 < n && pairedBreak(c, data[i + 1]) ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < n)
        lines.append(line(data + start, n - start));
    return lines;
}

} // namespace morvane
