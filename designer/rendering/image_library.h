// The image library under the base folder: DATA/ (gump pictures named by hexadecimal
// art number), DATA/buttons/ (button pictures and their ".CS" description files) and
// DATA/resizepic/ (frame previews and their nine ".bm" parts).
//
// Library names are matched without regard to letter case: each path component is
// looked up in a cached listing of its folder, so a redraw costs no directory scan.
// A field that holds a path separator or a ".." component never reaches outside the
// library folder: reads treat it as missing, writes refuse it.
//
// With a game client set, a picture the library lacks comes from the client's gump art:
// a gump picture 13BE.bmp is gump 0x13BE, part k of a frame 5054.bmp is gump 5054 + k,
// a button picture is drawn with the up art of its description file.
#pragma once

#include <QHash>
#include <QSet>
#include <QImage>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <memory>
#include <optional>

namespace morvane {

class GameClient;

enum class LibraryKind { Gumppic, Button, Resizepic };

class ImageLibrary {
public:
    // base: the base folder text, ending in "/".
    explicit ImageLibrary(QString base = QString());

    const QString& base() const { return m_base; }
    void setBase(const QString& base);

    // The folder of a kind, relative to the base: "DATA/", "DATA/buttons/", "DATA/resizepic/".
    static QString folder(LibraryKind kind);

    // Library paths as the designer names them (base + folder + field); used for
    // messages. These do no disk access.
    QString picturePath(LibraryKind kind, const QString& field) const;
    QString buttonDescriptionPath(const QString& pictureField) const; // ext -> ".CS"
    QString framePartPath(const QString& frameField, int part) const; // k + field with ".bm"

    // The name of frame part k for a frame field: the digit, then the field up to its
    // last "." followed by ".bm" (a field without "." gets ".bm" appended).
    static QString framePartName(const QString& frameField, int part);
    // A file name with its extension (the text from the last ".") replaced.
    static QString replaceExtension(const QString& name, const QString& extension);

    // The real path on disk of a library path (base + relative), each component
    // matched without regard to case; empty when it does not exist or the field would
    // reach outside the library.
    QString resolve(const QString& relativePath) const;

    // Loads a picture by content (any BMP depth Qt reads, whatever the extension).
    // Returns a null image when the file is missing or unreadable; never throws.
    QImage load(LibraryKind kind, const QString& field) const;
    QImage loadFramePart(const QString& frameField, int part) const;
    // A picture larger than the limits of picture_limits.h loads as a null image too;
    // this gives the size its file declares (an invalid size when it declares none),
    // for the message that says why. path is a real path, as resolve() gives.
    static QSize pictureSize(const QString& path);

    // The lines of a button's description file (normally two: up and down art number
    // in hexadecimal). Throws "Cannot open file %s" with the full path when missing,
    // and the same followed by the reason when it is no regular file or larger than
    // kMaxButtonDescriptionBytes.
    QStringList readButtonDescription(const QString& pictureField) const;

    // The "*.bmp" file names of a kind's folder (any case of the extension), sorted
    // without regard to case. Used by the picture picker and the importer.
    QStringList listPictures(LibraryKind kind) const;

    // New library entries. A gump picture is written as DATA/<hexName>.Bmp; a button
    // as DATA/buttons/<name>.Bmp with DATA/buttons/<name>.CS holding the two art
    // numbers, each line ended by CR LF. Pictures are always written as bitmaps.
    // Refused before anything is written: a name with a path separator, "..", a line
    // break or another control character (with a clear message), an art number that is
    // not hexadecimal ("'%s' is not a valid integer value"), and, unless replace is
    // set, an entry the library already has in any letter case (entryExistsMessage).
    // A replaced file keeps its spelling on disk. The library writes only inside its
    // base folder and never through a link: an entry that is a link or a special file
    // is refused, and so is a folder leading out of the base folder. A failed write
    // throws "Cannot create file %s"; a button's picture and description are written
    // together or, when either fails, neither changes.
    void writeGumpEntry(const QString& hexName, const QImage& picture, bool replace = false);
    void writeButtonEntry(const QString& name, const QImage& picture, const QString& upHex,
                          const QString& downHex, bool replace = false);
    // The files an entry of that name would replace, as they stand on disk relative to
    // the base folder ("DATA/buttons/ok.bmp", "DATA/buttons/OK.CS"); empty for a new name.
    QStringList existingEntry(LibraryKind kind, const QString& name) const;

    // A new button entry drawn with the client's gump `up`, for an imported button
    // whose art no library button has: DATA/buttons/"Gump <UP>".Bmp (or "Gump <UP>
    // <DOWN>" when that name is taken) with its description of up and down art. Returns
    // the picture field, or an empty text when there is no client, the client lacks the
    // gump or both names are taken. Throws "Cannot create file %s" when writing fails.
    QString addClientButton(int up, int down);

    // Forget the cached folder listings (called after the library changes on disk).
    void refresh();

    // The game client that fills in what the library lacks; null for none (then only
    // DATA/ is read, as without a client).
    void setClient(std::shared_ptr<const GameClient> client) { m_client = std::move(client); }
    const std::shared_ptr<const GameClient>& client() const { return m_client; }
    // The gump number a picture of this kind stands for in the client (for a frame,
    // the number of its part 0), or nothing when its name says none (a button without
    // a readable description, a name that is no number).
    std::optional<int> clientGump(LibraryKind kind, const QString& field) const;

private:
    struct Listing {
        bool exists = false;
        std::optional<std::filesystem::file_time_type> modified;
        QSet<QString> exact;           // names as on disk
        QHash<QString, QString> folded; // lower-case name -> name on disk
    };
    const Listing& listing(const QString& folderPath, bool rescanIfChanged) const;
    QString resolveComponent(const QString& folderPath, const QString& name) const;
    QString entryFolder(LibraryKind kind);
    QString entryFile(const QString& dir, const QString& fileName) const;
    void refuseExisting(LibraryKind kind, const QString& name, bool replace) const;
    static QImage loadFile(const QString& path);

    QImage clientPicture(std::optional<int> gump) const;

    QString m_base;
    std::shared_ptr<const GameClient> m_client;
    // Folder path on disk (ending in "/") -> its listing; filled on first use.
    mutable QHash<QString, Listing> m_listings;
};

// The most a button description file may hold: two short lines of art numbers.
inline constexpr qint64 kMaxButtonDescriptionBytes = 512;

// "The library already has DATA/buttons/OK.bmp and DATA/buttons/OK.CS".
QString entryExistsMessage(const QStringList& files);

// Refuses a text that the readers of art numbers cannot take: anything but hexadecimal
// digits without prefix (at most 7FFFFFFF) throws "'%s' is not a valid integer value"
// naming the text.
void checkHexArtNumber(const QString& text);

// Art number of a gump picture field: the final path component without its last four
// characters, read as hexadecimal ("0x" in front). Throws "'0x...' is not a valid
// integer value" when it is not hexadecimal. 13BE.bmp gives 5054.
int gumpArtNumber(const QString& pictureField);

// The gump picture of an art number, as the library names it: upper-case hexadecimal
// and ".bmp" (5054 gives 13BE.bmp).
QString gumpPictureName(int art);

// The final path component of a picture field: the text after the last backslash or
// colon (for plain file names, the whole field).
QString finalPathComponent(const QString& field);

// The picture's name as lists and scripts show it: the final path component without
// its last four characters (the extension). 5054.bmp gives 5054; a field of four
// characters or fewer gives an empty name.
QString pictureName(const QString& field);

} // namespace morvane
