// The lines of a script as the import reads them. A script read from a file keeps the
// file's bytes as they are (shared with whoever read them, not copied) and where each
// line ends, so a script of a few hundred thousand lines costs about its own
// size instead of a string and a list slot per line. A script already split into lines
// (an export's output, a list read once for many dialogs) is used as it is.
#pragma once

#include "common/line_breaks.h"

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>
#include <vector>

namespace morvane {

class ScriptText {
public:
    ScriptText() = default;
    // The lines of a list, shared with it.
    explicit ScriptText(const QStringList& lines);
    // The lines of a script file's bytes (single-byte text; CR LF, LF CR, LF or CR line
    // ends; a UTF-8 byte order mark at the start is no part of the first line), split as
    // every reader of the designer splits them.
    static ScriptText fromBytes(const QByteArray& bytes);

    int size() const { return m_fromBytes ? int(m_ends->size()) : int(m_lines.size()); }
    bool isEmpty() const { return size() == 0; }

    QString line(int index) const;
    // The line as a view of the list's string, or of buffer, which is given the line's
    // characters: one buffer serves a whole walk over the lines without an allocation
    // per line. The view lasts until buffer changes.
    QStringView view(int index, QString& buffer) const;
    qsizetype lineLength(int index) const;
    // The characters of lines first to end - 1, line breaks included (each break as one
    // character or two, as the script has it).
    qsizetype length(int first, int end) const;
    void appendLineTo(int index, QString& text) const;
    // Is "[" the line's first character after blanks (the start of a section)?
    bool startsSection(int index) const;

    QStringList toStringList() const;

private:
    // Where line index starts: its first line after the byte order mark, every other one
    // after the line break that ends the line before it.
    quint32 startOf(int index) const
    {
        if (index == 0)
            return m_firstStart;
        const quint32 end = endOf(index - 1);
        const char* data = m_bytes.constData();
        return end + (end + 1 < quint32(m_bytes.size()) && pairedBreak(data[end], data[end + 1]) ? 2 : 1);
    }
    QLatin1StringView bytesOf(int index) const
    {
        const quint32 start = startOf(index);
        return QLatin1StringView(m_bytes.constData() + start, qsizetype(endOf(index) - start));
    }

    bool m_fromBytes = false;
    QByteArray m_bytes;
    quint32 m_firstStart = 0;
    quint32 endOf(int index) const { return (*m_ends)[std::size_t(index)]; }

    // Where each line's characters end; shared by copies, so a script read once serves
    // the import of each of its dialogs without a copy.
    std::shared_ptr<const std::vector<quint32>> m_ends;
    QStringList m_lines;
};

} // namespace morvane
