/*
 * Keeps ids in a list ordered by use and pictures in a hash that remembers each id's place in that
 * list. List, hash and byte total must change together.
 */
#include "client/picture_lru.h"

namespace morvane {

qint64 PictureLru::costOf(const QImage& picture)
{
    // A null picture (a damaged or missing gump) still costs its bookkeeping.
    return qMax<qint64>(64, picture.sizeInBytes());
}

const QImage* PictureLru::find(int id)
{
    auto it = m_items.find(id);
    if (it == m_items.end())
        return nullptr;
    // splice moves the node itself, so the iterator kept in the item stays valid.
    m_order.splice(m_order.begin(), m_order, it->use);
    return &it->picture;
}

void PictureLru::insert(int id, const QImage& picture)
{
    const qint64 cost = costOf(picture);
    auto it = m_items.find(id);
    // The old picture goes even when the new one proves too large to hold, so no outdated picture
    // stays under the id.
    if (it != m_items.end()) {
        m_bytes -= costOf(it->picture);
        m_order.erase(it->use);
        m_items.erase(it);
    }
    if (cost > m_limit)
        return;
    // Room is made first; cost is at most m_limit here, so the argument is never negative.
    trimTo(m_limit - cost);
    m_order.push_front(id);
    m_items.insert(id, Item{picture, m_order.begin()});
    m_bytes += cost;
}

void PictureLru::trimTo(qint64 limit)
{
    while (m_bytes > limit && !m_order.empty()) {
        const int oldest = m_order.back();
        m_order.pop_back();
        auto it = m_items.find(oldest);
        m_bytes -= costOf(it->picture);
        m_items.erase(it);
    }
}

void PictureLru::clear()
{
    m_items.clear();
    m_order.clear();
    m_bytes = 0;
}

void PictureLru::setByteLimit(qint64 limit)
{
    m_limit = qMax<qint64>(0, limit);
    trimTo(m_limit);
}

} // namespace morvane
