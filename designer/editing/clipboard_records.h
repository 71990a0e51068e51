// What Copy puts on the clipboard and Paste takes from it: the designer's own records
// (under their own MIME type) and, as plain text, the same elements as Sphere script,
// so a text editor receives script and script lines from a text editor become elements.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace morvane {

class ImageLibrary;

inline const QString kRecordsMimeType = QStringLiteral("application/x-morvane-records");

// The records at these indices of the list, in list order.
QList<QStringList> recordsAt(const QStringList& lines, const QList<int>& records);

// The records as the clipboard holds them: one line each, the format line first when
// any record is of a later kind (single-byte text, LF line ends).
QByteArray recordsPayload(const QList<QStringList>& records);
// The records of such a payload; lines that make no whole record are left out.
QList<QStringList> recordsFromPayload(const QByteArray& payload);

// The records as a Sphere dialog script (the "55i - 99g" dialect), CR LF line ends;
// empty when the export refuses them (a button without its description, say).
QString recordsScript(const QList<QStringList>& records, const ImageLibrary& library);

// The elements of script text: a whole dialog (its first one), or layout lines alone,
// read as the import reads a dialog. What the import could not read goes to messages.
QList<QStringList> recordsFromScript(const QString& text, const ImageLibrary& library, QStringList& messages);

} // namespace morvane
