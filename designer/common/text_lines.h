// Splitting single-byte text files into lines the way every reader of the designer
// does: a line ends at CR LF, LF CR, a lone LF or a lone CR; a last line without a break is
// still a line, and a break at the very end adds no empty line.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QStringList>

namespace morvane {

QStringList splitLines(const QByteArray& bytes);

// Makes the QStrings of single-byte lines. Short lines (numbers, keywords, empty lines)
// repeat all through a file: each distinct one is made once and shared by every line that
// holds it, so a long file costs a list slot per line rather than a string per line.
class LineMaker {
public:
    QString operator()(const char* data, qsizetype length);

private:
    QHash<quint64, QString> m_shortLines;
};

} // namespace morvane
