/*
 * Keeps composed pictures under text keys so that a redraw can look them up instead of making them
 * again. Record fields become a key, lookup turns the key into an entry number for copyOut, and
 * append adds an entry after a miss. CACHEINDEX, m_pictures and m_lastUse run in parallel, four
 * lines to one picture and one clock value, so code that drops entries must replace all three and
 * then rebuild m_first. Entry numbers therefore hold only until the next append, compact,
 * emptyIndex or lowered byte limit. Bytes are counted by QImage cacheKey, not by entry.
 */
#include "rendering/image_cache.h"

#include "common/numbers.h"
#include "document/element_kinds.h"
#include "document/element_list.h"

#include "rendering/image_library.h"
#include "rendering/keyed_picture.h"
#include "rendering/picture_limits.h"

#include <QPainter>

#include <algorithm>
#include <charconv>

namespace morvane {

namespace {

// Keys are built at every redraw for every element, so in one allocation.
QString joinKey(const char* kind, std::initializer_list<const QString*> fields)
{
    // Each field is written as a slash, its length, a colon and its text: width 200, height 100
    // and picture 5054 give "Resizepic/3:200/3:100/4:5054".
    const QLatin1String word(kind);
    qsizetype length = word.size();
    // The 22 covers the slash, the colon and up to 20 digits, so the key never has to grow while
    // it is filled.
    for (const QString* f : fields)
        length += f->size() + 22;
    QString key;
    key.reserve(length);
    key += word;
    for (const QString* f : fields) {
        char digits[20];
        const auto end = std::to_chars(digits, digits + sizeof digits, f->size()).ptr;
        key += QLatin1Char('/');
        key += QLatin1String(digits, end - digits);
        key += QLatin1Char(':');
        key += *f;
    }
    return key;
}

} // namespace

QString ImageCache::frameKey(const QString& width, const QString& height, const QString& picture)
{
    return joinKey("Resizepic", {&width, &height, &picture});
}

QString ImageCache::gumpKey(const QString& picture) { return joinKey("Gumppic", {&picture}); }

// The kind word keeps a button apart from a gump picture with the same field, as the two load from
// different folders.
QString ImageCache::buttonKey(const QString& picture) { return joinKey("Button", {&picture}); }

QString ImageCache::textKey(const QString& hue, const QString& text) { return joinKey("TEXT", {&hue, &text}); }

QString ImageCache::huedGumpKey(const QString& picture, const QString& hue)
{
    return joinKey("Gumppichue", {&picture, &hue});
}

QString ImageCache::itemKey(const QString& item, const QString& hue) { return joinKey("Tilepic", {&item, &hue}); }

QString ImageCache::keyOfRecord(const QStringList& lines, int r)
{
    if (r < 0 || r >= lines.size())
        return QString();
    const QString& kind = lines[r];
    // Only the lines the key uses must exist; a keyword too close to the end of the
    // list (a field whose text happens to be a keyword) is passed over.
    auto has = [&](int offset) { return r + offset < lines.size(); };
    // Only the furthest line used is tested: with r = 10 and 15 lines, r + 5 is past the last
    // index, 14, and no key results.
    if (kind == kw::RESIZEPIC)
        return has(5) ? frameKey(lines[r + 4], lines[r + 5], lines[r + 3]) : QString();
    if (kind == kw::GUMPPIC)
        return has(3) ? gumpKey(lines[r + 3]) : QString();
    if (kind == kw::BUTTON)
        return has(3) ? buttonKey(lines[r + 3]) : QString();
    if (kind == kw::TEXT)
        return has(4) ? textKey(lines[r + 3], lines[r + 4]) : QString();
    return QString();
}

QStringList ImageCache::keysOfRecord(const QStringList& lines, int r)
{
    if (r < 0 || r >= lines.size())
        return {};
    const QString& kind = lines[r];
    const LaterKind* later = hasLaterFormat(lines) ? laterKind(kind) : nullptr;
    if (!later) {
        const QString key = keyOfRecord(lines, r);
        return key.isEmpty() ? QStringList() : QStringList{key};
    }
    // A record needs as many lines after its kind line as it has fields; this is checked before
    // at() indexes the list.
    if (r + int(later->fields.size()) >= lines.size())
        return {};
    const auto at = [&](const char* name) -> const QString& {
        return lines[r + fieldOffset(kind, QLatin1String(name))];
    };
    if (kind == kw::GUMPPICHUE)
        return {gumpKey(at("picture")), huedGumpKey(at("picture"), at("hue"))};
    if (kind == kw::GUMPPICTILED)
        return {gumpKey(at("picture"))};
    if (kind == kw::CHECKBOX || kind == kw::RADIO) {
        QStringList keys;
        // The states hold decimal art numbers, while gump keys use the hexadecimal file name: 210
        // becomes "D2.bmp". A state that is no number adds no key.
        for (const char* state : {"off", "on"})
            if (const std::optional<int> art = tryToInt(at(state)))
                keys.append(gumpKey(gumpPictureName(*art)));
        return keys;
    }
    if (kind == kw::TILEPIC)
        return {itemKey(at("item"), QString())};
    if (kind == kw::BUTTONTILEART) {
        QStringList keys{itemKey(at("item"), at("hue"))};
        if (const std::optional<int> art = tryToInt(at("up")))
            keys.append(gumpKey(gumpPictureName(*art)));
        return keys;
    }
    if (kind == kw::TILEPICHUE)
        return {itemKey(at("item"), at("hue"))};
    // Remaining kinds with both a text and a hue field share the TEXT keys, so equal text in equal
    // hue is one picture whatever the kind.
    if (fieldOffset(kind, QStringLiteral("text")) > 0 && fieldOffset(kind, QStringLiteral("hue")) > 0)
        return {textKey(at("hue"), at("text"))};
    return {};
}

int ImageCache::lookup(const QString& key) const
{
    const int entry = m_first.value(key, -1);
    // The clock rises at every hit and append, so a larger value in m_lastUse means a more recent
    // use.
    if (entry >= 0)
        m_lastUse[entry] = ++m_useClock;
    return entry;
}

void ImageCache::setByteLimit(qint64 bytes)
{
    // A negative limit counts as 0, at which evict keeps just the last entry.
    m_byteLimit = qMax<qint64>(0, bytes);
    if (m_bytes > m_byteLimit)
        evict();
}

void ImageCache::hold(const QImage& picture)
{
    if (picture.isNull())
        return;
    // Only the first holder adds bytes: two entries sharing one 100 by 50 RGB32 picture cost
    // 20,000 bytes, not 40,000.
    if (m_holders[picture.cacheKey()]++ == 0)
        m_bytes += picture.sizeInBytes();
}

void ImageCache::release(const QImage& picture)
{
    if (picture.isNull())
        return;
    const auto it = m_holders.find(picture.cacheKey());
    if (it == m_holders.end())
        return;
    // Bytes come off, and the keyed form goes, only when the last entry sharing the picture lets
    // go.
    if (--*it == 0) {
        m_bytes -= picture.sizeInBytes();
        m_holders.erase(it);
        m_keyed.remove(picture.cacheKey());
    }
}

const KeyedPicture* ImageCache::keyed(const QImage& picture, QRgb key) const
{
    if (picture.isNull() || !m_holders.contains(picture.cacheKey()))
        return nullptr;
    const auto seen = m_keyed.find(picture.cacheKey());
    if (seen == m_keyed.end()) {
        m_keyed.insert(picture.cacheKey(), nullptr); // first use: noted, not prepared
        return nullptr;
    }
    std::shared_ptr<const KeyedPicture>& kept = seen.value();
    // One keyed form is kept per picture, so another key colour replaces it and ends the pointer
    // returned before. Alpha is masked off and does not count as a difference.
    if (!kept || kept->key() != (key & 0xFFFFFF))
        kept = std::make_shared<const KeyedPicture>(picture, key);
    return kept.get();
}

void ImageCache::evict()
{
    const int n = m_pictures.size();
    QVector<int> order(n);
    for (int e = 0; e < n; ++e)
        order[e] = e;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return m_lastUse[a] < m_lastUse[b]; });
    // Going a quarter below the limit, from 128 MiB to 96 MiB by default, keeps the next appends
    // from each evicting again.
    const qint64 target = m_byteLimit - m_byteLimit / 4;
    QVector<bool> keep(n, true);
    for (int e : order) {
        if (m_bytes <= target)
            break;
        if (e == n - 1)
            continue; // the picture just appended is about to be used
        keep[e] = false;
        release(m_pictures[e]);
    }
    keepOnly(keep);
}

