/*
 * Turns text into 32-bit integers. One parser does the work: it passes over leading spaces, a sign
 * and a hexadecimal prefix, then reads digits to the end of the text, and a single character that
 * does not fit fails the whole text. The other functions wrap it, either turning failure into an
 * exception or a fallback, or rewriting the text before it is parsed.
 */
#include "common/numbers.h"

#include "common/error.h"

namespace morvane {

namespace {

int hexDigit(ushort c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<int> tryToInt(const QString& text)
{
    int i = 0;
    const int n = text.size();
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    bool hex = false;
    if (i < n && text[i] == QLatin1Char('$')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == QLatin1Char('0') &&
               (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        hex = true;
        i += 2;
    }
    // A sign or prefix with no digit after it, such as "-" or "$", is no number.
    if (i >= n)
        return std::nullopt;

    if (hex) {
        quint32 value = 0;
        int digits = 0;
        for (; i < n; ++i) {
            const int d = hexDigit(text[i].unicode());
            if (d < 0)
                return std::nullopt;
            // Leading zeros do not count against the eight digits.
            if (digits > 0 || d != 0)
                ++digits;
            // Eight digits fill the 32 bits exactly, so value never loses its top digits.
            if (digits > 8)
                return std::nullopt;
            value = value * 16 + static_cast<quint32>(d);
        }
        // Negated in unsigned arithmetic, so "-$80000000" wraps like every other
        // hexadecimal value instead of overflowing.
        return static_cast<qint32>(negative ? 0u - value : value);
    }

    qint64 value = 0;
    for (; i < n; ++i) {
        const ushort c = text[i].unicode();
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        // Checked at each digit, so value cannot overflow however long the text is. 2147483648
        // itself passes here because "-2147483648" is valid; without the minus the range check
        // below refuses it.
        if (value > 2147483648LL)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > 2147483647LL || value < -2147483648LL)
        return std::nullopt;
    return static_cast<int>(value);
}

int toInt(const QString& text)
{
    if (const auto v = tryToInt(text))
        return *v;
    throw Error(notAnInteger(text));
}

int toIntDefault(const QString& text, int fallback)
{
    const auto v = tryToInt(text);
    return v ? *v : fallback;
}

std::optional<int> tryToServerNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    const int sign = trimmed.startsWith(QLatin1Char('-')) || trimmed.startsWith(QLatin1Char('+')) ? 1 : 0;
    const QStringView digits = QStringView(trimmed).mid(sign);
    // The leading zero is swapped for "0x" behind the sign: "-0480" is parsed as "-0x480", giving
    // -1152. In "0x1F" the x is no hexadecimal digit, so that text goes on unchanged.
    if (digits.size() > 1 && digits[0] == QLatin1Char('0') && hexDigit(digits[1].unicode()) >= 0)
        return tryToInt(trimmed.left(sign) + QLatin1String("0x") + digits.mid(1).toString());
    return tryToInt(trimmed);
}

} // namespace morvane
