// What the game client's art readers share: the mapped art file, its entries by number,
// the pictures decoded so far (kept in a bounded cache) and the notes on damaged
// entries. A reader fills the entries when it opens and says how an entry is decoded.
#pragma once

#include "client/mapped_file.h"
#include "client/packed_file.h"
#include "client/picture_lru.h"

#include <QHash>
#include <QImage>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

namespace morvane {

class ArtFile {
public:
    enum class Form { None, Packed, Pair };

    virtual ~ArtFile() = default;
    ArtFile(const ArtFile&) = delete;
    ArtFile& operator=(const ArtFile&) = delete;

    // Forgets the file, the entries and everything decoded or noted.
    virtual void close();

    Form form() const { return m_form; }
    // The file the art came from, as its name stands on disk.
    QString fileName() const;
    // The numbers that have art, ascending.
    const std::vector<int>& numbers() const { return m_numbers; }
    bool contains(int number) const;

    // The decoded picture, see-through pixels black; null when missing or damaged. A
    // damaged entry is noted once in takeProblems().
    QImage picture(int number) const;

    // Notes on damaged entries not yet taken ("Gump 0x1234 in gumpart.mul is damaged
    // (row 3 runs past its end)"), each entry once per opening.
    QStringList takeProblems() const;

    PictureLru& cache() const { return m_cache; }

    // True when the art or index file on disk is no longer the one opened (rewritten,
    // replaced, cut short): the client should be opened again.
    bool changedOnDisk() const;

protected:
    // noun names an entry in the notes ("Gump", "Item").
    ArtFile(QString noun, qint64 cacheBytes);

    // Opens the packed file of a client folder when it has one that reads, the index
    // and art pair otherwise (names matched without regard to case); false when
    // neither form is there or the one found is not readable.
    bool openFolder(const QString& folder, const QString& packedName, const QString& indexName,
                    const QString& artName);
    virtual bool openPacked(const QString& path) = 0;
    virtual bool openPair(const QString& indexPath, const QString& artPath) = 0;
    // Fills the entries from the packed file's index, numbered through numberOf (names
    // not in it are skipped). The table reaches only to the highest number present, so
    // a small file costs a small table. False when the file is no packed file.
    bool readPackedEntries(const QHash<quint64, int>& numberOf, int* usedSlots);
    // After the entries are filled: notes the form and lists the numbers present.
    void opened(Form form);
    // The version of the index file a pair was read from.
    void noteIndex(const FileStamp& stamp, const QString& path);
    virtual QImage decode(const ClientEntry& entry, QString* problem) const = 0;

    MappedFile m_art;
    std::vector<ClientEntry> m_entries; // by number

private:
    QString m_noun;
    Form m_form = Form::None;
    QString m_indexPath;
    FileStamp m_indexStamp;
    std::vector<int> m_numbers;
    mutable PictureLru m_cache;
    mutable QSet<int> m_damaged;
    mutable QStringList m_problems;
};

// A file of a folder whose name matches without regard to case; empty when none.
QString findClientFile(const QString& folder, const QString& name);

} // namespace morvane
