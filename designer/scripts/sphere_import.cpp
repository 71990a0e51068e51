#include "scripts/sphere_import.h"

#include "common/error.h"
#include "common/file_limits.h"
#include "common/numbers.h"
#include "document/button_record.h"
#include "document/element_kinds.h"
#include "document/project_file.h"
#include "document/verbatim_line.h"
#include "rendering/button_plate.h"
#include "rendering/image_library.h"
#include "scripts/event_markers.h"
#include "scripts/script_layout.h"
#include "scripts/script_sections.h"
#include "scripts/script_text.h"
#include "scripts/script_words.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <charconv>
#include <queue>
#include <utility>

namespace morvane {

namespace {

// A line the server skips: blank, or a comment.
bool isNoKey(QStringView line)
{
    const QStringView trimmed = trimmedLine(line);
    return trimmed.isEmpty() || trimmed.startsWith(QLatin1String("//"));
}

bool isBlank(QStringView line)
{
    return trimmedLine(line).isEmpty();
}

// Hexadecimal as library descriptions write art numbers; negative numbers as their
// 32-bit pattern.
QString hex(int number)
{
    return QString::number(quint32(number), 16).toUpper();
}

// The text of a number of the layout, made without a string: appended to a compact list,
// a number costs its digits and nothing else.
class NumberText {
public:
    explicit NumberText(int n) : m_size(std::to_chars(m_digits, m_digits + sizeof m_digits, n).ptr - m_digits)
    {
    }
    operator QLatin1StringView() const { return QLatin1StringView(m_digits, m_size); }
    QString toString() const { return QString(QLatin1StringView(*this)); }

private:
    char m_digits[12];
    qsizetype m_size;
};

quint64 artKey(int up, int down)
{
    return (quint64(quint32(up)) << 32) | quint32(down);
}

// A value taken from the script, made safe to stand as one line of the element list: a
// line equal to a keyword would be taken for structure by every later page walk, and the
// byte 0x1F would come back from a saved project as a line break. problem says what was
// changed, for the error list; it is empty when the value was kept as it is.
struct SafeValue {
    QString text;
    QString problem;
};

SafeValue makeSafe(QString value)
{
    SafeValue out;
    const QChar separator = QLatin1Char(project_file::kLineBreakInValue);
    if (value.contains(separator)) {
        value.replace(separator, QLatin1Char(' '));
        out.problem = QStringLiteral(": the byte 0x1F, which project files use for line "
                                     "breaks, stored as a blank");
    }
    if (isKeyword(value)) {
        out.problem = QStringLiteral(": the project file keyword ") + value +
                      QStringLiteral(", stored with a blank after it");
        value += QLatin1Char(' ');
    }
    out.text = std::move(value);
    return out;
}

// Walks the layout section of a dialog line by line as the server reads it: the first
// line that is neither blank nor a comment is the position line when it looks like one.
// The visitor is given the line's index, the line as read and its text.
template <typename Visit> void walkLayout(const ScriptText& lines, const ScriptSection& section, Visit visit)
{
    bool first = true;
    QString buffer;
    for (int i = section.header + 1; i < section.end; ++i) {
        const QStringView text = lines.view(i, buffer);
        if (isNoKey(text))
            continue;
        const LayoutLine line = first && looksLikeOrigin(text) ? readOriginLine(text) : readLayoutLine(text);
        first = false;
        visit(i, line, text);
    }
}

} // namespace

// The blocks of a dialog's button section in file order: one or more marker lines in a row
// (blank lines and comments between them do not count), then the events up to the next
// marker or the end of the section. Every marker of a block leads to its events.
struct SphereImport::ButtonEvents {
    struct Marker {
        int line;
        int low;
        int high;
        bool readable;
    };
    struct Block {
        int firstMarker = 0; // its markers are markers[firstMarker, markerEnd)
        int markerEnd = 0;
        int end = 0; // the line after its events
        bool hasBody = false;
        bool served = false; // some id (a button's, or 0 for the close event) runs it
        bool read = false;   // its events text and shared markers are made
        bool takenByButton = false;
    };
    // Runs of ids with the block that serves them: the first block, in file order, whose
    // marker names the id or a range holding it. Sorted and apart.
    struct Span {
        int low;
        int high;
        int block;
    };

    std::vector<Marker> markers;
    std::vector<Block> blocks;
    std::vector<Span> spans;
    mutable std::size_t lastSpan = 0; // where blockOf found the last id
    std::vector<QString> texts; // the blocks' events texts, once read
    QString lineBuffer;         // one line of the script at a time, while a block is read
    // The marker lines of a block that serves several ids, made safe.
    QHash<int, QStringList> sharedMarkers;
    std::vector<int> unmarked;  // lines before the first marker
    std::vector<int> byButtons; // blocks in the order the buttons first take them
    // The messages about a block's events and markers, said in the order the import has
    // always said them once the layout is read.
    QHash<int, QString> eventsProblems;
    QHash<int, QStringList> markerProblems;

