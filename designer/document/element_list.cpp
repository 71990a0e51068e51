/*
 * Stores the project's lines and edits them by record and by page block. The lines live either in
 * a compact store or in a plain string list: reading works on both, appending tries the store
 * first, and edits in the middle expand to the string list. A page block runs from its BOP line
 * and page line to its EOP line, and the page functions find their place by walking these markers.
 * Index checks come before the expansion, so a refused call leaves the list as it was.
 */
#include "document/element_list.h"

#include "common/error.h"
#include "common/numbers.h"
#include "document/element_kinds.h"

#include <limits>

namespace morvane {

namespace {
// Tracking value of the page walk while it is outside any block; page numbers are
// never negative, so it never equals one.
const QString kNoPage = QStringLiteral("-1");
} // namespace

bool isKeyword(const QString& line)
{
    // Later keywords are refused even in a list without the format line, so a value accepted
    // through this check cannot make switchOnLaterFormat fail later.
    return line == kw::BOP || line == kw::EOP || isKindKeyword(line) || line == kw::LOCATION ||
           line == kw::MISC || line == kw::ONCLOSE || line == kw::EVENTBLOCKS || line == kw::FORMAT2 ||
           line == kw::ELEMENTSTATE || laterKind(line) != nullptr;
}

bool isKindKeyword(const QString& line)
{
    return recordLength(line) > 0;
}

// The length counts the kind line too: a button's 8 lines are the kind line and seven fields, the
// last at record + 7. A line that is none of the four kinds gives 0, which callers use as the test
// for a kind.
int recordLength(const QString& kindLine)
{
    if (kindLine == kw::GUMPPIC)
        return 4;
    if (kindLine == kw::BUTTON)
        return 8;
    if (kindLine == kw::TEXT)
        return 5;
    if (kindLine == kw::RESIZEPIC)
        return 6;
    return 0;
}

void checkValueIsNoKeyword(const QString& value)
{
    if (isKeyword(value))
        throw Error(QStringLiteral("'%1' is a word the project file uses for its structure and "
                                   "cannot be used as a value on its own")
                        .arg(value));
}

QStringList ElementList::initialLines(const QString& page)
{
    return {kw::BOP, page, kw::EOP};
}

// Const because only the form changes and the lines stay the same. The store is emptied so that
// the text is not held twice, and m_lines may be used directly from here on.
void ElementList::expand() const
{
    if (!m_compact)
        return;
    m_lines = m_store.toStringList();
    m_store = LineStore();
    m_compact = false;
}

QString ElementList::line(int index) const
{
    if (index < 0 || index >= count())
        throw Error(listIndexOutOfBounds(index));
    return m_compact ? m_store.line(index) : m_lines.at(index);
}

void ElementList::setLine(int index, const QString& text)
{
    if (index < 0 || index >= count())
        throw Error(listIndexOutOfBounds(index));
    expand();
    m_lines[index] = text;
}

void ElementList::insert(int index, const QString& text)
{
    if (index < 0 || index > count())
        throw Error(listIndexOutOfBounds(index));
    expand();
    m_lines.insert(index, text);
}

void ElementList::removeAt(int index)
{
    if (index < 0 || index >= count())
        throw Error(listIndexOutOfBounds(index));
    expand();
    m_lines.removeAt(index);
}

void ElementList::append(const QString& text)
{
    // A false result means the store did not take the line; the list then expands and the line
    // goes into the string list instead.
    if (m_compact && m_store.append(text))
        return;
    expand();
    m_lines.append(text);
}

void ElementList::append(QLatin1StringView text)
{
    // The store gets the view itself; a QString is built only when the line goes into the string
    // list.
    if (m_compact && m_store.append(text))
        return;
    expand();
    m_lines.append(QString(text));
}

void ElementList::reserve(int lines, qsizetype characters)
{
    if (m_compact)
        m_store.reserve(lines, characters);
    else
        m_lines.reserve(lines);
}

void ElementList::append(const ElementList& other)
{
    // The stores are joined directly only when both lists are compact.
    if (m_compact && other.m_compact && m_store.append(other.m_store))
        return;
    expand();
    m_lines.append(other.lines());
}

void ElementList::clear()
{
    // Not QList::clear(): on a list shared with a copy, that makes an empty list of the
    // same capacity, which for a big list is as much memory again for nothing.
    m_lines = QStringList();
    m_store = LineStore();
    m_compact = false;
}

void ElementList::setLines(const QStringList& lines)
{
    m_store = LineStore();
    m_compact = false;
    m_lines = lines;
}

// Puts the record in front of the EOP line of every block with this page number, not just the
// first, and makes a new block at the end of the list when there is none.
void ElementList::addToPage(const QString& page, const QStringList& record)
{
    expand();
    // The walk re-reads the count at every step because it inserts as it goes; after an
    // insertion the tracking value is back at "-1", so the moved marker is not hit again.
    bool found = false;
    QString tracking = kNoPage;
    for (int i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i] == kw::BOP)
            tracking = i + 1 < m_lines.size() ? m_lines[i + 1] : QString();
        if (tracking == page && m_lines[i] == kw::EOP) {
            for (int k = 0; k < record.size(); ++k)
                m_lines.insert(i + k, record[k]);
            found = true;
            tracking = kNoPage;
        }
    }
    if (!found) {
        m_lines.append(kw::BOP);
        m_lines.append(page);
        m_lines.append(record);
        m_lines.append(kw::EOP);
    }
}

