/*
 * Turns one dialog of a script into a list of comparable lines, and lists the differences between
 * two such lists. The reading runs in three passes that share state: texts are collected first
 * because layout lines replace text indexes by them, and the layout pass gathers the button ids
 * for which the events pass then looks up blocks. Number spelling and spacing are evened out on
 * the way, so that two spellings of one dialog give equal lines. The comparison knows nothing of
 * dialogs and works on any two string lists.
 */
#include "scripts/server_view.h"

#include "scripts/event_markers.h"
#include "scripts/script_layout.h"
#include "scripts/script_sections.h"
#include "scripts/script_words.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace morvane {

namespace {

// Judges by the start of the line: a comment after other words does not make the line skippable.
bool isNoKey(QStringView line)
{
    const QStringView trimmed = trimmedLine(line);
    return trimmed.isEmpty() || trimmed.startsWith(QLatin1String("//"));
}

// The words of a line joined by single blanks, the comment left out.
QString plainWords(QStringView line)
{
    QStringList words;
    ScriptWords reader(withoutComment(line));
    for (QStringView word = reader.command(); !word.isEmpty(); word = reader.nextWord())
        words.append(word.toString());
    return words.join(QLatin1Char(' '));
}

// Trimming makes texts that differ only in outer whitespace equal; the quotes keep an empty text
// visible as "".
QString quoted(const QString& text)
{
    return QLatin1Char('"') + text.trimmed() + QLatin1Char('"');
}

// Good for one run, since the passes append to the members without clearing them. It refers to the
// caller's lines and sections, which must outlive it.
class Reader {
public:
    Reader(const QStringList& lines, const ScriptSections& sections, const QString& name)
        : m_lines(lines), m_sections(sections), m_name(name)
    {
    }

    QStringList run()
    {
        const ScriptSection* layout = m_sections.find(m_name, DialogPart::Layout);
        // One line stands for a missing dialog, so the caller gets a difference against a dialog
        // that exists, not an empty list.
        if (!layout)
            return {QStringLiteral("no dialog")};
        readTexts();
        readLayout(*layout);
        readEvents();
        // A QSet has no fixed order, so the flags are sorted before they are joined.
        QStringList flags(m_flags.begin(), m_flags.end());
        std::sort(flags.begin(), flags.end());
        QStringList out;
        out.append(QStringLiteral("origin ") + m_origin);
        out.append(QStringLiteral("flags ") + flags.join(QLatin1Char(' ')));
        out.append(m_layout);
        out.append(m_events);
        return out;
    }

private:
    void readTexts()
    {
        const ScriptSection* section = m_sections.find(m_name, DialogPart::Text);
        if (!section)
            return;
        // Skipped lines take no index: with a comment between two texts, the second text is still
        // number 1. The text is stored whole, including any "//" after its start.
        for (int i = section->header + 1; i < section->end; ++i)
            if (!isNoKey(m_lines[i]))
                m_texts.append(m_lines[i]);
    }

    QString text(int k) const
    {
        // An index outside the list is written out with its number, so a bad reference shows up as
        // a difference instead of stopping the view.
        return k >= 0 && k < m_texts.size() ? quoted(m_texts[k]) : QStringLiteral("(no text %1)").arg(k);
    }

