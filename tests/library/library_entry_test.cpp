// Adding buttons and gump pictures to the image library from a picture file: what is
// written, what is refused, and that a refused entry leaves the library as it was.
#include "common/error.h"
#include "library/library_entry.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace morvane;
using morvane::test::readBytes;
using morvane::test::writeBytes;

namespace {

// An image library in a temporary folder of its own, which is deleted with the object. The members
// are initialised in the order they are declared, and base needs dir just as lib needs base, so
// that order must stay. The base path ends in a slash, so the tests build paths by joining
// strings.
struct Library {
    QTemporaryDir dir;
    QString base = dir.path() + "/";
    ImageLibrary lib{base};

    // A picture file outside the library, in the format its extension names.
    QString picture(const QString& name, QRgb colour, QSize size = QSize(5, 4))
    {
        const QString path = base + "in/" + name;
        // The folder "in" is beside DATA, not in it, so source pictures never show up in files().
        QDir().mkpath(base + "in");
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(path)) << name.toStdString();
        return path;
    }
    // Every file under DATA/, relative to it, with its bytes.
    QMap<QString, QByteArray> files() const
    {
        // A QMap sorts its keys, so snapshots and key lists compare equal whatever order the file
        // system lists the files in.
        QMap<QString, QByteArray> out;
        QDir data(base + "DATA");
        for (const QString& name : data.entryList(QDir::Files))
            out.insert(name, readBytes(data.filePath(name)));
        // entryList does not go into subfolders, so the buttons are read separately and marked
        // with their folder. A folder that does not exist simply gives no names.
        for (const QString& name : QDir(base + "DATA/buttons").entryList(QDir::Files))
            out.insert("buttons/" + name, readBytes(base + "DATA/buttons/" + name));
        return out;
    }
};

// Runs the action and returns the message of the Error it throws, or an empty string if it throws
// nothing. Other exceptions pass through and fail the test.
QString errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Error& e) {
        return e.message();
    }
    return QString();
}

} // namespace

TEST(LibraryEntry, ButtonWritesPictureAndDescriptionFoundOnAnyCase)
{
    Library l;
    addButtonEntry(l.lib, l.picture("gem.bmp", qRgb(200, 0, 0)), "Red gem", "13BE", "13BF");
    EXPECT_EQ(readBytes(l.base + "DATA/buttons/Red gem.CS"), QByteArray("13BE\r\n13BF\r\n"));
    // New files get the endings ".Bmp" and ".CS" after the name as typed.
    EXPECT_EQ(l.files().keys(), QStringList({"buttons/Red gem.Bmp", "buttons/Red gem.CS"}));
    // An element whose picture field is "Red gem.bmp" finds both.
    EXPECT_EQ(l.lib.load(LibraryKind::Button, "Red gem.bmp").pixel(0, 0), qRgb(200, 0, 0));
    EXPECT_EQ(l.lib.readButtonDescription("Red gem.bmp"), QStringList({"13BE", "13BF"}));

    // The same name again, in other letter case, replaces both files when asked to.
    addButtonEntry(l.lib, l.picture("other.bmp", qRgb(0, 0, 200), QSize(7, 2)), "RED GEM", "a1", "A2", true);
    // Two files and not four: the second call wrote over the files found under the other spelling
    // instead of adding "RED GEM" beside them.
    EXPECT_EQ(l.files().size(), 2);
    EXPECT_EQ(l.lib.load(LibraryKind::Button, "red gem.bmp").size(), QSize(7, 2));
    // The numbers are stored as typed: "a1" is not turned into upper case.
    EXPECT_EQ(l.lib.readButtonDescription("Red gem.bmp"), QStringList({"a1", "A2"}));
}

