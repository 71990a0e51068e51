#include "document/project_file.h"

#include "common/atomic_file.h"
#include "common/error.h"
#include "common/file_limits.h"
#include "common/text_lines.h"
#include "document/element_list.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace morvane::project_file {

QStringList parse(const QByteArray& bytes)
{
    // Editors that save as UTF-8 may put a byte order mark in front; it is no text.
    static const QByteArray kByteOrderMark("\xEF\xBB\xBF");
    if (bytes.startsWith(kByteOrderMark))
        return parse(bytes.mid(kByteOrderMark.size()));
    QStringList lines = splitLines(bytes);
    if (bytes.contains(kLineBreakInValue)) {
        for (QString& line : lines)
            line.replace(QLatin1Char(kLineBreakInValue), QLatin1Char('\n'));
    }
    return lines;
}

LineStore parseLines(QByteArray bytes)
{
    // As parse reads them: byte order marks dropped, 0x1F a line break inside a value.
    static const QByteArray kByteOrderMark("\xEF\xBB\xBF");
    qsizetype marks = 0;
    while (QByteArrayView(bytes).sliced(marks).startsWith(kByteOrderMark))
        marks += kByteOrderMark.size();
    if (marks > 0)
        bytes.remove(0, marks);
    LineStore lines = LineStore::fromBytes(std::move(bytes));
    lines.replaceByte(kLineBreakInValue, '\n');
    return lines;
}

namespace {

QByteArray serializeLines(ListLines lines)
{
    // One pass a line: each character becomes its byte ('?' beyond single bytes, as
    // QString::toLatin1 has it), and each line break inside a value (CR LF, a lone CR or
    // a lone LF) the byte 0x1F.
    QByteArray out;
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i];
        const qsizetype start = out.size();
        const qsizetype most = start + line.size() + 2;
        if (out.capacity() < most)
            out.reserve(std::max(most, 2 * out.capacity()));
        out.resize(most);
        char* to = out.data() + start;
        const char16_t* from = reinterpret_cast<const char16_t*>(line.constData());
        const char16_t* const end = from + line.size();
        for (; from < end; ++from) {
            const char16_t c = *from;
            if (c == u'\r' || c == u'\n') {
                *to++ = kLineBreakInValue;
                if (c == u'\r' && from + 1 < end && from[1] == u'\n')
                    ++from;
            } else {
                *to++ = c > 0xff ? '?' : char(c);
            }
        }
        *to++ = '\r';
        *to++ = '\n';
        out.resize(to - out.constData());
    }
    return out;
}

} // namespace

QByteArray serialize(const QStringList& lines)
{
    return serializeLines(lines);
}

QByteArray serialize(const ElementList& list)
{
    return serializeLines(list);
}

namespace {

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(cannotOpenFile(path));
    return readAtMost(file, kMaxProjectBytes, QStringLiteral("project"));
}

} // namespace

QStringList read(const QString& path)
{
    return parse(readBytes(path));
}

QString notAProject(const QString& path)
{
    return QStringLiteral("'%1' is not a Morvane project").arg(QFileInfo(path).fileName());
}

QStringList readProject(const QString& path)
{
    const QByteArray bytes = readBytes(path);
    // Text never holds a 0x00 byte; every page of a project starts with "{BOP".
    if (bytes.contains('\0'))
        throw Error(notAProject(path));
    QStringList lines = parse(bytes);
    if (!lines.contains(kw::BOP))
        throw Error(notAProject(path));
    return lines;
}

LineStore readProjectLines(const QString& path)
{
    QByteArray bytes = readBytes(path);
    if (bytes.contains('\0'))
        throw Error(notAProject(path));
    LineStore lines = parseLines(std::move(bytes));
    if (!lines.contains(kw::BOP))
        throw Error(notAProject(path));
    return lines;
}

void write(const QString& path, const QStringList& lines)
{
    if (!writeFileAtomically(path, serialize(lines)))
        throw Error(cannotCreateFile(path));
}

void write(const QString& path, const ElementList& list)
{
    if (!writeFileAtomically(path, serialize(list)))
        throw Error(cannotCreateFile(path));
}

QString withDefaultExtension(const QString& path)
{
    if (QFileInfo(path).suffix().isEmpty() && !path.endsWith(QLatin1Char('.')))
        return path + kDefaultExtension;
    return path;
}

} // namespace morvane::project_file
