// The document commands the windows, the CLI and the tests run: plain methods over a
// Document and its selection (a set of element records, the first one first), each
// one undo step. Nothing here knows a widget; the windows wire their controls to it
// and follow the document's change signals.
#pragma once

#include "document/move_element_command.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

namespace morvane {

class Document;

class DocumentEditor {
public:
    explicit DocumentEditor(Document& document);

    Document& document() { return m_document; }
    const Document& document() const { return m_document; }

    // Refuses (throws) a list the designer could not draw; a size change is checked
    // with it before it is written. None by default.
    std::function<void(const QStringList&)> checkDrawable;
    // The document rectangle an element is drawn in (its picture's or text's size come
    // from the library and the font); align and distribute need it. None by default: an
    // element then counts as its place alone, or its box for a sized kind.
    std::function<QRect(int record)> boundsOf;
    // Whether clones are moved 10 pixels right and down (the Options' setting).
    bool offsetClone = true;

    // --- the selection ---
    // The selected records that still name elements, the first one first: a selection
    // that went stale is never written through.
    QList<int> selection() const;
    // The selected elements, ascending, without a tooltip whose element is selected too
    // (an element is removed, copied and reordered with its tooltips).
    QList<int> selectedElements() const;
    // The selected records that have a place (every one but tooltips), the first one first.
    QList<int> placedSelection() const;
    // The first of them, 0 for none.
    int first() const;
    void select(int record);
    void selectRecords(const QList<int>& records);
    // Ctrl+click: a selected element leaves the selection, another one joins it.
    void toggle(int record);
    // Shift+click: the element joins the selection (it stays when it is in it).
    void add(int record);
    void clearSelection();

    // --- the commands; each is one undo step, or none when it changes nothing ---
    // Adds the record as the last of the current page's block (a tooltip after the
    // element at `after` and its tooltips, when that names one); it becomes the selection.
    void insert(const QStringList& record, int after = 0);
    void removeSelected();
    // Copies of the selected elements at the end of the current page's block (moved
    // by 10 when offsetClone is set). An entry, check box or radio button copy takes
    // the next free id; a radio copy is unchecked when its group has a checked one.
    // The copies become the selection.
    void cloneSelected();
    // Puts these records (from the clipboard) on the current page as one step named
    // `text`: at their own places, or moved by 10 (again, till free) when an element of
    // the page already stands exactly at one of them. Entries and switches take the next
    // free ids; a later kind switches the list's format on. The pasted records become
    // the selection.
    void paste(const QList<QStringList>& records, const QString& text = QStringLiteral("Paste"));
    // Removes the selected elements as one step named `text` (Cut).
    void removeSelected(const QString& text);
    // Moves every selected element by (dx, dy). Moves of one origin (and one drag)
    // merge into one step.
    void moveSelectedBy(int dx, int dy, MoveElementCommand::Origin origin, int drag = 0);
    // The first selected element goes to (x, y); the others keep their distance to it.
    void moveSelectedTo(int x, int y, MoveElementCommand::Origin origin, int drag = 0);
    // The first selected element's width and height, when its kind has them.
    void resizeFirst(int width, int height);
    // The first selected element's place and size at once (a resize handle); the steps
    // of one drag merge. A size the designer cannot draw is refused (throws).
    void setBoundsOfFirst(const QRect& bounds, int drag);
    // The first selected element's place and size, when its kind has a size; else an
    // empty rectangle.
    QRect sizedBoundsOfFirst() const;
    // The selected elements become the first (back) or last (front) of the current
    // page's block, in their order among themselves. The selection is released.
    void sendSelectedToBack();
    void sendSelectedToFront();
    // Lines the selected elements up on the first one's edge or centre (two or more
    // selected), as one step.
    enum class Alignment { Left, Right, Top, Bottom, HorizontalCentres, VerticalCentres };
    void alignSelected(Alignment alignment);
    // Spreads three or more selected elements so the gaps between them are equal; the
    // outermost two stay.
    void distributeHorizontally();
    void distributeVertically();
    // Gives the selected sized elements the first one's width or height.
    void sameWidth();
    void sameHeight();

    // Edits of the first selected element's own values.
    void changePicture(const QString& picture);
    void changeText(const QString& hue, const QString& text);
    void changeButtonOptions(const QString& closeOnClick, const QString& pageToSwitchTo,
                             const QString& events);
    void changeFields(const QStringList& values);
    // A dialog-wide settings record ("LOCATION", "MISC"), appended when missing.
    void setDialogRecord(const QString& keyword, const QString& first, const QString& second);
    // The whole list at once (an import); nothing is selected afterwards.
    void replaceList(const QStringList& lines, const QString& text);
    // The current page becomes `page` (a page without a block gets one, as a step);
    // the selection is released.
    void switchPage(const QString& page);

    // The line offset of the width field of the record at r (the height follows it),
    // or 0 for a kind without a size.
    static int sizeOffset(const QStringList& lines, int r);

private:
    void reorderSelected(bool toBack);
    QRect boundsOfRecord(int record) const;
    // Moves each record by its offset as one step named `text`.
    void moveEach(const QList<QPair<int, QPoint>>& moves, const QString& text);
    void distribute(bool horizontally);
    void sameSize(bool width);

    Document& m_document;
};

} // namespace morvane
