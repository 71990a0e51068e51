/*
 * Holds what the art readers share: finding the files of a client folder, a table of entries
 * indexed by number, and decoding on request. openFolder() tries the packed form first and then
 * the index and art pair, through the reader's own openPacked() and openPair(). After that
 * picture() asks the cache before it calls decode(), and gathers notes on damaged entries until
 * takeProblems() hands them over.
 */
#include "client/art_file.h"

#include <QDir>
#include <QFileInfo>

#include <unordered_map>

namespace morvane {

ArtFile::ArtFile(QString noun, qint64 cacheBytes) : m_noun(std::move(noun)), m_cache(cacheBytes) {}

QString ArtFile::fileName() const
{
    return QFileInfo(m_art.path()).fileName();
}

bool ArtFile::contains(int number) const
{
    // The range is tested before the table is indexed, so a negative number or one past the end is
    // simply absent; picture() relies on this.
    return number >= 0 && number < int(m_entries.size()) && m_entries[std::size_t(number)].present;
}

QString findClientFile(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return QString();
    if (QFileInfo(dir.filePath(name)).isFile())
        return dir.filePath(name);
    // On a file system that tells case apart the exact name can miss, so every name is compared
    // and the first match is taken.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& n : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(n);
    return QString();
}

bool ArtFile::openFolder(const QString& folder, const QString& packedName, const QString& indexName,
                         const QString& artName)
{
    close();
    const QString packed = findClientFile(folder, packedName);
    if (!packed.isEmpty() && openPacked(packed))
        return true;
    // A failed packed attempt may have left a mapped file or entries behind; the pair must start
    // from an empty state.
    close();
    const QString index = findClientFile(folder, indexName);
    const QString art = findClientFile(folder, artName);
    if (!index.isEmpty() && !art.isEmpty() && openPair(index, art))
        return true;
    close();
    return false;
}

bool ArtFile::changedOnDisk() const
{
    if (m_form == Form::None)
        return false;
    // Without a noted index path, the art file alone decides.
    return m_art.changedOnDisk() || (!m_indexPath.isEmpty() && FileStamp::of(m_indexPath) != m_indexStamp);
}

void ArtFile::noteIndex(const FileStamp& stamp, const QString& path)
{
    m_indexStamp = stamp;
    m_indexPath = path;
}

bool ArtFile::readPackedEntries(const QHash<quint64, int>& numberOf, int* usedSlots)
{
    // Entries by number while the index is read: their places stay put as it grows.
    std::unordered_map<int, ClientEntry> found;
    const auto slotOf = [&](quint64 hash) -> ClientEntry* {
        const auto it = numberOf.constFind(hash);
        return it == numberOf.constEnd() ? nullptr : &found[*it];
    };
    if (!readPackedIndex(m_art, slotOf, usedSlots))
        return false;
    int highest = -1;
    for (const auto& [number, entry] : found)
        highest = qMax(highest, number);
    // Numbers 3 and 10 give a table of 11 entries; when nothing was found, highest stays -1 and
    // the table is empty.
    m_entries.assign(std::size_t(highest + 1), ClientEntry());
    for (const auto& [number, entry] : found)
        m_entries[std::size_t(number)] = entry;
    return true;
}

void ArtFile::close()
{
    m_form = Form::None;
    m_indexPath.clear();
    m_indexStamp = FileStamp();
    m_art.close();
    m_entries.clear();
    m_numbers.clear();
    m_cache.clear();
    m_damaged.clear();
    m_problems.clear();
}

void ArtFile::opened(Form form)
{
    m_form = form;
    m_numbers.clear();
    for (std::size_t n = 0; n < m_entries.size(); ++n)
        if (m_entries[n].present)
            m_numbers.push_back(int(n));
}

QImage ArtFile::picture(int number) const
{
    if (!contains(number))
        return QImage();
    if (const QImage* held = m_cache.find(number))
        return *held;
    QString problem;
    const QImage image = decode(m_entries[std::size_t(number)], &problem);
    // m_damaged is kept apart from the bounded cache, so decoding the same entry again adds no
    // second note.
    if (image.isNull() && !m_damaged.contains(number)) {
        m_damaged.insert(number);
        m_problems.append(QStringLiteral("%1 0x%2 in %3 is damaged (%4)")
                              .arg(m_noun, QString::number(number, 16).toUpper(), fileName(), problem));
    }
    m_cache.insert(number, image);
    return image;
}

QStringList ArtFile::takeProblems() const
{
    QStringList taken;
    // The swap empties the list but leaves m_damaged alone, so a note once taken does not return
    // before close().
    taken.swap(m_problems);
    return taken;
}

} // namespace morvane
