// Project files: the element list written out one line per entry, every line ended
// by CR LF, single-byte text (each byte is one Latin-1 character and back).
//
// A value that holds line breaks (only an events text can) is kept in one file line:
// each line break inside it is written as the byte 0x1F (the ASCII unit separator),
// and 0x1F read back becomes a line break again. Files written before this rule read
// as they always did (their multi-line values split into several lines), and since
// the exchange is one-to-one, every file line without CR or LF is written back byte
// for byte.
#pragma once

#include "common/line_store.h"
#include "document/element_list.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace morvane {

namespace project_file {

inline const QString kFilter = QStringLiteral("Morvane file|*.MVN");
inline const QString kDefaultExtension = QStringLiteral(".MVN");
inline constexpr char kLineBreakInValue = '\x1f';

// Lines end at CR LF, lone LF or lone CR; a last line without a break is an entry,
// a break at the very end adds no empty entry.
QStringList parse(const QByteArray& bytes);
// The same lines kept compact (common/line_store.h); the bytes become its buffer.
LineStore parseLines(QByteArray bytes);
QByteArray serialize(const QStringList& lines);
// The same for a list in either form, without turning a compact one plain.
QByteArray serialize(const ElementList& list);

// Throws "Cannot open file %s" when the file cannot be read.
QStringList read(const QString& path);
// Reads a file the user chose as a project. Besides what read throws, a file that is no
// project at all (one holding a 0x00 byte, as every picture does, or one without a "{BOP"
// line) throws "'NAME' is not a Morvane project", NAME being the file's name.
QStringList readProject(const QString& path);
// The same, the lines kept compact (common/line_store.h) for a list that is only read.
LineStore readProjectLines(const QString& path);
QString notAProject(const QString& path);

// Throws "Cannot create file %s" when the file cannot be written. The write is
// atomic: a failure leaves an existing file as it was.
void write(const QString& path, const QStringList& lines);
void write(const QString& path, const ElementList& list);

// A name typed without an extension receives ".MVN".
QString withDefaultExtension(const QString& path);

} // namespace project_file

} // namespace morvane
