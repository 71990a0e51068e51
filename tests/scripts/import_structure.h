// Checks that an imported element list keeps the line structure every later page walk,
// save and export relies on. Shared by the import tests and the import fuzzer.
#pragma once

#include "document/element_kinds.h"
#include "document/element_list.h"
#include "document/project_file.h"

#include <QString>
#include <QStringList>

namespace morvane::test {

// Empty when the list is well formed; otherwise what is wrong, for the failure message.
// Well formed: page blocks, each "{BOP", a decimal page number, whole element records and
// "}EOP" (after the format line when the list holds later kinds), then the dialog-wide records (LOCATION and
// MISC with two numbers, ONCLOSE with its events, EVENTBLOCKS with the blocks of no button), each at most once; no page twice; no value line equal to a
// keyword or holding the byte 0x1F; and a save and read back gives the same lines.
inline QString importStructureProblem(const QStringList& lines)
{
    QStringList pages;
    QStringList records;
    int i = hasLaterFormat(lines) ? 1 : 0;
    while (i < lines.size()) {
        if (lines[i] == kw::LOCATION || lines[i] == kw::MISC || lines[i] == kw::ONCLOSE ||
            lines[i] == kw::EVENTBLOCKS) {
            const int length = lines[i] == kw::ONCLOSE || lines[i] == kw::EVENTBLOCKS ? 2 : 3;
            if (records.contains(lines[i]))
                return QStringLiteral("record %1 twice").arg(lines[i]);
            records.append(lines[i]);
            if (i + length > lines.size())
                return QStringLiteral("record at %1 is cut short").arg(i);
            for (int k = 1; k < length; ++k) {
                const QString& value = lines[i + k];
                if (isKeyword(value) || value.contains(QLatin1Char(project_file::kLineBreakInValue)))
                    return QStringLiteral("record value line %1 reads '%2'").arg(i + k).arg(value);
                if (length == 3 && QString::number(value.toInt()) != value)
                    return QStringLiteral("record value line %1 is no number").arg(i + k);
            }
            i += length;
            continue;
        }
        if (!records.isEmpty())
            return QStringLiteral("line %1 follows the dialog-wide records").arg(i);
        if (lines[i] != kw::BOP)
            return QStringLiteral("line %1 is no block start").arg(i);
        if (i + 1 >= lines.size())
            return QStringLiteral("block at %1 has no page line").arg(i);
        bool ok = false;
        lines[i + 1].toInt(&ok);
        if (!ok || QString::number(lines[i + 1].toInt()) != lines[i + 1])
            return QStringLiteral("page line %1 reads '%2'").arg(i + 1).arg(lines[i + 1]);
        if (pages.contains(lines[i + 1]))
            return QStringLiteral("page %1 has two blocks").arg(lines[i + 1]);
        pages.append(lines[i + 1]);
        i += 2;
        while (i < lines.size() && lines[i] != kw::EOP) {
            const int length = recordLengthIn(lines, i);
            if (length == 0)
                return QStringLiteral("line %1 '%2' is no record").arg(i).arg(lines[i]);
            if (i + length > lines.size())
                return QStringLiteral("record at %1 is cut short").arg(i);
            for (int k = 1; k < length; ++k) {
                const QString& value = lines[i + k];
                if (isKeyword(value))
                    return QStringLiteral("value line %1 equals a keyword").arg(i + k);
                if (value.contains(QLatin1Char(project_file::kLineBreakInValue)))
                    return QStringLiteral("value line %1 holds 0x1F").arg(i + k);
            }
            i += length;
        }
        if (i >= lines.size())
            return QStringLiteral("last block is not closed");
        ++i;
    }
    if (project_file::parse(project_file::serialize(lines)) != lines)
        return QStringLiteral("a save and read back changes the lines");
    return QString();
}

} // namespace morvane::test
