#include "scripts/sphere_export.h"

#include "common/error.h"
#include "common/numbers.h"
#include "document/button_record.h"
#include "document/element_kinds.h"
#include "document/verbatim_line.h"
#include "rendering/compositor.h"
#include "rendering/image_library.h"
#include "scripts/event_markers.h"
#include "scripts/script_layout.h"
#include "scripts/script_words.h"

#include <algorithm>
#include <limits>

namespace morvane {

namespace {

// What a dialect writes; empty texts are not written at all.
struct Dialect {
    QString header;
    QString textHeader;
    QString buttonHeader;
    QString eventMarker; // followed by the button number
    bool writesFlags = false;
    // Texts the server would not count as lines of the text section are written inline.
    bool inlineOddTexts = false;
    // The older dialect has only some of the later kinds (LaterKind::inOlderDialect).
    bool older = false;
};

Dialect dialectFor(const QString& version, const QString& name)
{
    Dialect d;
    QString section;
    if (version == sphere::kDialect55i) {
        section = QStringLiteral("DIALOG");
        d.eventMarker = QStringLiteral("on=");
        d.writesFlags = true;
        d.inlineOddTexts = true;
    } else if (version == sphere::kDialect48e) {
        section = QStringLiteral("GUMP");
        d.eventMarker = QStringLiteral("ONBUTTON=");
        d.older = true;
    } else {
        return d;
    }
    d.header = QStringLiteral("[%1 %2]").arg(section, name);
    d.textHeader = QStringLiteral("[%1 %2 TEXT]").arg(section, name);
    d.buttonHeader = QStringLiteral("[%1 %2 BUTTON]").arg(section, name);
    return d;
}

void write(MemoSink& memo, const QString& value)
{
    for (const QString& line : memoLines(value))
        memo.add(line);
}

// A holder's content goes into the memo as one addition that already ends with a line
// break; the memo closes every addition with its own, so one empty line follows.
void writeHolder(MemoSink& memo, const QStringList& holder)
{
    for (const QString& line : holder)
        memo.add(line);
    memo.add(QString());
}

class MemoList : public MemoSink {
public:
    explicit MemoList(QStringList& memo) : m_memo(memo) {}
    void add(const QString& line) override { m_memo.append(line); }

private:
    QStringList& m_memo;
};

// The settings record's two values; a missing record stops the export with a message
// naming what to set, a record cut short at the end of the list with the list's message.
std::pair<QString, QString> settingsValues(const ElementList& DATA, const QString& keyword,
                                           const QString& missingMessage)
{
    const int at = DATA.findSettingsRecord(keyword);
    if (at < 0)
        throw Error(missingMessage);
    return {DATA.line(at + 1), DATA.line(at + 2)};
}

// A description line is hexadecimal without prefix; a missing line is reported by its index.
int descriptionArtNumber(const QStringList& description, int index)
{
    if (index >= description.size())
        throw Error(listIndexOutOfBounds(index));
    return toInt(QStringLiteral("0x") + description[index]);
}

const QChar kBlank = QLatin1Char(' ');

// Would the server skip this line of a text section, or take it for the next section?
// It skips blank lines and comments when it counts texts, and a "[" begins a section; such
// a text in the text section would give every later text the index of the one before it.
bool isOddTextLine(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() || trimmed.startsWith(QLatin1String("//")) || trimmed.startsWith(QLatin1Char('['));
}

// An element as the user knows it: its entry in the selection list and its page
// ("Tilepichue at 10 20 on page 1").
QString elementName(ListLines lines, int r, const QString& page)
{
    return selectionLabel(lines, r) + QStringLiteral(" on page ") + page;
}

// Refuses, before anything is written, a list holding kinds the dialect lacks, naming
// every such element by its kind, place and page.
void checkKindsInDialect(const ElementList& DATA, const Dialect& dialect, const QString& version)
{
    const ListLines lines(DATA);
    if (!dialect.older || !hasLaterFormat(lines))
        return;
    QStringList missing;
    QString page;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.is(i, kw::BOP) && i + 1 < lines.size())
            page = lines[i + 1];
        const LaterKind* kind = isKindAt(lines, i) ? laterKind(lines[i]) : nullptr;
        if (kind && !kind->inOlderDialect)
            missing.append(elementName(lines, i, page));
    }
    if (!missing.isEmpty())
        throw Error(QStringLiteral("The \"%1\" dialect has no command for these elements: %2")
                        .arg(version, missing.join(QStringLiteral(", "))));
}

