// Splitting single-byte text files into lines the way every reader of the designer
// does: a line ends at CR LF, LF CR, a lone LF or a lone CR; a last line without a break is
// still a line, and a break at the very end adds no empty line.
#pragma once

#include <QByteArray>
#include <QStringList>

namespace morvane {

QStringList splitLines(const QByteArray& bytes);

} // namespace morvane
