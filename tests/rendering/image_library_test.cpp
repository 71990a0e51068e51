/*
 * Runs ImageLibrary against files written into a temporary directory: finding them by name,
 * decoding them, listing them and adding new ones. Each test that touches files builds its own
 * Library, puts bytes below its base and then asks for them by short names. Loading answers a
 * failure with a null image, while art numbers, button descriptions and refused writes answer with
 * an Error, so the tests check the two in different ways.
 */
#include "common/error.h"
#include "rendering/image_library.h"
#include "test_support.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QtEndian>
#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

using namespace morvane;
using morvane::test::readBytes;
using morvane::test::writeBytes;

namespace {

QByteArray bmp(QColor colour, int w = 3, int h = 2, QImage::Format format = QImage::Format_RGB32)
{
    return test::bmpBytes(test::solidImage(colour.rgb(), w, h).convertToFormat(format));
}

// The members are initialised in this order, and base and lib each need the one before; as they
// are destroyed in reverse, dir removes the directory last.
struct Library {
    QTemporaryDir dir;
    QString base = dir.path() + "/";
    ImageLibrary lib{base};
    // Writes past the library, as another program would, so lib can learn of the file only by
    // looking at the disk.
    void put(const QString& relative, const QByteArray& bytes) { writeBytes(base + relative, bytes); }
};

} // namespace

TEST(ImageLibrary, ArtNumbersAndNames)
{
    // The path and the extension are dropped and the rest is read as hexadecimal in either letter
    // case: 13BE is 1*4096 + 3*256 + 11*16 + 14 = 5054.
    EXPECT_EQ(gumpArtNumber("13BE.bmp"), 5054);
    EXPECT_EQ(gumpArtNumber("A3C.bmp"), 2620);
    EXPECT_EQ(gumpArtNumber("a3c.BMP"), 2620);
    EXPECT_EQ(gumpArtNumber("C:\\gumps\\13BE.bmp"), 5054);
    const struct {
        const char* field;
        const char* message;
    } bad[] = {{"ZZ.bmp", "'0xZZ' is not a valid integer value"},
               {"bmp", "'0x' is not a valid integer value"},
               {"Blue dot.bmp", "'0xBlue dot' is not a valid integer value"}};
    for (const auto& c : bad) {
        try {
            gumpArtNumber(c.field);
            FAIL() << c.field;
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
        }
    }
    EXPECT_EQ(finalPathComponent("a\\b:c.bmp"), "c.bmp");
    // The part number goes in front and the last extension gives way to .bm, which is added where
    // there is none; an earlier dot stays, as in my.frame.
    EXPECT_EQ(ImageLibrary::framePartName("5054.bmp", 0), "05054.bm");
    EXPECT_EQ(ImageLibrary::framePartName("5054", 8), "85054.bm");
    EXPECT_EQ(ImageLibrary::framePartName("my.frame.bmp", 3), "3my.frame.bm");
    ImageLibrary lib("/base/");
    EXPECT_EQ(lib.buttonDescriptionPath("Blue dot.bmp"), "/base/DATA/buttons/Blue dot.CS");
    EXPECT_EQ(lib.framePartPath("5054.bmp", 4), "/base/DATA/resizepic/45054.bm");
}

