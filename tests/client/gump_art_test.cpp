/*
 * Checks the gump reader against client files the tests write themselves, so the expected pixels
 * are known. The round-trip test sends the same pictures through each file layout and compares the
 * colours that come back. The damage tests write a sound file, patch its bytes in memory, write it
 * back and open it, then look at pictures, ids and notes. Their patches use fixed offsets into the
 * written layout, so a change in the writer must be followed here. The last two tests cover the
 * picture cache's byte limit and the order in which it drops pictures.
 */
#include "client/game_client.h"
#include "client/gump_art.h"
#include "client/gump_rows.h"
#include "client_fixture.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

using namespace morvane;
using morvane::test::readBytes;
using morvane::test::writeBytes;

namespace {

// The layouts writeForm can produce; the last three are the packed file with one writer option
// changed.
enum class Form { Pair, Packed, PackedDeflated, PackedHeaders, PackedChained };

const char* formName(Form f)
{
    switch (f) {
    case Form::Pair:
        return "pair";
    case Form::Packed:
        return "packed";
    case Form::PackedDeflated:
        return "packed deflated";
    case Form::PackedHeaders:
        return "packed with entry headers";
    case Form::PackedChained:
        return "packed over a chain of tables";
    }
    return "";
}

void writeForm(const QString& folder, Form form, const QMap<int, QImage>& gumps)
{
    test::PackedOptions o;
    switch (form) {
    case Form::Pair:
        test::writeGumpPair(folder, gumps);
        return;
    case Form::Packed:
        break;
    case Form::PackedDeflated:
        o.deflate = true;
        break;
    case Form::PackedHeaders:
        o.headerLength = 12;
        break;
    case Form::PackedChained:
        // One entry per table makes the writer link a new table for each further gump, so the
        // reader has to follow the chain to find them all.
        o.tableCapacity = 1;
        break;
    }
    test::writePackedGumps(folder, gumps, o);
}

// Compares colour only: the mask drops the alpha byte, so pictures that differ just in alpha count
// as equal. The size check comes first because it keeps pixel() inside both images.
bool samePixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF))
                return false;
    return true;
}

} // namespace

TEST(GumpRows, FifteenBitColoursWidenExactly)
{
    // The expected levels fit v * 8 + v / 4 for a 5-bit channel v: 1 gives 8, 16 gives 128 + 4 =
    // 132 and 31 gives 248 + 7 = 255. The last case sets the top bit on pure blue and expects the
    // bit to be ignored.
    const struct {
        quint16 in;
        QRgb out;
    } cases[] = {{0x0000, qRgb(0, 0, 0)},       {0x7FFF, qRgb(255, 255, 255)},     {0x7C00, qRgb(255, 0, 0)},
                 {0x03E0, qRgb(0, 255, 0)},     {0x001F, qRgb(0, 0, 255)},         {0x0421, qRgb(8, 8, 8)},
                 {0x4210, qRgb(132, 132, 132)}, {0x8000 | 0x001F, qRgb(0, 0, 255)}};
    for (const auto& c : cases)
        EXPECT_EQ(widen15(c.in), c.out) << std::hex << c.in;
    // Every 5-bit level widens to a distinct level, and widening then taking the top
    // five bits gives the level back.
    for (int v = 0; v < 32; ++v)
        EXPECT_EQ(qRed(widen15(quint16(v << 10))) >> 3, v);
}

TEST(GumpArt, PixelsComeBackExactlyInEveryForm)
{
    const QMap<int, QImage> gumps = test::sampleGumps();
    for (Form form :
         {Form::Pair, Form::Packed, Form::PackedDeflated, Form::PackedHeaders, Form::PackedChained}) {
        SCOPED_TRACE(formName(form));
        QTemporaryDir dir;
        writeForm(dir.path(), form, gumps);
        GumpArt art;
        ASSERT_TRUE(art.open(dir.path()));
        EXPECT_EQ(art.form(), form == Form::Pair ? GumpArt::Form::Pair : GumpArt::Form::Packed);
        // The ids come back in ascending order and include both ends of the range, 0 and 0xFFFF;
        // 0x10000 below is the first number past it.
        EXPECT_EQ(art.ids(), (std::vector<int>{0, 7, 0x13BE, 0xFFFF}));
        for (auto it = gumps.begin(); it != gumps.end(); ++it) {
            EXPECT_TRUE(art.contains(it.key()));
            const QImage got = art.picture(it.key());
            EXPECT_TRUE(samePixels(got, it.value())) << it.key();
            // Twice: the second comes from the cache and is the same.
            EXPECT_TRUE(samePixels(art.picture(it.key()), it.value())) << it.key();
        }
        // An absent or out-of-range id gives a null picture without a note, because notes are kept
        // for damaged entries.
        EXPECT_FALSE(art.contains(1));
        EXPECT_TRUE(art.picture(1).isNull());
        EXPECT_TRUE(art.picture(-1).isNull());
        EXPECT_TRUE(art.picture(0x10000).isNull());
        EXPECT_TRUE(art.takeProblems().isEmpty());
    }
}

