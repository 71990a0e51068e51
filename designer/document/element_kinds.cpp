/*
 * Recognises the records of the later kinds and measures them from one table of field names.
 * Record lengths and field offsets both come from that table, so they cannot disagree. Whether a
 * keyword counts at all depends on the first line of the list, which the length look-up checks;
 * the element span and the id search build on that look-up and so follow the same rule.
 */
#include "document/element_kinds.h"

#include "common/error.h"
#include "common/numbers.h"
#include "document/element_list.h"

#include <QHash>

#include <algorithm>
#include <limits>

namespace morvane {

namespace {
QStringList fields(const char* names)
{
    return QString::fromLatin1(names).split(QLatin1Char(' '));
}
} // namespace

const std::vector<LaterKind>& laterKinds()
{
    // The place of a name in its string is the place of its line in the record, so reordering or
    // adding names changes how existing projects are read.
    static const std::vector<LaterKind> kinds = {
        {kw::GUMPPICHUE, fields("x y picture hue"), false},
        {kw::GUMPPICTILED, fields("x y width height picture"), false},
        {kw::CHECKERTRANS, fields("x y width height"), true},
        {kw::HTMLGUMP, fields("x y width height background scrollbar text"), true},
        {kw::DHTMLGUMP, fields("x y width height background scrollbar text"), false},
        {kw::CROPPEDTEXT, fields("x y width height hue text"), true},
        {kw::DCROPPEDTEXT, fields("x y width height hue text"), false},
        {kw::TEXTENTRY, fields("x y width height hue id text"), true},
        {kw::DTEXTENTRY, fields("x y width height hue id text"), false},
        {kw::TEXTENTRYLIMITED, fields("x y width height hue id limit text"), false},
        {kw::DTEXTENTRYLIMITED, fields("x y width height hue id limit text"), false},
        {kw::CHECKBOX, fields("x y off on checked id"), true},
        {kw::RADIO, fields("x y off on checked id group"), true},
        {kw::TILEPIC, fields("x y item"), true},
        {kw::TILEPICHUE, fields("x y item hue"), false},
        {kw::VERBATIM, fields("x y line text"), true},
        {kw::XMFHTMLGUMP, fields("x y width height cliloc background scrollbar"), false},
        {kw::XMFHTMLGUMPCOLOR, fields("x y width height cliloc background scrollbar colour"), false},
        {kw::XMFHTMLTOK, fields("x y width height background scrollbar colour cliloc arguments"), false},
        {kw::BUTTONTILEART, fields("x y up down close page id item hue itemx itemy events"), false},
        {kw::TOOLTIP, fields("cliloc arguments"), false},
    };
    return kinds;
}

const LaterKind* laterKind(const QString& keyword)
{
    // Asked of every line a list walk meets: one hash look-up, not a comparison per kind.
    static const QHash<QString, const LaterKind*> byKeyword = [] {
        // The pointers lead into the static table, which is not changed after it is built, so they
        // stay valid.
        QHash<QString, const LaterKind*> kinds;
        for (const LaterKind& kind : laterKinds())
            if (!kinds.contains(kind.keyword)) // the first of a keyword, as a walk finds it
                kinds.insert(kind.keyword, &kind);
        return kinds;
    }();
    return byKeyword.value(keyword, nullptr);
}

bool hasLaterFormat(ListLines lines)
{
    return !lines.isEmpty() && lines.is(0, kw::FORMAT2);
}

int recordLengthIn(ListLines lines, int i)
{
    if (i < 0 || i >= lines.size())
        return 0;
    const QString line = lines[i];
    // The first four kinds are tried first because they need no format line.
    const int length = recordLength(line);
    if (length > 0 || !hasLaterFormat(lines))
        return length;
    const LaterKind* kind = laterKind(line);
    return kind ? 1 + int(kind->fields.size()) : 0;
}

bool isKindAt(ListLines lines, int i)
{
    return recordLengthIn(lines, i) > 0;
}

int elementSpanIn(ListLines lines, int i)
{
    const int length = recordLengthIn(lines, i);
    if (length <= 0 || lines.is(i, kw::TOOLTIP))
        return length;
    // Tooltips and one state record are taken in whatever order they follow: a tilepic with a
    // tooltip and a state record spans 4 + 3 + 3 = 10 lines.
    int span = length;
    bool stateSeen = false;
    while (i + span < lines.size()) {
        const QString next = lines[i + span];
        if (next == kw::TOOLTIP) {
            // Without the format line the word is a plain value of length 0, which ends the span.
            const int tip = recordLengthIn(lines, i + span);
            if (tip <= 0)
                break;
            span += tip;
        } else if (next == kw::ELEMENTSTATE && !stateSeen && hasLaterFormat(lines) &&
                   i + span + kStateRecordLength <= lines.size()) {
            // A second state record is not taken into the span, and neither is one cut short by
            // the end of the list.
            stateSeen = true;
            span += kStateRecordLength;
        } else {
            break;
        }
    }
    return span;
}

int fieldOffset(const QString& kindLine, const QString& field)
{
    const LaterKind* kind = laterKind(kindLine);
    if (!kind)
        return -1;
    const int k = int(kind->fields.indexOf(field));
    // The keyword line is offset 0, so a field starts at 1: id is the sixth field of a textentry
    // and gives 6. Callers can therefore test for a result above 0.
    return k < 0 ? -1 : k + 1;
}

int nextFreeId(ListLines lines)
{
    // Starting from 0 makes 1 the lowest result; ids that are negative or not readable as numbers
    // do not count.
    int highest = 0;
    if (!hasLaterFormat(lines))
        return 1;
    // Steps over whole records, so a field value that equals a keyword is not taken for a kind;
    // lines outside records, such as block markers, are passed one at a time.
    for (int i = 0; i < lines.size();) {
        const int length = recordLengthIn(lines, i);
        if (length <= 0) {
            ++i;
            continue;
        }
        const int at = fieldOffset(lines[i], QStringLiteral("id"));
        if (at > 0 && i + at < lines.size())
            if (const auto id = tryToInt(lines[i + at]))
                highest = std::max(highest, *id);
        i += length;
    }
    return highest < std::numeric_limits<int>::max() ? highest + 1 : highest;
}

void switchOnLaterFormat(QStringList& lines)
{
    if (hasLaterFormat(lines))
        return;
    // All clashes are gathered before throwing, so the message names each with its line number
    // counted from 1, and the list is still untouched.
    QStringList clashes;
    for (int i = 0; i < lines.size(); ++i)
        if (laterKind(lines[i]) || lines[i] == kw::FORMAT2 || lines[i] == kw::ELEMENTSTATE)
            clashes.append(QStringLiteral("line %1 '%2'").arg(i + 1).arg(lines[i]));
    if (!clashes.isEmpty())
        throw Error(QStringLiteral("The project holds values equal to words the new element kinds "
                                   "use (%1); change them before adding such an element")
                        .arg(clashes.join(QStringLiteral(", "))));
    // Every line moves down by one, so a record index taken before this call is one too low after
    // it.
    lines.prepend(kw::FORMAT2);
}

} // namespace morvane
