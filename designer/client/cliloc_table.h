// The game client's localised texts ("Cliloc.enu"): the texts that `xmfhtmlgump`,
// `xmfhtmlgumpcolor`, `xmfhtmltok` and `tooltip` name by number. The plain form is a
// 6-byte header (a 32-bit 2 and a 16-bit 1), then entries of a 32-bit number, a flag
// byte, a 16-bit length and that many bytes of UTF-8 text. Newer clients ship the file
// compressed; such a file is reported and holds no texts. The file is mapped; opening
// walks the entries once to index them, texts are decoded when asked for.
#pragma once

#include "client/mapped_file.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace morvane {

class ClilocTable {
public:
    static inline const QString kFileName = QStringLiteral("Cliloc.enu");

    enum class Form { None, Plain, Compressed };

    // Opens the folder's Cliloc.enu (name matched without regard to case). True when the
    // file is there in either form; a compressed one holds no texts and says so in
    // problem(). A damaged plain file keeps the entries before the damage.
    bool open(const QString& folder);
    void close();
    Form form() const { return m_form; }
    QString fileName() const;

    // Number of texts read.
    int count() const { return int(m_entries.size()); }
    // The text of a number; nothing when the file lacks it (or holds no texts).
    std::optional<QString> text(quint32 number) const;

    // What was wrong with the file, empty when nothing: "Cliloc.enu is compressed; its
    // numbers are drawn instead of its texts", or "Cliloc.enu is damaged at byte 1234
    // (an entry runs past the end of the file); 56 texts were read".
    const QString& problem() const { return m_problem; }
    // The problem once per opening, as soon as a text has been asked for (so drawing a
    // page that names none says nothing); empty otherwise.
    QStringList takeProblems() const;
    // The file was rewritten, replaced or removed since it was opened.
    bool changedOnDisk() const { return m_file.changedOnDisk(); }

private:
    struct Entry {
        quint32 number;
        quint32 offset; // of the text's first byte
        quint16 length;
    };
    void index();

    MappedFile m_file;
    Form m_form = Form::None;
    std::vector<Entry> m_entries; // sorted by number, one per number (the first in the file)
    QString m_problem;
    mutable bool m_asked = false;
    mutable bool m_told = false;
};

// A localised text with its arguments put in: "~1_NAME~" takes the first argument,
// "~2_AMOUNT~" the second and so on; a placeholder without its argument is left as it
// stands. arguments is the argument text of an `xmfhtmltok` line: the arguments separated
// by tabs, the whole optionally between "@" signs.
QString fillClilocArguments(const QString& text, const QString& arguments);

} // namespace morvane