TEST(GumpArt, PackedFormWinsAndNamesAreMatchedInAnyCase)
{
    QTemporaryDir dir;
    // The last argument sizes the index at 100 entries. entryCount reports that size further down,
    // although only gump 5 is present.
    test::writeGumpPair(dir.path(), {{5, test::gumpPicture(2, 2, 9)}}, 100);
    test::writePackedGumps(dir.path(), {{6, test::gumpPicture(3, 3, 8)}});
    QFile::rename(dir.filePath("gumpartLegacyMUL.uop"), dir.filePath("GUMPARTLEGACYMUL.UOP"));
    GumpArt art;
    ASSERT_TRUE(art.open(dir.path()));
    EXPECT_EQ(art.form(), GumpArt::Form::Packed);
    EXPECT_EQ(art.fileName(), "GUMPARTLEGACYMUL.UOP");
    EXPECT_TRUE(art.contains(6));
    EXPECT_FALSE(art.contains(5));

    // The same reader is opened again: nothing of the packed file may remain, so gump 5 is now the
    // only id.
    QFile::remove(dir.filePath("GUMPARTLEGACYMUL.UOP"));
    ASSERT_TRUE(art.open(dir.path()));
    EXPECT_EQ(art.form(), GumpArt::Form::Pair);
    EXPECT_EQ(art.entryCount(), 100);
    EXPECT_EQ(art.ids(), std::vector<int>{5});

    QTemporaryDir empty;
    // A failed open also clears the reader, which still had the pair open until here.
    EXPECT_FALSE(art.open(empty.path()));
    EXPECT_EQ(art.form(), GumpArt::Form::None);
    EXPECT_FALSE(art.open(QString()));
}

namespace {

// Little-endian patches of a written client file.
void patch32(QByteArray& b, qint64 at, quint32 v)
{
    // The caller must keep at + 4 within the buffer; the position needs no alignment.
    qToLittleEndian<quint32>(v, b.data() + at);
}
void patch64(QByteArray& b, qint64 at, quint64 v)
{
    qToLittleEndian<quint64>(v, b.data() + at);
}
quint32 read32(const QByteArray& b, qint64 at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}
quint64 read64(const QByteArray& b, qint64 at)
{
    return qFromLittleEndian<quint64>(b.constData() + at);
}

// The written packed file holds the gumps in ascending order, one entry each, in the
// first table: entry i at table + 12 + 34 i.
qint64 packedEntry(const QByteArray& file, int i)
{
    // The 64-bit value at byte 12 of the file is the position of the first table. A table begins
    // with a 4-byte count and an 8-byte link to the next one, which are the 12 bytes skipped here.
    // Entry 1 therefore starts 12 + 34 = 46 bytes after the table.
    return qint64(read64(file, 12)) + 12 + 34 * i;
}

// One way to damage an entry. The packed and deflate flags choose which files are written before
// damage is called; for the packed form its art argument is empty, as everything sits in one file.
struct BadCase {
    const char* name;
    bool packed;
    bool deflate;
    // Damages the bytes of the file (index for the pair form) for the gump in slot 1.
    std::function<void(QByteArray& file, QByteArray& art)> damage;
    bool opens = true;
};

} // namespace

