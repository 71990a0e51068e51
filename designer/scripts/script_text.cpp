#include "scripts/script_text.h"

#include "common/text_lines.h"
#include "scripts/script_sections.h"

#include <algorithm>
#include <limits>

namespace morvane {

ScriptText::ScriptText(const QStringList& lines) : m_lines(lines) {}

ScriptText ScriptText::fromBytes(const QByteArray& bytes)
{
    const bool marked = bytes.startsWith("\xEF\xBB\xBF");
    // Offsets are kept in 32 bits. Script files are refused long before that size; bytes
    // handed in by other means still read right, as a list.
    if (quint64(bytes.size()) >= quint64(std::numeric_limits<quint32>::max()))
        return ScriptText(splitLines(marked ? bytes.mid(3) : bytes));
    ScriptText text;
    text.m_fromBytes = true;
    text.m_bytes = bytes;
    const char* data = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype start = marked ? 3 : 0;
    text.m_firstStart = quint32(start);

    // The lines are counted first, so the spans are made at their size once.
    qsizetype count = 0;
    for (qsizetype i = start; i < n; ++i) {
        if (data[i] == '\n')
            ++count;
        else if (data[i] == '\r' && (i + 1 == n || data[i + 1] != '\n'))
            ++count;
    }
    std::vector<quint32> ends;
    ends.reserve(std::size_t(count + 1));

    qsizetype i = start;
    while (i < n) {
        const char c = data[i];
        if (c == '\r' || c == '\n') {
            ends.push_back(quint32(i));
            i += i + 1 < n && pairedBreak(c, data[i + 1]) ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < n)
        ends.push_back(quint32(n));
    text.m_ends = std::make_shared<const std::vector<quint32>>(std::move(ends));
    return text;
}

QString ScriptText::line(int index) const
{
    if (!m_fromBytes)
        return m_lines.at(index);
    return QString(bytesOf(index));
}

QStringView ScriptText::view(int index, QString& buffer) const
{
    if (!m_fromBytes)
        return m_lines.at(index);
    // Assigning single-byte text to a string of its own reuses the string's room.
    buffer = bytesOf(index);
    return buffer;
}

qsizetype ScriptText::lineLength(int index) const
{
    if (!m_fromBytes)
        return m_lines.at(index).size();
    return qsizetype(endOf(index) - startOf(index));
}

qsizetype ScriptText::length(int first, int end) const
{
    first = std::max(first, 0);
    end = std::min(end, size());
    if (first >= end)
        return 0;
    if (m_fromBytes)
        return qsizetype((end < size() ? startOf(end) : quint32(m_bytes.size())) - startOf(first));
    qsizetype length = 0;
    for (int i = first; i < end; ++i)
        length += m_lines.at(i).size() + 1;
    return length;
}

void ScriptText::appendLineTo(int index, QString& text) const
{
    if (!m_fromBytes) {
        text += m_lines.at(index);
        return;
    }
    text += bytesOf(index);
}

bool ScriptText::startsSection(int index) const
{
    if (!m_fromBytes)
        return ScriptSections::isHeader(m_lines.at(index));
    // The same test on the line's bytes, without making a string of them.
    for (const char b : bytesOf(index)) {
        const uchar c = uchar(b);
        if (c > 0x20)
            return c == '[';
    }
    return false;
}

QStringList ScriptText::toStringList() const
{
    if (!m_fromBytes)
        return m_lines;
    QStringList lines;
    lines.reserve(size());
    for (int i = 0; i < size(); ++i)
        lines.append(line(i));
    return lines;
}

} // namespace morvane
