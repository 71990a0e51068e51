#include "common/profile_file.h"

#include "common/atomic_file.h"
#include "common/regular_file.h"
#include "common/error.h"
#include "common/file_limits.h"
#include "common/line_breaks.h"
#include "common/numbers.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <chrono>
#include <optional>
#include <sys/stat.h>

namespace morvane {

namespace {

// File systems keep modification times in ticks (a few milliseconds on ext4, one or two
// seconds on older ones), so two writes within one tick that leave the size alone look
// the same to stat. Parsed content is only reused once the file is older than this.
constexpr qint64 kSettledNs = 2'000'000'000;

struct Line {
    qsizetype start; // first byte
    qsizetype end;   // one past the last byte before the line break
    qsizetype next;  // first byte after the line break
};

// Lines end at the breaks of line_breaks.h; a break at the very end adds no line.
template <typename Visit>
void forEachLine(const QByteArray& bytes, Visit visit)
{
    const char* data = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < n) {
        const char c = data[i];
        if (c == '\r' || c == '\n') {
            const qsizetype next = i + 1 < n && pairedBreak(c, data[i + 1]) ? i + 2 : i + 1;
            visit(Line{start, i, next});
            i = start = next;
        } else {
            ++i;
        }
    }
    if (start < n)
        visit(Line{start, n, n});
}

QList<Line> splitLines(const QByteArray& bytes)
{
    QList<Line> lines;
    lines.reserve(bytes.count('\n') + bytes.count('\r') + 1); // no more lines than breaks, plus one
    forEachLine(bytes, [&](const Line& line) { lines.append(line); });
    return lines;
}

// New lines take the break the file already uses; a new file gets CR LF.
QByteArray lineBreakOf(const QByteArray& bytes)
{
    const qsizetype lf = bytes.indexOf('\n');
    const qsizetype cr = bytes.indexOf('\r');
    if (cr >= 0 && (lf < 0 || cr < lf))
        return cr + 1 == lf ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\r");
    if (lf >= 0)
        return lf + 1 == cr ? QByteArrayLiteral("\n\r") : QByteArrayLiteral("\n");
    return QByteArrayLiteral("\r\n");
}

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Only spaces and tabs count as blanks: the byte A0 is a character of the value.
QLatin1String trimBlanks(QLatin1String text)
{
    const char* first = text.data();
    const char* last = first + text.size();
    while (first < last && isBlank(*first))
        ++first;
    while (last > first && isBlank(last[-1]))
        --last;
    return QLatin1String(first, last);
}

template <typename Text>
bool isQuoted(const Text& text)
{
    return text.size() >= 2 && (text.front() == QLatin1Char('"') || text.front() == QLatin1Char('\'')) &&
           text.back() == text.front();
}

// A value enclosed in a pair of double or single quotes is read without them; that is
// how a value keeps blanks at its ends.
QLatin1String unquoted(QLatin1String value) { return isQuoted(value) ? value.mid(1, value.size() - 2) : value; }

// The text written for a value: quoted when reading would otherwise lose blanks at its
// ends or a pair of quotes around it, so every value reads back as written.
QString quotedForWriting(const QString& value)
{
    if (isQuoted(value) || (!value.isEmpty() && (isBlank(value.front()) || isBlank(value.back()))))
        return QLatin1Char('"') + value + QLatin1Char('"');
    return value;
}

enum class LineKind { Other, Section, Key };

// A line as the file holds it: views into the file's bytes, so looking at every line of
// a file (as each write does) makes no strings.
struct LineView {
    LineKind kind = LineKind::Other;
    QLatin1String name; // section or key name, blanks removed
    QLatin1String value;
};

// Reading and writing both see a line through this one function, so a write always
// changes the key that a read finds.
LineView look(const QByteArray& bytes, const Line& line)
{
    const QLatin1String text = trimBlanks(QLatin1String(bytes.constData() + line.start, line.end - line.start));
    LineView c;
    if (text.isEmpty() || text.front() == QLatin1Char(';'))
        return c;
    if (text.front() == QLatin1Char('[')) {
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        c.kind = LineKind::Section;
        c.name = trimBlanks(text.mid(1, close < 0 ? text.size() - 1 : close - 1));
        return c;
    }
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    if (equals < 0)
        return c;
    c.name = trimBlanks(text.left(equals));
    if (c.name.isEmpty())
        return c;
    c.kind = LineKind::Key;
    c.value = unquoted(trimBlanks(text.mid(equals + 1)));
    return c;
}

struct Classified {
    LineKind kind = LineKind::Other;
    QString name; // section or key name, blanks removed
    QString value;
};

Classified classify(const QByteArray& bytes, const Line& line)
{
    const LineView v = look(bytes, line);
    return Classified{v.kind, QString(v.name), QString(v.value)};
}

quint64 nameHash(const QString& lowerSection, const QString& lowerKey)
{
    return quint64(qHash(lowerSection, 0)) * 0x9E3779B97F4A7C15ull ^ quint64(qHash(lowerKey, 0));
}

} // namespace

