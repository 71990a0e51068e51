// Changes the drawing order: elements taken out of their places and put, in their order
// among themselves, before another element or at the end of a page's block (a drag in
// the element panel). One step, whatever the number of elements.
#pragma once

#include "document/element_command.h"

#include <QList>

namespace morvane {

class RestackElementsCommand : public ElementCommand {
public:
    // `before` is the record index of the element the moved ones go before, or the
    // index of the "}EOP" of the block they go to the end of. A tooltip named there
    // stands for the end of its element's tooltips (a tooltip stays with its element).
    // The moved elements take their tooltips and state along and become the selection;
    // the page they went to becomes the current page. A place inside one of the moved
    // elements, or a `before` that is neither, changes nothing.
    RestackElementsCommand(Document& document, const QList<int>& records, int before);

    // The moved elements' record indices once the step is applied, in list order.
    const QList<int>& movedRecords() const { return m_moved; }

private:
    QList<int> m_moved;
};

} // namespace morvane