    // A line the designer reads as an element, written by value; any other as its words.
    QString elementLine(const QString& raw, const LayoutLine& line)
    {
        // The positions picked below leave out the text index, and both forms of a command share
        // one name. Values 10 20 200 100 3 1 0 of an htmlgump, where text 3 is Hello, and 10 20
        // 200 100 1 0 of a dhtmlgump with Hello both become: htmlgump 10 20 200 100 1 0 "Hello".
        const auto& v = line.values;
        const auto n = [&](std::initializer_list<int> ks) {
            QStringList words;
            for (int k : ks)
                words.append(QString::number(v[std::size_t(k)]));
            return words.join(QLatin1Char(' '));
        };
        const QString inlineText = quoted(line.text);
        switch (line.command) {
        case LayoutCommand::Gumppic:
            // A hue of 0 is left out, so writing it or omitting it compares equal.
            return QStringLiteral("gumppic ") + n({0, 1, 2}) +
                   (v[3] != 0 ? QStringLiteral(" hue=%1").arg(v[3]) : QString());
        case LayoutCommand::Text:
            return QStringLiteral("text ") + n({0, 1, 2}) + QLatin1Char(' ') + text(v[3]);
        case LayoutCommand::DText:
            return QStringLiteral("text ") + n({0, 1, 2}) + QLatin1Char(' ') + inlineText;
        case LayoutCommand::HtmlGump:
            return QStringLiteral("htmlgump ") + n({0, 1, 2, 3, 5, 6}) + QLatin1Char(' ') + text(v[4]);
        case LayoutCommand::DHtmlGump:
            return QStringLiteral("htmlgump ") + n({0, 1, 2, 3, 4, 5}) + QLatin1Char(' ') + inlineText;
        case LayoutCommand::CroppedText:
            return QStringLiteral("croppedtext ") + n({0, 1, 2, 3, 4}) + QLatin1Char(' ') + text(v[5]);
        case LayoutCommand::DCroppedText:
            return QStringLiteral("croppedtext ") + n({0, 1, 2, 3, 4}) + QLatin1Char(' ') + inlineText;
        case LayoutCommand::TextEntry:
            return QStringLiteral("textentry ") + n({0, 1, 2, 3, 4, 5}) + QLatin1Char(' ') + text(v[6]);
        case LayoutCommand::DTextEntry:
            return QStringLiteral("textentry ") + n({0, 1, 2, 3, 4, 5}) + QLatin1Char(' ') + inlineText;
        case LayoutCommand::TextEntryLimited:
            // The limit follows the text index here, so it is value 7; the inline form has no
            // index and holds it as value 6.
            return QStringLiteral("textentrylimited ") + n({0, 1, 2, 3, 4, 5, 7}) + QLatin1Char(' ') + text(v[6]);
        case LayoutCommand::DTextEntryLimited:
            return QStringLiteral("textentrylimited ") + n({0, 1, 2, 3, 4, 5, 6}) + QLatin1Char(' ') + inlineText;
        case LayoutCommand::Radio:
            // The group comes from the last group line read, which is itself not listed; a
            // repeated group line therefore changes nothing.
            return QStringLiteral("radio ") + n({0, 1, 2, 3, 4, 5}) + QStringLiteral(" group=%1").arg(m_group);
        case LayoutCommand::Button:
            // readEvents reports on the ids collected here, so the layout must be read before it.
            m_buttonIds.insert(v[6]);
            return QStringLiteral("button ") + n({0, 1, 2, 3, 4, 5, 6});
        default:
            break;
        }
        ScriptWords words(withoutComment(raw));
        const QString command = words.command().toString().toLower();
        QStringList out{command};
        for (QStringView word = words.nextWord(); !word.isEmpty(); word = words.nextWord())
            out.append(word.toString());
        // A text named by number is compared by the text, which the export may index anew.
        const int k = textIndexWord(command);
        // Position 0 of out is the command, so k counts words from there. The whole-number test
        // comes first because scriptNumber would also accept a word that merely begins with a
        // number. "010" is looked up as text 16.
        if (k > 0 && k < out.size() && isWholeScriptNumber(out[k]))
            out[k] = text(*scriptNumber(out[k]));
        return out.join(QLatin1Char(' '));
    }

    void readLayout(const ScriptSection& section)
    {
        bool first = true;
        int depth = 0;
        int page = 0;
        for (int i = section.header + 1; i < section.end; ++i) {
            const QString& raw = m_lines[i];
            if (isNoKey(raw))
                continue;
            // Only the first line that is neither blank nor a comment can be the origin. If it
            // does not look like one, it is read as a layout line and the origin stays "(none)".
            if (first && looksLikeOrigin(raw)) {
                first = false;
                const LayoutLine origin = readOriginLine(raw);
                // An origin with a problem is kept as its words, so it can still be compared.
                m_origin = origin.problem == LayoutProblem::None
                               ? QStringLiteral("%1 %2").arg(origin.values[0]).arg(origin.values[1])
                               : plainWords(raw);
                continue;
            }
            first = false;
            // The depth before this line decides whether a flag is unconditional. The new depth is
            // held at 0 or above, so a surplus closing line does not offset the nesting of later
            // lines.
            const int nesting = depth;
            depth = std::max(0, depth + logicDepthChange(raw));
            const LayoutLine line = readLayoutLine(raw);
            const bool clean = line.problem == LayoutProblem::None;
            // A flag inside a logic block stays among the layout lines, where its place between
            // the conditions is kept.
            if (clean && nesting == 0 &&
                (line.command == LayoutCommand::NoClose || line.command == LayoutCommand::NoMove)) {
                m_flags.insert(line.command == LayoutCommand::NoClose ? QStringLiteral("noclose")
                                                                      : QStringLiteral("nomove"));
                continue;
            }
            if (clean && line.command == LayoutCommand::Page) {
                // A page line shows only as the prefix of the lines after it, so a page without
                // lines leaves no trace.
                page = line.values[0];
                continue;
            }
            if (clean && line.command == LayoutCommand::Group) {
                m_group = line.values[0];
                continue;
            }
            // A line with a problem is passed on with a fresh LayoutLine, so none of its partly
            // read values get into the view.
            m_layout.append(QStringLiteral("page %1: ").arg(page) +
                            (clean ? elementLine(raw, line) : elementLine(raw, LayoutLine())));
        }
    }