// Holder counts and bytes are not touched here, so the caller must already have released every
// picture it drops.
void ImageCache::keepOnly(const QVector<bool>& keep)
{
    QStringList index;
    QVector<QImage> pictures;
    QVector<quint64> lastUse;
    int width = 0;
    qint64 height = 0;
    for (int e = 0; e < m_pictures.size(); ++e) {
        if (!keep[e])
            continue;
        const QImage& p = m_pictures[e];
        const int w = p.isNull() ? 0 : p.width();
        const int h = p.isNull() ? 0 : p.height();
        // Only the top changes: with heights 20, 30 and 40, dropping the second moves the third
        // from 50 to 20.
        index << CACHEINDEX[e * 4] << QString::number(height) << CACHEINDEX[e * 4 + 2] << CACHEINDEX[e * 4 + 3];
        pictures.append(p);
        lastUse.append(m_lastUse[e]);
        width = qMax(width, w);
        height += h;
    }
    CACHEINDEX = index;
    m_pictures = pictures;
    m_lastUse = lastUse;
    m_stripWidth = width;
    m_stripHeight = height;
    rebuildLookup();
}

QImage ImageCache::copyOut(int entry) const
{
    if (entry < 0 || entry >= m_pictures.size())
        return QImage();
    // The copy shares its pixels and cacheKey with the entry, which is how keyed() recognises it
    // until someone changes it.
    return m_pictures[entry];
}

