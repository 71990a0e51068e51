/*
 * Skips or times a composition; its own state is written only after compose returns, so an
 * exception leaves the previous state whole.
 */
#include "rendering/draw_cache.h"

#include <QElapsedTimer>

namespace morvane {

QString drawTimeText(qint64 milliseconds)
{
    return QStringLiteral("DRAWTIME=") + QString::number(double(milliseconds) * 0.001, 'g', 15);
}

DrawCache::Outcome DrawCache::request(const ElementList& list, const std::function<void()>& beforeCompose,
                                      const std::function<QImage()>& compose, bool keepAsLast)
{
    if (matches(list))
        return Outcome::Reused;
    if (beforeCompose)
        beforeCompose();
    QElapsedTimer clock;
    clock.start();
    QImage picture = compose();
    const qint64 elapsed = clock.elapsed();
    // The list is read after composing, so a change that either callback made to it is in the
    // copy.
    DATACACHE = list.lines();
    m_valid = true;
    if (keepAsLast)
        lastPicture = picture;
    drawTime = drawTimeText(elapsed);
    return Outcome::Composed;
}

} // namespace morvane
