#include "document/project_file.h"

#include "common/atomic_file.h"
#include "common/error.h"
#include "common/text_lines.h"

#include <QFile>
#include <QFileInfo>

namespace morvane::project_file {

QStringList parse(const QByteArray& bytes)
{
    QStringList lines = splitLines(bytes);
    if (bytes.contains(kLineBreakInValue)) {
        for (QString& line : lines)
            line.replace(QLatin1Char(kLineBreakInValue), QLatin1Char('\n'));
    }
    return lines;
}

QByteArray serialize(const QStringList& lines)
{
    qsizetype size = 0;
    for (const QString& line : lines)
        size += line.size() + 2;
    QByteArray out;
    out.reserve(size);
    for (const QString& line : lines) {
        QByteArray bytes = line.toLatin1();
        if (bytes.contains('\r') || bytes.contains('\n')) {
            bytes.replace("\r\n", QByteArray(1, kLineBreakInValue));
            bytes.replace('\r', kLineBreakInValue);
            bytes.replace('\n', kLineBreakInValue);
        }
        out.append(bytes);
        out.append("\r\n", 2);
    }
    return out;
}

QStringList read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(cannotOpenFile(path));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error(cannotOpenFile(path));
    return parse(bytes);
}

void write(const QString& path, const QStringList& lines)
{
    if (!writeFileAtomically(path, serialize(lines)))
        throw Error(cannotCreateFile(path));
}

QString withDefaultExtension(const QString& path)
{
    if (QFileInfo(path).suffix().isEmpty() && !path.endsWith(QLatin1Char('.')))
        return path + kDefaultExtension;
    return path;
}

} // namespace morvane::project_file
