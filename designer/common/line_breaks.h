// The one rule every reader of the designer's text files ends lines by: CR LF, LF CR, a
// lone LF or a lone CR. LF CR is one break, as some systems write it, not a line end
// followed by an empty line.
#pragma once

#include <QtGlobal>
#include <cstring>

namespace morvane {

// True when the break character `first` and the character after it form one break.
inline bool pairedBreak(char first, char next)
{
    return (first == '\r' && next == '\n') || (first == '\n' && next == '\r');
}

// The break characters of a text, found in order: the search is left to the C library,
// which looks at many bytes at a time, instead of a test of every byte. The text may be
// changed before the position last asked for, never at or after it.
class BreakFinder {
public:
    BreakFinder(const char* data, qsizetype size) : m_data(data), m_size(size) {}

    // The position of the first CR or LF at or after from, or the size when there is none.
    qsizetype next(qsizetype from)
    {
        if (m_cr < from)
            m_cr = find('\r', from);
        if (m_lf < from)
            m_lf = find('\n', from);
        return qMin(m_cr, m_lf);
    }

    // The position after the break at `at`: a paired break is passed whole.
    qsizetype after(qsizetype at) const
    {
        return at + 1 < m_size && pairedBreak(m_data[at], m_data[at + 1]) ? at + 2 : at + 1;
    }

private:
    qsizetype find(char c, qsizetype from) const
    {
        if (from >= m_size)
            return m_size;
        const void* found = std::memchr(m_data + from, c, std::size_t(m_size - from));
        return found ? static_cast<const char*>(found) - m_data : m_size;
    }

    const char* m_data;
    qsizetype m_size;
    qsizetype m_cr = -1; // the next CR and LF found so far
    qsizetype m_lf = -1;
};

} // namespace morvane