TEST(GumpArt, DamagedEntriesGiveAMissingPictureNotedOnce)
{
    // Gumps 3 (slot 0) and 4 (slot 1); each case damages gump 4.
    const QMap<int, QImage> gumps{{3, test::gumpPicture(5, 4, 11)}, {4, test::gumpPicture(6, 5, 12)}};
    const QByteArray rows4 = test::gumpRows(gumps[4]);
    // Index records of the pair are 12 bytes, so gump 4 starts at byte 48: offset at +0, length at
    // +4, and at +8 a word with the width in the high half and the height in the low one. A packed
    // entry has its data offset at +0, header length at +8, stored length at +12, unpacked length
    // at +16 and compression at +32.
    const BadCase cases[] = {
        {"pair: offset past the end", false, false,
         [](QByteArray& idx, QByteArray& art) { patch32(idx, 4 * 12, quint32(art.size()) + 10); }},
        {"pair: offset near 2^31", false, false,
         [](QByteArray& idx, QByteArray&) { patch32(idx, 4 * 12, 0x7FFFFFF0u); }},
        {"pair: length past the end", false, false,
         [](QByteArray& idx, QByteArray&) { patch32(idx, 4 * 12 + 4, 0x7FFFFFFFu); }},
        {"pair: width 0", false, false, [](QByteArray& idx, QByteArray&) { patch32(idx, 4 * 12 + 8, 5); }},
        {"pair: height 0", false, false,
         [](QByteArray& idx, QByteArray&) { patch32(idx, 4 * 12 + 8, 6u * 65536u); }},
        {"pair: height above 4096", false, false,
         [](QByteArray& idx, QByteArray&) { patch32(idx, 4 * 12 + 8, 6u * 65536u + 4097u); }},
        {"pair: width above 4096 with a short entry", false, false,
         [](QByteArray& idx, QByteArray&) { patch32(idx, 4 * 12 + 8, 0xFFFF0005u); }},
        {"pair: row start outside the entry", false, false,
         [](QByteArray& idx, QByteArray& art) { patch32(art, read32(idx, 4 * 12) + 4 * 2, 0x10000000u); }},
        {"pair: row start inside the row table", false, false,
         [](QByteArray& idx, QByteArray& art) { patch32(art, read32(idx, 4 * 12) + 4 * 2, 1); }},
        {"pair: run longer than the row", false, false,
         [](QByteArray& idx, QByteArray& art) {
             // The first run of row 0 claims the whole width and more.
             const qint64 at = read32(idx, 4 * 12) + qint64(read32(art, read32(idx, 4 * 12))) * 4;
             // Row starts count 4-byte units from the start of the entry, hence the * 4 above.
             // Bytes 2 and 3 of a run are its length, low byte first, so this claims 7 pixels in a
             // row that is 6 wide.
             art[at + 2] = char(7);
             art[at + 3] = char(0);
         }},
        {"packed: data offset past the end", true, false,
         [](QByteArray& f, QByteArray&) { patch64(f, packedEntry(f, 1), quint64(f.size()) + 1); }},
        {"packed: data offset near 2^63", true, false,
         [](QByteArray& f, QByteArray&) { patch64(f, packedEntry(f, 1), 0x7FFFFFFFFFFFFFF0ull); }},
        {"packed: header length pushes the data past the end", true, false,
         [](QByteArray& f, QByteArray&) { patch32(f, packedEntry(f, 1) + 8, 0x7FFFFFFFu); }},
        {"packed: stored length past the end", true, false,
         [](QByteArray& f, QByteArray&) { patch32(f, packedEntry(f, 1) + 12, 0xFFFFFFF0u); }},
        {"packed: lengths disagree on a stored entry", true, false,
         [](QByteArray& f, QByteArray&) {
             // A stored entry is not compressed, so its two lengths have to be equal; adding 4 to
             // one of them breaks that.
             patch32(f, packedEntry(f, 1) + 16, read32(f, packedEntry(f, 1) + 16) + 4);
         }},
        {"packed: width 0", true, false,
         [](QByteArray& f, QByteArray&) { patch32(f, qint64(read64(f, packedEntry(f, 1))), 0); }},
        {"packed: height above 4096", true, false,
         [](QByteArray& f, QByteArray&) { patch32(f, qint64(read64(f, packedEntry(f, 1))) + 4, 5000); }},
        {"packed: unknown compression", true, false,
         [](QByteArray& f, QByteArray&) { f[packedEntry(f, 1) + 32] = char(3); }},
        {"packed: deflated length claims more", true, true,
         [](QByteArray& f, QByteArray&) {
             // Deflated entries may have two different lengths, so a claim that is off by one
             // shows only when the data is unpacked.
             patch32(f, packedEntry(f, 1) + 16, read32(f, packedEntry(f, 1) + 16) + 1);
         }},
        {"packed: deflated length claims less", true, true,
         [](QByteArray& f, QByteArray&) {
             patch32(f, packedEntry(f, 1) + 16, read32(f, packedEntry(f, 1) + 16) - 1);
         }},
        {"packed: deflated length claims 4 GB", true, true,
         [](QByteArray& f, QByteArray&) { patch32(f, packedEntry(f, 1) + 16, 0xFFFFFFFFu); }},
        {"packed: deflated data damaged", true, true,
         [](QByteArray& f, QByteArray&) {
             const qint64 at = qint64(read64(f, packedEntry(f, 1)));
             // The lengths in the table still fit the file, so only unpacking can reveal this
             // damage.
             for (int k = 2; k < 8; ++k)
                 f[at + k] = char(0xA5);
         }},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        QString mainPath;
        QString artPath;
        if (c.packed) {
            test::PackedOptions o;
            o.deflate = c.deflate;
            test::writePackedGumps(dir.path(), gumps, o);
            mainPath = dir.filePath("gumpartLegacyMUL.uop");
        } else {
            test::writeGumpPair(dir.path(), gumps);
            mainPath = dir.filePath("gumpidx.mul");
            artPath = dir.filePath("gumpart.mul");
        }
        QByteArray main = readBytes(mainPath);
        QByteArray art = artPath.isEmpty() ? QByteArray() : readBytes(artPath);
        c.damage(main, art);
        writeBytes(mainPath, main);
        if (!artPath.isEmpty())
            writeBytes(artPath, art);

        GumpArt reader;
        // Damage to a single entry must not stop the file from opening; it comes to light when
        // that picture is asked for.
        ASSERT_TRUE(reader.open(dir.path()));
        EXPECT_TRUE(reader.picture(4).isNull());
        EXPECT_TRUE(reader.picture(4).isNull());
        const QStringList problems = reader.takeProblems();
        ASSERT_EQ(problems.size(), 1) << problems.join("; ").toStdString();
        EXPECT_TRUE(problems[0].startsWith(QStringLiteral("Gump 0x4 in "))) << problems[0].toStdString();
        // Taking the notes does not make the reader forget the damage: a third request is still
        // null and adds no new note.
        EXPECT_TRUE(reader.picture(4).isNull());
        EXPECT_TRUE(reader.takeProblems().isEmpty());
        // The sound neighbour still reads.
        EXPECT_TRUE(samePixels(reader.picture(3), gumps[3]));
    }
}

