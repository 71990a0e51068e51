/*
 * Indexes a script in one pass and answers dialog lookups from that index. The constructor opens a
 * section at each header line, closes the one before it there and stops at "[EOF]"; find and
 * dialogs then only compare the lower-cased header words it stored. Sections hold line indices and
 * strings of their own, not the script's text, so a caller needs the same lines again to read
 * their content.
 */
#include "scripts/script_sections.h"

#include "common/text_lines.h"
#include "scripts/script_text.h"
#include "scripts/script_words.h"

namespace morvane {

namespace {

// These must stay lower case: kText and kButton are compared exactly with words that have been
// lower-cased.
const QString kDialog = QStringLiteral("dialog");
const QString kText = QStringLiteral("text");
const QString kButton = QStringLiteral("button");

QStringList lowerWords(QStringView text)
{
    QStringList words;
    ScriptWords reader(text);
    for (QStringView word = reader.command(); !word.isEmpty(); word = reader.nextWord())
        words.append(word.toString().toLower());
    return words;
}

} // namespace

QStringList scriptLines(const QByteArray& bytes)
{
    // With the mark left on, its first character would hide a "[" from isHeader and the first
    // section would be lost.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return splitLines(bytes.mid(3));
    return splitLines(bytes);
}

bool ScriptSections::isEndOfScript(QStringView line)
{
    const QStringView trimmed = trimmedLine(line);
    if (!trimmed.startsWith(QLatin1Char('[')))
        return false;
    QStringView content = trimmed.mid(1);
    // The closing bracket is optional, so "[EOF" ends the script as well.
    const qsizetype close = content.indexOf(QLatin1Char(']'));
    if (close >= 0)
        content = content.left(close);
    return trimmedLine(content).compare(QLatin1String("eof"), Qt::CaseInsensitive) == 0;
}

bool ScriptSections::isHeader(QStringView line)
{
    for (const QChar c : line) {
        if (c.unicode() > 0x20)
            return c == QLatin1Char('[');
    }
    return false;
}

ScriptSections::ScriptSections(const QStringList& lines, const Progress& progress)
    : ScriptSections(ScriptText(lines), progress)
{
}

ScriptSections::ScriptSections(const ScriptText& lines, const Progress& progress)
{
    const int count = lines.size();
    QString buffer;
    for (int i = 0; i < count; ++i) {
        if (progress)
            progress(i);
        if (!lines.startsSection(i))
            continue;
        const QStringView line = lines.view(i, buffer);
        // Done before the test for the end of the script, so that the last section stops at the
        // "[EOF]" line and not at the line count.
        if (!m_sections.empty())
            m_sections.back().end = i;
        if (isEndOfScript(line))
            break;
        ScriptSection section;
        section.header = i;
        // Provisional: the next header overwrites it, and only the last section of a script
        // without "[EOF]" keeps it.
        section.end = count;
        // The header's words run from "[" to "]"; a line without "]" is read to its end,
        // and what follows "//" is a comment either way.
        QStringView content = withoutComment(line.mid(line.indexOf(QLatin1Char('[')) + 1));
        const qsizetype close = content.indexOf(QLatin1Char(']'));
        if (close >= 0)
            content = content.left(close);
        ScriptWords words(content);
        section.isDialog = words.command().compare(kDialog, Qt::CaseInsensitive) == 0;
        if (section.isDialog) {
            QStringList asWritten;
            for (QStringView word = words.nextWord(); !word.isEmpty(); word = words.nextWord()) {
                asWritten.append(word.toString());
                section.words.append(asWritten.last().toLower());
            }
            section.name = asWritten.join(QLatin1Char(' '));
        }
        // Sections of other kinds are kept too, with no words and no name.
        m_sections.push_back(std::move(section));
    }
}

const ScriptSection* ScriptSections::find(const QString& name, DialogPart part) const
{
    // For the name " My  Menu" and the Text part this becomes "my", "menu", "text", which equals
    // the stored words of "[DIALOG My Menu TEXT]".
    QStringList wanted = lowerWords(name);
    if (part == DialogPart::Text)
        wanted.append(kText);
    else if (part == DialogPart::Button)
        wanted.append(kButton);
    for (const ScriptSection& section : m_sections)
        if (section.isDialog && section.words == wanted)
            return &section;
    return nullptr;
}

std::vector<const ScriptSection*> ScriptSections::dialogs() const
{
    std::vector<const ScriptSection*> out;
    for (const ScriptSection& section : m_sections) {
        if (!section.isDialog)
            continue;
        const QStringList& w = section.words;
        if (w.size() >= 2 && (w.last() == kText || w.last() == kButton))
            continue;
        // The pointers lead into m_sections and last only as long as this object keeps its
        // sections.
        out.push_back(&section);
    }
    return out;
}

} // namespace morvane
