/*
 * Builds game client files in memory, field by field with the low byte first, and saves them
 * whole. gumpRows and itemArtEntry turn a picture into entry bytes. Those go either to
 * writePacked, which files them under the hash of a generated name, or into an index and art pair,
 * where an entry's position is its number. Items are encoded beforehand by itemArtEntries, so a
 * test can alter the bytes before a writer gets them. Offsets come from the size of the growing
 * buffer, so each is taken before the data it points to is appended. save throws when a file can't
 * be written.
 */
#include "client_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cstdio>
#include <stdexcept>
#include <zlib.h>

namespace morvane::test {

namespace {

// Only the low 16 bits of v are kept. put32 and put64 build on this order, so 0xFD23EC43 goes out
// as 43 EC 23 FD.
void put16(QByteArray& b, quint32 v)
{
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}
void put32(QByteArray& b, quint32 v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
void put64(QByteArray& b, quint64 v)
{
    put32(b, quint32(v));
    put32(b, quint32(v >> 32));
}
void set32(QByteArray& b, int at, quint32 v)
{
    qToLittleEndian<quint32>(v, b.data() + at);
}
// Overwrites instead of appending: the eight bytes from at must already be in b.
void set64(QByteArray& b, int at, quint64 v)
{
    qToLittleEndian<quint64>(v, b.data() + at);
}

void save(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

// k must be 1 to 31, since 0 would shift right by 32, which is undefined for a 32-bit value. The
// calls below use 4 to 25.
std::uint32_t rotl(std::uint32_t x, int k)
{
    return (x << k) | (x >> (32 - k));
}

} // namespace

quint16 to15(QRgb p)
{
    // Each channel shrinks to 0..31, red in bits 10 to 14, green in 5 to 9, blue in 0 to 4. Pure
    // red gives 0x7C00; (7, 7, 7) gives 0, the same as black.
    return quint16(((qRed(p) >> 3) << 10) | ((qGreen(p) >> 3) << 5) | (qBlue(p) >> 3));
}

QByteArray gumpRows(const QImage& pictureIn)
{
    // RGB32 stores a pixel as one QRgb, which the cast of the scan line below relies on.
    const QImage picture = pictureIn.convertToFormat(QImage::Format_RGB32);
    const int w = picture.width();
    const int h = picture.height();
    QByteArray table;
    QByteArray runs;
    for (int y = 0; y < h; ++y) {
        // The table's own h * 4 bytes count towards the start. A run takes 4 bytes, so the
        // division is exact: with two rows and one run in the first, the starts are 2 and 3.
        put32(table, quint32((h * 4 + runs.size()) / 4));
        const QRgb* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        int x = 0;
        while (x < w) {
            const quint16 c = to15(row[x]);
            int n = 1;
            // Colours are compared after the reduction to 15 bits, so 0xFF0000 and 0xF80000 share
            // a run. The cap keeps n within its 16-bit field; a longer stretch goes on in a
            // further run.
            while (x + n < w && to15(row[x + n]) == c && n < 0xFFFF)
                ++n;
            put16(runs, c);
            put16(runs, quint32(n));
            x += n;
        }
    }
    return table + runs;
}

// Written from the published description of lookup3 as a plain loop over a zero-padded
// copy of the key: twelve bytes per round, the last round through the final mix.
std::uint64_t referenceNameHash(const QByteArray& name)
{
    const std::uint32_t length = std::uint32_t(name.size());
    // The length is part of the starting state, so a name and the same name with a zero byte added
    // start differently although their padded copies may be equal. Unsigned sums wrap, as the hash
    // needs.
    std::uint32_t a = 0xdeadbeef + length, b = a, c = a;
    if (length == 0)
        return (std::uint64_t(b) << 32) | c;
    QByteArray padded = name;
    // The outer % 12 leaves a multiple of twelve alone: 12 bytes get no padding and one round, 13
    // bytes get 11 zeros and two rounds.
    padded.append(QByteArray((12 - padded.size() % 12) % 12, '\0'));
    // char may be signed; without the step through uint8_t a byte from 0x80 up would fill the
    // upper bits with ones and spoil the word.
    auto at = [&](int i) { return std::uint32_t(std::uint8_t(padded[i])); };
    auto w = [&](int i) { return at(i) | (at(i + 1) << 8) | (at(i + 2) << 16) | (at(i + 3) << 24); };
    const int rounds = padded.size() / 12;
    for (int r = 0; r < rounds; ++r) {
        a += w(12 * r);
        b += w(12 * r + 4);
        c += w(12 * r + 8);
        // clang-format off
        if (r + 1 < rounds) {
            // Each step reads words the previous step has just changed, so neither the order nor
            // the rotation counts can be altered without changing the hash.
            a -= c; a ^= rotl(c, 4); c += b;
            b -= a; b ^= rotl(a, 6); a += c;
            c -= b; c ^= rotl(b, 8); b += a;
            a -= c; a ^= rotl(c, 16); c += b;
            b -= a; b ^= rotl(a, 19); a += c;
            c -= b; c ^= rotl(b, 4); b += a;
        } else {
            c ^= b; c -= rotl(b, 14);
            a ^= c; a -= rotl(c, 11);
            b ^= a; b -= rotl(a, 25);
            c ^= b; c -= rotl(b, 16);
            a ^= c; a -= rotl(c, 4);
            b ^= a; b -= rotl(a, 14);
            c ^= b; c -= rotl(b, 24);
        }
        // clang-format on
    }
    return (std::uint64_t(b) << 32) | c;
}

QByteArray referenceGumpName(int id)
{
    char name[64];
    // Gump 12 becomes "build/gumpartlegacymul/00000012.tga"; the hash covers every character,
    // leading zeros included.
    std::snprintf(name, sizeof name, "build/gumpartlegacymul/%08u.tga", unsigned(id));
    return QByteArray(name);
}

namespace {

// A packed file of named blobs, in the given order.
void writePacked(const QString& path, const QVector<QPair<QByteArray, QByteArray>>& named,
                 const PackedOptions& options)
{
    QByteArray file;
    file.append("MYP", 4);    // with its terminating zero
    put32(file, 5);           // version
    put32(file, 0xFD23EC43u); // signature
    put64(file, 0);           // first table, set below
    put32(file, quint32(options.tableCapacity));
    put32(file, quint32(named.size()));
    // The fields so far take 28 bytes, so 12 zeros bring the header to 40, where the first entry
    // begins.
    file.append(QByteArray(40 - file.size(), '\0'));

    struct Blob {
        QByteArray name;
        qint64 offset;
        quint32 stored, unpacked;
        quint16 compression;
    };
    QVector<Blob> blobs;
    for (const auto& [name, bytes] : named) {
        QByteArray data = bytes;
        // The offset is taken before the entry header is appended, so the data starts headerLength
        // bytes after it. The unpacked size is also fixed here, before deflating replaces data.
        Blob blob{name, file.size(), 0, quint32(data.size()), 0};
        file.append(QByteArray(options.headerLength, '\x55'));
        if (options.deflate) {
            // compressBound gives the worst case for the buffer; compress then puts the real size
            // into packedSize, and the resize cuts off the rest.
            uLongf packedSize = compressBound(uLong(data.size()));
            QByteArray packed(int(packedSize), '\0');
            compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                     reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size()));
            packed.resize(int(packedSize));
            data = packed;
            blob.compression = 1;
        }
        // Counts the bytes as stored, deflated or plain, without the entry header.
        blob.stored = quint32(data.size());
        file.append(data);
        blobs.append(blob);
    }
    // The tables, chained; the first one's offset goes into the header.
    const int capacity = qMax(1, options.tableCapacity);
    // Position of the first-table field in the header, behind three 4-byte fields.
    int previousNext = 12;
    // The test for start == 0 gives an empty set one table of unused slots. Five entries with a
    // capacity of 2 make tables of 2, 2 and 1 entries; a capacity of at least 1 keeps the loop
    // moving.
    for (int start = 0; start < blobs.size() || start == 0; start += capacity) {
        const int n = qMin(capacity, int(blobs.size()) - start);
        // Links this table from the header or the previous table, while file.size() is still the
        // table's own start. The last table's link keeps its 0, which ends the chain.
        set64(file, previousNext, quint64(file.size()));
        const int tableAt = file.size();
        put32(file, quint32(capacity));
        put64(file, 0);
        previousNext = tableAt + 4;
        for (int i = 0; i < capacity; ++i) {
            if (i < n) {
                const Blob& b = blobs[start + i];
                put64(file, quint64(b.offset));
                put32(file, quint32(options.headerLength));
                put32(file, b.stored);
                put32(file, b.unpacked);
                put64(file, referenceNameHash(b.name));
                put32(file, 0); // data hash, not checked by readers
                put16(file, b.compression);
            } else {
                // The same size as a used slot: 8 + 4 + 4 + 4 + 8 + 4 + 2 bytes.
                file.append(QByteArray(34, '\0')); // an unused slot
            }
        }
        if (n <= 0)
            break;
    }
    save(path, file);
}

// An index entry of the older pair: offset, length, extra; absent entries all ones.
void putIndexEntry(QByteArray& index, quint32 offset, quint32 length, quint32 extra)
{
    put32(index, offset);
    put32(index, length);
    put32(index, extra);
}

} // namespace

void writePackedGumps(const QString& folder, const QMap<int, QImage>& gumps, const PackedOptions& options)
{
    QVector<QPair<QByteArray, QByteArray>> named;
    for (auto it = gumps.begin(); it != gumps.end(); ++it) {
        QByteArray data;
        // The size leads the entry's data here; writeGumpPair puts it into the index instead.
        put32(data, quint32(it.value().width()));
        put32(data, quint32(it.value().height()));
        data += gumpRows(it.value());
        named.append({referenceGumpName(it.key()), data});
    }
    writePacked(QDir(folder).filePath(QStringLiteral("gumpartLegacyMUL.uop")), named, options);
}

void writeGumpPair(const QString& folder, const QMap<int, QImage>& gumps, int indexEntries)
{
    // lastKey needs a map that isn't empty. Gumps 0 and 3 alone give four entries, with 1 and 2
    // marked absent.
    const int count = qMax(indexEntries, gumps.isEmpty() ? 0 : gumps.lastKey() + 1);
    QByteArray index;
    QByteArray art;
    for (int id = 0; id < count; ++id) {
        if (!gumps.contains(id)) {
            // An absent gump still fills its 12 bytes, because the entry of a gump is found at id
            // * 12.
            put32(index, 0xFFFFFFFFu);
            put32(index, 0xFFFFFFFFu);
            put32(index, 0xFFFFFFFFu);
            continue;
        }
        const QImage& p = gumps[id];
        const QByteArray rows = gumpRows(p);
        put32(index, quint32(art.size()));
        put32(index, quint32(rows.size()));
        // Width in the upper half, height in the lower: 44 x 22 gives 0x002C0016. The height must
        // stay below 65536 or it would spill into the width.
        put32(index, quint32(p.width()) * 65536u + quint32(p.height()));
        art += rows;
    }
    save(QDir(folder).filePath(QStringLiteral("gumpidx.mul")), index);
    save(QDir(folder).filePath(QStringLiteral("gumpart.mul")), art);
}

QByteArray itemArtEntry(const QImage& pictureIn)
{
    const QImage picture = pictureIn.convertToFormat(QImage::Format_RGB32);
    const int w = picture.width();
    const int h = picture.height();
    QByteArray head;
    put32(head, 0); // flag
    put16(head, quint32(w));
    put16(head, quint32(h));
    QByteArray table;
    QByteArray lines;
    for (int y = 0; y < h; ++y) {
        put16(table, quint32(lines.size() / 2));
        const QRgb* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        int end = 0; // of the previous run
        int x = 0;
        while (x < w) {
            // The mask drops the alpha byte; opaque black is 0xFF000000 and would not compare
            // equal to 0.
            if ((row[x] & 0xFFFFFF) == 0) {
                ++x;
                continue;
            }
            int n = 0;
            while (x + n < w && (row[x + n] & 0xFFFFFF) != 0)
                ++n;
            // Two black pixels, two red, one black and one blue give (2, 2, 0x7C00, 0x7C00), (1,
            // 1, 0x001F) and the end pair: nine words, so the next line starts at 9. n is at least
            // 1 here, so a run can't look like the end pair.
            put16(lines, quint32(x - end));
            put16(lines, quint32(n));
            for (int k = 0; k < n; ++k) {
                const quint16 c = to15(row[x + k]);
                put16(lines, c == 0 ? 1 : c);
            }
            x += n;
            end = x;
        }
        put32(lines, 0); // the (0, 0) pair that ends the line
    }
    return head + table + lines;
}

QMap<int, QByteArray> itemArtEntries(const QMap<int, QImage>& items)
{
    QMap<int, QByteArray> entries;
    for (auto it = items.begin(); it != items.end(); ++it)
        entries.insert(it.key(), itemArtEntry(it.value()));
    return entries;
}

QByteArray referenceArtName(int entry)
{
    char name[64];
    std::snprintf(name, sizeof name, "build/artlegacymul/%08u.tga", unsigned(entry));
    return QByteArray(name);
}

void writePackedItems(const QString& folder, const QMap<int, QByteArray>& items, const PackedOptions& options)
{
    QVector<QPair<QByteArray, QByteArray>> named;
    // Item 5 is art entry 16389, named "build/artlegacymul/00016389.tga".
    for (auto it = items.begin(); it != items.end(); ++it)
        named.append({referenceArtName(0x4000 + it.key()), it.value()});
    writePacked(QDir(folder).filePath(QStringLiteral("artLegacyMUL.uop")), named, options);
}

void writeItemPair(const QString& folder, const QMap<int, QByteArray>& items, int indexEntries)
{
    // Item 0 alone already needs 16385 entries, since the index also covers the 0x4000 entries
    // before the items.
    const int count = qMax(indexEntries, items.isEmpty() ? 0 : 0x4000 + items.lastKey() + 1);
    QByteArray index;
    QByteArray art;
    for (int entry = 0; entry < count; ++entry) {
        const int item = entry - 0x4000;
        if (item < 0 || !items.contains(item)) {
            putIndexEntry(index, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu);
            continue;
        }
        putIndexEntry(index, quint32(art.size()), quint32(items[item].size()), 0);
        art += items[item];
    }
    save(QDir(folder).filePath(QStringLiteral("artidx.mul")), index);
    save(QDir(folder).filePath(QStringLiteral("art.mul")), art);
}

void writeHues(const QString& folder, const QVector<HueRamp>& ramps)
{
    QByteArray file;
    // Rounds up to whole groups of eight: nine ramps make two groups, no ramps an empty file.
    const int groups = (ramps.size() + 7) / 8;
    for (int g = 0; g < groups; ++g) {
        // A group is this 4-byte field and eight hues of 64 + 2 + 2 + 20 = 88 bytes, 708 in all.
        put32(file, 0);
        for (int k = 0; k < 8; ++k) {
            const int i = g * 8 + k;
            const HueRamp ramp = i < ramps.size() ? ramps[i] : HueRamp{};
            for (quint16 c : ramp)
                put16(file, c);
            // The first and last colours of the ramp are repeated behind it as separate fields.
            put16(file, ramp[0]);
            put16(file, ramp[31]);
            QByteArray name = QByteArray("Hue ") + QByteArray::number(i + 1);
            name.append(QByteArray(20 - name.size(), '\0'));
            file += name;
        }
    }
    save(QDir(folder).filePath(QStringLiteral("hues.mul")), file);
}

QByteArray clilocBytes(const QVector<ClilocEntry>& entries)
{
    QByteArray file;
    put32(file, 2);
    put16(file, 1);
    for (const ClilocEntry& e : entries) {
        put32(file, e.number);
        file.append(char(e.flag));
        // The length counts UTF-8 bytes, not characters: "é" counts as 2.
        put16(file, quint16(e.text.size()));
        file += e.text;
    }
    return file;
}

void writeCliloc(const QString& folder, const QVector<ClilocEntry>& entries)
{
    save(QDir(folder).filePath(QStringLiteral("Cliloc.enu")), clilocBytes(entries));
}

QVector<ClilocEntry> readClilocSource(const QByteArray& source)
{
    QVector<ClilocEntry> entries;
    for (QByteArray line : source.split('\n')) {
        // Dropped before the text is cut out, or files with Windows line ends would leave a
        // carriage return in every text.
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith('#'))
            continue;
        const qsizetype tab = line.indexOf('\t');
        bool ok = false;
        // Without a tab, or with one in the first column, ok stays false and the line is refused,
        // as it is when toUInt fails.
        const quint32 number = tab > 0 ? line.left(tab).trimmed().toUInt(&ok) : 0;
        if (!ok)
            throw std::runtime_error("a text line without its number: " + line.toStdString());
        // Only the first tab separates; later tabs and outer spaces belong to the text. The flag
        // is 0 for every entry read this way.
        entries.append({number, 0, line.mid(tab + 1).replace("\\n", "\n")});
    }
    return entries;
}

} // namespace morvane::test
