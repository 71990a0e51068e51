#include "common/line_store.h"

#include "common/line_breaks.h"
#include "common/text_lines.h"

namespace morvane {

LineStore LineStore::fromBytes(QByteArray bytes)
{
    char* data = bytes.data();
    const qsizetype n = bytes.size();
    // Offsets are 31 bits wide; the designer reads no file of 2 GB.
    Q_ASSERT(n < qsizetype(kWide));

    // Counted first, so the ends are allocated at their size once.
    qsizetype count = 0;
    BreakFinder counted(data, n);
    for (qsizetype i = counted.next(0); i < n; i = counted.next(counted.after(i)))
        ++count;
    if (n > 0 && data[n - 1] != '\r' && data[n - 1] != '\n')
        ++count;
    LineStore store;
    store.m_ends.reserve(count);
    store.m_blockStarts.reserve(count / kBlock + 1);

    // The characters move towards the front over the line breaks they lose: the write
    // position never passes the read position.
    BreakFinder breaks(data, n);
    qsizetype out = 0;
    qsizetype start = 0;
    for (qsizetype i = breaks.next(0); i < n; i = breaks.next(start)) {
        if (out != start)
            std::memmove(data + out, data + start, std::size_t(i - start));
        out += i - start;
        store.addEnd(quint32(out));
        start = breaks.after(i);
    }
    if (start < n) {
        if (out != start)
            std::memmove(data + out, data + start, std::size_t(n - start));
        out += n - start;
        store.addEnd(quint32(out));
    }
    bytes.truncate(out);
    bytes.squeeze();
    store.m_chars = std::move(bytes);
    return store;
}

void LineStore::addEnd(quint32 end)
{
    const int index = size();
    const int block = index / kBlock;
    if (index % kBlock == 0)
        m_blockStarts.append(index > 0 ? endOf(index - 1) : 0);
    quint32 start = m_blockStarts.at(block);
    if (!(start & kWide) && end - start > 0xffff) {
        // The block turns wide: the ends it holds so far move to the whole ends.
        m_wideBlocks.insert(block, m_wideEnds.size());
        for (int i = block * kBlock; i < index; ++i)
            m_wideEnds.append(start + m_ends.at(i));
        m_blockStarts[block] = start |= kWide;
    }
    if (start & kWide) {
        m_wideEnds.append(end);
        m_ends.append(0);
    } else {
        m_ends.append(quint16(end - start));
    }
}

quint32 LineStore::wideEnd(int index) const
{
    return m_wideEnds.at(m_wideBlocks.value(index / kBlock) + index % kBlock);
}

bool LineStore::contains(const QString& text) const
{
    for (int i = 0; i < size(); ++i)
        if (view(i) == text)
            return true;
    return false;
}

bool LineStore::append(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() > 0xff)
            return false;
    m_chars.append(text.toLatin1());
    addEnd(quint32(m_chars.size()));
    return true;
}

QStringList LineStore::toStringList() const
{
    QStringList lines;
    lines.reserve(size());
    LineMaker make;
    for (int i = 0; i < size(); ++i) {
        const QLatin1StringView line = view(i);
        lines.append(make(line.data(), line.size()));
    }
    return lines;
}

} // namespace morvane
