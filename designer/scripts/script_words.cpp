#include "scripts/script_words.h"

namespace morvane {

namespace {

bool separates(QChar c)
{
    return c.unicode() <= 0x20;
}

int hexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// The number at the start of word and how many characters it took; nothing as for
// scriptNumber.
std::optional<int> readNumber(QStringView word, qsizetype& used)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < word.size() && (word[i] == QLatin1Char('-') || word[i] == QLatin1Char('+'))) {
        negative = word[i] == QLatin1Char('-');
        ++i;
    }
    if (i >= word.size() || word[i].unicode() < u'0' || word[i].unicode() > u'9')
        return std::nullopt;

    if (word[i] == QLatin1Char('0')) {
        // A leading 0 makes the number hexadecimal, "0x" too; the server has read its
        // scripts this way from the start.
        ++i;
        if (i + 1 < word.size() && (word[i] == QLatin1Char('x') || word[i] == QLatin1Char('X')) &&
            hexDigit(word[i + 1].unicode()) >= 0)
            ++i;
        quint32 value = 0;
        int digits = 0;
        for (; i < word.size(); ++i) {
            const int d = hexDigit(word[i].unicode());
            if (d < 0)
                break;
            if (digits > 0 || d != 0)
                ++digits;
            if (digits > 8)
                return std::nullopt;
            value = value * 16 + quint32(d);
        }
        used = i;
        const qint32 v = qint32(value);
        return negative ? qint32(0u - quint32(v)) : v;
    }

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
    if (negative)
        value = -value;
    if (value > 2147483647LL)
        return std::nullopt;
    used = i;
    return int(value);
}

} // namespace

std::optional<int> scriptNumber(QStringView word)
{
    qsizetype used = 0;
    return readNumber(word, used);
}

bool isWholeScriptNumber(QStringView word)
{
    qsizetype used = 0;
    return readNumber(word, used).has_value() && used == word.size();
}

QStringView withoutComment(QStringView line)
{
    // A search for the one character, then a look at the next, is several times quicker
    // on lines this short than a search for the pair.
    for (qsizetype slash = line.indexOf(QLatin1Char('/')); slash >= 0 && slash + 1 < line.size();
         slash = line.indexOf(QLatin1Char('/'), slash + 1)) {
        if (line[slash + 1] == QLatin1Char('/'))
            return line.left(slash);
    }
    return line;
}

QStringView trimmedLine(QStringView line)
{
    qsizetype start = 0;
    qsizetype end = line.size();
    while (start < end && separates(line[start]))
        ++start;
    while (end > start && separates(line[end - 1]))
        --end;
    return line.mid(start, end - start);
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

QStringView ScriptWords::rest() const
{
    return trimmedLine(m_line.mid(m_pos));
}

} // namespace morvane
