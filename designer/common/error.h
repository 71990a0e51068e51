// The one exception type of the core: what() is the exact text the user is shown.
#pragma once

#include <QString>
#include <stdexcept>

namespace morvane {

class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// The texts of the run-time services, as users know them.
QString cannotOpenFile(const QString& path);   // "Cannot open file %s"
QString cannotCreateFile(const QString& path); // "Cannot create file %s"
QString notAnInteger(const QString& text);     // "'%s' is not a valid integer value"
QString listIndexOutOfBounds(int index);       // "List index out of bounds (%d)"
QString unableToWrite(const QString& path);    // "Unable to write to %s"

} // namespace morvane
