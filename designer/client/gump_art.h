// The game client's gump pictures: the packed "gumpartLegacyMUL.uop" when the folder
// has one, the older pair "gumpidx.mul" + "gumpart.mul" otherwise. Opening reads only
// the index; pictures are decoded on first use and kept in a bounded cache. Damaged
// entries give a null picture, never a crash.
#pragma once

#include "client/mapped_file.h"
#include "client/packed_file.h"
#include "client/picture_lru.h"

#include <QImage>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

namespace morvane {

class GumpArt {
public:
    enum class Form { None, Packed, Pair };
    // Gump numbers run from 0 to this.
    static constexpr int kMaxId = 0xFFFF;

    static inline const QString kPackedName = QStringLiteral("gumpartLegacyMUL.uop");
    static inline const QString kIndexName = QStringLiteral("gumpidx.mul");
    static inline const QString kArtName = QStringLiteral("gumpart.mul");

    // Opens the art of a client folder (file names matched without regard to case).
    // False when neither form is there or the one found is not readable; a damaged
    // index keeps what could be read of it.
    bool open(const QString& folder);
    void close();

    Form form() const { return m_form; }
    // The file the art came from ("gumpartLegacyMUL.uop" or "gumpart.mul"), as on disk.
    QString fileName() const;
    // Number of entries of the index (present or not).
    int entryCount() const { return m_entryCount; }
    // The gump numbers that have art, ascending.
    const std::vector<int>& ids() const { return m_ids; }
    bool contains(int id) const;

    // The decoded picture, see-through pixels black; null when missing or damaged.
    // A damaged entry is noted once in problems().
    QImage picture(int id) const;

    // Notes on damaged entries not yet taken ("Gump 0x1234 in gumpart.mul is damaged
    // (row 3 runs past its end)"), each entry once per opening.
    QStringList takeProblems() const;

    PictureLru& cache() const { return m_cache; }

private:
    struct Entry : ClientEntry {
        quint16 width = 0; // from the index (pair form)
        quint16 height = 0;
    };
    bool openPacked(const QString& path);
    bool openPair(const QString& indexPath, const QString& artPath);
    QImage decode(int id, QString* problem) const;
    void addProblem(int id, const QString& what) const;

    Form m_form = Form::None;
    MappedFile m_art;
    std::vector<Entry> m_entries; // by gump number
    std::vector<int> m_ids;
    int m_entryCount = 0;
    mutable PictureLru m_cache;
    mutable QSet<int> m_damaged;
    mutable QStringList m_problems;
};

// The name a packed client file hashes for gump number id:
// "build/gumpartlegacymul/%08u.tga".
QByteArray packedGumpName(int id);

// A file of a folder whose name matches without regard to case; empty when none.
QString findClientFile(const QString& folder, const QString& name);

} // namespace morvane
