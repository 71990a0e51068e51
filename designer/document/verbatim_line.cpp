/*
 * Reads and rewrites single words of a script line without disturbing the rest of its text.
 * wordSpan finds a word's place, and both the reading of a position and the replacing of a word
 * rest on it, so they agree on what counts as a word. verbatimWithPosition joins the two: it first
 * reads the position, then replaces y and x.
 */
#include "document/verbatim_line.h"

#include <QStringList>

#include <utility>

namespace morvane {

namespace {

// Space, tab, line breaks and the other control characters separate words; a no-break space (0xA0)
// does not.
bool separates(QChar c)
{
    return c.unicode() <= 0x20;
}

// Start and length of word k of the line (before any "//" comment), or a length of -1.
std::pair<qsizetype, qsizetype> wordSpan(QStringView line, int k)
{
    // The comment starts at the first "//" wherever it stands, even inside a word: "abc//def" has
    // the single word "abc".
    const qsizetype comment = line.indexOf(QLatin1String("//"));
    const qsizetype end = comment < 0 ? line.size() : comment;
    qsizetype pos = 0;
    // Each pass consumes one word, so the loop ends at word k or at the end of the text. In "text
    // 10 20", k = 1 gives start 5 and length 2.
    for (int n = 0;; ++n) {
        while (pos < end && separates(line[pos]))
            ++pos;
        if (pos >= end)
            return {pos, -1};
        const qsizetype start = pos;
        while (pos < end && !separates(line[pos]))
            ++pos;
        if (n == k)
            return {start, pos - start};
    }
}

QStringView word(QStringView line, int k)
{
    const auto [start, length] = wordSpan(line, k);
    return length < 0 ? QStringView() : line.mid(start, length);
}

std::optional<int> plainNumber(QStringView word)
{
    // Nine digits at most keep the value within an int. "0" passes, while "007" and "-5" are no
    // plain numbers.
    if (word.isEmpty() || word.size() > 9 || (word.size() > 1 && word[0] == QLatin1Char('0')))
        return std::nullopt;
    int value = 0;
    for (const QChar c : word) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// The commands whose first two numbers are the element's place on the page.
bool placesAnElement(QStringView command)
{
    static const QStringList commands = {
        QStringLiteral("gumppic"),          QStringLiteral("gumppictiled"),     QStringLiteral("text"),
        QStringLiteral("dtext"),            QStringLiteral("button"),           QStringLiteral("buttontileart"),
        QStringLiteral("resizepic"),        QStringLiteral("checkertrans"),     QStringLiteral("htmlgump"),
        QStringLiteral("dhtmlgump"),        QStringLiteral("xmfhtmlgump"),      QStringLiteral("xmfhtmlgumpcolor"),
        QStringLiteral("xmfhtmltok"),       QStringLiteral("croppedtext"),      QStringLiteral("dcroppedtext"),
        QStringLiteral("textentry"),        QStringLiteral("dtextentry"),       QStringLiteral("textentrylimited"),
        QStringLiteral("dtextentrylimited"), QStringLiteral("checkbox"),        QStringLiteral("radio"),
        QStringLiteral("tilepic"),          QStringLiteral("tilepichue")};
    // Letter case does not count, so "TilePic" matches too.
    for (const QString& c : commands)
        if (command.compare(c, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

std::optional<QPoint> verbatimPosition(QStringView line)
{
    if (!placesAnElement(word(line, 0)))
        return std::nullopt;
    // A missing word comes back empty, which plainNumber refuses, so a line with only one number
    // names no position.
    const std::optional<int> x = plainNumber(word(line, 1));
    const std::optional<int> y = plainNumber(word(line, 2));
    if (!x || !y)
        return std::nullopt;
    return QPoint(*x, *y);
}

QString replaceLineWord(const QString& line, int k, const QString& replacement)
{
    const auto [start, length] = wordSpan(line, k);
    if (length < 0)
        return line;
    QString out = line;
    out.replace(start, length, replacement);
    return out;
}

QString verbatimWithPosition(const QString& line, int x, int y)
{
    const std::optional<QPoint> named = verbatimPosition(line);
    if (!named || *named == QPoint(x, y))
        return line;
    // The second word is replaced first, so the first word's place stays where it was.
    return replaceLineWord(replaceLineWord(line, 2, QString::number(y)), 1, QString::number(x));
}

QString verbatimLabel(const QString& line)
{
    // A text of 41 characters or more shows its first 40 followed by "...".
    const QString shown = line.trimmed();
    return QStringLiteral("Line ") + (shown.size() > 40 ? shown.left(40) + QStringLiteral("...") : shown);
}

} // namespace morvane