// The ids the buttons keep and the ranges their shared blocks and the kept blocks name:
// a button numbered on export takes none of them.
std::vector<std::pair<qint64, qint64>> reservedIds(const ElementList& DATA)
{
    std::vector<std::pair<qint64, qint64>> ranges{{0, 0}};
    const auto addMarker = [&](const QString& line) {
        if (const std::optional<EventMarker> m = readEventMarker(line); m && m->readable)
            ranges.push_back({std::min(m->low, m->high), std::max(m->low, m->high)});
    };
    const ListLines lines(DATA);
    for (int i = 0; i + 7 < lines.size(); ++i) {
        if (!lines.is(i, kw::BUTTON))
            continue;
        const ButtonNumber number = readButtonNumber(lines[i + 6]);
        if (number.id)
            ranges.push_back({*number.id, *number.id});
        for (const QString& marker : number.markers)
            addMarker(marker);
    }
    // A button with an item picture holds its id as its own.
    if (hasLaterFormat(lines)) {
        const int idField = fieldOffset(kw::BUTTONTILEART, QStringLiteral("id"));
        for (int i = 0; i + idField < lines.size(); ++i)
            if (lines.is(i, kw::BUTTONTILEART) && isKindAt(lines, i))
                if (const std::optional<int> id = tryToInt(lines[i + idField]))
                    ranges.push_back({*id, *id});
    }
    const int kept = DATA.findDialogRecord(kw::EVENTBLOCKS);
    if (kept >= 0 && kept + 1 < DATA.count())
        for (const QString& line : memoLines(DATA.line(kept + 1)))
            addMarker(line);
    std::sort(ranges.begin(), ranges.end());
    return ranges;
}

} // namespace

void SphereExport::run(const ElementList& DATA, const QString& version, const QString& name,
                       const ImageLibrary& library, QStringList& memo)
{
    memo.clear();
    MemoList list(memo);
    run(DATA, version, name, library, list);
}

void SphereExport::run(const ElementList& DATA, const QString& version, const QString& name,
                       const ImageLibrary& library, MemoSink& memo)
{
    m_memo = &memo;
    TEXTHOLDER.clear();
    BUTTONHOLDER.clear();
    BUTTONDECODER.clear();
    m_descriptions.clear();
    m_textIndex = 0;
    m_buttonNumber = 0;
    m_writtenBlocks.clear();
    m_sharedBlocks.clear();
    m_reserved = reservedIds(DATA);
    m_nextReserved = 0;

    const Dialect dialect = dialectFor(version, name);
    m_eventMarker = dialect.eventMarker;
    m_inlineOddTexts = dialect.inlineOddTexts;
    m_laterKinds = hasLaterFormat(DATA);
    m_group = 0;
    m_page.clear();
    messages.clear();
    checkKindsInDialect(DATA, dialect, version);
    if (!dialect.header.isEmpty())
        write(memo, dialect.header);

    const auto [x, y] = settingsValues(
        DATA, kw::LOCATION,
        QStringLiteral("The dialog has no location record; set its \"Location on Screen\" first"));
    write(memo, x + QStringLiteral(", ") + y);

    if (dialect.writesFlags) {
        const auto [noClose, noMove] = settingsValues(
            DATA, kw::MISC,
            QStringLiteral("The dialog has no misc record; set it in \"Misc\" first"));
        if (noClose == QLatin1String("1"))
            write(memo, QStringLiteral("noclose"));
        if (noMove == QLatin1String("1"))
            write(memo, QStringLiteral("nomove"));
    } else if (const int misc = DATA.findSettingsRecord(kw::MISC); misc >= 0 && !dialect.header.isEmpty()) {
        // The older dialect has no words for these; the user hears that they are left out.
        const std::pair<int, const char*> flags[] = {{1, "noclose"}, {2, "nomove"}};
        for (const auto& [offset, word] : flags)
            if (misc + offset < DATA.count() && DATA.line(misc + offset) == QLatin1String("1"))
                messages.append(QStringLiteral("The \"%1\" dialect cannot hold \"%2\": the dialog is written "
                                               "without it")
                                    .arg(version, QLatin1String(word)));
    }

    // The dialog's close events come first in the button section, as the events of
    // button 0.
    const int close = DATA.findDialogRecord(kw::ONCLOSE);
    if (close >= 0 && close + 1 < DATA.count() && !DATA.line(close + 1).isEmpty()) {
        if (!m_eventMarker.isEmpty())
            BUTTONHOLDER.append(m_eventMarker + QStringLiteral("0"));
        BUTTONHOLDER.append(memoLines(DATA.line(close + 1)));
    }

    // Every line is examined: a value line would only be taken for a keyword if it equalled
    // one, which the editing commands do not allow.
    for (int i = 0; i < DATA.count(); ++i)
        writeElement(DATA, i, library, memo);

    // The blocks no button reaches come last, as they were read.
    const int kept = DATA.findDialogRecord(kw::EVENTBLOCKS);
    if (kept >= 0 && kept + 1 < DATA.count() && !DATA.line(kept + 1).isEmpty())
        BUTTONHOLDER.append(memoLines(DATA.line(kept + 1)));

    write(memo, QString());
    if (!dialect.textHeader.isEmpty())
        write(memo, dialect.textHeader);
    for (const QString& line : TEXTHOLDER)
        memo.add(line);
    memo.addKeptText();
    memo.add(QString());
    write(memo, QString());
    if (!dialect.buttonHeader.isEmpty())
        write(memo, dialect.buttonHeader);
    writeHolder(memo, BUTTONHOLDER);
}

