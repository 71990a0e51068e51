// Opening the files the designer reads from its library, a client folder and its
// settings: only a regular file (or a link to one) is opened. A FIFO, a device or a
// link to either would block the program or feed it without end, so it is refused
// without waiting on it; a file larger than its reader allows is refused before it is
// read.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <optional>

namespace morvane {

enum class FileRefusal { None, Missing, NotRegular, TooLarge, Unreadable };

// Opens path for reading into file (not yet open) when it is a regular file. The check
// is made on the opened file itself, so a name swapped for a FIFO in between cannot
// block the open. A reader that takes the whole file in one read opens it unbuffered,
// which spares the file its read buffer.
FileRefusal openRegularFile(QFile& file, const QString& path, QIODevice::OpenMode mode = QIODevice::ReadOnly);

// The whole content of a regular file of at most maxBytes bytes; nothing when it is
// refused, and *why says which refusal (when given).
std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes, FileRefusal* why = nullptr);

// The end of a message that says why a file was refused: "is not a regular file",
// "is larger than 512 bytes", and so on.
QString refusalReason(FileRefusal why, qint64 maxBytes = 0);

} // namespace morvane
