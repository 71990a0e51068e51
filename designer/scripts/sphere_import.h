// Importing one dialog definition of a Sphere server script ("[DIALOG name]" with its
// TEXT and BUTTON sections) into a new element list, reading the script as the server
// does, with the list of everything the designer could not hold.
#pragma once

#include "document/button_record.h"
#include "document/element_list.h"
#include "scripts/script_text.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace morvane {

class ImageLibrary;
struct ScriptSection;
class ScriptSections;

// How a run ended. Only Complete produces an element list worth taking over; every
// other kind leaves the caller's document as it is.
enum class ImportResult {
    NoFile,   // the script path names no existing file
    NoDialog, // the script has no "[DIALOG name]" section
    Complete, // the dialog was read (errors() lists what it could not hold)
};

// A dialog found in a script: its name as the header writes it, the index of its header
// line and the number of elements its import makes.
struct ScriptDialog {
    QString name;
    int line = 0;
    int elements = 0;
};

// A button whose up and down art match no library entry keeps its two art numbers in
// its picture line (document/button_record.h); it may be given a library entry of its own.
struct NewButtonEntry {
    int up = 0;
    int down = 0;
};

class SphereImport {
public:
    // Reports the scan's progress for the Import dialog's bar: position runs from 0 to
    // maximum (the file's line count minus 1). Called a few hundred times per run at
    // most, however long the file is.
    using Progress = std::function<void(int position, int maximum)>;

    // library: where button pictures are looked up by their art numbers.
    explicit SphereImport(const ImageLibrary& library);

    // Imports the dialog typed as dialogName (any letter case; blanks around it do not
    // matter) from the script file at scriptPath. Messages go to errors(); the new
    // element list is importList() when the result is Complete.
    //
    // The dialog's layout section runs to the next section header; its TEXT and BUTTON
    // sections may stand anywhere in the file, and a missing one is an empty one. The
    // position line and the flags fill the location and misc records, the close events
    // ("ON=0") the close events record; lines the designer cannot hold are listed with
    // their line number and the rest is imported.
    //
    // A button whose art pair is in no library entry keeps the two art numbers as its
    // picture, listed in newButtonEntries() and errors(); the library is not touched.
    // The caller may add entries for them with addNewButtonEntries().
    //
    // Every line the designer cannot hold as an element (script logic, expressions,
    // unknown commands, extra words) is kept as a verbatim record in its place and
    // listed as kept; buttons keep their ids, and an events block that serves several
    // ids keeps its markers (document/button_record.h); blocks that serve no button are
    // kept in the dialog's EVENTBLOCKS record.
    //
    // A failure of the button lookup in the library throws morvane::Error with the
    // user's text ("Cannot open file %s" for a button picture without its description,
    // "'%s' is not a valid integer value" for a description line that is no hexadecimal
    // number, "List index out of bounds (%d)" for a description of fewer than two lines);
    // the run stops there and importList() is empty. A script file that exists but
    // cannot be read throws "Cannot open file %s".
    ImportResult run(const QString& scriptPath, const QString& dialogName, const Progress& progress = {});

    // The same on the script's bytes (single-byte text, CR LF, LF or CR line ends, a
    // UTF-8 byte order mark skipped).
    ImportResult runOnScript(const QByteArray& script, const QString& dialogName,
                             const Progress& progress = {});

    // The same on a script already split into lines and sections, for reading many
    // dialogs of one script without reading it again for each (the lines are shared,
    // not copied).
    ImportResult runOnSections(const ScriptText& lines, const ScriptSections& sections,
                               const QString& dialogName);

    ImportResult result() const { return m_result; }
    // Indices into fileLines() of the dialog header and of the line that ends its layout
    // section (the next section header, or the line count); -1 when not found.
    int firstLine() const { return m_firstLine; }
    int endLine() const { return m_endLine; }

    // The new element list; meaningful only when result() is Complete.
    const ElementList& importList() const { return DATA; }
    // The Import dialog's error list, one message per entry, in the order they arose.
    const QStringList& errors() const { return m_errors; }
    // The script's lines and the dialog's texts (entry k has text index k), as read by
    // the last run.
    const ScriptText& fileLines() const { return FILEDATA; }
    const QStringList& textList() const { return ListBox2; }