void SphereExport::writeElement(const ElementList& DATA, int i, const ImageLibrary& library,
                                MemoSink& memo)
{
    const QString line = DATA.line(i);
    const auto field = [&](int offset) { return DATA.line(i + offset); };

    if (line == kw::BOP) {
        m_page = field(1);
        write(memo, QStringLiteral("PAGE ") + field(1));
    } else if (line == kw::GUMPPIC) {
        const QString number = QString::number(gumpArtNumber(field(3)));
        write(memo, QStringLiteral("gumppic ") + field(1) + kBlank + field(2) + kBlank + number);
    } else if (line == kw::RESIZEPIC) {
        // Frames are named by decimal art number, so the name is written as it stands.
        write(memo, QStringLiteral("resizepic ") + field(1) + kBlank + field(2) + kBlank + pictureName(field(3)) +
                        kBlank + field(4) + kBlank + field(5));
    } else if (line == kw::BUTTON) {
        writeButton(DATA, i, library, memo);
    } else if (line == kw::TEXT && m_inlineOddTexts && isOddTextLine(field(4))) {
        // Written inline, the text takes no line of the text section and no index, so the
        // texts after it keep theirs; an empty text reads back as an empty text.
        const QString text = field(4).trimmed();
        write(memo, QStringLiteral("dtext ") + field(1) + kBlank + field(2) + kBlank + field(3) +
                        (text.isEmpty() ? QString() : kBlank + text));
    } else if (line == kw::TEXT) {
        write(memo, QStringLiteral("text ") + field(1) + kBlank + field(2) + kBlank + field(3) + kBlank +
                        textIndex(field(4)));
    } else if (m_laterKinds && line == kw::VERBATIM) {
        writeVerbatim(DATA, i, memo);
    } else if (m_laterKinds && laterKind(line)) {
        writeLaterElement(DATA, i, memo);
    }
}

void SphereExport::writeVerbatim(const ElementList& DATA, int i, MemoSink& memo)
{
    if (i + recordLengthIn(DATA, i) > DATA.count())
        throw Error(listIndexOutOfBounds(DATA.count()));
    const auto field = [&](const char* name) {
        return DATA.line(i + fieldOffset(kw::VERBATIM, QLatin1String(name)));
    };
    // A line moved on the page takes its new place; one that names a text of the text
    // section by number names it by the index the text gets now.
    QString line = verbatimWithPosition(field("line"), toIntDefault(field("x"), 0), toIntDefault(field("y"), 0));
    ScriptWords words(withoutComment(line));
    const int k = textIndexWord(words.command());
    QStringView word;
    for (int n = 1; n <= k; ++n)
        word = words.nextWord();
    if (k > 0 && isWholeScriptNumber(word))
        line = replaceLineWord(line, k, textIndex(field("text")));
    write(memo, line);
}

int SphereExport::nextFreeButtonId()
{
    // The smallest id above 0 that no kept id or marker names, taken in rising order.
    qint64 id = m_buttonNumber + 1;
    while (m_nextReserved < m_reserved.size() && m_reserved[m_nextReserved].second < id)
        ++m_nextReserved;
    for (std::size_t k = m_nextReserved; k < m_reserved.size() && m_reserved[k].first <= id; ++k)
        id = std::max(id, m_reserved[k].second + 1);
    m_buttonNumber = int(std::min<qint64>(id, std::numeric_limits<int>::max()));
    return m_buttonNumber;
}

QString SphereExport::textIndex(const QString& text)
{
    for (const QString& line : memoLines(text))
        if (!m_memo->keepText(line))
            TEXTHOLDER.append(line);
    return QString::number(m_textIndex++);
}

