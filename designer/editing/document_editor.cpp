/*
 * Turns actions on the selected elements into commands pushed to the document. The document is a
 * flat list of lines, and a record is known by the index of its kind line, with its place on the
 * next two lines where it has one. Selected indices are first filtered, then a single element
 * mostly gets a narrow command, while a change to several is worked out on a copy of the list and
 * pushed as one command. Inserting or removing lines shifts the indices behind them, so the order
 * of such steps matters. Checks run before the push, so an action that throws leaves the document
 * as it was.
 */
#include "editing/document_editor.h"

#include "common/clamp_int.h"
#include "common/error.h"
#include "common/numbers.h"
#include "document/add_element_command.h"
#include "document/add_page_block_command.h"
#include "document/change_button_options_command.h"
#include "document/change_fields_command.h"
#include "document/change_picture_command.h"
#include "document/change_text_command.h"
#include "document/document.h"
#include "document/edit_records_command.h"
#include "document/element_kinds.h"
#include "document/element_state.h"
#include "document/remove_element_command.h"
#include "document/reorder_element_command.h"
#include "document/replace_list_command.h"
#include "document/resize_frame_command.h"
#include "document/set_bounds_command.h"
#include "document/set_settings_record_command.h"
#include "editing/later_records.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

namespace morvane {

namespace {

// A coordinate moved by `by`, held at the integer limits rather than wrapping round.
QString movedBy(const QString& value, int by)
{
    // The sum is taken in 64 bits, so it cannot overflow before it is clamped: 2147483640 moved by
    // 10 ends at 2147483647.
    const qint64 moved = qint64(toInt(value)) + by;
    return QString::number(clampToInt(moved));
}

QList<int> ascending(QList<int> records)
{
    // Sorts its own copy; the document's selection order stays, and the first selected element
    // serves as anchor elsewhere.
    std::sort(records.begin(), records.end());
    return records;
}

// Whether a radio button of this group is checked in the list.
bool groupHasChecked(const QStringList& lines, const QString& group)
{
    const int checkedAt = fieldOffset(kw::RADIO, QStringLiteral("checked"));
    const int groupAt = fieldOffset(kw::RADIO, QStringLiteral("group"));
    // Steps from record to record, so a field that happens to hold the radio keyword is not taken
    // for a radio button. A line that starts no record is passed over singly.
    for (int i = 0; i < lines.size();) {
        const int length = recordLengthIn(lines, i);
        if (length <= 0) {
            ++i;
            continue;
        }
        // The length test comes before the fields are read, so a record cut off at the end of the
        // list is not read past its last line.
        if (lines[i] == kw::RADIO && i + length <= lines.size() && lines[i + groupAt] == group &&
            lines[i + checkedAt] != QLatin1String("0"))
            return true;
        i += length;
    }
    return false;
}

// The record length of a kind in a list with or without the later kinds; 0 for a
// line that is no kind there.
int kindLength(const QString& kind, bool later)
{
    // Kinds of the basic format are known with or without the later one. A later kind counts its
    // own line plus its fields, so six fields make a length of 7.
    if (const int n = recordLength(kind))
        return n;
    const LaterKind* k = later ? laterKind(kind) : nullptr;
    return k ? 1 + int(k->fields.size()) : 0;
}

// A copy of an entry or a switch takes the next free id; a radio button's copy is
// unchecked when its group already has a checked one in `lines`.
void giveOwnId(QStringList& copy, int& nextId, const QStringList& lines)
{
    const int id = fieldOffset(copy[0], QStringLiteral("id"));
    // A kind without an id field uses up no number, so ids are handed out without gaps among the
    // copies that need one.
    if (id > 0 && id < copy.size())
        copy[id] = QString::number(nextId++);
    if (copy[0] == kw::RADIO) {
        const int checked = fieldOffset(kw::RADIO, QStringLiteral("checked"));
        const int group = fieldOffset(kw::RADIO, QStringLiteral("group"));
        // Callers pass the list as it has grown so far. Of two checked radio buttons of one group
        // pasted together, the first therefore stays checked and the second is unchecked.
        if (group < copy.size() && groupHasChecked(lines, copy[group]))
            copy[checked] = QStringLiteral("0");
    }
}

// Whether the record at r has a place of its own: a tooltip has none, it belongs to
// the element before it.
bool hasPlace(const QStringList& lines, int r)
{
    return lines[r] != kw::TOOLTIP;
}

} // namespace

DocumentEditor::DocumentEditor(Document& document) : m_document(document) {}

QList<int> DocumentEditor::selection() const
{
    QList<int> records;
    const QStringList& lines = m_document.lines();
    // Indices that no longer point at a kind line are dropped, and the order of selecting is kept.
    // Index 0 is excluded, which lets first() use 0 for "nothing selected".
    for (int r : m_document.selectedRecords())
        if (r > 0 && r < lines.size() && isKindAt(lines, r))
            records.append(r);
    return records;
}

QList<int> DocumentEditor::selectedElements() const
{
    const QStringList& lines = m_document.lines();
    QList<int> out;
    int coveredTo = -1;
    // Ascending order puts an element before its tooltips. With an element at 20 spanning 8 lines,
    // a selected tooltip at 25 lies before 28 and is skipped, so it is not handled twice. A
    // tooltip selected without its element stays in the result.
    for (int r : ascending(selection())) {
        if (r < coveredTo)
            continue; // a tooltip that goes with its selected element
        out.append(r);
        coveredTo = r + elementSpanIn(lines, r);
    }
    return out;
}

QList<int> DocumentEditor::placedSelection() const
{
    // Keeps the order of selecting, unlike selectedElements(): aligning and sizing take the first
    // entry as their anchor.
    QList<int> out;
    for (int r : selection())
        if (hasPlace(m_document.lines(), r))
            out.append(r);
    return out;
}

int DocumentEditor::first() const
{
    const QList<int> records = selection();
    return records.isEmpty() ? 0 : records.first();
}

void DocumentEditor::select(int record)
{
    m_document.setSelection(record);
}

void DocumentEditor::selectRecords(const QList<int>& records)
{
    m_document.setSelectedRecords(records);
}

void DocumentEditor::toggle(int record)
{
    QList<int> records = m_document.selectedRecords();
    // removeOne() reports whether the record was there, so one call both tests and removes.
    if (!records.removeOne(record))
        records.append(record);
    m_document.setSelectedRecords(records);
}

void DocumentEditor::add(int record)
{
    QList<int> records = m_document.selectedRecords();
    records.append(record);
    m_document.setSelectedRecords(records);
}

void DocumentEditor::clearSelection()
{
    m_document.setSelectedRecords({});
}

void DocumentEditor::insert(const QStringList& record, int after)
{
    m_document.push(new AddElementCommand(m_document, m_document.currentPage(), record, after));
}

void DocumentEditor::removeSelected()
{
    const QList<int> records = selectedElements();
    if (records.isEmpty())
        return;
    if (records.size() == 1) {
        m_document.push(new RemoveElementCommand(m_document, records.first()));
        return;
    }
    removeSelected(QStringLiteral("Remove"));
}

void DocumentEditor::removeSelected(const QString& text)
{
    const QList<int> records = selectedElements();
    if (records.isEmpty())
        return;
    ElementList after = m_document.list();
    // Removes from the last to the first. Taking 5 lines out at 10 first would shift a record at
    // 30 to 25 and make its index wrong.
    for (auto r = records.crbegin(); r != records.crend(); ++r)
        after.removeRecord(*r);
    m_document.push(new EditRecordsCommand(m_document, text, after.lines(), {}));
}

void DocumentEditor::cloneSelected()
{
    const QList<int> records = selectedElements();
    if (records.isEmpty())
        return;
    const QString page = m_document.currentPage();
    ElementList after = m_document.list();
    // Without a block for the current page there is nowhere to put copies, so nothing is cloned.
    if (after.findBlockEnd(page) < 0)
        return;
    int nextId = nextFreeId(after.lines());
    const bool later = hasLaterFormat(after.lines());
    // Every copy is made from the list as it was, so a copy of a copy never happens;
    // numbers are converted before anything is inserted.
    QList<QStringList> made;
    for (int r : records) {
        // An element is copied with its tooltips; a tooltip has no place to move.
        QStringList copy = m_document.list().elementAt(r);
        // Too short to hold a kind and a place, so it could not be moved.
        if (copy.size() < 3)
            continue;
        if (offsetClone && hasPlace(copy, 0)) {
            copy[1] = movedBy(copy[1], 10);
            copy[2] = movedBy(copy[2], 10);
        }
        made.append(copy);
    }
    QList<int> copies;
    for (QStringList copy : made) {
        // Ids and radio groups exist only in the later format, so a list without it needs no new
        // ids.
        if (later)
            giveOwnId(copy, nextId, after.lines());
        // The block end is where the copy is going to start, so it is read before the insert moves
        // it. With the end at 40 and a first copy of 7 lines, the copies start at 40 and 47; later
        // inserts lie behind the earlier ones and leave those indices right.
        copies.append(after.findBlockEnd(page));
        after.addToPage(page, copy);
    }
    m_document.push(new EditRecordsCommand(m_document, QStringLiteral("Clone"), after.lines(), copies));
}

void DocumentEditor::paste(const QList<QStringList>& records, const QString& text)
{
    // A working copy: the switch to the later format below reaches the document only with the
    // final push, so a refused or empty paste does not change the format either.
    QStringList lines = m_document.lines();
    bool anyLater = false;
    for (const QStringList& r : records)
        anyLater = anyLater || laterKind(r.value(0));
    if (anyLater && !hasLaterFormat(lines))
        switchOnLaterFormat(lines);
    // Asked again after the possible switch, since it decides which kinds are accepted and whether
    // copies get ids.
    const bool later = hasLaterFormat(lines);
    // Only whole records of kinds this list reads, each at a place given in numbers.
    QList<QStringList> pasted;
    for (const QStringList& r : records) {
        // The length has to match the kind exactly. One line too many or too few would shift how
        // the rest of the list is read.
        if (r.size() < 3 || r.size() != kindLength(r[0], later))
            continue;
        const bool placed = hasPlace(r, 0);
        // What another program put on the clipboard is checked as typed values are: no
        // value may read as structure or break a line.
        for (int k = 1; k < r.size(); ++k) {
            checkValueIsNoKeyword(r[k]);
            if (r[k].contains(QLatin1Char('\r')) || r[k].contains(QLatin1Char('\n')))
                throw Error(QStringLiteral("The clipboard holds a value with a line break"));
        }
        if (placed) {
            // Called only for the check: a place that is no number is refused here, before
            // anything is built. The results are not needed.
            toInt(r[1]);
            toInt(r[2]);
        }
        pasted.append(r);
    }
    if (pasted.isEmpty())
        return;
    const QString page = m_document.currentPage();
    ElementList after(lines);
    // Where an element of the page stands already (kind and place), a paste moves by 10
    // until none of its elements covers one exactly.
    QSet<QString> taken;
    // Both positions come from `after`, which still holds the same lines as `lines`, so they are
    // good for either. With no page line the loop does not run and no place counts as taken.
    const int pageLine = after.findPageLine(page);
    const int end = after.findBlockEnd(page);
    for (int i = pageLine + 1; pageLine >= 0 && i < end;) {
        const int length = recordLengthIn(lines, i);
        if (length <= 0 || i + 2 >= lines.size()) {
            ++i;
            continue;
        }
        if (!hasPlace(lines, i)) {
            i += length;
            continue;
        }
        // Kind, x and y joined by blanks form the key; collides() has to build its key in the same
        // way.
        taken.insert(lines[i] + QLatin1Char(' ') + lines[i + 1] + QLatin1Char(' ') + lines[i + 2]);
        i += length;
    }
    int offset = 0;
    // All pasted elements share one offset, which keeps their arrangement. If the page has the
    // same kind at 50 50 and 60 60, an element copied from 50 50 collides at offsets 0 and 10 and
    // lands at 70 70.
    auto collides = [&] {
        for (const QStringList& r : pasted)
            if (hasPlace(r, 0) && taken.contains(r[0] + QLatin1Char(' ') + movedBy(r[1], offset) + QLatin1Char(' ') +
                               movedBy(r[2], offset)))
                return true;
        return false;
    };
    // The limit ends the search at an offset of 10000 even if a place is still taken. Coordinates
    // held at the integer limit stop changing, so without it the loop might not end.
    for (int tries = 0; tries < 1000 && collides(); ++tries)
        offset += 10;
    int nextId = nextFreeId(lines);
    QList<int> placed;
    for (QStringList copy : pasted) {
        if (hasPlace(copy, 0)) {
            copy[1] = movedBy(copy[1], offset);
            copy[2] = movedBy(copy[2], offset);
        }
        if (later)
            giveOwnId(copy, nextId, after.lines());
        const int at = after.findBlockEnd(page);
        // When the page has no block yet, the record is expected two lines past the end of the
        // list, behind the new block's opening keyword and page number.
        placed.append(at >= 0 ? at : after.count() + 2);
        after.addToPage(page, copy);
    }
    // Checks the finished list, with offsets and new ids in it, as the last step before the push.
    if (checkDrawable)
        checkDrawable(after.lines());
    m_document.push(new EditRecordsCommand(m_document, text, after.lines(), placed));
}

void DocumentEditor::moveSelectedBy(int dx, int dy, MoveElementCommand::Origin origin, int drag)
{
    QList<int> records = placedSelection();
    // A drag takes along only what the pointer could pick: hidden and locked elements
    // chosen in the element panel stay where they are.
    if (origin == MoveElementCommand::Origin::Drag)
        records.removeIf([this](int r) { return !isPickable(m_document.lines(), r); });
    if (records.isEmpty())
        return;
    const ElementList& list = m_document.list();
    if (records.size() == 1) {
        const int r = records.first();
        m_document.push(new MoveElementCommand(m_document, r, toInt(movedBy(list.line(r + 1), dx)),
                                               toInt(movedBy(list.line(r + 2), dy)), origin, drag));
        return;
    }
    // Several elements go into one command with their new places worked out beforehand, so they
    // move as one step.
    QList<MoveElementCommand::Place> places;
    places.reserve(records.size());
    for (int r : records)
        places.append({r, toInt(movedBy(list.line(r + 1), dx)), toInt(movedBy(list.line(r + 2), dy))});
    m_document.push(new MoveElementCommand(m_document, places, origin, drag));
}

void DocumentEditor::moveSelectedTo(int x, int y, MoveElementCommand::Origin origin, int drag)
{
    const QList<int> records = placedSelection();
    if (records.isEmpty())
        return;
    const int r = records.first();
    const ElementList& list = m_document.list();
    // The first selected element goes to the point and the others keep their distance to it: from
    // (10, 20) to (30, 25) all move by 20 and 5. The difference of two ints may not fit an int,
    // hence 64 bits and the clamp.
    const qint64 dx = qint64(x) - toInt(list.line(r + 1));
    const qint64 dy = qint64(y) - toInt(list.line(r + 2));
    moveSelectedBy(clampToInt(dx), clampToInt(dy), origin, drag);
}

int DocumentEditor::sizeOffset(const QStringList& lines, int r)
{
    // The result is the distance from the kind line to the width, and 0 means the record has no
    // size of its own. Callers read the height from the line after the width.
    if (r <= 0 || r >= lines.size())
        return 0;
    const QString& kind = lines[r];
    // Frames keep their size at 4 and 5; the later kinds with a box where their fields say.
    if (hasLaterFormat(lines) && laterKindHasSize(kind))
        return fieldOffset(kind, QStringLiteral("width"));
    return kind == kw::RESIZEPIC ? 4 : 0;
}

void DocumentEditor::resizeFirst(int width, int height)
{
    const int r = first();
    if (!r)
        return;
    const ElementList& list = m_document.list();
    const int at = sizeOffset(list.lines(), r);
    if (!at || r + at + 1 >= list.count())
        return;
    // A size the designer cannot draw is refused before it is written.
    if (checkDrawable) {
        // Tries the new size on a copy, so a refusal comes before any command exists.
        QStringList after = list.lines();
        after[r + at] = QString::number(width);
        after[r + at + 1] = QString::number(height);
        checkDrawable(after);
    }
    m_document.push(new ResizeFrameCommand(m_document, r, width, height, at));
}

QRect DocumentEditor::sizedBoundsOfFirst() const
{
    const int r = first();
    const QStringList& lines = m_document.lines();
    const int at = sizeOffset(lines, r);
    // This also covers an empty selection: first() gives 0, for which sizeOffset() answers 0.
    if (!at || r + at + 1 >= lines.size())
        return {};
    const auto x = tryToInt(lines[r + 1]);
    const auto y = tryToInt(lines[r + 2]);
    const auto w = tryToInt(lines[r + at]);
    const auto h = tryToInt(lines[r + at + 1]);
    // Uses the non-throwing conversions, so a place or size that is no number gives an empty
    // rectangle and not an error.
    if (!x || !y || !w || !h)
        return {};
    return QRect(*x, *y, *w, *h);
}

void DocumentEditor::setBoundsOfFirst(const QRect& bounds, int drag)
{
    const int r = first();
    const ElementList& list = m_document.list();
    const int at = sizeOffset(list.lines(), r);
    if (!at || r + at + 1 >= list.count())
        return;
    if (checkDrawable) {
        QStringList after = list.lines();
        after[r + 1] = QString::number(bounds.x());
        after[r + 2] = QString::number(bounds.y());
        after[r + at] = QString::number(bounds.width());
        after[r + at + 1] = QString::number(bounds.height());
        checkDrawable(after);
    }
    m_document.push(new SetBoundsCommand(m_document, r, bounds, at, drag));
}

void DocumentEditor::sendSelectedToBack()
{
    reorderSelected(true);
}

void DocumentEditor::sendSelectedToFront()
{
    reorderSelected(false);
}

void DocumentEditor::reorderSelected(bool toBack)
{
    const QList<int> records = selectedElements();
    if (records.isEmpty())
        return;
    const QString page = m_document.currentPage();
    // A single element has a command of its own; the path below is for several, which have to move
    // as a group.
    if (records.size() == 1) {
        m_document.push(new ReorderElementCommand(m_document, records.first(), page,
                                                  toBack ? ReorderElementCommand::Placement::Back
                                                         : ReorderElementCommand::Placement::Front));
        return;
    }
    ElementList after = m_document.list();
    QStringList moved;
    // Collected in list order before anything is removed, so the group keeps its own stacking. In
    // A B C D with A and C chosen, sending to the front gives B D A C and to the back A C B D.
    for (int r : records)
        moved += after.elementAt(r);
    for (auto r = records.crbegin(); r != records.crend(); ++r)
        after.removeRecord(*r);
    // Looked up only after the removals, which may have shifted the block. A missing page gives 0
    // or less in both cases: -1 + 1 for the back, a negative block end for the front.
    const int at = toBack ? after.findPageLine(page) + 1 : after.findBlockEnd(page);
    if (at <= 0) {
        clearSelection();
        return;
    }
    after.splice(at, 0, moved);
    m_document.push(new EditRecordsCommand(
        m_document, toBack ? QStringLiteral("Send to Back") : QStringLiteral("Send to Front"), after.lines(), {}));
}

QRect DocumentEditor::boundsOfRecord(int record) const
{
    // Bounds from the callback win when they are valid. Otherwise the record's own size is used,
    // and an element without one counts as a single pixel at its place.
    if (boundsOf) {
        const QRect r = boundsOf(record);
        if (r.isValid())
            return r;
    }
    const QStringList& lines = m_document.lines();
    const QPoint place(toInt(lines[record + 1]), toInt(lines[record + 2]));
    if (const int at = sizeOffset(lines, record))
        return QRect(place, QSize(toInt(lines[record + at]), toInt(lines[record + at + 1])));
    return QRect(place, QSize(1, 1));
}

void DocumentEditor::moveEach(const QList<QPair<int, QPoint>>& moves, const QString& text)
{
    ElementList after = m_document.list();
    // Replaces lines without adding or removing any, so record indices stay right from move to
    // move and the present selection can be passed on as it is.
    for (const auto& [record, by] : moves) {
        after.setLine(record + 1, movedBy(after.line(record + 1), by.x()));
        after.setLine(record + 2, movedBy(after.line(record + 2), by.y()));
    }
    m_document.push(new EditRecordsCommand(m_document, text, after.lines(), m_document.selectedRecords()));
}

void DocumentEditor::alignSelected(Alignment alignment)
{
    const QList<int> records = placedSelection();
    if (records.size() < 2)
        return;
    // The first selected element is the anchor and stays put; the others are moved to it.
    const QRect anchor = boundsOfRecord(records.first());
    QList<QPair<int, QPoint>> moves;
    for (int r : records.mid(1)) {
        const QRect b = boundsOfRecord(r);
        // Starts at (0, 0), so the axis an alignment does not set keeps its coordinate.
        QPoint by;
        switch (alignment) {
        case Alignment::Left:
            by.setX(anchor.left() - b.left());
            break;
        // Edges are start plus length, as QRect::right() is one less. An anchor at 100 with width
        // 50 ends at 150; an element at 20 with width 30 ends at 50 and moves by 100.
        case Alignment::Right:
            by.setX((anchor.left() + anchor.width()) - (b.left() + b.width()));
            break;
        case Alignment::Top:
            by.setY(anchor.top() - b.top());
            break;
        case Alignment::Bottom:
            by.setY((anchor.top() + anchor.height()) - (b.top() + b.height()));
            break;
        // Compares doubled centres and halves once, so two separate roundings cannot add up. For
        // an anchor at 0 with width 50 and an element at 10 with width 21 this is 9 / 2, a move of
        // 4.
        case Alignment::HorizontalCentres:
            by.setX((2 * anchor.left() + anchor.width() - 2 * b.left() - b.width()) / 2);
            break;
        case Alignment::VerticalCentres:
            by.setY((2 * anchor.top() + anchor.height() - 2 * b.top() - b.height()) / 2);
            break;
        }
        moves.append({r, by});
    }
    moveEach(moves, QStringLiteral("Align"));
}

void DocumentEditor::distributeHorizontally()
{
    distribute(true);
}

void DocumentEditor::distributeVertically()
{
    distribute(false);
}

void DocumentEditor::distribute(bool horizontally)
{
    const QList<int> records = placedSelection();
    // The outer two stay where they are, so there has to be at least one between them.
    if (records.size() < 3)
        return;
    struct Item {
        int record;
        QRect bounds;
    };
    QList<Item> items;
    for (int r : records)
        items.append({r, boundsOfRecord(r)});
    const auto start = [horizontally](const QRect& b) { return horizontally ? b.left() : b.top(); };
    const auto length = [horizontally](const QRect& b) { return horizontally ? b.width() : b.height(); };
    // Elements with the same start keep the order in which they were selected.
    std::stable_sort(items.begin(), items.end(),
                     [&](const Item& a, const Item& b) { return start(a.bounds) < start(b.bounds); });
    // The free room between the first one's start and the last one's end, shared out.
    qint64 total = 0;
    for (const Item& i : items)
        total += length(i.bounds);
    // Ends at the element that starts last, even if an earlier one reaches further. When the
    // lengths add up to more than the span, the gap turns negative and the elements overlap
    // evenly.
    const qint64 span = qint64(start(items.last().bounds)) + length(items.last().bounds) - start(items.first().bounds);
    const double gap = double(span - total) / (items.size() - 1);
    QList<QPair<int, QPoint>> moves;
    qint64 used = 0;
    for (int k = 1; k + 1 < items.size(); ++k) {
        used += length(items[k - 1].bounds);
        // Rounds the whole distance from the first element, not each gap, so errors do not pile
        // up: gaps of 3.33 give 3, then 7. With widths 20, 30 and 10 at 0, 25 and 100 the gap is
        // 25, and the middle one goes to 0 + 20 + 25 = 45.
        const qint64 target = start(items.first().bounds) + used + qint64(std::llround(gap * k));
        const int by = int(target - start(items[k].bounds));
        moves.append({items[k].record, horizontally ? QPoint(by, 0) : QPoint(0, by)});
    }
    moveEach(moves, QStringLiteral("Distribute"));
}

void DocumentEditor::sameWidth()
{
    sameSize(true);
}

void DocumentEditor::sameHeight()
{
    sameSize(false);
}

void DocumentEditor::sameSize(bool width)
{
    const QList<int> records = placedSelection();
    if (records.size() < 2)
        return;
    const QRect anchor = boundsOfRecord(records.first());
    ElementList after = m_document.list();
    for (int r : records.mid(1)) {
        // Elements without a size of their own are skipped. The anchor may be one of them, since
        // its size comes from boundsOfRecord().
        const int at = sizeOffset(after.lines(), r);
        if (!at)
            continue;
        after.setLine(r + at + (width ? 0 : 1), QString::number(width ? anchor.width() : anchor.height()));
    }
    // One check of the whole result: if any new size is refused, none of the elements changes.
    if (checkDrawable)
        checkDrawable(after.lines());
    m_document.push(new EditRecordsCommand(m_document, width ? QStringLiteral("Same Width") : QStringLiteral("Same Height"),
                                           after.lines(), m_document.selectedRecords()));
}

void DocumentEditor::changePicture(const QString& picture)
{
    // Acts on the first selected element only, and does nothing when first() gives 0; the three
    // methods below work the same way.
    if (const int r = first())
        m_document.push(new ChangePictureCommand(m_document, r, picture));
}

void DocumentEditor::changeText(const QString& hue, const QString& text)
{
    if (const int r = first())
        m_document.push(new ChangeTextCommand(m_document, r, hue, text));
}

void DocumentEditor::changeButtonOptions(const QString& closeOnClick, const QString& pageToSwitchTo,
                                         const QString& events)
{
    if (const int r = first())
        m_document.push(new ChangeButtonOptionsCommand(m_document, r, closeOnClick, pageToSwitchTo, events));
}

void DocumentEditor::changeFields(const QStringList& values)
{
    if (const int r = first())
        m_document.push(new ChangeFieldsCommand(m_document, r, values));
}

void DocumentEditor::setDialogRecord(const QString& keyword, const QString& first, const QString& second)
{
    m_document.push(new SetSettingsRecordCommand(m_document, keyword, first, second));
}

void DocumentEditor::replaceList(const QStringList& lines, const QString& text)
{
    m_document.push(new ReplaceListCommand(m_document, lines, text));
}

void DocumentEditor::switchPage(const QString& page)
{
    // A page without a block gets one before it becomes current, so that elements can be added to
    // it.
    if (m_document.list().findPageLine(page) < 0)
        m_document.push(new AddPageBlockCommand(m_document, page));
    m_document.setCurrentPage(page);
    // The selected records belong to the page just left, and later actions would still change them
    // there.
    clearSelection();
}

} // namespace morvane
