// The game client's item art, the pictures `tilepic` shows: the packed
// "artLegacyMUL.uop" when the folder has one, the older pair "artidx.mul" + "art.mul"
// otherwise. Item n is art entry 0x4000 + n (the entries below are land tiles, which the
// designer does not draw). Opening reads only the index; pictures are decoded on first
// use and kept in a bounded cache. Damaged entries give a null picture, never a crash.
#pragma once

#include "client/art_file.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace morvane {

// The largest width and height of an item picture; larger ones are damage.
inline constexpr int kMaxItemSide = 1024;

class ItemArt : public ArtFile {
public:
    // Art entry of item 0; item numbers run from 0 to kMaxItem.
    static constexpr int kFirstItemEntry = 0x4000;
    static constexpr int kMaxItem = 0xFFFF - kFirstItemEntry;

    static inline const QString kPackedName = QStringLiteral("artLegacyMUL.uop");
    static inline const QString kIndexName = QStringLiteral("artidx.mul");
    static inline const QString kArtName = QStringLiteral("art.mul");

    ItemArt();

    // Opens the item art of a client folder (file names matched without regard to
    // case). False when neither form is there or the one found is not readable.
    // Pictures come as picture(item): see-through pixels black, a visible black lifted
    // to the darkest blue so it stays visible.
    bool open(const QString& folder);

    // The item numbers that have art, ascending.
    const std::vector<int>& items() const { return numbers(); }
    int itemCount() const { return int(numbers().size()); }

private:
    bool openPacked(const QString& path) override;
    bool openPair(const QString& indexPath, const QString& artPath) override;
    QImage decode(const ClientEntry& entry, QString* problem) const override;
};

// The name a packed client file hashes for art entry n: "build/artlegacymul/%08u.tga".
QByteArray packedArtName(int entry);

// Decodes one item's art entry from data[0, size): a 4-byte flag, 16-bit width and
// height, a table of `height` 16-bit line starts (in 16-bit words from the table's end),
// then per line runs of (x offset from the previous run's end, length, length 15-bit
// pixels) up to a (0, 0) pair. Pixel 0 is see-through. Returns a null image and sets
// *problem when the entry is damaged: a side of 0 or above kMaxItemSide, a line start or
// a run outside the entry, a run past the line's width.
QImage decodeItemArt(const uchar* data, qint64 size, QString* problem = nullptr);

} // namespace morvane