// The inline form of a kind that keeps its text in the text section, or an empty text.
static QString inlineFormOf(const QString& kind)
{
    if (kind == kw::HTMLGUMP)
        return kw::DHTMLGUMP;
    if (kind == kw::CROPPEDTEXT)
        return kw::DCROPPEDTEXT;
    if (kind == kw::TEXTENTRY)
        return kw::DTEXTENTRY;
    if (kind == kw::TEXTENTRYLIMITED)
        return kw::DTEXTENTRYLIMITED;
    return QString();
}

void SphereExport::writeLaterElement(const ElementList& DATA, int i, MemoSink& memo)
{
    const QString recordKind = DATA.line(i);
    const int length = recordLengthIn(DATA, i);
    if (i + length > DATA.count())
        throw Error(listIndexOutOfBounds(DATA.count()));
    const auto field = [&](const char* name) {
        return DATA.line(i + fieldOffset(recordKind, QLatin1String(name)));
    };
    // As with a plain text, a text the server would not count as a line of the text
    // section is written inline by the command's inline form, which has the same fields.
    QString kind = recordKind;
    if (m_inlineOddTexts && !inlineFormOf(kind).isEmpty() && isOddTextLine(field("text")))
        kind = inlineFormOf(kind);
    // The numbers between the keyword and the text, in the record's order.
    QStringList words{kind};
    const QStringList& names = laterKind(recordKind)->fields;
    for (const QString& name : names)
        if (name != QLatin1String("text") && name != QLatin1String("group") &&
            name != QLatin1String("events") && name != QLatin1String("arguments"))
            words.append(DATA.line(i + fieldOffset(recordKind, name)));
    // The arguments of a localised text stand at the end of its line as written.
    if (fieldOffset(recordKind, QStringLiteral("arguments")) > 0 && !field("arguments").trimmed().isEmpty())
        words.append(field("arguments").trimmed());

    if (kind == kw::GUMPPICHUE) {
        words = QStringList{QStringLiteral("gumppic"), field("x"), field("y"),
                            QString::number(gumpArtNumber(field("picture"))),
                            QStringLiteral("hue=") + field("hue")};
    } else if (kind == kw::GUMPPICTILED) {
        words =
            QStringList{kind,           field("x"),      field("y"),
                        field("width"), field("height"), QString::number(gumpArtNumber(field("picture")))};
    } else if (kind == kw::HTMLGUMP) {
        words = QStringList{kind,
                            field("x"),
                            field("y"),
                            field("width"),
                            field("height"),
                            textIndex(field("text")),
                            field("background"),
                            field("scrollbar")};
    } else if (kind == kw::CROPPEDTEXT || kind == kw::TEXTENTRY) {
        words.append(textIndex(field("text")));
    } else if (kind == kw::TEXTENTRYLIMITED) {
        // The text index stands before the limit.
        words.insert(words.size() - 1, textIndex(field("text")));
    } else if (kind == kw::DHTMLGUMP || kind == kw::DCROPPEDTEXT || kind == kw::DTEXTENTRY ||
               kind == kw::DTEXTENTRYLIMITED) {
        const QString text = field("text").trimmed();
        if (!text.isEmpty())
            words.append(text);
    } else if (kind == kw::BUTTONTILEART) {
        // Its id is its own; the events, when it has any, are written under it.
        const QString& events = field("events");
        if (!events.isEmpty()) {
            if (!m_eventMarker.isEmpty())
                BUTTONHOLDER.append(m_eventMarker + field("id"));
            BUTTONHOLDER.append(memoLines(events));
        }
    } else if (kind == kw::RADIO) {
        // Radio buttons of one group follow a "group" line naming it; the server starts
        // at group 0.
        const int group = toInt(field("group"));
        if (group != m_group) {
            write(memo, QStringLiteral("group ") + QString::number(group));
            m_group = group;
        }
    }
    write(memo, words.join(kBlank));
}

