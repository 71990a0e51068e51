// The redraw decision (`DRAWClick`): compose only when the element list differs from
// the copy taken at the last composition, and time the composition.
#pragma once

#include "document/element_list.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

namespace morvane {

// "DRAWTIME=" followed by the seconds in the shortest general decimal form
// (250 ms gives "DRAWTIME=0.25", 1000 ms gives "DRAWTIME=1").
QString drawTimeText(qint64 milliseconds);

class DrawCache {
public:
    enum class Outcome { Reused, Composed };

    // Compares the list with the draw cache. When equal, nothing is composed and the
    // last picture stands. Otherwise beforeCompose runs (the autosave on redraw), then
    // compose, timed; when compose throws, the draw cache, the last picture and the
    // time text stay as they were and the error goes on to the caller.
    // compose returns the new canvas picture; keepAsLast says whether it becomes the
    // last picture (not while a drag is in progress).
    Outcome request(const ElementList& list, const std::function<void()>& beforeCompose,
                    const std::function<QImage()>& compose, bool keepAsLast);

    // Empties the draw cache, so the next request composes ("force a full redraw").
    // An emptied cache never equals a list, not even an empty one.
    void clear()
    {
        DATACACHE.clear();
        m_valid = false;
    }
    bool matches(const ElementList& list) const { return m_valid && DATACACHE == list.lines(); }

    QStringList DATACACHE;  // the element list as last composed
    QImage lastPicture;     // Image4: shown again when nothing changed
    QString drawTime;       // text of the draw time label (Label9)

private:
    bool m_valid = false;
};

} // namespace morvane
