// Importing one dialog definition ("[DIALOG name]" with its TEXT and BUTTON sections)
// from a Sphere server script into a new element list, with the list of what was missing.
#pragma once

#include "document/element_list.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace morvane {

class ImageLibrary;

// How a run ended. Only Complete produces an element list worth taking over; every
// other kind leaves the caller's document as it is.
enum class ImportResult {
    NoFile,     // the script path names no existing file
    NoDialog,   // no line begins with the dialog's header
    Incomplete, // a section header was not found; sectionStage() says which
    Complete,   // the dialog was read (texts may still be missing, see errors())
};

class SphereImport {
public:
    // Reports the scan's progress for the Import dialog's bar: position runs from 0 to
    // maximum (the file's line count minus 1). Called a few hundred times per run at
    // most, however long the file is.
    using Progress = std::function<void(int position, int maximum)>;

    // library: where button pictures are looked up by their up art number.
    explicit SphereImport(const ImageLibrary& library);

    // Asked for a button whose up art no library button describes, with its up and down
    // art numbers: returns the picture field of a library entry made for it, or an empty
    // text to fall back on "Blue dot.bmp". Unset: always "Blue dot.bmp".
    using NewButton = std::function<QString(int up, int down)>;
    void setNewButton(NewButton newButton) { m_newButton = std::move(newButton); }

    // Imports the dialog typed as dialogName (matched without regard to letter case)
    // from the script file at scriptPath. Messages go to errors(); the new element list
    // is importList() when the result is Complete.
    //
    // Event markers ("ON=n", "ONBUTTON=n") are found in any letter case; a button whose
    // events were found gets has-events "1", blank lines closing its block are dropped.
    // A text or events text that equals a keyword of the element list is stored with a
    // blank after it, the byte 0x1F in one becomes a blank; both are listed in errors().
    //
    // A failure of the button lookup in the library throws morvane::Error with the
    // user's text ("Cannot open file %s" for a button picture without its description,
    // "'%s' is not a valid integer value" for a description whose first line is no
    // hexadecimal number, "List index out of bounds (0)" for an empty one); the run stops
    // there, result() is not Complete and importList() is empty. A script file that
    // exists but cannot be read throws "Cannot open file %s".
    ImportResult run(const QString& scriptPath, const QString& dialogName, const Progress& progress = {});

    // The same on the script's bytes (single-byte text, CR LF, LF or CR line ends).
    ImportResult runOnScript(const QByteArray& script, const QString& dialogName,
                             const Progress& progress = {});

    ImportResult result() const { return m_result; }
    // The section stage the scan reached: 0 looking for the text section, 1 for the
    // button section, 2 for the line that ends the dialog.
    int sectionStage() const { return m_stage; }
    // Indices into fileLines() of the dialog header and of the line that ends the
    // dialog; -1 when not found.
    int firstLine() const { return m_firstLine; }
    int endLine() const { return m_endLine; }

    // The new element list; meaningful only when result() is Complete.
    const ElementList& importList() const { return DATA; }
    // The Import dialog's error list, one message per entry, in the order they arose.
    const QStringList& errors() const { return m_errors; }
    // The script's lines and the dialog's text section, as read by the last run.
    const QStringList& fileLines() const { return FILEDATA; }
    const QStringList& textList() const { return ListBox2; }

    // The file name of a gump picture with this art number: upper-case hexadecimal, at
    // least four digits, leading zeros then removed, ".bmp" appended. 5054 gives
    // "13BE.bmp", 100 "64.bmp", 0 ".bmp"; a negative number is taken as its 32-bit pattern.
    static QString gumpPictureName(int artNumber);

    // The message a run that ended without a dialog adds to the error list.
    static QString resultMessage(ImportResult result, int stage, const QString& scriptPath);

private:
    void reset();
    void reportProgress(int position);
    bool findHeader(const QString& name);
    bool findSections(const QString& name);
    void readElementCommands();
    void addToCurrentPage(const QStringList& record);
    QString buttonPicture(int up, int down);
    void collectEvents();
    void fillTexts();

    const ImageLibrary& m_library;
    NewButton m_newButton;
    const Progress* m_progress = nullptr;
    int m_progressStep = 1;
    int m_progressNext = 0;

    // The script file, one entry per line.
    QStringList FILEDATA;
    // The import list: an element list of its own into which the dialog is built.
    ElementList DATA;
    // The dialog's text section; entry k is the text with text index k.
    QStringList ListBox2;
    // The lines of one button's events while they are collected.
    QStringList Memo1;
    // The lines of one library button description file.
    QStringList BUTTONDECODER;
    QStringList m_errors;

    ImportResult m_result = ImportResult::NoFile;
    int m_stage = 0;
    int m_firstLine = -1;
    int m_textHeader = -1;
    int m_buttonHeader = -1;
    int m_endLine = -1;
    int m_currentPage = 0;

    // Page blocks in creation order while the commands are read; each page has one.
    struct Block {
        int page;
        QStringList lines;
    };
    std::vector<Block> m_blocks;
    QHash<int, int> m_blockOfPage;
    // Indices into DATA of the kind lines of the button and text records, in list order.
    std::vector<int> m_buttonRecords;
    std::vector<int> m_textRecords;

    // The library's button pictures in lookup order, read lazily: a description file
    // is read at most once per run, and only as far as the lookups need.
    QStringList m_buttonPictures;
    bool m_buttonPicturesListed = false;
    int m_buttonPicturesRead = 0;
    QHash<int, QString> m_pictureOfUp;
};

} // namespace morvane