    const std::vector<NewButtonEntry>& newButtonEntries() const { return m_newButtons; }
    // Gives every art pair of newButtonEntries() a library entry (drawn from the game
    // client when the library has one that holds the up art, else a placeholder plate
    // named by the two numbers) and points the imported buttons at it. Returns one line
    // per entry saying where it went; throws "Cannot create file %s" when one cannot be
    // written.
    QStringList addNewButtonEntries(ImageLibrary& library);

    // The file name of a gump picture with this art number: upper-case hexadecimal, at
    // least four digits, leading zeros then removed, ".bmp" appended. 5054 gives
    // "13BE.bmp", 100 "64.bmp", 0 ".bmp"; a negative number is taken as its 32-bit pattern.
    static QString gumpPictureName(int artNumber);

    // The message a run that ended without a dialog adds to the error list.
    static QString resultMessage(ImportResult result, const QString& scriptPath);

    // The dialogs of a script, in file order (none after "[EOF]").
    static std::vector<ScriptDialog> listDialogs(const QByteArray& script);
    static std::vector<ScriptDialog> listDialogs(const ScriptText& lines, const ScriptSections& sections);

    // The bytes of a script file: "No such file (%s)" when it does not exist, "Cannot
    // open file %s" when it cannot be read.
    static QByteArray readScript(const QString& scriptPath);

    // The picture of a button entry the import makes up: a plain grey plate showing the
    // two art numbers in hexadecimal, one above the other.
    static QImage buttonPlaceholder(int up, int down);

private:
    struct Block {
        int page;
        ElementList lines; // compact while every line is single-byte text
    };
    // The events blocks of the button section (defined with the import).
    struct ButtonEvents;

    void reset();
    void reportProgress(int position);
    void readTexts(const ScriptSection* section);
    void readEventBlocks(const ScriptSection* section, ButtonEvents& events);
    void readLayout(const ScriptSection& section, const ScriptSection* buttons);
    QString eventsOfButton(int id, ButtonNumber* number);
    void finishEvents(ButtonEvents& events);
    void assemble();
    void listLine(int index, const QString& why);
    void keepVerbatim(int index, const QString& why);
    ImportResult readDialog(const ScriptSections& sections, const QString& dialogName);
    template <typename... Lines> void addToCurrentPage(Lines&&... record);
    QString buttonPicture(int up, int down);

    const ImageLibrary& m_library;
    const Progress* m_progress = nullptr;
    int m_progressStep = 1;
    int m_progressNext = 0;

    // The script file, one entry per line.
    ScriptText FILEDATA;
    // The import list: an element list of its own into which the dialog is built.
    ElementList DATA;
    // The dialog's texts; entry k is the text with text index k.
    QStringList ListBox2;
    // The lines of one library button description file.
    QStringList BUTTONDECODER;
    QStringList m_errors;

    ImportResult m_result = ImportResult::NoFile;
    int m_firstLine = -1;
    int m_endLine = -1;
    int m_currentPage = 0;
    int m_group = 0;           // the radio group of the "group" line read last
    bool m_laterKinds = false; // an element of a later kind was added

    // Page blocks in creation order while the commands are read; each page has one.
    std::vector<Block> m_blocks;
    QHash<int, int> m_blockOfPage;
    // The button section while the dialog is read: its blocks are read before the
    // layout, so every button's record is whole when it is added.
    ButtonEvents* m_events = nullptr;
    // The dialog-wide records: position (when the script has a position line), flags,
    // close events.
    bool m_hasLocation = false;
    int m_locationX = 0;
    int m_locationY = 0;
    bool m_noClose = false;
    bool m_noMove = false;
    QString m_closeEvents;
    QString m_otherEvents; // blocks of no button, as read

    // The library's button pictures in lookup order, read lazily: a description file
    // is read at most once per run, and only as far as the lookups need.
    QStringList m_buttonPictures;
    bool m_buttonPicturesListed = false;
    int m_buttonPicturesRead = 0;
    QHash<quint64, QString> m_pictureOfArt;
    std::vector<NewButtonEntry> m_newButtons;
};

} // namespace morvane
