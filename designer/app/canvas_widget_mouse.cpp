// The canvas's mouse tools: picking, dragging, removing, the brushes that place new
// elements, the rubber band of a new frame, the canvas menu and the pointer feedback
// on the status line and the rulers.
#include "app/canvas_widget.h"

#include "app/designer_session.h"
#include "app/main_window.h"
#include "app/side_panel_widget.h"
#include "common/numbers.h"
#include "document/move_element_command.h"
#include "editing/hit_test.h"
#include "editing/later_records.h"
#include "editing/resize_handles.h"
#include "editing/snapping.h"
#include "common/error.h"
#include "rendering/compositor.h"
#include "rendering/draw_cache.h"
#include "text/text_renderer.h"
#include "widgets/picture_widget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>

namespace morvane {

namespace {

const QString kBrushText = QStringLiteral("BrushText");
const QString kBrushButton = QStringLiteral("BrushButton");
const QString kBrushGumppic = QStringLiteral("BrushGumppic");
const QString kBrushResizepic = QStringLiteral("BrushResizepic");
const QString kBrushMore = QStringLiteral("BrushMore");

} // namespace

void CanvasWidget::mousePress(Qt::MouseButton button, const QPoint& at, Qt::KeyboardModifiers modifiers)
{
    Document& document = m_session.document();
    const Settings& settings = m_session.settings();
    m_selectionAtPress = document.selection();
    const QPoint point = documentPosition(at, scrollOffset());
    SidePanelWidget& panel = m_window.sidePanel();
    if (panel.brushesShown()) {
        if (QPushButton* brush = panel.downBrush()) {
            placeWithBrush(brush, point);
            return;
        }
    }

    m_session.drawCache().clear();
    MouseAction action = MouseAction::None;
    if (button == Qt::LeftButton)
        action = mouseActionOf(settings.mouseLeft);
    else if (button == Qt::RightButton)
        action = mouseActionOf(settings.mouseRight);
    switch (action) {
    case MouseAction::Menu:
        m_window.popupMenuAt(m_page->mapToGlobal(at * m_zoom));
        return;
    case MouseAction::AutoSave:
        m_window.autosaveNow();
        return;
    case MouseAction::None:
        return;
    case MouseAction::SelectDrag:
    case MouseAction::Select:
    case MouseAction::Remove:
        break;
    }

    // A composition that failed leaves the selection list of the one before it, whose
    // record indices may no longer name the same elements: draw first, so the press
    // picks among the elements as they now stand.
    if (!m_session.isDragging() && m_window.selectionListIsStale())
        m_window.requestRedraw();

    // A resize handle of the element selected alone, with the Select and Drag tool.
    if (action == MouseAction::SelectDrag && !(modifiers & (Qt::ControlModifier | Qt::ShiftModifier))) {
        const QRect bounds = handleBounds();
        const int handle = bounds.isEmpty() ? -1 : handleAt(bounds, point);
        if (handle >= 0) {
            m_handle = handle;
            m_handleStart = bounds;
            m_handlePress = point;
            ++m_dragNumber;
            return;
        }
    }

    const int hit = elementAt(point);
    const bool toggles = modifiers & Qt::ControlModifier;
    const bool adds = modifiers & Qt::ShiftModifier;
    if (action != MouseAction::Remove && !hit) {
        // The rubber band of the Select tools.
        m_rubberBandStart = point;
        m_dragSnapshot = m_shown;
        m_selectionBand = true;
        m_bandAdds = toggles || adds;
        return;
    }
    if (!hit)
        return;
    if (action != MouseAction::Remove && (toggles || adds)) {
        if (toggles)
            m_window.toggleSelected(hit);
        else
            m_window.addSelected(hit);
        return;
    }

    if (action == MouseAction::SelectDrag) {
        const Document& doc = m_session.document();
        if (doc.selectedRecords().size() > 1 && doc.isSelected(hit)) {
            m_groupDrag = true;
            m_groupDragAt = point;
            m_groupBounds = QRect();
            for (int record : doc.selectedRecords())
                m_groupBounds |= elementRect(record);
            m_groupGrab = point - m_groupBounds.topLeft();
            ++m_dragNumber;
            takeSnapTargets();
            return;
        }
        startDrag(hit, point);
        return;
    }
    if (!m_window.selectRecord(hit))
        return;
    if (action == MouseAction::Remove)
        m_window.removeSelected();
}

HitTestInputs CanvasWidget::hitInputs(const QStringList& candidates) const
{
    const Settings& settings = m_session.settings();
    HitTestInputs in;
    in.lines = &m_session.document().lines();
    in.candidates = &candidates;
    in.transparent = settings.transparent;
    in.library = &m_session.library();
    TextRenderer* renderer = m_window.textRenderer();
    const bool perfect = settings.perfectText;
    in.textSize = [renderer, perfect](const QString& text) {
        return renderer ? renderer->measure(text, perfect) : QSize();
    };
    return in;
}

QRect CanvasWidget::elementRect(int record) const
{
    const QStringList candidates;
    return elementBounds(hitInputs(candidates), record);
}

int CanvasWidget::elementAt(const QPoint& point)
{
    const QStringList candidates = m_window.listedRecords();
    return hitTest(hitInputs(candidates), point.x(), point.y());
}

void CanvasWidget::mouseDoubleClick(Qt::MouseButton button, const QPoint& at)
{
    if (button != Qt::LeftButton || m_rubberBand)
        return;
    const int selected = m_window.selectedRecord();
    if (!selected || elementAt(documentPosition(at, scrollOffset())) != selected)
        return;
    // The press of the double click may have started a drag: it ends here, and the page
    // is composed anew with the element in it once its dialog closed.
    m_window.endDrag();
    m_window.editElementAt(selected);
    m_window.forceFullRedraw();
}

void CanvasWidget::startDrag(int record, const QPoint& document)
{
    const ElementList& list = m_session.document().list();
    const QPoint place(toInt(list.line(record + 1)), toInt(list.line(record + 2)));
    // The drag state is on before the redraw, so the page is composed without the
    // element and its picture is handed over for the drag.
    m_session.setDragging(true);
    ++m_dragNumber;
    m_grabOffset = document - place;
    try {
        if (!m_window.selectRecord(record)) {
            m_window.endDrag();
            return;
        }
        m_dragSnapshot = m_shown;
        takeSnapTargets();
        m_window.pausePanelRefresh();
        QImage canvas = m_dragSnapshot;
        const QPoint view = place - scrollOffset();
        blit(canvas, m_dragPicture, view.x(), view.y(), m_dragTransparent, m_dragKeyColour);
        present(canvas);
    } catch (...) {
        // A drag whose page could not be composed has no snapshot to move over.
        m_window.endDrag();
        throw;
    }
}

void CanvasWidget::placeWithBrush(QPushButton* brush, const QPoint& document)
{
    const QString name = brush->objectName();
    if (isRectangleBrush(brush)) {
        // The frame is made on release; until then its rectangle follows the pointer
        // over the page as it stands now.
        m_rubberBandStart = document;
        m_dragSnapshot = m_shown;
        m_rubberBand = true;
        m_window.endDrag();
        return;
    }
    bool placed = false;
    if (name == kBrushButton)
        placed = m_window.addButton(document.x(), document.y());
    else if (name == kBrushGumppic)
        placed = m_window.addGumppic(document.x(), document.y());
    else if (name == kBrushText)
        placed = m_window.addText(document.x(), document.y());
    else if (name == kBrushMore)
        placed = m_window.addLaterKind(m_window.sidePanel().moreBrushKind(), document.x(), document.y());
    // A cancelled picker keeps the brush down for the next try.
    if (placed)
        brush->setChecked(false);
}

void CanvasWidget::mouseMove(Qt::MouseButtons held, const QPoint& at, Qt::KeyboardModifiers modifiers)
{
    const QPoint scroll = scrollOffset();
    const QPoint document = documentPosition(at, scroll);
    m_dragModifiers = modifiers;
    m_window.showPointerText(pointerText(document));
    if (!m_session.isDragging() && m_session.settings().rulerMousePosition)
        showRulerMarks(pointerMarks(at * m_zoom, m_topRuler->width()));
    if ((held & Qt::LeftButton) && m_rubberBand) {
        QImage canvas = m_dragSnapshot;
        if (const auto band = rubberBandRect(m_rubberBandStart, document, scroll))
            drawRubberBand(canvas, *band);
        present(canvas);
        return;
    }
    if ((held & Qt::LeftButton) && m_selectionBand) {
        QImage canvas = m_dragSnapshot;
        const QRect band = QRect(m_rubberBandStart, document).normalized().translated(-scroll);
        drawRubberBand(canvas, band);
        present(canvas);
        return;
    }
    if ((held & Qt::LeftButton) && m_groupDrag) {
        moveSelection(document, modifiers);
        return;
    }
    if ((held & Qt::LeftButton) && m_handle >= 0) {
        resizeByHandle(document, modifiers & Qt::ShiftModifier);
        return;
    }
    if (m_session.isDragging())
        moveDraggedElement(at, modifiers);
}

void CanvasWidget::takeSnapTargets()
{
    m_snapOthers.clear();
    m_guidesX.clear();
    m_guidesY.clear();
    if (!m_snap)
        return;
    const Document& doc = m_session.document();
    for (const QString& text : m_window.listedRecords()) {
        const int record = text.toInt();
        if (record > 0 && !doc.isSelected(record))
            m_snapOthers.append(elementRect(record));
    }
}

QPoint CanvasWidget::snapOffset(const QRect& moving, Qt::KeyboardModifiers modifiers)
{
    m_guidesX.clear();
    m_guidesY.clear();
    if (!m_snap || (modifiers & Qt::AltModifier))
        return QPoint(0, 0);
    SnapTargets targets;
    targets.gridSize = m_gridSize;
    targets.others = m_snapOthers;
    const Snapped snapped = snapRectangle(moving, targets);
    m_guidesX = snapped.verticalGuides;
    m_guidesY = snapped.horizontalGuides;
    return snapped.by;
}

void CanvasWidget::moveSelection(const QPoint& document, Qt::KeyboardModifiers modifiers)
{
    // The selection's bounds follow the pointer, then snap; the elements never leave
    // the document's top or left edge.
    QRect wanted(document - m_groupGrab, m_groupBounds.size());
    wanted.translate(snapOffset(wanted, modifiers));
    wanted.moveTopLeft(QPoint(std::max(0, wanted.left()), std::max(0, wanted.top())));
    const QPoint by = wanted.topLeft() - m_groupBounds.topLeft();
    if (by.isNull()) {
        present(m_shown);
        return;
    }
    QElapsedTimer clock;
    clock.start();
    m_window.editor().moveSelectedBy(by.x(), by.y(), MoveElementCommand::Origin::Drag, m_dragNumber);
    m_groupBounds = wanted;
    m_groupDragAt = document;
    m_window.requestRedraw();
    m_window.showDrawTime(drawTimeText(clock.elapsed()));
}

void CanvasWidget::resizeByHandle(const QPoint& document, bool keepRatio)
{
    const QRect bounds = resizedByHandle(m_handleStart, m_handle, document - m_handlePress, keepRatio, QPoint(0, 0));
    try {
        m_window.editor().setBoundsOfFirst(bounds, m_dragNumber);
    } catch (const Error&) {
        // A size the designer cannot draw: the element keeps the last one it could.
        return;
    }
    m_window.requestRedraw();
}

void CanvasWidget::finishSelectionBand(const QPoint& document)
{
    m_selectionBand = false;
    const QRect band = QRect(m_rubberBandStart, document).normalized();
    // A click on empty canvas selects nothing new and leaves the selection as it was.
    if ((document - m_rubberBandStart).manhattanLength() < QApplication::startDragDistance()) {
        present(m_dragSnapshot);
        return;
    }
    const Document& doc = m_session.document();
    const QStringList candidates = m_window.listedRecords();
    QList<int> records = m_bandAdds ? doc.selectedRecords() : QList<int>();
    records += elementsTouching(hitInputs(candidates), band);
    present(m_dragSnapshot);
    if (records.isEmpty())
        m_window.selectNone();
    else
        m_window.selectRecords(records);
}

void CanvasWidget::moveDraggedElement(const QPoint& at, Qt::KeyboardModifiers modifiers)
{
    QElapsedTimer clock;
    clock.start();
    m_window.pausePanelRefresh();
    // Only the snapshot and the element's own picture are drawn: the page is not
    // composed again until the button goes up.
    DragPlace place = dragPlace(at, m_grabOffset, scrollOffset());
    QPoint snap = snapOffset(QRect(place.document, m_dragPicture.size()), modifiers);
    snap = QPoint(std::max(snap.x(), -place.document.x()), std::max(snap.y(), -place.document.y()));
    place.document += snap;
    place.view += snap;
    QImage canvas = m_dragSnapshot;
    blit(canvas, m_dragPicture, place.view.x(), place.view.y(), m_dragTransparent, m_dragKeyColour);
    present(canvas);
    m_window.editor().moveSelectedTo(place.document.x(), place.document.y(), MoveElementCommand::Origin::Drag,
                                     m_dragNumber);
    if (m_session.settings().rulerDragCorners)
        showRulerMarks(edgeMarks(place.view * m_zoom, m_dragPicture.size() * m_zoom, m_topRuler->width()));
    m_window.showDrawTime(drawTimeText(clock.elapsed()));
}

void CanvasWidget::mouseRelease(Qt::MouseButton, const QPoint& at)
{
    const QPoint document = documentPosition(at, scrollOffset());
    if (m_selectionBand) {
        finishSelectionBand(document);
        return;
    }
    m_guidesX.clear();
    m_guidesY.clear();
    if (m_groupDrag) {
        moveSelection(document, m_dragModifiers);
        m_groupDrag = false;
        // The guides go with the drag.
        if (!m_guidesX.isEmpty() || !m_guidesY.isEmpty()) {
            m_guidesX.clear();
            m_guidesY.clear();
            present(m_shown);
        }
        m_window.followSelection();
        return;
    }
    if (m_handle >= 0) {
        m_handle = -1;
        m_window.followSelection();
        return;
    }
    if (m_session.isDragging()) {
        // Re-dragging the element that was already selected and not moving it leaves
        // the list as it was; the picture from before the press is then right again.
        if (m_session.document().selection() != m_selectionAtPress)
            m_session.drawCache().clear();
        m_window.endDrag();
        m_window.requestRedraw();
    }
    QPushButton* brush = m_window.sidePanel().downBrush();
    if (!m_rubberBand || !brush || !isRectangleBrush(brush))
        return;
    // A release near the press is a click, whichever way the hand slipped.
    const bool click = (document - m_rubberBandStart).manhattanLength() < QApplication::startDragDistance();
    if (click || (document.x() >= m_rubberBandStart.x() && document.y() >= m_rubberBandStart.y()))
        finishRubberBand(document, click);
}

bool CanvasWidget::isRectangleBrush(const QPushButton* brush) const
{
    const QString name = brush->objectName();
    return name == kBrushResizepic ||
           (name == kBrushMore && laterKindHasSize(m_window.sidePanel().moreBrushKind()));
}

void CanvasWidget::finishRubberBand(const QPoint& document, bool click)
{
    QPushButton* brush = m_window.sidePanel().downBrush();
    const bool frame = !brush || brush->objectName() == kBrushResizepic;
    if (brush)
        brush->setChecked(false);
    m_rubberBand = false;
    m_window.endDrag();
    const QPoint start = m_rubberBandStart;
    const QSize dragged(document.x() - start.x(), document.y() - start.y());
    // A click takes the kind's own size.
    bool added = false;
    try {
        if (frame) {
            const QSize size = click ? QSize(100, 100) : dragged;
            added = m_window.addResizepic(start.x(), start.y(), size.width(), size.height());
        } else {
            added = m_window.addLaterKind(m_window.sidePanel().moreBrushKind(), start.x(), start.y(),
                                          click ? QSize() : dragged);
        }
    } catch (...) {
        m_window.requestRedraw();
        throw;
    }
    // A cancelled picker adds nothing; the redraw takes the rectangle off the canvas.
    if (!added)
        m_window.requestRedraw();
}

} // namespace morvane