TEST(ImageLibrary, LookupsIgnoreLetterCase)
{
    Library l;
    // The names written differ in case from those asked for, in folder, base name and extension,
    // so a lookup that matched any of these exactly would fail on a case-sensitive file system.
    l.put("data/BUTTONS/Red gem.Bmp", bmp(Qt::red));
    l.put("data/BUTTONS/red GEM.cs", "FA5\r\nFA7\r\n");
    l.put("data/13BE.BMP", bmp(Qt::blue, 5, 4));
    l.put("data/ResizePic/05054.BM", bmp(Qt::green, 16, 16));

    const QImage button = l.lib.load(LibraryKind::Button, "Red gem.bmp");
    ASSERT_FALSE(button.isNull());
    EXPECT_EQ(button.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(l.lib.readButtonDescription("Red gem.bmp"), QStringList({"FA5", "FA7"}));
    EXPECT_EQ(l.lib.load(LibraryKind::Gumppic, "13be.bmp").size(), QSize(5, 4));
    // Frame parts are ordinary bitmaps whatever their extension.
    EXPECT_EQ(l.lib.loadFramePart("5054.bmp", 0).size(), QSize(16, 16));
    EXPECT_EQ(l.lib.loadFramePart("5054", 0).size(), QSize(16, 16));
    EXPECT_TRUE(l.lib.loadFramePart("5054.bmp", 1).isNull());
}

TEST(ImageLibrary, LoadsByContentAndReportsFailureAsNullImage)
{
    Library l;
    l.put("DATA/8bit.bmp", bmp(QColor(10, 20, 30), 4, 4, QImage::Format_Indexed8));
    l.put("DATA/text.bmp", "this is no bitmap");
    l.put("DATA/empty.bmp", "");
    const QImage indexed = l.lib.load(LibraryKind::Gumppic, "8bit.bmp");
    ASSERT_FALSE(indexed.isNull());
    EXPECT_EQ(indexed.pixelColor(3, 3), QColor(10, 20, 30));
    EXPECT_TRUE(l.lib.load(LibraryKind::Gumppic, "text.bmp").isNull());
    EXPECT_TRUE(l.lib.load(LibraryKind::Gumppic, "empty.bmp").isNull());
    EXPECT_TRUE(l.lib.load(LibraryKind::Gumppic, "missing.bmp").isNull());
    EXPECT_TRUE(l.lib.load(LibraryKind::Gumppic, "").isNull());
}

// A small file is read whole and decoded from memory, a large one from the file; both
// give the same picture and the same size from the header.
TEST(ImageLibrary, LoadsSmallAndLargeFilesAlike)
{
    Library l;
    const struct {
        const char* name;
        QSize size;
        QImage::Format format;
    } cases[] = {{"small.bmp", QSize(7, 3), QImage::Format_RGB32},
                 {"large.bmp", QSize(1200, 1000), QImage::Format_RGB32},   // over 4 MB
                 {"large8.bmp", QSize(2300, 2000), QImage::Format_Indexed8}}; // over 4 MB
    for (const auto& c : cases) {
        QImage picture = test::solidImage(qRgb(40, 50, 60), c.size.width(), c.size.height());
        // One pixel at the top right differs, so checking it together with the bottom left one
        // catches rows or columns read in the wrong order.
        picture.setPixel(c.size.width() - 1, 0, qRgb(200, 10, 20));
        l.put(QStringLiteral("DATA/") + c.name, test::bmpBytes(picture.convertToFormat(c.format)));
        const QImage loaded = l.lib.load(LibraryKind::Gumppic, c.name);
        ASSERT_EQ(loaded.size(), c.size) << c.name;
        EXPECT_EQ(loaded.format(), QImage::Format_RGB32) << c.name;
        EXPECT_EQ(loaded.pixel(c.size.width() - 1, 0), qRgb(200, 10, 20)) << c.name;
        EXPECT_EQ(loaded.pixel(0, c.size.height() - 1), qRgb(40, 50, 60)) << c.name;
        EXPECT_EQ(ImageLibrary::pictureSize(l.lib.resolve(QStringLiteral("DATA/") + c.name)), c.size) << c.name;
    }
}

// A bitmap read from memory reads as from its file, even where its header points past its
// end or its pixels are cut short: the same size, and no complaint from a position past
// the end. The pixels it lacks are black at every load, whatever the memory held before.
TEST(ImageLibrary, DamagedBitmapsLoadAsFromTheFile)
{
    Library l;
    const QByteArray whole = test::bmpBytes(test::solidImage(qRgb(40, 50, 60), 5, 4));
    // Bytes 10 to 13 of a bitmap's file header hold, low byte first, the offset at which the
    // pixels start. The change is made in a copy, so whole stays intact for the other cases.
    const auto withPixelsAt = [&](quint32 offset) {
        QByteArray b = whole;
        qToLittleEndian(offset, b.data() + 10);
        return b;
    };
    const struct {
        const char* name;
        QByteArray bytes;
        int rowsHeld; // bottom rows (stored first) whose pixels the file holds whole
    } cases[] = {{"past_end.bmp", withPixelsAt(quint32(whole.size()) + 100), 0},
                 {"far_past_end.bmp", withPixelsAt(3621632), 0},
                 {"cut_short.bmp", whole.left(whole.size() - 30), 2}};
    // A lambda without captures converts to the plain function pointer Qt wants, and static
    // storage lets it reach the list.
    static QStringList complaints;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { complaints.append(m); });
    for (const auto& c : cases) {
        // Cleared before the reference read too, so a message from either of the two reads fails
        // the case.
        complaints.clear();
        l.put(QStringLiteral("DATA/") + c.name, c.bytes);
        QImageReader fromFile(l.base + QStringLiteral("DATA/") + c.name, "bmp");
        const QImage expected = fromFile.read();
        // Memory the picture may be made in, left holding something else than black.
        std::vector<void*> dirty;
        // 80 bytes are 5 x 4 pixels of 4 bytes. All 64 blocks are held before the first is freed,
        // otherwise malloc could hand out the same one again and again.
        for (int k = 0; k < 64; ++k)
            dirty.push_back(std::memset(std::malloc(5 * 4 * 4), 0x5A, 5 * 4 * 4));
        for (void* block : dirty)
            std::free(block);
        const QImage loaded = l.lib.load(LibraryKind::Gumppic, c.name);
        EXPECT_EQ(loaded.isNull(), expected.isNull()) << c.name;
        ASSERT_EQ(loaded.size(), expected.size()) << c.name;
        EXPECT_EQ(complaints, QStringList()) << c.name;
        // With rowsHeld 2, rows 2 and 3 keep the colour while 0 and 1 are black; a row held in
        // part counts as lacking. With 0 the whole picture is black.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(loaded.pixel(x, y), y >= 4 - c.rowsHeld ? qRgb(40, 50, 60) : qRgb(0, 0, 0))
                    << c.name << " " << x << "," << y;
    }
    qInstallMessageHandler(previous);
}