TEST(LibraryEntry, GumpPictureIsFoundByTheArtNumberOfAnElement)
{
    Library l;
    addGumpEntry(l.lib, l.picture("p.bmp", qRgb(0, 150, 0)), "13be");
    // The file takes the art number in the letter case given, and the lookup below still finds it
    // as "13BE.bmp".
    EXPECT_EQ(l.files().keys(), QStringList{"13be.Bmp"});
    const QImage found = l.lib.load(LibraryKind::Gumppic, "13BE.bmp");
    ASSERT_FALSE(found.isNull());
    EXPECT_EQ(found.pixel(4, 3), qRgb(0, 150, 0));
    // The ending is left out and the rest read as hexadecimal: 0x13BE is 5054.
    EXPECT_EQ(gumpArtNumber("13BE.bmp"), 5054);
}

TEST(LibraryEntry, AnotherPictureFormatIsStoredAsABitmapUnderTheBmpName)
{
    Library l;
    const QString png = l.picture("shot.png", qRgb(10, 20, 30), QSize(3, 3));
    // Makes sure that the source really is a PNG; otherwise the check for a bitmap below would
    // prove nothing.
    ASSERT_TRUE(readBytes(png).startsWith("\x89PNG"));
    addGumpEntry(l.lib, png, "A3C");
    const QByteArray written = readBytes(l.base + "DATA/A3C.Bmp");
    // "BM" opens every bitmap file, so the picture was converted and not merely copied under a new
    // name.
    EXPECT_TRUE(written.startsWith("BM"));
    EXPECT_EQ(l.lib.load(LibraryKind::Gumppic, "A3C.bmp").pixel(2, 2), qRgb(10, 20, 30));
}

TEST(LibraryEntry, RefusedEntriesWriteNothing)
{
    Library l;
    // An entry that is there before must come through every refusal unchanged.
    addButtonEntry(l.lib, l.picture("old.bmp", qRgb(1, 2, 3)), "Keep", "1", "2");
    addGumpEntry(l.lib, l.picture("old.bmp", qRgb(1, 2, 3)), "ABC");
    // The state that every refusal below is compared with, names and bytes alike.
    const QMap<QString, QByteArray> before = l.files();
    const QString good = l.picture("good.bmp", qRgb(9, 9, 9));
    const QString missing = l.base + "in/missing.bmp";
    // It has the bitmap's first two letters and the right extension, so it gets past the extension
    // check and fails only when the picture is read.
    writeBytes(l.base + "in/broken.bmp", "BM not really");
    writeBytes(l.base + "in/notes.txt", "hello");
    // One pixel over the limit of 4096 in width, while the height is far below it; the next
    // picture breaks only the height limit.
    const QString huge = l.picture("huge.png", qRgb(0, 0, 0), QSize(4097, 1));
    const QString tall = l.picture("tall.bmp", qRgb(0, 0, 0), QSize(1, 5000));
    const QString largest = l.picture("largest.png", qRgb(5, 5, 5), QSize(4096, 2));

    // Each row spoils one input and keeps the others valid, so the message can come only from that
    // one. Most rows use the name "Keep", which is already in the library, so a write that slipped
    // through would change that entry's bytes. "80000000" is 2147483648, one more than a signed
    // 32-bit integer can hold.
    const struct {
        const char* what;
        QString path, name, up, down;
        QString message; // empty: a message starting with `prefix`
        QString prefix;
    } cases[] = {
        {"empty path", "", "Keep", "5", "6", "Unknown picture file extension (.)", {}},
        {"missing file", missing, "Keep", "5", "6", "Cannot open file " + missing, {}},
        {"unknown extension",
         l.base + "in/notes.txt",
         "Keep",
         "5",
         "6",
         "Unknown picture file extension (.txt)",
         {}},
        {"no picture",
         l.base + "in/broken.bmp",
         "Keep",
         "5",
         "6",
         {},
         "The picture " + l.base + "in/broken.bmp cannot be read"},
        {"too wide",
         huge,
         "Keep",
         "5",
         "6",
         "The picture " + huge + " is 4097 by 1 pixels; a library picture can be at most 4096 by 4096 pixels",
         {}},
        {"too tall",
         tall,
         "Keep",
         "5",
         "6",
         "The picture " + tall + " is 1 by 5000 pixels; a library picture can be at most 4096 by 4096 pixels",
         {}},
        {"up not hex", good, "Keep", "13ZZ", "6", "'13ZZ' is not a valid integer value", {}},
        {"down empty", good, "Keep", "5", "", "'' is not a valid integer value", {}},
        {"prefix", good, "Keep", "0x13BE", "6", "'0x13BE' is not a valid integer value", {}},
        {"blanks", good, "Keep", " 13BE", "6", "' 13BE' is not a valid integer value", {}},
        {"sign", good, "Keep", "5", "-6", "'-6' is not a valid integer value", {}},
        {"too big", good, "Keep", "80000000", "6", "'80000000' is not a valid integer value", {}},
        {"folder in name", good, "../Keep", "5", "6", {}, "'../Keep' cannot be used as a library entry name"},
        {"empty name", good, "", "5", "6", {}, "'' cannot be used as a library entry name"},
        {"line break in name", good, "Two\nlines", "5", "6", "'Two\\nlines' cannot be used as a library entry "
         "name: it holds a line break or another control character", {}},
        {"carriage return in name", good, "Keep\r", "5", "6", {}, "'Keep\\r' cannot be used"},
    };
    for (const auto& c : cases) {
        const QString message = errorOf([&] { addButtonEntry(l.lib, c.path, c.name, c.up, c.down); });
        // A row fills either message or prefix. The prefix serves where only the start of the text
        // is fixed by the test.
        if (c.message.isEmpty())
            EXPECT_TRUE(message.startsWith(c.prefix)) << c.what << ": " << message.toStdString();
        else
            EXPECT_EQ(message, c.message) << c.what;
        // Checked after each row, so a stray write is reported with the row that caused it.
        EXPECT_EQ(l.files(), before) << c.what;
    }
    // A gump picture is named by its art number, so path parts such as ".." and "1/2" are refused
    // here too. Only the presence of an error is checked, not its text.
    for (const char* art : {"", "13ZZ", "0x13", "..", "1/2"})
        EXPECT_FALSE(errorOf([&] { addGumpEntry(l.lib, good, QString::fromLatin1(art)); }).isEmpty()) << art;
    EXPECT_EQ(l.files(), before);
    // files() looks only in DATA and DATA/buttons, so a picture written directly under the base
    // folder needs a check of its own.
    EXPECT_FALSE(QFile::exists(l.base + "Keep.Bmp"));

    // The largest picture allowed goes in.
    addGumpEntry(l.lib, largest, "7FFFFFFF");
    // The art number is at its limit as well: 7FFFFFFF is 2147483647, one below the "80000000"
    // refused for a button above.
    EXPECT_EQ(l.lib.load(LibraryKind::Gumppic, "7fffffff.bmp").size(), QSize(4096, 2));
}