    // Works out the spans from the readable markers: a sweep over the markers in the order
    // of their first id, keeping the open ones by block, so the work grows with the
    // markers, however wide their ranges.
    void findSpans()
    {
        std::vector<Span> ranges;
        ranges.reserve(markers.size());
        for (std::size_t k = 0; k < blocks.size(); ++k)
            for (int m = blocks[k].firstMarker; m < blocks[k].markerEnd; ++m)
                if (markers[std::size_t(m)].readable)
                    ranges.push_back({markers[std::size_t(m)].low, markers[std::size_t(m)].high, int(k)});
        // Ranges of the same start may come in any order (the open ranges are ordered by
        // block below). Scripts mostly write their markers in order, one way or the other.
        const auto byLow = [](const Span& a, const Span& b) { return a.low < b.low; };
        if (!std::is_sorted(ranges.begin(), ranges.end(), byLow)) {
            std::reverse(ranges.begin(), ranges.end());
            if (!std::is_sorted(ranges.begin(), ranges.end(), byLow))
                std::sort(ranges.begin(), ranges.end(), byLow);
        }
        // The open ranges, the first block on top.
        using Open = std::pair<int, int>; // block, high
        std::priority_queue<Open, std::vector<Open>, std::greater<Open>> open;
        std::size_t next = 0;
        qint64 at = 0;
        while (next < ranges.size() || !open.empty()) {
            if (open.empty())
                at = ranges[next].low;
            while (next < ranges.size() && ranges[next].low <= at) {
                open.push({ranges[next].block, ranges[next].high});
                ++next;
            }
            while (!open.empty() && open.top().second < at)
                open.pop();
            if (open.empty())
                continue;
            qint64 stop = open.top().second;
            if (next < ranges.size())
                stop = std::min(stop, qint64(ranges[next].low) - 1);
            const int block = open.top().first;
            if (!spans.empty() && spans.back().block == block && qint64(spans.back().high) + 1 == at)
                spans.back().high = int(stop);
            else
                spans.push_back({int(at), int(stop), block});
            at = stop + 1;
        }
    }

    // Makes block k's events text and, for a block that serves several ids, its marker
    // lines; the messages about them wait in eventsProblems and markerProblems.
    void read(int k, const ScriptText& lines)
    {
        Block& block = blocks[std::size_t(k)];
        if (block.read)
            return;
        block.read = true;
        QString& buffer = lineBuffer;
        const auto names = [&](int m) {
            return readEventMarker(lines.view(markers[std::size_t(m)].line, buffer))->names.toString();
        };
        // Blank lines at the end of a block are the gap before the next section, not
        // part of the events: the designer's own events texts never end in one.
        const int begin = markers[std::size_t(block.markerEnd - 1)].line + 1;
        int end = block.end;
        while (end > begin && isBlank(lines.view(end - 1, buffer)))
            --end;
        // The lines joined by line breaks, made in one piece.
        QString text;
        if (begin < end) {
            qsizetype length = end - begin - 1;
            for (int i = begin; i < end; ++i)
                length += lines.lineLength(i);
            text.reserve(length);
            for (int i = begin; i < end; ++i) {
                if (i > begin)
                    text += QLatin1Char('\n');
                lines.appendLineTo(i, text);
            }
        }
        SafeValue safe = makeSafe(std::move(text));
        if (!safe.problem.isEmpty())
            eventsProblems.insert(k, QStringLiteral("EVENTS (") + names(block.firstMarker) + QStringLiteral(")") +
                                         safe.problem);
        texts[std::size_t(k)] = std::move(safe.text);
        // A block that serves more than one id (a range, or several markers) is written
        // back once with its markers; its buttons carry them in their number line, one a
        // line, so a 0x1F in one (in its comment) is made a blank like any value's.
        const Marker& first = markers[std::size_t(block.firstMarker)];
        if (block.markerEnd - block.firstMarker == 1 && first.low == first.high)
            return;
        QStringList& shared = sharedMarkers[k];
        for (int m = block.firstMarker; m < block.markerEnd; ++m) {
            SafeValue marker = makeSafe(trimmedLine(lines.view(markers[std::size_t(m)].line, buffer)).toString());
            if (!marker.problem.isEmpty())
                markerProblems[k].append(QStringLiteral("EVENTS (") + names(m) + QStringLiteral(") marker") +
                                         marker.problem);
            shared.append(std::move(marker.text));
        }
    }