TEST(ImageLibrary, FieldsNeverReachOutsideTheLibrary)
{
    Library l;
    // These files do exist, so a null image for a field that leads to one means the field was
    // refused. That holds even for a subfolder of DATA and for a detour back into buttons.
    l.put("secret.bmp", bmp(Qt::red));
    l.put("DATA/sub/inner.bmp", bmp(Qt::red));
    l.put("DATA/buttons/x.bmp", bmp(Qt::red));
    for (const char* field : {"../secret.bmp", "..\\secret.bmp", "sub/inner.bmp", "/etc/passwd", ".."})
        EXPECT_TRUE(l.lib.load(LibraryKind::Gumppic, field).isNull()) << field;
    EXPECT_TRUE(l.lib.load(LibraryKind::Button, "../buttons/x.bmp").isNull());
    EXPECT_TRUE(l.lib.loadFramePart("../../secret.bmp", 0).isNull());
    EXPECT_THROW(l.lib.readButtonDescription("../../x.bmp"), Error);
    for (const char* name : {"../evil", "a/b", "a\\b", "..", ""})
        EXPECT_THROW(l.lib.writeGumpEntry(QString::fromLatin1(name), QImage(2, 2, QImage::Format_RGB32)), Error) << name;
    EXPECT_THROW(l.lib.writeButtonEntry("../evil", QImage(2, 2, QImage::Format_RGB32), "1", "2"), Error);
    // Seen from DATA, ../evil would land directly in the base directory, so this looks there for a
    // file written in spite of the throw.
    EXPECT_FALSE(QFile::exists(l.base + "evil.Bmp"));
}

TEST(ImageLibrary, MissingDescriptionNamesTheFullPath)
{
    Library l;
    l.put("DATA/buttons/One line.CS", "FA5\r\n");
    // The line break at the end of the file adds no empty second entry.
    EXPECT_EQ(l.lib.readButtonDescription("One line.bmp"), QStringList({"FA5"}));
    try {
        l.lib.readButtonDescription("Nope.bmp");
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "Cannot open file " + l.base + "DATA/buttons/Nope.CS");
    }
}

TEST(ImageLibrary, NewEntriesAreFoundAtOnce)
{
    Library l;
    // Creates the folder, so that the failed lookup next has a listing to read and remember.
    l.put("DATA/buttons/Other.bmp", bmp(Qt::white));
    EXPECT_TRUE(l.lib.load(LibraryKind::Button, "Red gem.bmp").isNull()); // listings now cached

    QImage picture(6, 3, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    l.lib.writeButtonEntry("Red gem", picture, "FA5", "FA7");
    l.lib.writeGumpEntry("A3C", picture);
    EXPECT_EQ(readBytes(l.base + "DATA/buttons/Red gem.CS"), QByteArray("FA5\r\nFA7\r\n"));
    EXPECT_TRUE(QFile::exists(l.base + "DATA/buttons/Red gem.Bmp"));
    EXPECT_TRUE(QFile::exists(l.base + "DATA/A3C.Bmp"));
    EXPECT_EQ(l.lib.load(LibraryKind::Button, "Red gem.bmp").size(), QSize(6, 3));
    EXPECT_EQ(l.lib.load(LibraryKind::Gumppic, "a3c.bmp").pixelColor(0, 0), QColor(Qt::yellow));

    // A file copied into the library by hand while the designer runs is found too.
    l.put("DATA/buttons/Copied.bmp", bmp(Qt::cyan));
    EXPECT_FALSE(l.lib.load(LibraryKind::Button, "copied.BMP").isNull());

    // Writing an existing entry in other letter case, when asked to replace it, replaces
    // that file.
    l.lib.writeGumpEntry("a3c", picture, true);
    // Name filters of QDir ignore case by default, so A3C.Bmp and a3c.Bmp would both be counted,
    // and 1 means the old file was replaced.
    EXPECT_EQ(QDir(l.base + "DATA").entryList({"*.bmp"}, QDir::Files).size(), 1);
}

TEST(ImageLibrary, PicturesAreListedByKindSortedWithoutCase)
{
    Library l;
    l.put("DATA/buttons/b.BMP", bmp(Qt::white));
    l.put("DATA/buttons/A.bmp", bmp(Qt::white));
    l.put("DATA/buttons/c.Bmp", bmp(Qt::white));
    // Descriptions ending in .CS and frame parts ending in .bm must not show up in the lists,
    // while 5054.bmp beside them does.
    l.put("DATA/buttons/A.CS", "1\r\n2\r\n");
    l.put("DATA/resizepic/05054.bm", bmp(Qt::white));
    l.put("DATA/resizepic/5054.bmp", bmp(Qt::white));
    EXPECT_EQ(l.lib.listPictures(LibraryKind::Button), QStringList({"A.bmp", "b.BMP", "c.Bmp"}));
    EXPECT_EQ(l.lib.listPictures(LibraryKind::Resizepic), QStringList({"5054.bmp"}));
    // Pictures in the subfolders of DATA do not count as gumppics.
    EXPECT_EQ(l.lib.listPictures(LibraryKind::Gumppic), QStringList({}));
}
