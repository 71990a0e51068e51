// What importing a dialog and exporting it again would change, as the server reads it.
#pragma once

#include <QString>
#include <QStringList>

namespace morvane {

class ImageLibrary;
class ScriptSections;

struct RoundTrip {
    bool imported = false;
    QStringList messages;    // the import's messages
    QStringList exported;    // the script the export writes ("55i - 99g")
    QStringList differences; // "- line" / "+ line" of the two server views; empty: faithful
};

// Imports the dialog from the script's lines into a project and exports it again under
// its own name; a dialog without a position line exports at 0, 0. The library is only
// read (buttons without an entry keep their art numbers).
RoundTrip roundTrip(const QStringList& lines, const ScriptSections& sections, const QString& dialogName,
                    const ImageLibrary& library);

} // namespace morvane
