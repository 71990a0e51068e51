/*
 * Reads the game's numbered texts and fills arguments into them. open() maps the file and index()
 * records where each text lies, sorted by number, so that text() can find one by binary search and
 * decode it from the mapped bytes only when asked. A file that cannot be read in full still opens,
 * and its problem is held for takeProblems().
 */
#include "client/cliloc_table.h"

#include "client/art_file.h"

#include <QFileInfo>
#include <algorithm>

namespace morvane {

namespace {
constexpr qint64 kHeader = 6;
// An entry's head is its number (4 bytes), one byte that is not read, and the text's length in
// bytes (2).
constexpr qint64 kEntryHead = 4 + 1 + 2;
constexpr quint32 kPlainMark = 2;
} // namespace

bool ClilocTable::open(const QString& folder)
{
    // Clears the entries of an earlier file, so a compressed one leaves the table empty and text()
    // finds nothing.
    close();
    const QString path = findClientFile(folder, kFileName);
    if (path.isEmpty() || !m_file.open(path))
        return false;
    index();
    return true;
}

void ClilocTable::close()
{
    m_file.close();
    m_form = Form::None;
    m_entries.clear();
    m_problem.clear();
    m_asked = m_told = false;
}

QStringList ClilocTable::takeProblems() const
{
    // The problem is told once per opening, and only after text() has been called: a file nobody
    // reads from causes no message.
    if (!m_asked || m_told || m_problem.isEmpty())
        return {};
    m_told = true;
    return {m_problem};
}

QString ClilocTable::fileName() const
{
    return QFileInfo(m_file.path()).fileName();
}

void ClilocTable::index()
{
    const uchar* data = m_file.data();
    const qint64 size = m_file.size();
    // The plain form starts with the number 2; a compressed file starts with the size of
    // its unpacked content, which is far larger.
    if (!m_file.holds(0, kHeader) || readU32(data) != kPlainMark) {
        m_form = Form::Compressed;
        m_problem = QStringLiteral("%1 is compressed or not a text file of the game; its numbers are "
                                   "drawn instead of its texts")
                        .arg(fileName());
        return;
    }
    m_form = Form::Plain;
    qint64 at = kHeader;
    while (at < size) {
        // The head must lie wholly in the file before its fields are read. On damage the loop
        // ends, and the entries read so far stay usable.
        if (!m_file.holds(at, kEntryHead)) {
            m_problem = QStringLiteral("%1 is damaged at byte %2 (an entry is cut off); %3 texts were read")
                            .arg(fileName())
                            .arg(at)
                            .arg(m_entries.size());
            break;
        }
        const quint32 number = readU32(data + at);
        const quint16 length = readU16(data + at + 5);
        // The text's offset is stored in 32 bits, so one beyond that range ends the reading too.
        if (!m_file.holds(at + kEntryHead, length) || at + kEntryHead > 0xFFFFFFFFLL) {
            m_problem = QStringLiteral("%1 is damaged at byte %2 (an entry runs past the end of the file); "
                                       "%3 texts were read")
                            .arg(fileName())
                            .arg(at)
                            .arg(m_entries.size());
            break;
        }
        m_entries.push_back({number, quint32(at + kEntryHead), length});
        // An entry at byte 6 with length 5 has its text at 13 and the next entry at 18. Even an
        // empty text moves on by 7 bytes, so the loop ends.
        at += kEntryHead + length;
    }
    // The game's file is in ascending order; a file that is not still reads, the first
    // entry of a number winning as it would in a reader that stops at the first match.
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const Entry& a, const Entry& b) { return a.number < b.number; });
    // unique() keeps the first of equal neighbours, which is the first in the file only because
    // the sort before it is stable.
    m_entries.erase(std::unique(m_entries.begin(), m_entries.end(),
                                [](const Entry& a, const Entry& b) { return a.number == b.number; }),
                    m_entries.end());
}

std::optional<QString> ClilocTable::text(quint32 number) const
{
    m_asked = true;
    // The binary search needs the ascending order that index() leaves.
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), number,
                                     [](const Entry& e, quint32 n) { return e.number < n; });
    if (it == m_entries.end() || it->number != number)
        return std::nullopt;
    return QString::fromUtf8(reinterpret_cast<const char*>(m_file.data() + it->offset), it->length);
}

QString fillClilocArguments(const QString& text, const QString& argumentText)
{
    QString arguments = argumentText.trimmed();
    // The size test keeps a lone "@" from counting as both the opening and the closing mark.
    if (arguments.size() >= 2 && arguments.startsWith(QLatin1Char('@')) &&
        arguments.endsWith(QLatin1Char('@')))
        arguments = arguments.mid(1, arguments.size() - 2);
    // Splitting an empty string would give one empty value, and "~1~" would then vanish; with no
    // values it stays as written.
    const QStringList values = arguments.isEmpty() ? QStringList() : arguments.split(QLatin1Char('\t'));
    QString out;
    out.reserve(text.size());
    qsizetype k = 0;
    while (k < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('~'), k);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char('~'), open + 1);
        // No "~" is left, or only one without a partner: the rest is copied unchanged.
        if (close < 0) {
            out += QStringView(text).mid(k);
            break;
        }
        out += QStringView(text).mid(k, open - k);
        // "~1_NAME~": the digits before the underscore (or the end) number the argument.
        const QStringView inside = QStringView(text).mid(open + 1, close - open - 1);
        qsizetype digits = 0;
        while (digits < inside.size() && inside[digits].isDigit() && inside[digits].unicode() < 128)
            ++digits;
        bool ok = false;
        // At most four digits are accepted. In "~1_NAME~" digits is 1 and n is 1, which picks
        // values[0].
        const int n = digits > 0 && digits <= 4 ? inside.left(digits).toInt(&ok) : 0;
        if (ok && n >= 1 && n <= values.size() &&
            (digits == inside.size() || inside[digits] == QLatin1Char('_'))) {
            // The search runs over text and not over out, so a "~" inside an argument is never
            // taken for a placeholder.
            out += values[n - 1];
            k = close + 1;
        } else {
            // Not a placeholder: the "~" stays, and the search goes on from the next one.
            out += QLatin1Char('~');
            // Only the opening "~" is passed, as the closing one may open the next placeholder: in
            // "~x~1~" the second "~" begins "~1~".
            k = open + 1;
        }
    }
    return out;
}

} // namespace morvane
