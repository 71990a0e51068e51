// A long list of single-byte text lines kept compact: the characters of every line one
// after the other in one buffer, and where each line ends. A line costs its characters
// and a little over two bytes, where a QStringList costs a list slot, a string header
// and twice the characters for every line, so a project near the size limit fits in a
// small multiple of its file's size. Lines are read out as QStrings made on demand.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace morvane {

class LineStore {
public:
    LineStore() = default;

    // The lines of a single-byte text file, split as splitLines (common/text_lines.h)
    // splits them. The bytes are rearranged in place and kept as the buffer, so the file
    // is never held twice.
    static LineStore fromBytes(QByteArray bytes);

    int size() const { return int(m_ends.size()); }
    bool isEmpty() const { return m_ends.isEmpty(); }
    QLatin1StringView view(int index) const
    {
        const quint32 start = index % kBlock ? endOf(index - 1) : blockStart(index / kBlock);
        return QLatin1StringView(m_chars.constData() + start, qsizetype(endOf(index) - start));
    }
    QString line(int index) const { return QString(view(index)); }
    bool contains(const QString& text) const;

    // Only text of single-byte characters (U+0000 to U+00FF) fits, and only while the
    // store stays under 2 GiB of characters; appends it and returns true, or returns
    // false and leaves the store as it was.
    bool append(QStringView text);
    bool append(QLatin1StringView text);
    // Room for this many lines and characters in all, so a store filled line by line is
    // not moved as it grows.
    void reserve(int lines, qsizetype characters);
    // Every line of other after the lines here, on the same terms: all or nothing.
    bool append(const LineStore& other);
    // Every byte `from` in every line becomes `to`.
    void replaceByte(char from, char to) { m_chars.replace(from, to); }

    // The lines as a plain list, short lines shared as splitLines shares them.
    QStringList toStringList() const;

private:
    // The lines go in blocks of kBlock. A block knows where its characters start; each
    // line's end is kept in 16 bits from there, unless the block's characters span 64 KiB
    // or more: such a wide block (marked by kWide in its start) keeps its ends whole.
    static constexpr int kBlock = 32;
    static constexpr quint32 kWide = 0x80000000u;

    quint32 blockStart(int block) const { return m_blockStarts.at(block) & ~kWide; }
    quint32 endOf(int index) const
    {
        const quint32 start = m_blockStarts.at(index / kBlock);
        return start & kWide ? wideEnd(index) : start + m_ends.at(index);
    }
    quint32 wideEnd(int index) const;
    // Makes the buffer count characters longer and returns where they go, or returns
    // nullptr when the store would pass 2 GiB.
    char* makeRoom(qsizetype count);
    // Adds a line ending at end; its characters are already in the buffer.
    void addEnd(quint32 end);

    QByteArray m_chars;
    // Shared by copies, as the buffer is.
    QList<quint32> m_blockStarts;
    QList<quint16> m_ends;
    QList<quint32> m_wideEnds;
    QHash<int, qsizetype> m_wideBlocks; // block -> its first end in m_wideEnds
};

} // namespace morvane