void ElementList::ensurePageBlock(const QString& page)
{
    if (findPageLine(page) < 0) {
        append(kw::BOP);
        append(page);
        append(kw::EOP);
    }
}

// Returns the index of the page number's line, one after BOP, so the block's first record belongs
// at the result + 1.
int ElementList::findPageLine(const QString& page) const
{
    for (int i = 0; i + 1 < count(); ++i)
        if (lineIs(i, kw::BOP) && lineIs(i + 1, page))
            return i + 1;
    return -1;
}

// Returns the index of the EOP line itself: lines inserted there become the last of the block and
// push EOP down.
int ElementList::findBlockEnd(const QString& page) const
{
    QString tracking = kNoPage;
    for (int i = 0; i < count(); ++i) {
        if (lineIs(i, kw::BOP))
            tracking = i + 1 < count() ? line(i + 1) : QString();
        if (tracking == page && lineIs(i, kw::EOP))
            return i;
    }
    return -1;
}

namespace {
QStringList linesOf(const ElementList& list, int from, int length)
{
    QStringList lines;
    // Stops at the end of the list, so a record cut short gives the lines it has.
    for (int i = from; i < qMin(from + qMax(length, 0), list.count()); ++i)
        lines.append(list.line(i));
    return lines;
}
} // namespace

QStringList ElementList::recordAt(int r) const
{
    if (r < 0 || r >= count())
        return {};
    return linesOf(*this, r, recordLengthIn(*this, r));
}

QStringList ElementList::elementAt(int r) const
{
    // A line that starts no record has span 0 and also gives an empty list, which the move
    // functions take as nothing to do.
    if (r < 0 || r >= count())
        return {};
    return linesOf(*this, r, elementSpanIn(*this, r));
}

void ElementList::splice(int at, int removeCount, const QStringList& inserted)
{
    if (at < 0 || removeCount < 0 || at + removeCount > count())
        throw Error(listIndexOutOfBounds(at + removeCount));
    expand();
    // With equal counts the lines are overwritten in place and no index shifts; this is the path
    // of every addLineChange.
    if (removeCount == inserted.size()) {
        for (int k = 0; k < removeCount; ++k)
            m_lines[at + k] = inserted[k];
        return;
    }
    m_lines.erase(m_lines.begin() + at, m_lines.begin() + at + removeCount);
    for (int k = 0; k < inserted.size(); ++k)
        m_lines.insert(at + k, inserted[k]);
}

