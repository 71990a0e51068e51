// Sphere script export: translates the element list into the text of a Sphere dialog
// definition, in the "55i - 99g" or "48e - 51a" dialect, line by line as the export memo holds it.
#pragma once

#include "document/element_list.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace morvane {

class ImageLibrary;

namespace sphere {
// The two dialects the "Export To Version" setting offers. The setting also takes typed
// text; any other text writes the dialog without headers, flags or event markers.
inline const QString kDialect55i = QStringLiteral("55i - 99g");
inline const QString kDialect48e = QStringLiteral("48e - 51a");
} // namespace sphere

// Where an export puts its memo lines, one at a time and in order.
class MemoSink {
public:
    virtual ~MemoSink() = default;
    virtual void add(const QString& line) = 0;
    // The text section comes after every element line. A sink that keeps a line of it
    // itself returns true, and puts the kept lines in when addKeptText is called, at the
    // section's place; otherwise the export holds them (TEXTHOLDER).
    virtual bool keepText(const QString&) { return false; }
    virtual void addKeptText() {}
};

// The memo as scriptBytes writes it (single-byte text, CR LF after every line), made as
// the lines come, so a long script is never held as a list of strings.
class ScriptBytes : public MemoSink {
public:
    void add(const QString& line) override;
    bool keepText(const QString& line) override;
    void addKeptText() override;
    QByteArray bytes;

private:
    QByteArray m_text;
};

class SphereExport {
public:
    // Writes the script for the dialog `name` (used exactly as typed, may be empty) into
    // memo, one entry per memo line; memo is cleared first. The element list is only read.
    //
    // The dialog's location record must be present, and for "55i - 99g" its misc record too:
    // the designer opens "Location on Screen" and "Misc" beforehand, the command line tool
    // supplies them from its options. A record that is still missing stops the export with
    // a message when the line that needs it is reached; a record cut short at the end of the
    // list stops it with "List index out of bounds (%d)".
    //
    // The close events record, when there is one, is written as the first events block,
    // that of button 0. In "55i - 99g" a text the server would not count as a line of the
    // text section (blank, a comment, or beginning with "[") is written inline as
    // "dtext x y hue text", so that it shifts no later text's index.
    //
    // A failure throws morvane::Error at the point where it occurs ("Cannot open file %s" for
    // a missing button description, "'%s' is not a valid integer value" for a picture or
    // description line that is no hexadecimal number, "List index out of bounds (%d)" for a
    // description of fewer than two lines); memo then holds the lines written so far.
    //
    // A list with the later kinds (document/element_kinds.h) writes them as the server's
    // commands; "48e - 51a" lacks gumppic hues, gumppictiled, the inline-text forms
    // (dhtmlgump, dcroppedtext, dtextentry, dtextentrylimited), textentrylimited and
    // tilepichue and the kinds of the game's later clients (xmfhtmlgump, xmfhtmlgumpcolor,
    // xmfhtmltok, buttontileart, tooltip), and refuses such a list before writing
    // anything, naming each element. A button with an item picture is written with its
    // own id, its events block (when it has events) under that id; the buttons numbered
    // by the export skip the ids those buttons hold.
    void run(const ElementList& DATA, const QString& version, const QString& name,
             const ImageLibrary& library, QStringList& memo);
    // The same, handing each memo line to memo as it is written (memo is not cleared).
    void run(const ElementList& DATA, const QString& version, const QString& name,
             const ImageLibrary& library, MemoSink& memo);

    // Working lists of one export, cleared at its start: the text of every `text` element in
    // list order (unless the memo keeps the text section itself), and the event marker and
    // event lines of every button that has events.
    QStringList TEXTHOLDER;
    QStringList BUTTONHOLDER;
    // The description lines of the button being written.
    QStringList BUTTONDECODER;
    // What the export left out or wrote in a form that will not work as drawn, one
    // sentence each, for the user to read beside the script; cleared at its start.
    QStringList messages;

private:
    void writeElement(const ElementList& DATA, int i, const ImageLibrary& library,
                      MemoSink& memo);
    void writeButton(const ElementList& DATA, int i, const ImageLibrary& library,
                     MemoSink& memo);
    void writeLaterElement(const ElementList& DATA, int i, MemoSink& memo);
    void writeVerbatim(const ElementList& DATA, int i, MemoSink& memo);
    void writeEventsBlock(int number, const QStringList& markers, const QString& events);
    int nextFreeButtonId();
    // Puts the text into the text section and gives its index.
    QString textIndex(const QString& text);

    MemoSink* m_memo = nullptr; // the memo of the export under way

    QString m_eventMarker; // the dialect's, followed by the button number; empty: none
    bool m_inlineOddTexts = false;
    int m_textIndex = 0;
    int m_buttonNumber = 0; // the id given last to a button numbered on export
    // The ids buttons keep and the ranges of kept markers, sorted, and how far the
    // numbering has passed them.
    std::vector<std::pair<qint64, qint64>> m_reserved;
    std::size_t m_nextReserved = 0;
    // Events blocks written so far: id or marker lines -> events text.
    QHash<QString, QString> m_writtenBlocks;
    // Shared blocks written so far: where they start in the button section, what they name.
    struct SharedBlock {
        int start;
        std::vector<std::pair<int, int>> ranges;
    };
    std::vector<SharedBlock> m_sharedBlocks;
    bool m_laterKinds = false; // the list starts with the format line
    int m_group = 0;           // the radio group the script stands in
    QString m_page;            // the page block being written
    // Description files already read in this export, by picture field. A dialog with many
    // buttons of one kind reads each file once; the cache lives for one export only, so a
    // description changed on disk is seen by the next export.
    QHash<QString, QStringList> m_descriptions;
};

// The warning for a button (named as the user knows it) that switches to a page without
// closing the dialog and has events: the client never sends such a click to the server.
QString pageAndEventsWarning(const QString& button, const QString& page);

// A value holding line breaks ("\r\n", "\r" or "\n") becomes several memo lines; a text
// without any stays one line (an empty text is one empty line).
QStringList memoLines(const QString& value);

// The memo as the export window holds it: every line ended by CR LF.
QString scriptText(const QStringList& memo);
// The same as single-byte text (Latin-1), ready to be written out.
QByteArray scriptBytes(const QStringList& memo);

} // namespace morvane