    void readEvents()
    {
        // Id 0 is reported even when no button has it, because the dialog's close events stand
        // under it.
        m_buttonIds.insert(0);
        const ScriptSection* section = m_sections.find(m_name, DialogPart::Button);
        // Each id runs the first block whose markers name it; a run of markers leads to
        // the block after the last of them.
        std::map<int, QString> eventsOf;
        if (section) {
            std::vector<EventMarker> pending;
            bool body = false;
            QStringList block;
            // Gives the finished block to the collected ids its markers cover. The ends of a range
            // may come in either order, and an id that already has a block keeps it. Markers
            // without a body still claim their ids, with an empty text that differs from "(no
            // block)".
            const auto finish = [&] {
                while (!block.isEmpty() && block.last().isEmpty())
                    block.removeLast();
                for (const EventMarker& m : pending)
                    for (int id : m_buttonIds)
                        if (m.readable && std::min(m.low, m.high) <= id && id <= std::max(m.low, m.high) &&
                            !eventsOf.count(id))
                            eventsOf[id] = block.join(QStringLiteral(" | "));
                pending.clear();
                block.clear();
                body = false;
            };
            for (int i = section->header + 1; i < section->end; ++i) {
                const std::optional<EventMarker> marker = readEventMarker(m_lines[i]);
                if (marker) {
                    // A marker ends the block only once a body line was seen. Markers 1 and 2 in a
                    // row followed by one line give both ids that line.
                    if (body)
                        finish();
                    pending.push_back(*marker);
                } else if (!isNoKey(m_lines[i]) && !pending.empty()) {
                    // Lines ahead of the first marker do not get here, since pending is still
                    // empty.
                    body = true;
                    block.append(plainWords(m_lines[i]));
                }
            }
            // No marker follows the last block, so it is closed here.
            finish();
        }
        // The set yields ids in rising order without duplicates, so the order of buttons in the
        // layout does not affect this part.
        for (int id : m_buttonIds) {
            const auto found = eventsOf.find(id);
            m_events.append(QStringLiteral("on %1: ").arg(id) +
                            (found == eventsOf.end() ? QStringLiteral("(no block)") : found->second));
        }
    }

    const QStringList& m_lines;
    const ScriptSections& m_sections;
    QString m_name;
    QStringList m_texts;
    QString m_origin = QStringLiteral("(none)");
    QSet<QString> m_flags;
    int m_group = 0;
    QStringList m_layout;
    QStringList m_events;
    std::set<int> m_buttonIds;
};

} // namespace

QStringList serverView(const QStringList& lines, const ScriptSections& sections, const QString& dialogName)
{
    return Reader(lines, sections, dialogName).run();
}

QStringList viewDifferences(const QStringList& before, const QStringList& after)
{
    // The common start and end are cut off; what lies between is matched by the longest
    // common subsequence when it is small, else listed whole.
    qsizetype head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head])
        ++head;
    // The tail may not reach into the head. For one line x against two, the head takes one x and
    // the tail stays 0, leaving "+ x".
    qsizetype tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    const QStringList a = before.mid(head, before.size() - head - tail);
    const QStringList b = after.mid(head, after.size() - head - tail);
    QStringList out;
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    // Time and memory grow with this product: 2000 by 2000 lines are still matched, 2001 by 2000
    // are listed whole.
    if (n * m > 4'000'000) {
        for (const QString& line : a)
            out.append(QStringLiteral("- ") + line);
        for (const QString& line : b)
            out.append(QStringLiteral("+ ") + line);
        return out;
    }
    // The extra row and column stay 0 and stand for a list that has run out, so i + 1 and j + 1
    // are valid indexes while filling.
    std::vector<int> table(std::size_t((n + 1) * (m + 1)), 0);
    const auto at = [&](qsizetype i, qsizetype j) -> int& { return table[std::size_t(i * (m + 1) + j)]; };
    // Each cell holds the length of the longest common subsequence of a from i and b from j.
    // Filling from the end lets the walk below go forwards and give the differences in order.
    for (qsizetype i = n - 1; i >= 0; --i)
        for (qsizetype j = m - 1; j >= 0; --j)
            at(i, j) = a[i] == b[j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && a[i] == b[j]) {
            ++i;
            // Drops the line of a when that keeps at least as long a match. On a tie the removal
            // comes first, so a changed line reads "- old", then "+ new". The test for j == m must
            // precede the table lookup, as column m + 1 does not exist.
            ++j;
        } else if (i < n && (j == m || at(i + 1, j) >= at(i, j + 1))) {
            out.append(QStringLiteral("- ") + a[i++]);
        } else {
            out.append(QStringLiteral("+ ") + b[j++]);
        }
    }
    return out;
}

} // namespace morvane
