// The sections of a Sphere script as the server finds them: a section begins at a line
// whose first character (after blanks) is "[" and runs to the next such line, "[EOF]" or
// the end of the file. Dialogs are the "[DIALOG name]" sections with their "[DIALOG name TEXT]"
// and "[DIALOG name BUTTON]" companions, found anywhere in the file.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <vector>

namespace morvane {

class ScriptText;

// Which part of a dialog a "[DIALOG ...]" header opens.
enum class DialogPart { Layout, Text, Button };

struct ScriptSection {
    int header = 0; // index of the header line
    int end = 0;    // index of the next header line, or the line count
    bool isDialog = false;
    // The words after "DIALOG", lower-cased, up to "]" and before any "// comment".
    QStringList words;
    // The same words as written, joined by single blanks: the dialog's name as a list
    // shows it (for a layout section).
    QString name;
};

// The lines of a script file's bytes (single-byte text, CR LF, LF or CR line ends); a
// UTF-8 byte order mark at the start is no part of the first line.
QStringList scriptLines(const QByteArray& bytes);

class ScriptSections {
public:
    // Reports the scan: position runs from 0 to maximum (the line count minus 1).
    using Progress = std::function<void(int position)>;

    // Indexes the sections of the script's lines (see scriptLines for a byte order mark).
    explicit ScriptSections(const QStringList& lines, const Progress& progress = {});
    explicit ScriptSections(const ScriptText& lines, const Progress& progress = {});

    const std::vector<ScriptSection>& sections() const { return m_sections; }

    // The first section of the dialog typed as name (any letter case, blanks around and
    // between its words do not matter) that is the given part; nullptr when the file has
    // none. "[DIALOG  TEXT]" is the text section of the dialog with the empty name, as
    // the designer's export writes it, and the layout section of a dialog named "TEXT".
    const ScriptSection* find(const QString& name, DialogPart part) const;

    // The dialogs' layout sections in file order: every "[DIALOG ...]" section whose
    // words do not end in "TEXT" or "BUTTON" after a name.
    std::vector<const ScriptSection*> dialogs() const;

    // Does the line begin a section, that is, is "[" its first character after blanks?
    static bool isHeader(QStringView line);
    // Is it "[EOF]" (any case)? The server stops reading the script there, so nothing
    // after it belongs to any section.
    static bool isEndOfScript(QStringView line);

private:
    std::vector<ScriptSection> m_sections;
};

} // namespace morvane