TEST(LibraryEntry, AButtonIsWrittenWholeOrNotAtAll)
{
    Library l;
    const QString good = l.picture("good.bmp", qRgb(9, 9, 9));
    // The picture's place is taken by a folder: the picture cannot be written, so the
    // description must not change either.
    addButtonEntry(l.lib, good, "Blocked", "1", "2");
    // The file has to go first, since a folder cannot be made while a file has its name.
    QFile::remove(l.base + "DATA/buttons/Blocked.Bmp");
    QDir().mkpath(l.base + "DATA/buttons/Blocked.Bmp");
    // The library must see that a folder now stands where it knew a file.
    l.lib.refresh();
    // Replacing is asked for, so the refusal comes from the blocked write and not from the entry
    // being there already.
    EXPECT_TRUE(errorOf([&] { addButtonEntry(l.lib, good, "Blocked", "3", "4", true); })
                    .startsWith("Cannot create file " + l.base + "DATA/buttons/Blocked.Bmp"));
    // Still the numbers from the first call: had the description been written before the picture
    // failed, it would hold 3 and 4.
    EXPECT_EQ(readBytes(l.base + "DATA/buttons/Blocked.CS"), QByteArray("1\r\n2\r\n"));

    // The same for a new entry: no description without its picture.
    QDir().mkpath(l.base + "DATA/buttons/Fresh.bmp");
    l.lib.refresh();
    // The folder is spelled "Fresh.bmp" while a new picture would end in ".Bmp". The refusal
    // therefore also depends on the name being matched without regard to letter case.
    EXPECT_FALSE(errorOf([&] { addButtonEntry(l.lib, good, "Fresh", "3", "4", true); }).isEmpty());
    EXPECT_FALSE(QFile::exists(l.base + "DATA/buttons/Fresh.CS"));
    // And the other way round: a description that cannot be written keeps the picture out.
    QDir().mkpath(l.base + "DATA/buttons/Other.cs");
    l.lib.refresh();
    // The message gives the path as it is spelled on disk, with ".cs", not the ".CS" of a new
    // file.
    EXPECT_TRUE(errorOf([&] { addButtonEntry(l.lib, good, "Other", "3", "4", true); })
                    .startsWith("Cannot create file " + l.base + "DATA/buttons/Other.cs"));
    EXPECT_FALSE(QFile::exists(l.base + "DATA/buttons/Other.Bmp"));
    // QDir::Files leaves out the three blocking folders, so the one remaining name shows that
    // neither "Fresh" nor "Other" left a file behind.
    EXPECT_EQ(QDir(l.base + "DATA/buttons").entryList(QDir::Files), QStringList({"Blocked.CS"}));
}