// One key line: the hash of its section and key names (both in lower case), where the
// line is, and which section line it stands under.
struct KeyLine {
    quint64 hash;
    quint32 start;
    quint32 end;
    quint32 section;
};

struct ProfileSnapshot::Data {
    QByteArray bytes;
    QList<KeyLine> keys;         // by hash, then in file order
    QList<Line> sectionLines;    // in file order
};

namespace {

// The whole file, straight from its descriptor: nothing when it is missing, is no regular
// file or cannot be opened; a file over the limit throws the limit's message, and one
// that opens but cannot be read to its end "Cannot open file".
std::optional<QByteArray> readProfileBytes(const QString& path, const ProfileLimits& limits)
{
    FileRefusal why = FileRefusal::None;
    if (std::optional<QByteArray> bytes = readRegularFile(path, limits.maxBytes, &why))
        return bytes;
    if (why == FileRefusal::TooLarge)
        throw Error(fileTooLarge(path, limits.what, limits.maxBytes));
    if (why != FileRefusal::Unreadable)
        return std::nullopt;
    // A failed open and a failed read are told apart by reading through the file again.
    QFile file;
    if (openRegularFile(file, path) != FileRefusal::None)
        return std::nullopt;
    return readAtMost(file, limits.maxBytes, limits.what, path);
}

std::shared_ptr<const ProfileSnapshot::Data> parseValues(QByteArray bytes, const QString& path,
                                                         const ProfileLimits& limits)
{
    auto data = std::make_shared<ProfileSnapshot::Data>();
    data->bytes = std::move(bytes);
    // Room for every line as a key, made once: a list grown as it fills would pass
    // through copies of twice its size.
    qsizetype lineCount = 0;
    forEachLine(data->bytes, [&](const Line&) { ++lineCount; });
    data->keys.reserve(lineCount);
    QString section;
    bool inSection = false; // keys above the first section belong to none
    forEachLine(data->bytes, [&](const Line& line) {
        const LineView c = look(data->bytes, line);
        if (c.kind == LineKind::Section) {
            if (limits.maxSections > 0 && data->sectionLines.size() >= limits.maxSections)
                throw Error(tooManySections(path, limits.what, limits.maxSections));
            section = QString(c.name).toLower();
            inSection = true;
            data->sectionLines.append(line);
        } else if (c.kind == LineKind::Key && inSection) {
            data->keys.append(KeyLine{nameHash(section, QString(c.name).toLower()), quint32(line.start), quint32(line.end),
                                      quint32(data->sectionLines.size() - 1)});
        }
    });
    // A section that appears again continues the first copy, and when a key occurs more
    // than once the first one in the file counts: a stable order keeps that one first.
    std::stable_sort(data->keys.begin(), data->keys.end(),
                     [](const KeyLine& a, const KeyLine& b) { return a.hash < b.hash; });
    return data;
}

bool sameName(QLatin1String a, const QString& b) { return b.compare(a, Qt::CaseInsensitive) == 0; }

QString oneLine(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// The file bytes with one key set: its first occurrence is rewritten in place, or a
// key line is added at the end of the first section of that name, or the section is
// added at the end of the file.
void setValue(QByteArray& bytes, const ProfileValue& v)
{
    const QString section = oneLine(v.section);
    const QString key = oneLine(v.key);
    const QString value = quotedForWriting(oneLine(v.value));
    const QList<Line> lines = splitLines(bytes);

    bool inMatch = false;
    bool inFirstMatch = false;
    qsizetype insertAfter = -1; // last line of the first matching section's keys
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const LineView c = look(bytes, lines[i]);
        if (c.kind == LineKind::Section) {
            inMatch = sameName(c.name, section);
            inFirstMatch = inMatch && insertAfter < 0;
            if (inFirstMatch)
                insertAfter = i;
        } else if (c.kind == LineKind::Key && inMatch) {
            if (sameName(c.name, key)) {
                // The key keeps its spelling from the file.
                const QByteArray line = (QString(c.name) + QLatin1Char('=') + value).toLatin1();
                bytes.replace(lines[i].start, lines[i].end - lines[i].start, line);
                return;
            }
            if (inFirstMatch)
                insertAfter = i;
        }
    }

    const QByteArray lineBreak = lineBreakOf(bytes);
    const QByteArray keyLine = (key + QLatin1Char('=') + value).toLatin1();
    if (insertAfter >= 0) {
        const Line& after = lines[insertAfter];
        if (after.next == after.end) // the last line, without a break of its own
            bytes.insert(after.next, lineBreak + keyLine);
        else
            bytes.insert(after.next, keyLine + lineBreak);
        return;
    }
    if (!bytes.isEmpty() && !bytes.endsWith('\n') && !bytes.endsWith('\r'))
        bytes.append(lineBreak);
    bytes.append('[' + section.toLatin1() + ']' + lineBreak + keyLine + lineBreak);
}

qint64 nowNs()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

qint64 toNs(const struct timespec& t) { return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

} // namespace

// ---- ProfileSnapshot ----

ProfileSnapshot::ProfileSnapshot() : m_data(std::make_shared<Data>()) {}

ProfileSnapshot::ProfileSnapshot(std::shared_ptr<const Data> data) : m_data(std::move(data)) {}

qsizetype ProfileSnapshot::find(const QString& section, const QString& key) const
{
    const QString lowerSection = section.toLower();
    const QString lowerKey = key.toLower();
    const quint64 hash = nameHash(lowerSection, lowerKey);
    const auto& keys = m_data->keys;
    auto it = std::lower_bound(keys.cbegin(), keys.cend(), hash,
                               [](const KeyLine& k, quint64 h) { return k.hash < h; });
    for (; it != keys.cend() && it->hash == hash; ++it) {
        const Classified c = classify(m_data->bytes, Line{it->start, it->end, it->end});
        if (c.name.toLower() != lowerKey)
            continue;
        if (classify(m_data->bytes, m_data->sectionLines[it->section]).name.toLower() != lowerSection)
            continue;
        return it - keys.cbegin();
    }
    return -1;
}

QString ProfileSnapshot::read(const QString& section, const QString& key,
                              const QString& defaultValue) const
{
    const qsizetype k = find(section, key);
    if (k < 0)
        return defaultValue;
    const KeyLine& line = m_data->keys[k];
    return classify(m_data->bytes, Line{line.start, line.end, line.end}).value;
}

int ProfileSnapshot::readInt(const QString& section, const QString& key, int defaultValue) const
{
    return toIntDefault(read(section, key), defaultValue);
}

bool ProfileSnapshot::contains(const QString& section, const QString& key) const
{
    return find(section, key) >= 0;
}

QStringList ProfileSnapshot::sections() const
{
    QStringList names;
    QSet<QString> seen;
    for (const Line& line : m_data->sectionLines) {
        const QString name = classify(m_data->bytes, line).name.toLower();
        if (!seen.contains(name)) {
            seen.insert(name);
            names.append(name);
        }
    }
    return names;
}

QStringList ProfileSnapshot::keys(const QString& section) const
{
    const QString lowerSection = section.toLower();
    QStringList names;
    QSet<QString> seen;
    for (const KeyLine& key : m_data->keys) {
        if (classify(m_data->bytes, m_data->sectionLines[key.section]).name.toLower() != lowerSection)
            continue;
        const QString name = classify(m_data->bytes, Line{key.start, key.end, key.end}).name.toLower();
        if (!seen.contains(name)) {
            seen.insert(name);
            names.append(name);
        }
    }
    return names;
}

// ---- ProfileFile ----

bool ProfileFile::Stamp::operator==(const Stamp& o) const
{
    return device == o.device && inode == o.inode && size == o.size && modifiedNs == o.modifiedNs &&
           changedNs == o.changedNs;
}

ProfileFile::ProfileFile(QString path, ProfileLimits limits) : m_path(std::move(path)), m_limits(std::move(limits))
{
}

ProfileSnapshot ProfileFile::snapshot() const
{
    const qint64 now = nowNs(); // taken before the file is looked at
    struct stat st;
    if (::stat(QFile::encodeName(m_path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        m_cache = Cache();
        return ProfileSnapshot();
    }
    Stamp stamp;
    stamp.device = qint64(st.st_dev);
    stamp.inode = qint64(st.st_ino);
    stamp.size = qint64(st.st_size);
    stamp.modifiedNs = toNs(st.st_mtim);
    stamp.changedNs = toNs(st.st_ctim);
    if (m_cache.values && m_cache.trusted && m_cache.stamp == stamp)
        return ProfileSnapshot(m_cache.values);

    std::shared_ptr<const ProfileSnapshot::Data> previous = std::move(m_cache.values);
    m_cache = Cache();
    std::optional<QByteArray> bytes = readProfileBytes(m_path, m_limits);
    if (!bytes)
        return ProfileSnapshot();
    // The same bytes as were parsed last (a file too fresh for its stamp to be trusted, or
    // written again with what it held) give the same values; other bytes are parsed once
    // the old values are let go.
    if (previous && previous->bytes == *bytes) {
        m_cache.values = std::move(previous);
    } else {
        previous.reset();
        m_cache.values = parseValues(std::move(*bytes), m_path, m_limits);
    }
    m_cache.stamp = stamp;
    // A change made later than this read lands in a later tick only when the file was
    // already settled when we looked at it.
    m_cache.trusted = now - std::max(stamp.modifiedNs, stamp.changedNs) >= kSettledNs;
    return ProfileSnapshot(m_cache.values);
}

QString ProfileFile::read(const QString& section, const QString& key,
                          const QString& defaultValue) const
{
    return snapshot().read(section, key, defaultValue);
}

int ProfileFile::readInt(const QString& section, const QString& key, int defaultValue) const
{
    return snapshot().readInt(section, key, defaultValue);
}

void ProfileFile::write(const QString& section, const QString& key, const QString& value)
{
    write(QList<ProfileValue>{{section, key, value}});
}

void ProfileFile::write(const QList<ProfileValue>& values)
{
    m_cache = Cache();
    QByteArray bytes;
    const QFileInfo info(m_path);
    // A save renames a new file over the old one: through a link it would write a file
    // somewhere else (or create one where a dangling link points).
    if (info.isSymLink())
        throw Error(unableToWrite(m_path) +
                    QStringLiteral(": it is a link, and the designer writes only regular files"));
    if (info.exists()) {
        // Replacing the file through a new one would go around its read-only flag.
        if (!info.isFile() || !info.isWritable())
            throw Error(unableToWrite(m_path));
        std::optional<QByteArray> held = readProfileBytes(m_path, m_limits);
        if (!held)
            throw Error(unableToWrite(m_path));
        bytes = std::move(*held);
    }
    for (const ProfileValue& v : values)
        setValue(bytes, v);
    if (!writeFileAtomically(m_path, bytes))
        throw Error(unableToWrite(m_path));
}

bool ProfileFile::exists() const { return QFileInfo(m_path).isFile(); }

bool ProfileFile::remove()
{
    m_cache = Cache();
    return exists() && QFile::remove(m_path);
}

} // namespace morvane
