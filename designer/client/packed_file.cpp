/*
 * Walks the table chain of a packed client file into entries the caller supplies, and later hands
 * out the bytes of a single entry. The walk reads tables only and records offsets, lengths and
 * compression largely as found. They are tested against the file when an entry's bytes are asked
 * for, so one damaged entry fails alone and the rest of the index stays usable.
 */
#include "client/packed_file.h"

#include <QSet>
#include <limits>
#include <zlib.h>

namespace morvane {

namespace {

constexpr qint64 kPackedHeaderSize = 28;
constexpr qint64 kTableHeaderSize = 12;
constexpr qint64 kTableEntrySize = 34;
// Deflate cannot shrink data by more than about 1032 to 1.
constexpr qint64 kMaxDeflateRatio = 1032;

// Inflates exactly `unpacked` bytes from src; false when the stream is damaged or its
// length is not the one the entry claims.
bool inflateExactly(const uchar* src, qint64 srcSize, QByteArray& out, qint64 unpacked)
{
    out.resize(unpacked);
    z_stream s{};
    if (inflateInit(&s) != Z_OK)
        return false;
    s.next_in = const_cast<Bytef*>(src);
    s.avail_in = uInt(srcSize);
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = uInt(unpacked);
    // The output buffer is exactly as long as claimed: a longer stream cannot reach Z_STREAM_END,
    // and a shorter one fails the total_out test.
    const int rc = inflate(&s, Z_FINISH);
    const bool ok = rc == Z_STREAM_END && s.total_out == uLong(unpacked);
    inflateEnd(&s);
    return ok;
}

} // namespace

QString cutShortProblem() { return QStringLiteral("the file was cut short after it was opened"); }

bool readPackedIndex(const MappedFile& file, const std::function<ClientEntry*(quint64 hash)>& slotOf,
                     int* usedSlots)
{
    *usedSlots = 0;
    QByteArray scratch;
    const uchar* header = file.isOpen() ? file.read(0, kPackedHeaderSize, scratch) : nullptr;
    if (!header)
        return false;
    if (header[0] != 'M' || header[1] != 'Y' || header[2] != 'P' || header[3] != 0)
        return false;

    QSet<quint64> seen;
    quint64 table = readU64(header + 12);
    // The unsigned comparison with the file size comes before the cast, so a huge table offset
    // cannot turn negative. The seen set ends a chain that points back to an earlier table.
    while (table != 0 && table <= quint64(file.size()) && !seen.contains(table) &&
           file.holds(qint64(table), kTableHeaderSize)) {
        seen.insert(table);
        const qint64 at = qint64(table);
        const uchar* tableHeader = file.read(at, kTableHeaderSize, scratch);
        if (!tableHeader)
            break;
        // Both values are taken out before the entries are read, because that read reuses scratch,
        // where tableHeader may point.
        const quint32 count = readU32(tableHeader);
        const quint64 next = readU64(tableHeader + 4);
        // Only whole entries that fit are read, whatever count claims: 100 bytes after the table
        // header give 100 / 34 = 2 entries.
        const qint64 room = (file.size() - at - kTableHeaderSize) / kTableEntrySize;
        const qint64 n = qMin<qint64>(count, room);
        const uchar* entries = file.read(at + kTableHeaderSize, n * kTableEntrySize, scratch);
        if (!entries)
            break; // the file was cut short under us: the entries read so far stand
        for (qint64 i = 0; i < n; ++i) {
            const uchar* e = entries + i * kTableEntrySize;
            const qint64 offset = qint64(readU64(e));
            // Read as signed, so a length with its top bit set comes out negative and makes the
            // entry unusable below.
            const qint64 headerLength = qint32(readU32(e + 8));
            const quint32 stored = readU32(e + 12);
            const quint32 unpacked = readU32(e + 16);
            const quint64 hash = readU64(e + 20);
            const quint16 compression = readU16(e + 32);
            if (offset == 0 && stored == 0)
                continue; // an unused slot
            // Counted before the name is looked up, so unwanted and repeated names count too.
            ++*usedSlots;
            ClientEntry* entry = slotOf(hash);
            if (!entry || entry->present)
                continue; // a name not wanted, or not the first entry of its name
            entry->present = true;
            // The data follows the entry's own header: offset 1000 with a header of 136 bytes
            // gives 1136. The -1 of a bad pair is later refused by holds().
            entry->offset =
                offset < 0 || headerLength < 0 || offset > std::numeric_limits<qint64>::max() - headerLength
                    ? -1
                    : offset + headerLength;
            entry->stored = stored;
            entry->unpacked = unpacked;
            entry->compression = compression;
        }
        table = next;
    }
    return true;
}

bool packedEntryBytes(const MappedFile& file, const ClientEntry& e, qint64 maxUnpacked, QByteArray& scratch,
                      const uchar** data, qint64* size, QString* problem)
{
    if (!file.holds(e.offset, e.stored)) {
        *problem = QStringLiteral("its data lies past the end of the file");
        return false;
    }
    QByteArray raw;
    // Deflated bytes go into raw because scratch receives the inflated output; stored bytes go
    // straight into scratch, which outlives this call.
    const uchar* at = file.read(e.offset, e.stored, e.compression == 1 ? raw : scratch);
    if (!at) {
        *problem = cutShortProblem();
        return false;
    }
    if (e.compression == 1) {
        // Tested before the output is allocated: 100 stored bytes may claim at most 100 * 1032 +
        // 64 = 103264.
        if (e.unpacked > maxUnpacked || qint64(e.unpacked) > qint64(e.stored) * kMaxDeflateRatio + 64 ||
            !inflateExactly(at, e.stored, scratch, e.unpacked)) {
            *problem = QStringLiteral("its compressed data does not match its length");
            return false;
        }
        *data = reinterpret_cast<const uchar*>(scratch.constData());
        *size = scratch.size();
        return true;
    }
    if (e.compression != 0) {
        *problem = QStringLiteral("compression %1 is not known").arg(e.compression);
        return false;
    }
    if (e.unpacked != e.stored) {
        *problem = QStringLiteral("its lengths disagree");
        return false;
    }
    *data = at;
    *size = e.stored;
    return true;
}

} // namespace morvane
