// libFuzzer harness for the game client's item art: any bytes, read as one entry, as the
// packed file or as the index + art pair, must give pictures or missing pictures, never
// a crash, a hang or a huge allocation.
//
// Input: the first byte chooses the form (0 one entry, 1 packed, 2 pair); for the pair
// the next two bytes are the length in 12-byte entries of the index's item part (the
// land tiles before it are written absent, so inputs stay small).
#include "client/item_art.h"
#include "fuzz_support.h"

#include <QDir>
#include <QFile>

#include <cstdlib>

namespace {

void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        std::abort();
}

// The index's land part is the same for every input (all absent): it is written once,
// and each input rewrites only the item part after it.
void putIndex(const QString& path, const QByteArray& items)
{
    const qint64 land = 12 * qint64(morvane::ItemArt::kFirstItemEntry);
    QFile f(path);
    const bool fresh = f.size() < land;
    if (!f.open(QIODevice::ReadWrite))
        std::abort();
    if (fresh && f.write(QByteArray(land, char(0xFF))) != land)
        std::abort();
    if (!f.seek(land) || f.write(items) != items.size() || !f.resize(land + items.size()))
        std::abort();
}

void check(const QImage& picture)
{
    if (!picture.isNull() &&
        (picture.width() > morvane::kMaxItemSide || picture.height() > morvane::kMaxItemSide))
        std::abort();
}

void readAll(const QString& folder)
{
    morvane::ItemArt art;
    if (!art.open(folder))
        return;
    int decoded = 0;
    for (int item : art.items()) {
        check(art.picture(item));
        if (++decoded == 64)
            break;
    }
    art.takeProblems();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // In the scratch folder (memory, where there is one): a disk file system may flush a
    // file that is cut short and written again, which would cost more than the reading.
    static const QDir dir = [] {
        const QString path = morvane::fuzz::scratch() + QStringLiteral("item_art");
        QDir().mkpath(path);
        return QDir(path);
    }();
    if (size < 1)
        return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data) + 1, qsizetype(size) - 1);
    switch (data[0] % 3) {
    case 0:
        check(morvane::decodeItemArt(reinterpret_cast<const uchar*>(rest.constData()), rest.size()));
        return 0;
    case 1:
        QFile::remove(dir.filePath("artidx.mul"));
        put(dir.filePath("artLegacyMUL.uop"), rest);
        readAll(dir.path());
        return 0;
    default: {
        if (rest.size() < 2)
            return 0;
        const qsizetype itemBytes =
            qMin<qsizetype>(rest.size() - 2, 12 * (quint8(rest[0]) | (quint8(rest[1]) << 8)));
        QFile::remove(dir.filePath("artLegacyMUL.uop"));
        putIndex(dir.filePath("artidx.mul"), rest.mid(2, itemBytes));
        put(dir.filePath("art.mul"), rest.mid(2 + itemBytes));
        readAll(dir.path());
        return 0;
    }
    }
}