void SphereExport::writeButton(const ElementList& DATA, int i, const ImageLibrary& library,
                               MemoSink& memo)
{
    const auto field = [&](int offset) { return DATA.line(i + offset); };

    const QString x = field(1);
    const QString y = field(2);
    const QString& picture = field(3);
    auto cached = m_descriptions.constFind(picture);
    if (cached == m_descriptions.constEnd())
        cached = m_descriptions.insert(picture, library.readButtonDescription(picture));
    BUTTONDECODER = *cached;
    const int up = descriptionArtNumber(BUTTONDECODER, 0);
    const int down = descriptionArtNumber(BUTTONDECODER, 1);
    const QString close = field(4);
    const QString page = field(5);

    // A button keeps the id it was imported with; one drawn in the designer with events
    // takes the next free id, one without events 0, as projects have always exported.
    const ButtonNumber kept = readButtonNumber(field(6));
    const int number = kept.id ? *kept.id : kept.hasEvents ? nextFreeButtonId() : 0;
    if (kept.hasEvents) {
        if (close != QLatin1String("1") && tryToInt(page).value_or(0) > 0)
            messages.append(pageAndEventsWarning(elementName(DATA, i, m_page), page));
        writeEventsBlock(number, kept.markers, field(7));
    }
    write(memo, QStringLiteral("button ") + x + kBlank + y + kBlank + QString::number(up) + kBlank +
                    QString::number(down) + kBlank + close + kBlank + page + kBlank +
                    QString::number(number));
}

void SphereExport::writeEventsBlock(int number, const QStringList& markers, const QString& events)
{
    // A block serving several ids is written once, with its markers as read; a button of
    // it whose events were changed since gets a block of its own.
    const QString key = markers.isEmpty() ? QString::number(number) : markers.join(QLatin1Char('\n'));
    const auto written = m_writtenBlocks.constFind(key);
    if (written != m_writtenBlocks.constEnd() && *written == events)
        return;
    if (written != m_writtenBlocks.constEnd() && !markers.isEmpty()) {
        writeEventsBlock(number, {}, events);
        return;
    }
    if (written != m_writtenBlocks.constEnd())
        return; // the server runs the first block of an id only
    m_writtenBlocks.insert(key, events);
    QStringList block = markers;
    if (markers.isEmpty() && !m_eventMarker.isEmpty())
        block.append(m_eventMarker + QString::number(number));
    block.append(memoLines(events));
    if (!markers.isEmpty()) {
        SharedBlock shared{int(BUTTONHOLDER.size()), {}};
        for (const QString& marker : markers)
            if (const std::optional<EventMarker> m = readEventMarker(marker); m && m->readable)
                shared.ranges.push_back({std::min(m->low, m->high), std::max(m->low, m->high)});
        m_sharedBlocks.push_back(std::move(shared));
        BUTTONHOLDER.append(block);
        return;
    }
    // The server runs the first block that names an id: a button's own block goes before
    // a shared block written earlier that names its id too.
    for (std::size_t k = 0; k < m_sharedBlocks.size(); ++k) {
        const auto& ranges = m_sharedBlocks[k].ranges;
        if (std::none_of(ranges.begin(), ranges.end(),
                         [&](const std::pair<int, int>& r) { return r.first <= number && number <= r.second; }))
            continue;
        const int at = m_sharedBlocks[k].start;
        for (qsizetype n = 0; n < block.size(); ++n)
            BUTTONHOLDER.insert(at + n, block[n]);
        for (std::size_t j = k; j < m_sharedBlocks.size(); ++j)
            m_sharedBlocks[j].start += int(block.size());
        return;
    }
    BUTTONHOLDER.append(block);
}

QString pageAndEventsWarning(const QString& button, const QString& page)
{
    return QStringLiteral(
               "%1 switches to page %2 and has events: a button that switches pages without "
               "closing the dialog never sends its click to the server, so the events will not run")
        .arg(button, page);
}

QStringList memoLines(const QString& value)
{
    if (!value.contains(QLatin1Char('\r')) && !value.contains(QLatin1Char('\n')))
        return {value};
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = value.size();
    for (qsizetype k = 0; k < n; ++k) {
        const QChar c = value[k];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(value.mid(start, k - start));
        if (c == QLatin1Char('\r') && k + 1 < n && value[k + 1] == QLatin1Char('\n'))
            ++k;
        start = k + 1;
    }
    lines.append(value.mid(start));
    return lines;
}

QString scriptText(const QStringList& memo)
{
    qsizetype size = 0;
    for (const QString& line : memo)
        size += line.size() + 2;
    QString text;
    text.reserve(size);
    for (const QString& line : memo) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return text;
}

QByteArray scriptBytes(const QStringList& memo)
{
    return scriptText(memo).toLatin1();
}

void ScriptBytes::add(const QString& line)
{
    bytes += line.toLatin1();
    bytes += "\r\n";
}

bool ScriptBytes::keepText(const QString& line)
{
    m_text += line.toLatin1();
    m_text += "\r\n";
    return true;
}

void ScriptBytes::addKeptText()
{
    bytes += m_text;
    m_text = QByteArray();
}

} // namespace morvane
