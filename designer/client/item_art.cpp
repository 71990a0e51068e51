/*
 * Finds and decodes item pictures from either form of the client's art files. Items follow the
 * land tiles there, so item n is entry kFirstItemEntry + n, yet both forms are indexed here by the
 * item number alone. The packed form is matched by the hash of each item's name, the pair form by
 * position in the index. decode fetches the bytes the same way for both and hands them to
 * decodeItemArt, which works on plain memory and needs no open file.
 */
#include "client/item_art.h"

#include "client/gump_art.h"
#include "client/gump_rows.h"
#include "client/lookup3.h"

#include <QHash>
#include <algorithm>

namespace morvane {

namespace {

constexpr qint64 kIndexEntrySize = 12;
// The 16-bit width and height are its last four bytes; the first four are passed over.
constexpr qint64 kHeaderSize = 8;
// An entry never needs more than its header, its line table and, per line, one run per
// pixel with its end pair.
constexpr qint64 kMaxUnpacked =
    kHeaderSize + 2 * qint64(kMaxItemSide) + qint64(kMaxItemSide) * (qint64(kMaxItemSide) * 6 + 4);
constexpr QRgb kSeeThrough = 0xFF000000;
// A visible pixel whose colour widens to pure black would vanish with the see-through
// colour; it takes the darkest visible blue instead.
constexpr QRgb kDarkestVisible = 0xFF000008;

// Hash of every item entry's name -> item number, made once per program run.
const QHash<quint64, int>& itemOfHash()
{
    static const QHash<quint64, int> table = [] {
        QHash<quint64, int> t;
        t.reserve(ItemArt::kMaxItem + 1);
        for (int item = 0; item <= ItemArt::kMaxItem; ++item) {
            const QByteArray name = packedArtName(ItemArt::kFirstItemEntry + item);
            t.insert(packedNameHash(name.constData(), std::size_t(name.size())), item);
        }
        return t;
    }();
    return table;
}

QImage fail(QString* problem, const QString& text)
{
    if (problem)
        *problem = text;
    return QImage();
}

} // namespace

QByteArray packedArtName(int entry)
{
    return QByteArray("build/artlegacymul/") + QByteArray::number(quint32(entry)).rightJustified(8, '0') +
           QByteArray(".tga");
}

QImage decodeItemArt(const uchar* data, qint64 size, QString* problem)
{
    if (!data || size < kHeaderSize)
        return fail(problem, QStringLiteral("it is too short"));
    const int width = readU16(data + 4);
    const int height = readU16(data + 6);
    if (width == 0 || height == 0 || width > kMaxItemSide || height > kMaxItemSide)
        return fail(problem, QStringLiteral("size %1 x %2").arg(width).arg(height));
    const qint64 linesStart = kHeaderSize + 2 * qint64(height);
    // Covers the whole line table at once, so the loop can read each line's start without a check
    // of its own.
    if (size < linesStart)
        return fail(problem, QStringLiteral("line table past the end"));
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return fail(problem, QStringLiteral("out of memory"));
    // Runs write only their own pixels, so skipped stretches and the rest of a line keep this
    // colour.
    image.fill(kSeeThrough);
    for (int y = 0; y < height; ++y) {
        // Line starts count 2-byte units from the end of the line table. With a height of 10 the
        // table ends at byte 28, so a start of 6 means byte 40.
        qint64 p = linesStart + 2 * qint64(readU16(data + kHeaderSize + 2 * y));
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        qint64 x = 0;
        for (;;) {
            // Each turn moves p on by at least 4, so a line without its end pair stops here
            // instead of looping on.
            if (p + 4 > size)
                return fail(problem, QStringLiteral("line %1 runs past the entry's end").arg(y));
            const int skip = readU16(data + p);
            const int length = readU16(data + p + 2);
            p += 4;
            // Only two zeros end a line; a skip with a length of 0 just moves x on.
            if (skip == 0 && length == 0)
                break;
            x += skip;
            // In a 44-wide picture, x at 40 with a skip of 2 and a length of 3 reaches 45 and is
            // refused before anything is written.
            if (x + length > width)
                return fail(problem, QStringLiteral("line %1 runs past its width").arg(y));
            if (p + 2 * qint64(length) > size)
                return fail(problem, QStringLiteral("line %1 runs past the entry's end").arg(y));
            for (int k = 0; k < length; ++k, p += 2) {
                const quint16 colour = readU16(data + p);
                QRgb v = kSeeThrough;
                // A colour 0 inside a run stays see-through. 0x8000 is not 0, but widen15 ignores
                // its top bit and gives black, so it is lifted to kDarkestVisible.
                if (colour != 0) {
                    v = widen15(colour);
                    if ((v & 0xFFFFFF) == 0)
                        v = kDarkestVisible;
                }
                row[x + k] = v;
            }
            x += length;
        }
    }
    return image;
}

ItemArt::ItemArt() : ArtFile(QStringLiteral("Item"), 32 * 1024 * 1024) {}

bool ItemArt::open(const QString& folder)
{
    return openFolder(folder, kPackedName, kIndexName, kArtName);
}

bool ItemArt::openPacked(const QString& path)
{
    if (!m_art.openForParts(path))
        return false;
    int usedSlots = 0;
    if (!readPackedEntries(itemOfHash(), &usedSlots))
        return false;
    opened(Form::Packed);
    return true;
}

bool ItemArt::openPair(const QString& indexPath, const QString& artPath)
{
    // Only the index's item part is read: the land tiles' entries before it are no item.
    MappedFile index;
    if (!index.openForParts(indexPath) || !m_art.openForParts(artPath))
        return false;
    const qint64 entries = qMin<qint64>(index.size() / kIndexEntrySize, kFirstItemEntry + kMaxItem + 1);
    // An index that ends within the land tiles would give a negative count; held at 0, it opens
    // with no items.
    const qint64 count = qMax<qint64>(0, entries - kFirstItemEntry);
    // Must outlive d, which may point into it.
    QByteArray scratch;
    const uchar* d =
        count > 0 ? index.read(kFirstItemEntry * kIndexEntrySize, count * kIndexEntrySize, scratch) : nullptr;
    if (count > 0 && !d)
        return false; // cut short since it was opened
    noteIndex(index.stamp(), indexPath);
    m_entries.assign(std::size_t(count), ClientEntry());
    for (qint64 item = 0; item < count; ++item) {
        const uchar* e = d + item * kIndexEntrySize;
        const quint32 offset = readU32(e);
        const quint32 length = readU32(e + 4);
        // Compared as unsigned, so offsets from 2 GB up still count as present; 0xFFFFFFFF marks a
        // missing item.
        if (offset == 0xFFFFFFFFu || length == 0 || length == 0xFFFFFFFFu)
            continue;
        ClientEntry& entry = m_entries[std::size_t(item)];
        entry.present = true;
        entry.offset = offset;
        entry.stored = length;
        // Pair entries are stored as they are, so both sizes agree and decode can send them
        // through packedEntryBytes like packed ones.
        entry.unpacked = length;
    }
    opened(Form::Pair);
    return true;
}

QImage ItemArt::decode(const ClientEntry& e, QString* problem) const
{
    QByteArray inflated;
    const uchar* data = nullptr;
    qint64 size = 0;
    if (!packedEntryBytes(m_art, e, kMaxUnpacked, inflated, &data, &size, problem))
        return QImage();
    return decodeItemArt(data, size, problem);
}

} // namespace morvane
