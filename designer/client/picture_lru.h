// Decoded client pictures kept under their gump number up to a byte limit; the least
// recently used go first, so browsing every gump never grows memory without bound.
#pragma once

#include <QHash>
#include <QImage>
#include <list>

namespace morvane {

class PictureLru {
public:
    explicit PictureLru(qint64 byteLimit = 64 * 1024 * 1024) : m_limit(byteLimit) {}

    // The picture held under id (and marks it as just used), or nullptr.
    const QImage* find(int id);
    // Holds picture under id, dropping the least recently used ones until the total
    // fits the limit. A picture larger than the whole limit is not held.
    void insert(int id, const QImage& picture);
    void clear();

    void setByteLimit(qint64 limit);
    qint64 byteLimit() const { return m_limit; }
    qint64 bytes() const { return m_bytes; }
    int count() const { return m_items.size(); }

private:
    static qint64 costOf(const QImage& picture);
    void trimTo(qint64 limit);

    struct Item {
        QImage picture;
        std::list<int>::iterator use;
    };
    qint64 m_limit;
    qint64 m_bytes = 0;
    std::list<int> m_order; // most recently used first
    QHash<int, Item> m_items;
};

} // namespace morvane