TEST(GumpArt, DamagedTablesEndTheIndexWithoutHanging)
{
    const QMap<int, QImage> gumps{
        {3, test::gumpPicture(5, 4, 11)}, {4, test::gumpPicture(6, 5, 12)}, {5, test::gumpPicture(2, 2, 13)}};
    // Damage past the file's start leaves it openable, with the ids reached before the damage; a
    // wrong magic or nothing after it makes open fail. The file cut 20 bytes into its first table
    // keeps the 12-byte table head and only 8 of the entry's 34 bytes, so no id is left.
    const struct {
        const char* name;
        std::function<void(QByteArray&)> damage;
        std::vector<int> ids;
        bool opens;
    } cases[] = {
        {"a chain that loops to itself",
         [](QByteArray& f) {
             // The link to the next table is at t + 4. Each table holds one entry, so gump 3 has
             // been read when the loop is met and gumps 4 and 5 are never reached.
             const qint64 t = qint64(read64(f, 12));
             patch64(f, t + 4, quint64(t));
         },
         {3},
         true},
        {"a chain that loops back to the first table",
         [](QByteArray& f) {
             // Three one-entry tables; the third points at the first.
             const qint64 t1 = qint64(read64(f, 12));
             const qint64 t2 = qint64(read64(f, t1 + 4));
             const qint64 t3 = qint64(read64(f, t2 + 4));
             // All three tables have been read by the time the chain turns back, so no id is lost;
             // what matters is that the reader stops instead of going round again.
             patch64(f, t3 + 4, quint64(t1));
         },
         {3, 4, 5},
         true},
        {"a table past the end", [](QByteArray& f) { patch64(f, 12, quint64(f.size()) + 100); }, {}, true},
        {"a table at 2^64 - 1", [](QByteArray& f) { patch64(f, 12, ~0ull); }, {}, true},
        // The count is cut to what the file holds; the misread slots name no gump, and the
        // chain goes on from the table's own link.
        {"an entry count far beyond the file",
         [](QByteArray& f) { patch32(f, qint64(read64(f, 12)), 0xFFFFFFFFu); },
         {3, 4, 5},
         true},
        {"the file cut inside the first table",
         [](QByteArray& f) { f.truncate(int(read64(f, 12)) + 20); },
         {},
         true},
        {"no magic", [](QByteArray& f) { f[0] = 'X'; }, {}, false},
        {"only the magic", [](QByteArray& f) { f.truncate(4); }, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        test::PackedOptions o;
        // Three gumps at one entry per table give the chain of three tables that the damage
        // functions walk.
        o.tableCapacity = 1;
        test::writePackedGumps(dir.path(), gumps, o);
        const QString path = dir.filePath("gumpartLegacyMUL.uop");
        QByteArray file = readBytes(path);
        c.damage(file);
        writeBytes(path, file);
        GumpArt art;
        EXPECT_EQ(art.open(dir.path()), c.opens);
        // This is checked after a failed open as well, where the list must be empty.
        EXPECT_EQ(art.ids(), c.ids);
        for (int id : c.ids)
            EXPECT_TRUE(samePixels(art.picture(id), gumps[id])) << id;
    }
}

TEST(GumpArt, DecodedPicturesStayWithinTheCacheLimit)
{
    QMap<int, QImage> gumps;
    for (int id = 0; id < 40; ++id)
        gumps.insert(id, test::gumpPicture(32, 32, quint32(id))); // 4 KiB each decoded
    QTemporaryDir dir;
    test::writeGumpPair(dir.path(), gumps);
    GumpArt art;
    ASSERT_TRUE(art.open(dir.path()));
    // A decoded 32 x 32 picture takes 32 * 32 * 4 = 4096 bytes, so ten of them fit.
    art.cache().setByteLimit(10 * 4096);
    // Going through 40 ids in order with room for ten means each picture has been dropped before
    // the second round asks for it, so that round has to decode them all anew.
    for (int round = 0; round < 2; ++round)
        for (int id = 0; id < 40; ++id) {
            EXPECT_TRUE(samePixels(art.picture(id), gumps[id]));
            EXPECT_LE(art.cache().bytes(), 10 * 4096);
        }
    EXPECT_EQ(art.cache().count(), 10);
}

TEST(PictureLru, DropsTheLeastRecentlyUsed)
{
    // Room for exactly three tiles of 10 * 10 * 4 = 400 bytes.
    PictureLru lru(3 * 400);
    const QImage tile = test::solidImage(qRgb(1, 2, 3), 10, 10); // 400 bytes
    lru.insert(1, tile);
    lru.insert(2, tile);
    lru.insert(3, tile);
    ASSERT_NE(lru.find(1), nullptr); // 1 is now the most recent: 2 is the oldest
    lru.insert(4, tile);
    EXPECT_EQ(lru.find(2), nullptr);
    EXPECT_NE(lru.find(1), nullptr);
    EXPECT_NE(lru.find(3), nullptr);
    EXPECT_NE(lru.find(4), nullptr);
    EXPECT_EQ(lru.bytes(), 1200);
    lru.insert(5, test::solidImage(0, 100, 100)); // larger than the whole limit: not held
    // The refused picture must not push others out: the three tiles are still held.
    EXPECT_EQ(lru.find(5), nullptr);
    EXPECT_EQ(lru.count(), 3);
    lru.insert(3, test::solidImage(0, 10, 20)); // replacing an entry counts its new size
    // The finds above left 1 as the oldest entry. The new picture for 3 takes 800 bytes and brings
    // the total to 1600, over the limit of 1200, so 1 is dropped and 1200 bytes remain.
    EXPECT_EQ(lru.bytes(), 1200 - 400 + 800 - 400);
}