// An entry the library has already, in any letter case, is refused with a message that
// names its files, and replaced only when asked; the replaced file keeps its spelling.
TEST(LibraryEntry, AnExistingEntryIsReplacedOnlyWhenAsked)
{
    Library l;
    const QString first = l.picture("first.bmp", qRgb(1, 1, 1));
    const QString second = l.picture("second.bmp", qRgb(2, 2, 2), QSize(3, 3));
    // These files are written directly so that their spelling differs from what the library would
    // choose, which lets the test see whether that spelling is kept.
    writeBytes(l.base + "DATA/9d1.bmp", readBytes(first));
    writeBytes(l.base + "DATA/buttons/OK.bmp", readBytes(first));
    writeBytes(l.base + "DATA/buttons/OK.CS", "F7\r\nF8\r\n");
    // A description without a picture: half an entry is enough to count as an existing one.
    writeBytes(l.base + "DATA/buttons/Half.cs", "1\r\n2\r\n");
    const struct {
        const char* what;
        // One call per kind of entry with only the replace flag left open, so the loop can try the
        // same entry refused and then accepted.
        std::function<void(bool replace)> add;
        QString message;
    } cases[] = {
        {"gump picture", [&](bool r) { addGumpEntry(l.lib, second, "9D1", r); },
         "The library already has DATA/9d1.bmp"},
        {"button", [&](bool r) { addButtonEntry(l.lib, second, "ok", "13BE", "13BF", r); },
         "The library already has DATA/buttons/OK.bmp and DATA/buttons/OK.CS"},
        {"button with only its description",
         [&](bool r) { addButtonEntry(l.lib, second, "HALF", "3", "4", r); },
         "The library already has DATA/buttons/Half.cs"},
    };
    for (const auto& c : cases) {
        // Taken anew for each case, because the case before has changed the library.
        const QMap<QString, QByteArray> before = l.files();
        EXPECT_EQ(errorOf([&] { c.add(false); }), c.message) << c.what;
        EXPECT_EQ(l.files(), before) << c.what;
        // An empty string from errorOf means that nothing was thrown.
        EXPECT_EQ(errorOf([&] { c.add(true); }), QString()) << c.what;
        EXPECT_NE(l.files(), before) << c.what;
    }
    // The replaced files keep their spelling, while "HALF.Bmp" is new and takes the name as typed
    // beside the old "Half.cs". Upper case sorts before lower case, which is why "OK.CS" comes
    // before "OK.bmp".
    EXPECT_EQ(l.files().keys(), QStringList({"9d1.bmp", "buttons/HALF.Bmp", "buttons/Half.cs", "buttons/OK.CS",
                                             "buttons/OK.bmp"}));
    EXPECT_EQ(l.lib.load(LibraryKind::Gumppic, "9D1.bmp").size(), QSize(3, 3));
    EXPECT_EQ(readBytes(l.base + "DATA/buttons/OK.CS"), QByteArray("13BE\r\n13BF\r\n"));
    // A name that the library does not have gives an empty list, not an error.
    EXPECT_EQ(l.lib.existingEntry(LibraryKind::Button, "new one"), QStringList());
}

