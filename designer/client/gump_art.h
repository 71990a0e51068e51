// The game client's gump pictures: the packed "gumpartLegacyMUL.uop" when the folder
// has one, the older pair "gumpidx.mul" + "gumpart.mul" otherwise. Opening reads only
// the index; pictures are decoded on first use and kept in a bounded cache. Damaged
// entries give a null picture, never a crash.
#pragma once

#include "client/art_file.h"

#include <QByteArray>
#include <QString>

namespace morvane {

class GumpArt : public ArtFile {
public:
    // Gump numbers run from 0 to this.
    static constexpr int kMaxId = 0xFFFF;

    static inline const QString kPackedName = QStringLiteral("gumpartLegacyMUL.uop");
    static inline const QString kIndexName = QStringLiteral("gumpidx.mul");
    static inline const QString kArtName = QStringLiteral("gumpart.mul");

    GumpArt();

    // Opens the art of a client folder (file names matched without regard to case).
    // False when neither form is there or the one found is not readable; a damaged
    // index keeps what could be read of it.
    bool open(const QString& folder);
    void close() override;

    // Number of entries of the index (present or not).
    int entryCount() const { return m_entryCount; }
    // The gump numbers that have art, ascending.
    const std::vector<int>& ids() const { return numbers(); }

private:
    bool openPacked(const QString& path) override;
    bool openPair(const QString& indexPath, const QString& artPath) override;
    QImage decode(const ClientEntry& entry, QString* problem) const override;

    int m_entryCount = 0;
};

// The name a packed client file hashes for gump number id:
// "build/gumpartlegacymul/%08u.tga".
QByteArray packedGumpName(int id);

} // namespace morvane