    // The block that serves an id, -1 when none.
    int blockOf(int id) const
    {
        // A layout mostly lists its buttons in the order of their ids, so the span that
        // held the last id, or the next one, most often holds this one: a look at one or
        // two spans, where a search would jump all over a long list.
        for (std::size_t k = lastSpan; k < spans.size() && k < lastSpan + 2; ++k)
            if (spans[k].low <= id && id <= spans[k].high) {
                lastSpan = k;
                return spans[k].block;
            }
        const auto after = std::upper_bound(spans.begin(), spans.end(), id,
                                            [](int value, const Span& span) { return value < span.low; });
        if (after == spans.begin() || std::prev(after)->high < id)
            return -1;
        lastSpan = std::size_t(std::prev(after) - spans.begin());
        return std::prev(after)->block;
    }
};

SphereImport::SphereImport(const ImageLibrary& library) : m_library(library) {}

QString SphereImport::gumpPictureName(int artNumber)
{
    // At least four digits first, then the leading zeros go one at a time: so 0 leaves
    // nothing in front of the extension, as the picture folder has always named it.
    QString name = hex(artNumber).rightJustified(4, QLatin1Char('0'));
    qsizetype zeros = 0;
    while (zeros < name.size() && name[zeros] == QLatin1Char('0'))
        ++zeros;
    return name.mid(zeros) + QStringLiteral(".bmp");
}

QString SphereImport::resultMessage(ImportResult result, const QString& scriptPath)
{
    switch (result) {
    case ImportResult::NoFile:
        return QStringLiteral("No such file (") + scriptPath + QStringLiteral(")");
    case ImportResult::NoDialog:
        return QStringLiteral("I found no dialog in file with such name");
    case ImportResult::Complete:
        break;
    }
    return QString();
}

QByteArray SphereImport::readScript(const QString& scriptPath)
{
    const QFileInfo info(scriptPath);
    if (scriptPath.isEmpty() || !info.exists() || info.isDir())
        throw Error(resultMessage(ImportResult::NoFile, scriptPath));
    QFile file(scriptPath);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(cannotOpenFile(scriptPath));
    return readAtMost(file, kMaxScriptBytes, QStringLiteral("script"));
}

namespace {

std::vector<ScriptDialog> dialogsOf(const ScriptText& lines, const ScriptSections& sections)
{
    std::vector<ScriptDialog> out;
    for (const ScriptSection* section : sections.dialogs()) {
        ScriptDialog dialog{section->name, section->header, 0};
        walkLayout(lines, *section, [&](int, const LayoutLine& line, QStringView) {
            if (isElementCommand(line))
                ++dialog.elements;
        });
        out.push_back(dialog);
    }
    return out;
}

} // namespace

std::vector<ScriptDialog> SphereImport::listDialogs(const QByteArray& script)
{
    const ScriptText lines = ScriptText::fromBytes(script);
    return dialogsOf(lines, ScriptSections(lines));
}

std::vector<ScriptDialog> SphereImport::listDialogs(const ScriptText& lines, const ScriptSections& sections)
{
    return dialogsOf(lines, sections);
}

QImage SphereImport::buttonPlaceholder(int up, int down)
{
    return buttonArtPlate(up, down);
}

QStringList SphereImport::addNewButtonEntries(ImageLibrary& library)
{
    QStringList done;
    QHash<QString, QString> entryOf; // art line -> picture field of its new entry
    const QString folder = ImageLibrary::folder(LibraryKind::Button);
    for (const NewButtonEntry& entry : m_newButtons) {
        QString picture = library.addClientButton(entry.up, entry.down);
        if (picture.isEmpty()) {
            // A placeholder plate named by the two numbers, without taking the name of a
            // picture that is there already.
            const QString base = hex(entry.up) + QLatin1Char(' ') + hex(entry.down);
            QString name = base;
            for (int n = 2; !library.resolve(folder + name + QStringLiteral(".bmp")).isEmpty() ||
                            !library.resolve(folder + name + QStringLiteral(".cs")).isEmpty();
                 ++n)
                name = base + QStringLiteral(" %1").arg(n);
            library.writeButtonEntry(name, buttonPlaceholder(entry.up, entry.down), hex(entry.up),
                                     hex(entry.down));
            picture = name + QStringLiteral(".BMP");
        }
        entryOf.insert(buttonArtLine(entry.up, entry.down), picture);
        done.append(QStringLiteral("Button art %1 %2 added to the library as %3")
                        .arg(hex(entry.up), hex(entry.down), picture));
    }
    m_newButtons.clear();
    QStringList lines = DATA.lines();
    for (int i = 0; i + 3 < lines.size(); ++i)
        if (lines[i] == kw::BUTTON && isKindAt(lines, i)) {
            const auto found = entryOf.constFind(lines[i + 3]);
            if (found != entryOf.constEnd())
                lines[i + 3] = *found;
        }
    DATA.setLines(lines);
    return done;
}

void SphereImport::reset()
{
    DATA.clear();
    FILEDATA = ScriptText();
    ListBox2.clear();
    BUTTONDECODER.clear();
    m_errors.clear();
    m_result = ImportResult::NoFile;
    m_firstLine = m_endLine = -1;
    m_currentPage = 0;
    m_group = 0;
    m_laterKinds = false;
    m_blocks.clear();
    m_blockOfPage.clear();
    m_events = nullptr;
    m_hasLocation = m_noClose = m_noMove = false;
    m_locationX = m_locationY = 0;
    m_closeEvents.clear();
    m_otherEvents.clear();
    m_buttonPictures.clear();
    m_buttonPicturesListed = false;
    m_buttonPicturesRead = 0;
    m_pictureOfArt.clear();
    m_newButtons.clear();
    m_progress = nullptr;
    m_progressStep = 1;
    m_progressNext = 0;
}

ImportResult SphereImport::run(const QString& scriptPath, const QString& dialogName, const Progress& progress)
{
    reset();
    if (progress)
        progress(0, 100);
    const QFileInfo info(scriptPath);
    if (scriptPath.isEmpty() || !info.exists() || info.isDir()) {
        m_errors.append(resultMessage(ImportResult::NoFile, scriptPath));
        return m_result = ImportResult::NoFile;
    }
    return runOnScript(readScript(scriptPath), dialogName, progress);
}

ImportResult SphereImport::runOnScript(const QByteArray& script, const QString& dialogName,
                                       const Progress& progress)
{
    reset();
    m_progress = progress ? &progress : nullptr;
    FILEDATA = ScriptText::fromBytes(script);
    const int maximum = std::max(int(FILEDATA.size()) - 1, 0);
    // A few hundred steps are all a progress bar can show.
    m_progressStep = std::max(1, maximum / 256);
    if (m_progress)
        (*m_progress)(0, maximum);

    const ScriptSections sections(FILEDATA, [this](int position) { reportProgress(position); });
    readDialog(sections, dialogName);
    if (m_progress)
        (*m_progress)(maximum, maximum);
    m_progress = nullptr;
    return m_result;
}

ImportResult SphereImport::runOnSections(const ScriptText& lines, const ScriptSections& sections,
                                         const QString& dialogName)
{
    reset();
    FILEDATA = lines;
    return readDialog(sections, dialogName);
}

ImportResult SphereImport::readDialog(const ScriptSections& sections, const QString& dialogName)
{
    const ScriptSection* layout = sections.find(dialogName, DialogPart::Layout);
    if (!layout) {
        m_result = ImportResult::NoDialog;
    } else {
        m_firstLine = layout->header;
        m_endLine = layout->end;
        readTexts(sections.find(dialogName, DialogPart::Text));
        ButtonEvents events;
        m_events = &events;
        const auto done = qScopeGuard([this] { m_events = nullptr; });
        const ScriptSection* buttons = sections.find(dialogName, DialogPart::Button);
        readEventBlocks(buttons, events);
        readLayout(*layout, buttons);
        finishEvents(events);
        assemble();
        m_result = ImportResult::Complete;
    }
    if (m_result != ImportResult::Complete) {
        DATA.clear();
        m_errors.append(resultMessage(m_result, QString()));
    }
    return m_result;
}

void SphereImport::reportProgress(int position)
{
    if (m_progress && position >= m_progressNext) {
        (*m_progress)(position, std::max(int(FILEDATA.size()) - 1, 0));
        m_progressNext = position + m_progressStep;
    }
}

void SphereImport::listLine(int index, const QString& why)
{
    m_errors.append(
        QStringLiteral("Line %1 %2: %3").arg(index + 1).arg(why, trimmedLine(FILEDATA.line(index)).toString()));
}

template <typename... Lines> void SphereImport::addToCurrentPage(Lines&&... record)
{
    // Blocks are kept apart while the commands are read, so adding is a lookup instead
    // of a walk over everything built so far; the list is assembled in creation order.
    auto found = m_blockOfPage.constFind(m_currentPage);
    if (found == m_blockOfPage.constEnd()) {
        found = m_blockOfPage.insert(m_currentPage, int(m_blocks.size()));
        m_blocks.push_back({m_currentPage, ElementList(LineStore())});
    }
    ElementList& lines = m_blocks[*found].lines;
    (lines.append(std::forward<Lines>(record)), ...);
}

void SphereImport::keepVerbatim(int index, const QString& why)
{
    const QString raw = FILEDATA.line(index);
    m_errors.append(QStringLiteral("Line %1 kept as written (%2): %3")
                        .arg(index + 1)
                        .arg(why, trimmedLine(raw).toString()));
    const SafeValue line = makeSafe(raw);
    if (!line.problem.isEmpty())
        m_errors.append(QStringLiteral("LINE (%1)").arg(index + 1) + line.problem);
    const QPoint at = verbatimPosition(raw).value_or(QPoint());
    // A command that names a text of the text section by a number keeps that text, so
    // the export can give it the index the text gets there.
    QString text;
    ScriptWords words(withoutComment(raw));
    const int k = textIndexWord(words.command());
    QStringView word;
    for (int n = 1; n <= k; ++n)
        word = words.nextWord();
    if (k > 0 && isWholeScriptNumber(word)) {
        const int named = *scriptNumber(word);
        if (named >= 0 && named < ListBox2.size())
            text = makeSafe(ListBox2[named]).text;
    }
    m_laterKinds = true;
    addToCurrentPage(kw::VERBATIM, QString::number(at.x()), QString::number(at.y()), line.text, text);
}

void SphereImport::readTexts(const ScriptSection* section)
{
    // Blank lines and comments are no texts: the server skips them when it counts.
    if (!section)
        return;
    QString buffer;
    for (int i = section->header + 1; i < section->end; ++i)
        if (!isNoKey(FILEDATA.view(i, buffer)))
            ListBox2.append(FILEDATA.line(i));
}

void SphereImport::readLayout(const ScriptSection& section, const ScriptSection* buttons)
{
    m_currentPage = 0;
    // Page 0's block grows into the whole list (see assemble): it starts with the lines
    // that open page 0's block. Its room is made once instead of being grown (and moved)
    // as it fills: a layout line makes a record of at most eight lines but for a few
    // rare kinds, and the records hold about the characters of the layout and of the
    // events they are given.
    m_blocks.push_back({0, ElementList(LineStore())});
    ElementList& head = m_blocks.front().lines;
    head.reserve(8 * (section.end - section.header) + 16,
                 FILEDATA.length(section.header, section.end) +
                     (buttons ? FILEDATA.length(buttons->header, buttons->end) : 0));
    head.append(kw::BOP);
    head.append(QStringLiteral("0"));
    m_blockOfPage.insert(0, 0);
    QHash<int, SafeValue> safeTexts;
    m_group = 0;
    int depth = 0; // the nesting of the script's logic around the line
    // The text with index k of the text section, made safe; a missing one is listed and
    // its index stands in for it, as for a text element.
    const auto indexedText = [&](int k) {
        if (k < 0 || k >= ListBox2.size()) {
            m_errors.append(QStringLiteral("NO SUCH TEXT (%1)").arg(k));
            return QString::number(k);
        }
        auto safe = safeTexts.find(k);
        if (safe == safeTexts.end())
            safe = safeTexts.insert(k, makeSafe(ListBox2[k]));
        if (!safe->problem.isEmpty())
            m_errors.append(QStringLiteral("TEXT (%1)").arg(k) + safe->problem);
        return safe->text;
    };
    const auto inlineText = [&](int i, const QString& text) {
        const SafeValue safe = makeSafe(text);
        if (!safe.problem.isEmpty())
            m_errors.append(QStringLiteral("TEXT (line %1)").arg(i + 1) + safe.problem);
        return safe.text;
    };
    const auto addLater = [&](auto&&... record) {
        m_laterKinds = true;
        addToCurrentPage(std::forward<decltype(record)>(record)...);
    };

    walkLayout(FILEDATA, section, [&](int i, const LayoutLine& line, QStringView text) {
        const int nesting = depth;
        depth = std::max(0, depth + logicDepthChange(text));
        if (line.command == LayoutCommand::Origin && line.problem != LayoutProblem::None) {
            // The position line is the location record; one the designer cannot read
            // leaves the record out, and the export asks for it.
            listLine(i, QStringLiteral("not imported (") + layoutProblemText(line.problem) +
                            QStringLiteral(")"));
            return;
        }
        if (line.problem == LayoutProblem::HueNotKept) {
            listLine(i, QStringLiteral("imported without ") + layoutProblemText(line.problem));
        } else if (line.problem != LayoutProblem::None) {
            keepVerbatim(i, layoutProblemText(line.problem));
            return;
        }
        // A flag set only under a condition stays under it.
        if (nesting > 0 && (line.command == LayoutCommand::NoClose || line.command == LayoutCommand::NoMove)) {
            keepVerbatim(i, QStringLiteral("a flag inside script logic"));
            return;
        }
        const auto& v = line.values;
        const auto number = [&](int k) { return NumberText(v[k]); };
        switch (line.command) {
        case LayoutCommand::None:
        case LayoutCommand::Other:
            break;
        case LayoutCommand::Origin:
            m_hasLocation = true;
            m_locationX = v[0];
            m_locationY = v[1];
            break;
        case LayoutCommand::NoClose:
            m_noClose = true;
            break;
        case LayoutCommand::NoMove:
            m_noMove = true;
            break;
        case LayoutCommand::Page:
            m_currentPage = v[0];
            if (!m_blockOfPage.contains(m_currentPage)) {
                m_blockOfPage.insert(m_currentPage, int(m_blocks.size()));
                m_blocks.push_back({m_currentPage, ElementList(LineStore())});
            }
            break;
        case LayoutCommand::Gumppic:
            if (v[3] != 0)
                addLater(kw::GUMPPICHUE, number(0), number(1), gumpPictureName(v[2]), number(3));
            else
                addToCurrentPage(kw::GUMPPIC, number(0), number(1), gumpPictureName(v[2]));
            break;
        case LayoutCommand::GumppicTiled:
            addLater(kw::GUMPPICTILED, number(0), number(1), number(2), number(3), gumpPictureName(v[4]));
            break;
        case LayoutCommand::CheckerTrans:
            addLater(kw::CHECKERTRANS, number(0), number(1), number(2), number(3));
            break;
        case LayoutCommand::HtmlGump:
            addLater(kw::HTMLGUMP, number(0), number(1), number(2), number(3), number(5), number(6),
                     indexedText(v[4]));
            break;
        case LayoutCommand::DHtmlGump:
            addLater(kw::DHTMLGUMP, number(0), number(1), number(2), number(3), number(4), number(5),
                     inlineText(i, line.text));
            break;
        case LayoutCommand::CroppedText:
            addLater(kw::CROPPEDTEXT, number(0), number(1), number(2), number(3), number(4), indexedText(v[5]));
            break;
        case LayoutCommand::DCroppedText:
            addLater(kw::DCROPPEDTEXT, number(0), number(1), number(2), number(3), number(4),
                     inlineText(i, line.text));
            break;
        case LayoutCommand::TextEntry:
            addLater(kw::TEXTENTRY, number(0), number(1), number(2), number(3), number(4), number(5),
                     indexedText(v[6]));
            break;
        case LayoutCommand::DTextEntry:
            addLater(kw::DTEXTENTRY, number(0), number(1), number(2), number(3), number(4), number(5),
                     inlineText(i, line.text));
            break;
        case LayoutCommand::TextEntryLimited:
            addLater(kw::TEXTENTRYLIMITED, number(0), number(1), number(2), number(3), number(4), number(5),
                     number(7), indexedText(v[6]));
            break;
        case LayoutCommand::DTextEntryLimited:
            addLater(kw::DTEXTENTRYLIMITED, number(0), number(1), number(2), number(3), number(4), number(5),
                     number(6), inlineText(i, line.text));
            break;
        case LayoutCommand::CheckBox:
            addLater(kw::CHECKBOX, number(0), number(1), number(2), number(3), number(4), number(5));
            break;
        case LayoutCommand::Radio:
            addLater(kw::RADIO, number(0), number(1), number(2), number(3), number(4), number(5),
                     QString::number(m_group));
            break;
        case LayoutCommand::Group:
            m_group = v[0];
            break;
        case LayoutCommand::TilePic:
            addLater(kw::TILEPIC, number(0), number(1), number(2));
            break;
        case LayoutCommand::TilePicHue:
            addLater(kw::TILEPICHUE, number(0), number(1), number(2), number(3));
            break;
        case LayoutCommand::XmfHtmlGump:
            addLater(kw::XMFHTMLGUMP, number(0), number(1), number(2), number(3), number(4), number(5),
                     number(6));
            break;
        case LayoutCommand::XmfHtmlGumpColor:
            addLater(kw::XMFHTMLGUMPCOLOR, number(0), number(1), number(2), number(3), number(4), number(5),
                     number(6), number(7));
            break;
        case LayoutCommand::XmfHtmlTok:
            addLater(kw::XMFHTMLTOK, number(0), number(1), number(2), number(3), number(4), number(5),
                     number(6), number(7), inlineText(i, line.text));
            break;
        case LayoutCommand::Tooltip:
            addLater(kw::TOOLTIP, number(0), inlineText(i, line.text));
            break;
        case LayoutCommand::ButtonTileArt:
            // Its events are found by its id as a button's are; it has no reply flag.
            addLater(kw::BUTTONTILEART, number(0), number(1), number(2), number(3), number(4), number(5),
                     number(6), number(7), number(8), number(9), number(10), eventsOfButton(v[6], nullptr));
            break;
        case LayoutCommand::Text: {
            QString text = number(3).toString();
            if (v[3] < 0 || v[3] >= ListBox2.size()) {
                m_errors.append(QStringLiteral("NO SUCH TEXT (") + text + QStringLiteral(")"));
            } else {
                auto safe = safeTexts.find(v[3]);
                if (safe == safeTexts.end())
                    safe = safeTexts.insert(v[3], makeSafe(ListBox2[v[3]]));
                if (!safe->problem.isEmpty())
                    m_errors.append(QStringLiteral("TEXT (") + text + QStringLiteral(")") + safe->problem);
                text = safe->text;
            }
            addToCurrentPage(kw::TEXT, number(0), number(1), number(2), text);
            break;
        }
        case LayoutCommand::DText: {
            const SafeValue safe = makeSafe(line.text);
            if (!safe.problem.isEmpty())
                m_errors.append(QStringLiteral("TEXT (line %1)").arg(i + 1) + safe.problem);
            addToCurrentPage(kw::TEXT, number(0), number(1), number(2), safe.text);
            break;
        }
        case LayoutCommand::Button: {
            const QString picture = buttonPicture(v[2], v[3]);
            ButtonNumber id;
            id.id = v[6];
            QString events = eventsOfButton(v[6], &id);
            addToCurrentPage(kw::BUTTON, number(0), number(1), picture, number(4), number(5),
                             buttonNumberLine(id), std::move(events));
            break;
        }
        case LayoutCommand::Resizepic:
            addToCurrentPage(kw::RESIZEPIC, number(0), number(1),
                             number(2).toString() + QStringLiteral(".bmp"), number(3), number(4));
            break;
        }
    });
}

QString SphereImport::buttonPicture(int up, int down)
{
    if (!m_buttonPicturesListed) {
        m_buttonPictures = m_library.listPictures(LibraryKind::Button);
        m_buttonPicturesListed = true;
    }
    // The first picture in sorted order whose description names both pictures wins.
    // Earlier lookups have read the descriptions up to m_buttonPicturesRead already, and
    // every one of those was readable, so a lookup fails at exactly the file it would
    // fail at if it started from the first picture again.
    const quint64 key = artKey(up, down);
    const auto known = m_pictureOfArt.constFind(key);
    if (known != m_pictureOfArt.constEnd())
        return *known;
    while (m_buttonPicturesRead < m_buttonPictures.size()) {
        const QString& picture = m_buttonPictures[m_buttonPicturesRead++];
        try {
            BUTTONDECODER = m_library.readButtonDescription(picture);
        } catch (const Error&) {
            throw Error(cannotOpenFile(m_library.base() + ImageLibrary::folder(LibraryKind::Button) +
                                       ImageLibrary::replaceExtension(picture, QStringLiteral(".cs"))));
        }
        for (int k = 0; k < 2; ++k)
            if (BUTTONDECODER.size() <= k)
                throw Error(listIndexOutOfBounds(k));
        const quint64 art = artKey(toInt(QStringLiteral("0x") + BUTTONDECODER[0]),
                                   toInt(QStringLiteral("0x") + BUTTONDECODER[1]));
        const QString name = ImageLibrary::replaceExtension(picture, QStringLiteral(".BMP"));
        if (!m_pictureOfArt.contains(art))
            m_pictureOfArt.insert(art, name);
        if (art == key)
            return name;
    }

    // No entry holds this pair: the button keeps its art numbers, drawn from the game
    // client or as a marked plate, and the library is left alone.
    const QString picture = buttonArtLine(up, down);
    m_newButtons.push_back({up, down});
    m_pictureOfArt.insert(key, picture);
    m_errors.append(QStringLiteral("Button art %1 %2 is in no library entry: kept as art numbers").arg(hex(up), hex(down)));
    return picture;
}

void SphereImport::readEventBlocks(const ScriptSection* section, ButtonEvents& events)
{
    if (section) {
        QString buffer;
        for (int i = section->header + 1; i < section->end; ++i) {
            const QStringView line = FILEDATA.view(i, buffer);
            const std::optional<EventMarker> marker = readEventMarker(line);
            if (!marker) {
                if (!isNoKey(line)) {
                    if (events.blocks.empty())
                        events.unmarked.push_back(i);
                    else
                        events.blocks.back().hasBody = true;
                }
                continue;
            }
            if (events.blocks.empty() || events.blocks.back().hasBody) {
                if (!events.blocks.empty())
                    events.blocks.back().end = i;
                events.blocks.emplace_back();
                events.blocks.back().firstMarker = int(events.markers.size());
            }
            events.markers.push_back({i, marker->low, marker->high, marker->readable});
            events.blocks.back().markerEnd = int(events.markers.size());
        }
        if (!events.blocks.empty())
            events.blocks.back().end = section->end;
    }
    events.texts.resize(events.blocks.size());
    events.findSpans();
}

QString SphereImport::eventsOfButton(int id, ButtonNumber* number)
{
    ButtonEvents& events = *m_events;
    const int k = events.blockOf(id);
    if (k < 0)
        return QString();
    ButtonEvents::Block& block = events.blocks[std::size_t(k)];
    block.served = true;
    // A button numbered 0 closes the dialog like the close box; the close events are
    // the dialog's, not the button's. A button without events keeps its id and an
    // empty events text.
    if (id == 0)
        return QString();
    events.read(k, FILEDATA);
    if (!block.takenByButton) {
        block.takenByButton = true;
        events.byButtons.push_back(k);
    }
    QString& text = events.texts[std::size_t(k)];
    if (number) {
        number->hasEvents = !text.isEmpty();
        number->markers = events.sharedMarkers.value(k);
    }
    // The text of a block that serves this one id alone is handed over, not kept (it is
    // made again should another button of the same id take it): the texts of a dialog of
    // many buttons never wait in memory all at once.
    const ButtonEvents::Marker& first = events.markers[std::size_t(block.firstMarker)];
    if (block.markerEnd - block.firstMarker == 1 && first.low == first.high) {
        block.read = false;
        return std::exchange(text, QString());
    }
    return text;
}

void SphereImport::finishEvents(ButtonEvents& events)
{
    for (int line : events.unmarked)
        listLine(line, QStringLiteral("not imported (no event marker before it)"));
    // The close event (id 0) is served like a button's.
    const int closeBlock = events.blockOf(0);
    if (closeBlock >= 0)
        events.blocks[std::size_t(closeBlock)].served = true;
    QStringList otherEvents;
    for (const ButtonEvents::Block& block : events.blocks) {
        bool readable = false;
        for (int m = block.firstMarker; m < block.markerEnd; ++m) {
            const ButtonEvents::Marker& marker = events.markers[std::size_t(m)];
            if (marker.readable)
                readable = true;
            else
                listLine(marker.line, QStringLiteral("kept as written (an event marker the designer cannot read)"));
        }
        if (block.served)
            continue;
        // A block no button reaches is kept as it stands, to be written back.
        const int first = events.markers[std::size_t(block.firstMarker)].line;
        if (readable)
            listLine(first, QStringLiteral("kept as written (the events of no button)"));
        for (int i = first; i < block.end; ++i)
            otherEvents.append(FILEDATA.line(i));
    }
    while (!otherEvents.isEmpty() && isBlank(otherEvents.last()))
        otherEvents.removeLast();
    if (!otherEvents.isEmpty()) {
        const SafeValue safe = makeSafe(otherEvents.join(QLatin1Char('\n')));
        m_otherEvents = safe.text;
    }

    // What was found wrong with the blocks' events is said in the order they are taken:
    // the close events first, then the buttons' in the order of the buttons, the markers
    // of a block with its first button.
    const auto sayEventsProblem = [&](int k) {
        const QString problem = events.eventsProblems.take(k);
        if (!problem.isEmpty())
            m_errors.append(problem);
    };
    if (closeBlock >= 0) {
        events.read(closeBlock, FILEDATA);
        m_closeEvents = events.texts[std::size_t(closeBlock)];
        sayEventsProblem(closeBlock);
    }
    for (int k : events.byButtons) {
        sayEventsProblem(k);
        m_errors.append(events.markerProblems.take(k));
    }
}

void SphereImport::assemble()
{
    // The blocks are compact (a line costs its characters and about two bytes) unless a
    // line of wider characters made one plain, and appending a compact block to a compact
    // list copies its characters in one piece. Page 0's block already holds the head of
    // the list and most often nearly all of it, so it becomes the list and the other
    // blocks follow it.
    ElementList lines = std::move(m_blocks.front().lines);
    lines.append(kw::EOP);
    for (std::size_t k = 1; k < m_blocks.size(); ++k) {
        lines.append(kw::BOP);
        lines.append(QString::number(m_blocks[k].page));
        lines.append(m_blocks[k].lines);
        lines.append(kw::EOP);
    }
    m_blocks.clear();
    m_blockOfPage.clear();
    if (m_hasLocation)
        for (const QString& line : {kw::LOCATION, QString::number(m_locationX), QString::number(m_locationY)})
            lines.append(line);
    for (const QString& line : {kw::MISC, m_noClose ? QStringLiteral("1") : QStringLiteral("0"),
                                m_noMove ? QStringLiteral("1") : QStringLiteral("0")})
        lines.append(line);
    if (!m_closeEvents.isEmpty()) {
        lines.append(kw::ONCLOSE);
        lines.append(m_closeEvents);
    }
    if (!m_otherEvents.isEmpty()) {
        lines.append(kw::EVENTBLOCKS);
        lines.append(m_otherEvents);
    }
    // The later kinds are only read as such below the format line, which heads the list
    // when one was read; the values above were all made safe, so none of them can be
    // taken for one.
    if (m_laterKinds) {
        ElementList formatted{LineStore()};
        formatted.append(kw::FORMAT2);
        formatted.append(lines);
        lines = std::move(formatted);
    }
    DATA = std::move(lines);
}

} // namespace morvane
