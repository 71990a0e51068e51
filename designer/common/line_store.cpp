#include "common/line_store.h"

#include "common/line_breaks.h"
#include "common/text_lines.h"

#include <algorithm>
#include <cstring>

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

char* LineStore::makeRoom(qsizetype count)
{
    const qsizetype at = m_chars.size();
    if (count >= qsizetype(kWide) - at)
        return nullptr;
    // The buffer grows by doubling, so a long run of appends moves the characters a few
    // times in all.
    if (m_chars.capacity() < at + count)
        m_chars.reserve(std::max(at + count, 2 * m_chars.capacity()));
    m_chars.resize(at + count);
    return m_chars.data() + at;
}

bool LineStore::append(QStringView text)
{
    // Checked first, then written straight into the buffer (two plain loops the compiler
    // makes wide): no string is made for the line.
    const char16_t* from = text.utf16();
    const qsizetype n = text.size();
    char16_t wide = 0;
    for (qsizetype k = 0; k < n; ++k)
        wide |= from[k] & 0xff00;
    if (wide)
        return false;
    char* out = makeRoom(n);
    if (!out)
        return false;
    for (qsizetype k = 0; k < n; ++k)
        out[k] = char(from[k]);
    addEnd(quint32(m_chars.size()));
    return true;
}

bool LineStore::append(QLatin1StringView text)
{
    char* out = makeRoom(text.size());
    if (!out)
        return false;
    std::memcpy(out, text.data(), std::size_t(text.size()));
    addEnd(quint32(m_chars.size()));
    return true;
}

void LineStore::reserve(int lines, qsizetype characters)
{
    m_chars.reserve(std::min(characters, qsizetype(kWide) - 1));
    m_ends.reserve(lines);
    m_blockStarts.reserve(lines / kBlock + 1);
}

bool LineStore::append(const LineStore& other)
{
    const LineStore source = other; // shared, so a store may append itself
    const qsizetype base = m_chars.size();
    if (source.m_chars.size() >= qsizetype(kWide) - base)
        return false;
    m_chars.append(source.m_chars);
    m_ends.reserve(m_ends.size() + source.size());
    for (int i = 0; i < source.size(); ++i)
        addEnd(quint32(base) + source.endOf(i));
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
