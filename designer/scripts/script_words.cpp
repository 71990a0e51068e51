#include "scripts/script_words.h"

namespace morvane {

namespace {

bool separates(QChar c)
{
    return c.unicode() <= 0x20;
}

} // namespace

std::optional<int> leadingDecimal(QStringView word)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < word.size() && (word[i] == QLatin1Char('-') || word[i] == QLatin1Char('+'))) {
        negative = word[i] == QLatin1Char('-');
        ++i;
    }
    const qsizetype firstDigit = i;
    // Counting in 64 bits and stopping once past the 32-bit range keeps a word of a
    // million digits from overflowing or taking more than one pass.
    qint64 value = 0;
    for (; i < word.size(); ++i) {
        const char16_t c = word[i].unicode();
        if (c < u'0' || c > u'9')
            break;
        value = value * 10 + (c - u'0');
        if (value > 2147483648LL)
            return std::nullopt;
    }
    if (i == firstDigit)
        return std::nullopt;
    if (negative)
        value = -value;
    if (value > 2147483647LL)
        return std::nullopt;
    return static_cast<int>(value);
}

ScriptWords::ScriptWords(QStringView line) : m_line(line)
{
    m_command = nextWord();
}

QStringView ScriptWords::nextWord()
{
    while (m_pos < m_line.size() && separates(m_line[m_pos]))
        ++m_pos;
    const qsizetype start = m_pos;
    while (m_pos < m_line.size() && !separates(m_line[m_pos]))
        ++m_pos;
    return m_line.mid(start, m_pos - start);
}

int ScriptWords::nextNumber()
{
    return leadingDecimal(nextWord()).value_or(0);
}

} // namespace morvane