void ImageCache::append(const QString& key, const QImage& picture)
{
    const int w = picture.isNull() ? 0 : picture.width();
    const int h = picture.isNull() ? 0 : picture.height();
    CACHEINDEX << key << QString::number(m_stripHeight) << QString::number(w) << QString::number(h);
    // A picture that failed to load still gets an entry, so later lookups hit it instead of trying
    // the load at every redraw.
    m_pictures.append(picture.isNull() ? QImage() : picture);
    m_lastUse.append(++m_useClock);
    hold(m_pictures.last());
    // With a duplicate key the earlier entry stays the one found.
    if (!m_first.contains(key))
        m_first.insert(key, m_pictures.size() - 1);
    m_stripWidth = qMax(m_stripWidth, w);
    m_stripHeight += h;
    if (m_bytes > m_byteLimit)
        evict();
}

void ImageCache::compact(const ElementList& list)
{
    QStringList TRANS;
    QVector<QImage> pictures;
    QVector<quint64> lastUse;
    int width = 0;
    qint64 height = 0;
    const QStringList& lines = list.lines();
    for (int i = 0; i < lines.size(); ++i) {
        if (!isKindAt(lines, i))
            continue;
        for (const QString& key : keysOfRecord(lines, i)) {
            // This lookup also counts as a use, so compaction renews the age of the entries it
            // keeps, in list order.
            const int entry = lookup(key);
            if (entry < 0)
                continue;
            const QString& w = CACHEINDEX[entry * 4 + 2];
            const QString& h = CACHEINDEX[entry * 4 + 3];
            // Two records with the same key give two entries with their own tops, though the
            // picture behind them is shared.
            TRANS << key << QString::number(height) << w << h;
            pictures.append(m_pictures[entry]);
            lastUse.append(m_lastUse[entry]);
            width = qMax(width, w.toInt());
            height += h.toInt();
        }
    }
    CACHEINDEX = TRANS;
    m_pictures = pictures;
    m_lastUse = lastUse;
    m_stripWidth = width;
    m_stripHeight = height;
    // Holders are recounted from nothing because entries may have been dropped or repeated; keyed
    // forms are then pruned, not cleared, so surviving pictures need no new preparation.
    m_holders.clear();
    m_bytes = 0;
    for (const QImage& p : std::as_const(m_pictures))
        hold(p);
    m_keyed.removeIf([this](const auto& kept) { return !m_holders.contains(kept.key()); });
    rebuildLookup();
}

