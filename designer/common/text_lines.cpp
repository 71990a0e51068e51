/*
 * Cuts a byte buffer into strings in two passes. The first counts the breaks to size the list, the
 * second cuts at them and passes the pieces through one LineMaker, whose cache lets equal short
 * lines share a string.
 */
#include "common/text_lines.h"

#include "common/line_breaks.h"

namespace morvane {

QString LineMaker::operator()(const char* data, qsizetype length)
{
    if (length > 7)
        return QString::fromLatin1(data, length);
    // The length fills the top byte and at most seven characters fit below it, so different short
    // lines cannot collide: "A" gives 0x0100000000000041.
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
    BreakFinder counted(data, n);
    for (qsizetype i = counted.next(0); i < n; i = counted.next(i + 1)) {
        // A CR before an LF is passed over, so CR LF counts once, at its LF.
        if (data[i] == '\n' || i + 1 == n || data[i + 1] != '\n')
            ++count;
    }
    QStringList lines;
    lines.reserve(count + 1);

    LineMaker line;
    BreakFinder breaks(data, n);
    qsizetype start = 0;
    for (qsizetype i = breaks.next(0); i < n; i = breaks.next(start)) {
        lines.append(line(data + start, i - start));
        start = breaks.after(i);
    }
    if (start < n)
        lines.append(line(data + start, n - start));
    return lines;
}

} // namespace morvane