void ElementList::removeRecord(int r)
{
    if (r < 0 || r >= count())
        return;
    expand();
    // The span comes from the kind's full length and can reach past the end of a list that is cut
    // short, hence the limit.
    const int n = qMin(elementSpanIn(m_lines, r), int(m_lines.size()) - r);
    m_lines.erase(m_lines.begin() + r, m_lines.begin() + r + n);
}

void ElementList::moveToBlockStart(int r, const QString& page)
{
    const QStringList record = elementAt(r);
    if (record.isEmpty())
        return;
    removeRecord(r);
    expand();
    // Searched only after the removal, which shifts the lines of all blocks behind the record.
    const int pageLine = findPageLine(page);
    const int at = pageLine >= 0 ? pageLine + 1 : r; // no block: put it back where it was
    for (int k = 0; k < record.size(); ++k)
        m_lines.insert(at + k, record[k]);
}

void ElementList::moveToBlockEnd(int r, const QString& page)
{
    // Copied before the removal, as the lines at r are different ones afterwards.
    const QStringList record = elementAt(r);
    if (record.isEmpty())
        return;
    removeRecord(r);
    expand();
    // With BOP at 0, a four-line record at 2, another at 6 and EOP at 10, the removal brings EOP
    // to 6; the first record then goes to 6 to 9 and EOP is back at 10.
    const int end = findBlockEnd(page);
    const int at = end >= 0 ? end : r;
    for (int k = 0; k < record.size(); ++k)
        m_lines.insert(at + k, record[k]);
}

void ElementList::copyToPage(int r, const QString& page, bool offset)
{
    expand();
    if (!isKindAt(m_lines, r))
        return;
    const int length = elementSpanIn(m_lines, r);
    // Refuses a record that is cut short, so copy[1] and copy[2] below exist.
    if (r + length > m_lines.size())
        throw Error(listIndexOutOfBounds(int(m_lines.size())));
    QStringList copy = m_lines.mid(r, length);
    // A tooltip has no place to move.
    if (offset && m_lines[r] != kw::TOOLTIP) {
        // At the integer limit the copy stays at the limit rather than wrapping round to
        // the far side (or becoming a number no reader takes).
        auto moved = [](const QString& v) {
            // The sum is made in 64 bits because an int would overflow before the limit applies:
            // 2147483640 becomes 2147483647.
            return QString::number(qMin<qint64>(qint64(toInt(v)) + 10, std::numeric_limits<int>::max()));
        };
        copy[1] = moved(copy[1]);
        copy[2] = moved(copy[2]);
    }
    const int end = findBlockEnd(page);
    // Without a block the list stays as it was; CloneElementCommand also checks for this case and
    // then adds no edit.
    if (end < 0)
        return;
    for (int k = 0; k < copy.size(); ++k)
        m_lines.insert(end + k, copy[k]);
}

// Looks at every line, also inside page blocks, unlike findDialogRecord.
int ElementList::findSettingsRecord(const QString& keyword) const
{
    for (int i = 0; i < count(); ++i)
        if (lineIs(i, keyword))
            return i;
    return -1;
}

int ElementList::findDialogRecord(const QString& keyword) const
{
    // Lines between BOP and EOP are skipped, so a field value inside a page that equals the
    // keyword is not found.
    bool inBlock = false;
    for (int i = 0; i < count(); ++i) {
        if (lineIs(i, kw::BOP))
            inBlock = true;
        else if (lineIs(i, kw::EOP))
            inBlock = false;
        else if (!inBlock && lineIs(i, keyword))
            return i;
    }
    return -1;
}

void ElementList::setSettingsRecord(const QString& keyword, const QString& first,
                                    const QString& second)
{
    int at = findSettingsRecord(keyword);
    if (at < 0 || at + 2 >= count()) {
        if (at >= 0) { // a record cut short at the end of the list is completed in place
            expand();
            m_lines.erase(m_lines.begin() + at, m_lines.end());
        }
        append(keyword);
        append(first);
        append(second);
        return;
    }
    expand();
    m_lines[at + 1] = first;
    m_lines[at + 2] = second;
}

} // namespace morvane