void ImageCache::emptyIndex()
{
    CACHEINDEX.clear();
    m_pictures.clear();
    m_lastUse.clear();
    m_first.clear();
    m_holders.clear();
    m_keyed.clear();
    m_bytes = 0;
    m_stripWidth = 0;
    m_stripHeight = 0;
    m_views.clear();
    m_frameParts.clear();
    // Clearing the flag is enough to disable m_firstPicture, whose old value stays behind unread.
    m_hasFirstPicture = false;
    m_pageAfterFirst = QImage();
}

const QImage* ImageCache::pageAfter(const FirstPicture& first) const
{
    return m_hasFirstPicture && !m_pageAfterFirst.isNull() && m_firstPicture == first ? &m_pageAfterFirst
                                                                                       : nullptr;
}

void ImageCache::keepPageAfter(const FirstPicture& first, const QImage& page)
{
    // For starts A, A, B the first A is only noted, the second stores the page, and B drops it and
    // is noted in turn.
    if (m_hasFirstPicture && m_firstPicture == first) {
        m_pageAfterFirst = page;
        return;
    }
    m_firstPicture = first;
    m_hasFirstPicture = true;
    m_pageAfterFirst = QImage();
}

QImage ImageCache::view(const QString& key) const
{
    for (const auto& kept : m_views)
        if (kept.first == key)
            return kept.second;
    return QImage();
}

// A few only: the huge frames of one page.
constexpr int kKeptViews = 16;

template <typename T>
void keepLast(QVector<QPair<QString, T>>& kept, const QString& key, const T& value)
{
    // Removing the old pair first moves a key kept again to the end; the index steps back because
    // the next pair slides into its place.
    for (int i = 0; i < kept.size(); ++i)
        if (kept[i].first == key)
            kept.removeAt(i--);
    kept.append({key, value});
    while (kept.size() > kKeptViews)
        kept.removeFirst();
}

void ImageCache::keepView(const QString& key, const QImage& picture)
{
    // Views are not part of m_bytes, so their number bounds them, not the byte limit.
    keepLast(m_views, key, picture);
}

const ImageCache::FrameParts* ImageCache::frameParts(const QString& picture) const
{
    for (const auto& kept : m_frameParts)
        if (kept.first == picture)
            return &kept.second;
    // A found pointer leads into the vector and holds only until the next keepFrameParts or
    // emptyIndex.
    return nullptr;
}

void ImageCache::keepFrameParts(const QString& picture, const FrameParts& parts)
{
    keepLast(m_frameParts, picture, parts);
}

void ImageCache::rebuildLookup()
{
    m_first.clear();
    // Walking upwards and skipping known keys maps a repeated key to its lowest entry, as append
    // does.
    for (int e = 0; e < m_pictures.size(); ++e)
        if (!m_first.contains(CACHEINDEX[e * 4]))
            m_first.insert(CACHEINDEX[e * 4], e);
}

QImage ImageCache::strip() const
{
    // The 64-bit height is checked before it is narrowed to int for the image and the tops.
    if (!fitsPictureLimits(m_stripWidth, m_stripHeight))
        return QImage();
    QImage out(m_stripWidth, int(m_stripHeight), QImage::Format_RGB32);
    if (out.isNull())
        return QImage();
    // Pictures narrower than the strip leave pixels uncovered at their right, which would
    // otherwise be uninitialised.
    out.fill(Qt::black);
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (int e = 0; e < m_pictures.size(); ++e)
        if (!m_pictures[e].isNull())
            p.drawImage(0, CACHEINDEX[e * 4 + 1].toInt(), m_pictures[e]);
    return out;
}

} // namespace morvane
