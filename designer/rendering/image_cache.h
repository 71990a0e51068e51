// The image cache: every picture the compositor made while "Cache Images" is on, kept
// under a key naming its kind and the record fields that decide its pixels, so a page
// is not loaded, composed and rendered again at every redraw.
//
// The index `CACHEINDEX` holds four lines per entry (key, top in the strip, width,
// height) in the order the entries were appended. The strip itself is kept as one
// picture per entry laid out one below the other: tops and widths follow the single
// tall bitmap the index describes, but an append or a compaction never copies the
// pixels of the pictures already held.
//
// The pictures held are bounded in bytes: when an append takes them past the limit, the
// entries used least recently (looked up or appended longest ago) are dropped until a
// quarter of the limit is free again; the entry just appended always stays. A dropped
// picture is simply made again at its next use.
#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <memory>

namespace morvane {

class ElementList;
class KeyedPicture;

class ImageCache {
public:
    // Keys are built from the kind word and the fields as stored in the record; each
    // field enters with its length, so keys with different fields never compare equal
    // whatever characters the fields hold.
    static QString frameKey(const QString& width, const QString& height, const QString& picture);
    static QString gumpKey(const QString& picture);
    static QString buttonKey(const QString& picture);
    static QString textKey(const QString& hue, const QString& text);
    // A gump picture coloured by a hue, and an item's art with its hue (empty for none):
    // the hue is part of the key, so a hued and an unhued copy never meet.
    static QString huedGumpKey(const QString& picture, const QString& hue);
    static QString itemKey(const QString& item, const QString& hue);
    // The key of the record whose kind line is at index r, or an empty text when r is
    // no kind line or the record's fields would lie beyond the last line.
    static QString keyOfRecord(const QStringList& lines, int r);
    // Every key the drawing of that record may use (a hued picture uses its plain one
    // too, a check box both its pictures), for any kind the list reads; empty for a
    // kind drawn without the cache.
    static QStringList keysOfRecord(const QStringList& lines, int r);

    static constexpr qint64 kDefaultByteLimit = qint64(128) * 1024 * 1024;

    // Index of the first entry with this key, or -1. A hit counts as a use.
    int lookup(const QString& key) const;
    // The entry's picture (a null image for an entry that failed to load).
    QImage copyOut(int entry) const;
    // Appends a picture under a key; a null picture becomes a 0 by 0 entry.
    void append(const QString& key, const QImage& picture);
    // Keeps exactly the entries some record of the list still uses, once for each such
    // record, in list order (`CacheCLEANUPTimer`); records of every kind count.
    void compact(const ElementList& list);
    // Forgets every entry, so the next compositions make every picture anew.
    void emptyIndex();

    int entryCount() const { return m_pictures.size(); }
    // The bytes of the pictures held (a picture several entries share counts once),
    // and the limit beyond which the least recently used entries are dropped.
    qint64 byteCount() const { return m_bytes; }
    qint64 byteLimit() const { return m_byteLimit; }
    void setByteLimit(qint64 bytes);
    // The strip as one bitmap, as wide as its widest picture and as tall as all of
    // them together (for inspection; the cache itself never needs it).
    QImage strip() const;
    qint64 stripHeight() const { return m_stripHeight; }
    int stripWidth() const { return m_stripWidth; }

    QStringList CACHEINDEX;

    // A picture the cache holds, prepared for drawing with the key colour left out; it is
    // prepared at its second use (a picture drawn once costs less drawn plainly than
    // prepared whole) and kept while the cache holds the picture. Null at the first use,
    // and for a picture the cache does not hold (one changed after it was copied out, say).
    const KeyedPicture* keyed(const QImage& picture, QRgb key) const;

    // Pictures too large to keep whole (the shown part of a huge frame, or its nine
    // parts) are remembered apart from the index: the last few only, under a key naming
    // what they show. They are forgotten with the index.
    QImage view(const QString& key) const;
    void keepView(const QString& key, const QImage& picture);
    using FrameParts = std::array<QImage, 9>;
    // The nine parts of a frame by its picture field, or null when not kept.
    const FrameParts* frameParts(const QString& picture) const;
    void keepFrameParts(const QString& picture, const FrameParts& parts);

    // The first picture drawn on a page, and how: a page that starts with the same
    // picture (by its cache key, which changes with every change of its pixels) drawn the
    // same way looks the same up to there.
    struct FirstPicture {
        QSize page;
        QRgb background = 0;
        qint64 picture = 0;
        qint64 x = 0;
        qint64 y = 0;
        bool keyed = false;
        QRgb key = 0;
        bool operator==(const FirstPicture& o) const
        {
            return page == o.page && background == o.background && picture == o.picture && x == o.x &&
                   y == o.y && keyed == o.keyed && key == o.key;
        }
    };
    // The page as it stood after that first picture, when the last two compositions
    // began alike; null otherwise.
    const QImage* pageAfter(const FirstPicture& first) const;
    // Notes how a composition began; the page is kept once two in a row began alike, so
    // a one-off start costs no copy of the page.
    void keepPageAfter(const FirstPicture& first, const QImage& page);

private:
    void rebuildLookup();
    void hold(const QImage& picture);
    void release(const QImage& picture);
    // Drops the least recently used entries (never the last one) until the pictures
    // held take at most three quarters of the limit.
    void evict();
    // Keeps the entries whose flag is set, in order, with their tops recomputed.
    void keepOnly(const QVector<bool>& keep);

    QVector<QImage> m_pictures;          // one per entry, in index order
    mutable QVector<quint64> m_lastUse;  // per entry: the use clock at its last use
    mutable quint64 m_useClock = 0;
    QHash<QString, int> m_first;         // key -> first entry with it
    QHash<qint64, int> m_holders;        // picture cacheKey -> entries holding it
    mutable QHash<qint64, std::shared_ptr<const KeyedPicture>> m_keyed; // picture cacheKey -> its keyed form
    qint64 m_bytes = 0;
    qint64 m_byteLimit = kDefaultByteLimit;
    int m_stripWidth = 0;
    qint64 m_stripHeight = 0;
    QVector<QPair<QString, QImage>> m_views; // most recently kept last
    QVector<QPair<QString, FrameParts>> m_frameParts;
    FirstPicture m_firstPicture;
    bool m_hasFirstPicture = false;
    QImage m_pageAfterFirst;
};

} // namespace morvane