// The library never writes through a link nor outside its base folder: an entry that is
// a link (to a file elsewhere, or dangling) is refused even when replacing, and so is a
// library folder that leads elsewhere; nothing outside changes or appears.
TEST(LibraryEntry, WritesNeverFollowLinksOutOfTheLibrary)
{
    // Each row sets up a link with arrange, then tries to write through it with add. The first two
    // link a single file, the last two a whole folder.
    const struct {
        const char* what;
        std::function<void(const QString& base, const QString& outside)> arrange;
        std::function<void(ImageLibrary&, const QString& picture)> add;
        QString message; // after "Cannot create file <base>"
    } cases[] = {
        {"gump entry linked to a file elsewhere",
         [](const QString& base, const QString& outside) {
             writeBytes(outside + "/victim", "precious");
             QDir().mkpath(base + "DATA");
             // QFile::link takes the target first and the link second, so the entry in DATA points
             // to the file outside.
             QFile::link(outside + "/victim", base + "DATA/9D1.Bmp");
         },
         [](ImageLibrary& lib, const QString& p) { addGumpEntry(lib, p, "9d1", true); },
         "DATA/9D1.Bmp: it is not a regular file, and the library replaces only its own regular files"},
        {"button description as a dangling link",
         [](const QString& base, const QString& outside) {
             QDir().mkpath(base + "DATA/buttons");
             // The target "created" is never made, so a write that followed the link would create
             // it in the outside folder, where the file list below would show it.
             QFile::link(outside + "/created", base + "DATA/buttons/OK.CS");
         },
         [](ImageLibrary& lib, const QString& p) { addButtonEntry(lib, p, "OK", "1", "2", true); },
         "DATA/buttons/OK.CS: it is not a regular file, and the library replaces only its own regular files"},
        {"button folder linked elsewhere",
         [](const QString& base, const QString& outside) {
             QDir().mkpath(base + "DATA");
             // The buttons folder itself is the link here, so even a new entry with an unused name
             // would land outside.
             QFile::link(outside, base + "DATA/buttons");
         },
         [](ImageLibrary& lib, const QString& p) { addButtonEntry(lib, p, "New", "1", "2"); },
         "DATA/buttons/: it leads out of the library folder %1, and the library writes nothing outside it"},
        {"DATA linked elsewhere",
         [](const QString& base, const QString& outside) { QFile::link(outside, base + "DATA"); },
         [](ImageLibrary& lib, const QString& p) { addGumpEntry(lib, p, "A1"); },
         "DATA/: it leads out of the library folder %1, and the library writes nothing outside it"},
    };
    for (const auto& c : cases) {
        // Each case needs a fresh library, because arrange puts links where the next case wants
        // real folders or none.
        Library l;
        QTemporaryDir outside;
        c.arrange(l.base, outside.path());
        l.lib.refresh();
        // Listed after arrange has run, so "victim" belongs to the expected state in the first
        // case.
        const QStringList outsideBefore = QDir(outside.path()).entryList(QDir::Files);
        const QString picture = l.picture("p.bmp", qRgb(3, 3, 3));
        // The messages about folders name the base folder a second time, and "%1" is filled in
        // with it; the other messages hold no "%1" and stay unchanged.
        EXPECT_EQ(errorOf([&] { c.add(l.lib, picture); }),
                  "Cannot create file " + l.base + QString(c.message).replace("%1", l.base))
            << c.what;
        EXPECT_EQ(QDir(outside.path()).entryList(QDir::Files), outsideBefore) << c.what;
        // The lists compare names only, so overwritten contents would go unnoticed without reading
        // the bytes.
        if (outsideBefore.contains("victim"))
            EXPECT_EQ(readBytes(outside.filePath("victim")), QByteArray("precious")) << c.what;
    }
}
