#include "editing/clipboard_records.h"

#include "common/error.h"
#include "common/text_lines.h"
#include "document/element_kinds.h"
#include "document/element_list.h"
#include "scripts/sphere_export.h"
#include "scripts/sphere_import.h"

namespace morvane {

namespace {

bool anyLaterKind(const QList<QStringList>& records)
{
    for (const QStringList& r : records)
        if (laterKind(r.value(0)))
            return true;
    return false;
}

// Every whole element record of a list, in list order.
QList<QStringList> recordsOf(const QStringList& lines)
{
    QList<QStringList> out;
    for (int i = 0; i < lines.size();) {
        const int length = recordLengthIn(lines, i);
        if (length > 0 && i + length <= lines.size()) {
            out.append(lines.mid(i, length));
            i += length;
        } else {
            ++i;
        }
    }
    return out;
}

} // namespace

QList<QStringList> recordsAt(const QStringList& lines, const QList<int>& records)
{
    QList<int> sorted = records;
    std::sort(sorted.begin(), sorted.end());
    // An element goes with its tooltips, each of them a record of its own after it.
    QStringList picked;
    if (hasLaterFormat(lines))
        picked.append(kw::FORMAT2); // so the later kinds read as kinds
    int coveredTo = -1;
    for (int r : sorted) {
        if (r < coveredTo || r < 0 || r >= lines.size())
            continue;
        const int span = elementSpanIn(lines, r);
        if (span > 0 && r + span <= lines.size()) {
            picked += lines.mid(r, span);
            coveredTo = r + span;
        }
    }
    return recordsOf(picked);
}

QByteArray recordsPayload(const QList<QStringList>& records)
{
    QStringList lines;
    if (anyLaterKind(records))
        lines.append(kw::FORMAT2);
    for (const QStringList& r : records)
        lines += r;
    return lines.join(QLatin1Char('\n')).toLatin1();
}

QList<QStringList> recordsFromPayload(const QByteArray& payload)
{
    // Records hold no line breaks, so every line of the payload is one line of a record.
    return recordsOf(QString::fromLatin1(payload).split(QLatin1Char('\n')));
}

QString recordsScript(const QList<QStringList>& records, const ImageLibrary& library)
{
    QStringList lines;
    if (anyLaterKind(records))
        lines.append(kw::FORMAT2);
    lines << kw::BOP << QStringLiteral("0");
    for (const QStringList& r : records)
        lines += r;
    lines << kw::EOP << kw::LOCATION << QStringLiteral("0") << QStringLiteral("0") << kw::MISC
          << QStringLiteral("0") << QStringLiteral("0");
    SphereExport exporter;
    QStringList memo;
    try {
        exporter.run(ElementList(lines), sphere::kDialect55i, QStringLiteral("clipboard"), library, memo);
    } catch (const Error&) {
        return {};
    }
    return scriptText(memo);
}

QList<QStringList> recordsFromScript(const QString& text, const ImageLibrary& library, QStringList& messages)
{
    QByteArray script = text.toLatin1();
    QString name;
    const std::vector<ScriptDialog> dialogs = SphereImport::listDialogs(script);
    if (dialogs.empty()) {
        // Layout lines alone: read as the layout of a dialog of their own.
        name = QStringLiteral("clipboard");
        script.prepend("[DIALOG clipboard]\r\n");
    } else {
        name = dialogs.front().name;
    }
    SphereImport import(library);
    if (import.runOnScript(script, name) != ImportResult::Complete) {
        messages = import.errors();
        return {};
    }
    messages = import.errors();
    return recordsOf(import.importList().lines());
}

} // namespace morvane
