/*
 * Finds and decodes gump pictures from either form of the client's gump files. openPacked and
 * openPair each read their form's index into entries, and decode later turns one entry into an
 * image through decodeGumpRows. A packed file knows its entries by name hash, so gumpOfHash hashes
 * each possible gump name and maps it back to its number. The picture's size comes from the index
 * in the pair form and from the data's first eight bytes in the packed form.
 */
#include "client/gump_art.h"

#include "client/gump_rows.h"
#include "client/lookup3.h"

#include <QHash>
#include <algorithm>

namespace morvane {

namespace {

constexpr qint64 kIndexEntrySize = 12;
// An inflated picture never needs more than its size header, its row table and one run
// per pixel.
constexpr qint64 kMaxUnpacked = 8 + 4 * qint64(kMaxGumpSide) + 4 * qint64(kMaxGumpSide) * kMaxGumpSide;
// Hash of every gump name -> gump number, made once per program run.
const QHash<quint64, int>& gumpOfHash()
{
    static const QHash<quint64, int> table = [] {
        QHash<quint64, int> t;
        t.reserve(GumpArt::kMaxId + 1);
        for (int id = 0; id <= GumpArt::kMaxId; ++id) {
            const QByteArray name = packedGumpName(id);
            t.insert(packedNameHash(name.constData(), std::size_t(name.size())), id);
        }
        return t;
    }();
    return table;
}

} // namespace

QByteArray packedGumpName(int id)
{
    // Padded with zeros to eight digits: gump 2000 is build/gumpartlegacymul/00002000.tga. A
    // single differing byte would change the hash and the entry would not be found.
    return QByteArray("build/gumpartlegacymul/") + QByteArray::number(quint32(id)).rightJustified(8, '0') +
           QByteArray(".tga");
}

GumpArt::GumpArt() : ArtFile(QStringLiteral("Gump"), 64 * 1024 * 1024) {}

bool GumpArt::open(const QString& folder)
{
    return openFolder(folder, kPackedName, kIndexName, kArtName);
}

void GumpArt::close()
{
    ArtFile::close();
    m_entryCount = 0;
}

bool GumpArt::openPacked(const QString& path)
{
    if (!m_art.openForParts(path))
        return false;
    if (!readPackedEntries(gumpOfHash(), &m_entryCount))
        return false;
    opened(Form::Packed);
    return true;
}

bool GumpArt::openPair(const QString& indexPath, const QString& artPath)
{
    MappedFile index;
    if (!index.open(indexPath) || !m_art.openForParts(artPath))
        return false;
    noteIndex(index.stamp(), indexPath);
    // The slots stop at kMaxId, while m_entryCount keeps the file's own total: 70,000 index
    // entries give 65,536 slots and a count of 70,000. The division drops a cut-off last entry.
    const qint64 count = qMin<qint64>(index.size() / kIndexEntrySize, kMaxId + 1);
    m_entryCount = int(index.size() / kIndexEntrySize);
    m_entries.assign(std::size_t(count), ClientEntry());
    const uchar* d = index.data();
    for (qint64 id = 0; id < count; ++id) {
        const uchar* e = d + id * kIndexEntrySize;
        const qint32 offset = qint32(readU32(e));
        const qint32 length = qint32(readU32(e + 4));
        const quint32 extra = readU32(e + 8);
        // Read as signed, 0xFFFFFFFF is -1 and marks a missing gump. Its slot is kept, so later
        // numbers do not shift.
        if (offset < 0 || length <= 0)
            continue;
        ClientEntry& entry = m_entries[std::size_t(id)];
        entry.present = true;
        entry.offset = offset;
        entry.stored = quint32(length);
        // Width is the high half and height the low half: 0x00C80064 is 200 wide and 100 high.
        entry.width = quint16(extra >> 16);
        entry.height = quint16(extra & 0xFFFF);
    }
    opened(Form::Pair);
    return true;
}

QImage GumpArt::decode(const ClientEntry& e, QString* problem) const
{
    if (!m_art.holds(e.offset, e.stored)) {
        *problem = QStringLiteral("its data lies past the end of the file");
        return QImage();
    }
    // Declared ahead of both branches because data may point into it, so it must live until the
    // rows are decoded.
    QByteArray inflated;
    const uchar* data = nullptr;
    if (form() == Form::Pair) {
        data = m_art.read(e.offset, e.stored, inflated);
        if (!data) {
            *problem = cutShortProblem();
            return QImage();
        }
        return decodeGumpRows(data, e.stored, e.width, e.height, problem);
    }

    qint64 size = 0;
    if (!packedEntryBytes(m_art, e, kMaxUnpacked, inflated, &data, &size, problem))
        return QImage();
    if (size < 8) {
        *problem = QStringLiteral("it is too short");
        return QImage();
    }
    const qint32 width = qint32(readU32(data));
    const qint32 height = qint32(readU32(data + 4));
    // Row starts count from behind the size header, so pointer and size both move by 8.
    return decodeGumpRows(data + 8, size - 8, width, height, problem);
}

} // namespace morvane
