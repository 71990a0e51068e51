// The main window's mouse tools on the canvas: picking, dragging, removing, the
// brushes that place new elements, the rubber band of a new frame, the canvas menu and
// the pointer feedback on the status line and the rulers.
#include "app/main_window.h"

#include "common/numbers.h"
#include "document/move_element_command.h"
#include "editing/hit_test.h"
#include "editing/mouse_tools.h"
#include "text/renderer_host_window.h"
#include "widgets/picture_widget.h"

#include <QComboBox>
#include <QCursor>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

namespace morvane {

namespace {

const QString kBrushText = QStringLiteral("BrushText");
const QString kBrushButton = QStringLiteral("BrushButton");
const QString kBrushGumppic = QStringLiteral("BrushGumppic");
const QString kBrushResizepic = QStringLiteral("BrushResizepic");

} // namespace

void MainWindow::connectMouse()
{
    connect(Image1, &PictureWidget::mousePressed, this, [this](QMouseEvent* event) {
        const Qt::MouseButton button = event->button();
        const QPoint at = event->position().toPoint();
        guarded([this, button, at] { Image1MouseDown(button, at); });
    });
    connect(Image1, &PictureWidget::mouseMoved, this, [this](QMouseEvent* event) {
        const Qt::MouseButtons held = event->buttons();
        const QPoint at = event->position().toPoint();
        guarded([this, held, at] { Image1MouseMove(held, at); });
    });
    connect(Image1, &PictureWidget::mouseReleased, this, [this](QMouseEvent* event) {
        const Qt::MouseButton button = event->button();
        const QPoint at = event->position().toPoint();
        guarded([this, button, at] { Image1MouseUp(button, at); });
    });
    connect(MouseRemove, &QTimer::timeout, this, [this] { guarded([this] { MouseRemoveTimer(); }); });

    // At most one brush is down; pressing the one that is down releases it.
    const QList<QPushButton*> brushes = Brush->findChildren<QPushButton*>();
    for (QPushButton* brush : brushes) {
        connect(brush, &QPushButton::toggled, this, [brush, brushes](bool down) {
            if (!down)
                return;
            for (QPushButton* other : brushes)
                if (other != brush)
                    other->setChecked(false);
        });
    }
}

QPushButton* MainWindow::downBrush() const
{
    for (QPushButton* brush : Brush->findChildren<QPushButton*>())
        if (brush->isChecked())
            return brush;
    return nullptr;
}

QPoint MainWindow::scrollOffset() const
{
    return QPoint(ScrollBar1->value(), ScrollBar2->value());
}

void MainWindow::Image1MouseDown(Qt::MouseButton button, const QPoint& at)
{
    selectionAtPress = m_document.selection();
    const QPoint document = documentPosition(at, scrollOffset());
    if (!Brush->isHidden()) {
        if (QPushButton* brush = downBrush()) {
            placeWithBrush(brush, document);
            return;
        }
    }

    drawCache.clear();
    MouseAction action = MouseAction::None;
    if (button == Qt::LeftButton)
        action = mouseActionOf(settings.mouseLeft);
    else if (button == Qt::RightButton)
        action = mouseActionOf(settings.mouseRight);
    switch (action) {
    case MouseAction::Menu:
        popupMenuAt(Image1->mapToGlobal(at));
        return;
    case MouseAction::AutoSave:
        if (autosave)
            autosave();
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
    if (!dragging && m_listedLines != m_document.lines())
        DRAWClick();

    HitTestInputs in;
    in.lines = &m_document.lines();
    QStringList candidates;
    for (int i = 0; i < ComboBox2->count(); ++i)
        candidates.append(ComboBox2->itemText(i));
    in.candidates = &candidates;
    in.transparent = settings.transparent;
    in.library = &library;
    TextRenderer* renderer = m_peers.TForm5 ? &m_peers.TForm5->renderer : nullptr;
    const bool perfect = settings.perfectText;
    in.textSize = [renderer, perfect](const QString& text) {
        return renderer ? renderer->measure(text, perfect) : QSize();
    };
    const int hit = hitTest(in, document.x(), document.y());
    if (!hit)
        return;

    if (action == MouseAction::SelectDrag) {
        startDrag(hit, document);
        return;
    }
    if (!selectRecord(hit))
        return;
    if (action == MouseAction::Remove)
        removeSelected();
}

void MainWindow::startDrag(int record, const QPoint& document)
{
    const QPoint place(toInt(m_document.list().line(record + 1)), toInt(m_document.list().line(record + 2)));
    // The drag state is on before the redraw, so the page is composed without the
    // element and its picture is handed over for the drag.
    dragging = true;
    ++m_dragNumber;
    grabOffset = document - place;
    try {
        if (!selectRecord(record)) {
            endDrag();
            return;
        }
        Image2 = Image1->picture();
        pausePanelRefresh();
        QImage canvas = Image2;
        const QPoint view = place - scrollOffset();
        blit(canvas, Image3, view.x(), view.y(), dragTransparent, dragKeyColour);
        Image1->setPicture(canvas);
    } catch (...) {
        // A drag whose page could not be composed has no snapshot to move over.
        endDrag();
        throw;
    }
}

void MainWindow::placeWithBrush(QPushButton* brush, const QPoint& document)
{
    const QString name = brush->objectName();
    if (name == kBrushResizepic) {
        // The frame is made on release; until then its rectangle follows the pointer
        // over the page as it stands now.
        rubberBandStart = document;
        Image2 = Image1->picture();
        rubberBand = true;
        endDrag();
        return;
    }
    bool placed = false;
    if (name == kBrushButton)
        placed = addButton(document.x(), document.y());
    else if (name == kBrushGumppic)
        placed = addGumppic(document.x(), document.y());
    else if (name == kBrushText)
        placed = addText(document.x(), document.y());
    // A cancelled picker keeps the brush down for the next try.
    if (placed)
        brush->setChecked(false);
}

void MainWindow::Image1MouseMove(Qt::MouseButtons held, const QPoint& at)
{
    const QPoint scroll = scrollOffset();
    const QPoint document = documentPosition(at, scroll);
    Label8->setText(pointerText(document));
    if (!dragging && settings.rulerMousePosition)
        showRulerMarks(pointerMarks(at, Image7->width()));
    if ((held & Qt::LeftButton) && rubberBand) {
        QImage canvas = Image2;
        if (const auto band = rubberBandRect(rubberBandStart, document, scroll))
            drawRubberBand(canvas, *band);
        Image1->setPicture(canvas);
        return;
    }
    if (dragging)
        moveDraggedElement(at);
}

void MainWindow::moveDraggedElement(const QPoint& at)
{
    QElapsedTimer clock;
    clock.start();
    pausePanelRefresh();
    // Only the snapshot and the element's own picture are drawn: the page is not
    // composed again until the button goes up.
    const DragPlace place = dragPlace(at, grabOffset, scrollOffset());
    QImage canvas = Image2;
    blit(canvas, Image3, place.view.x(), place.view.y(), dragTransparent, dragKeyColour);
    Image1->setPicture(canvas);
    if (const int s = selectedRecord())
        m_document.push(new MoveElementCommand(m_document, s, place.document.x(), place.document.y(),
                                               MoveElementCommand::Origin::Drag, m_dragNumber));
    if (settings.rulerDragCorners)
        showRulerMarks(edgeMarks(place.view, Image3.size(), Image7->width()));
    Label9->setText(drawTimeText(clock.elapsed()));
}

void MainWindow::Image1MouseUp(Qt::MouseButton, const QPoint& at)
{
    const QPoint document = documentPosition(at, scrollOffset());
    if (dragging) {
        // Re-dragging the element that was already selected and not moving it leaves
        // the list as it was; the picture from before the press is then right again.
        if (m_document.selection() != selectionAtPress)
            drawCache.clear();
        endDrag();
        DRAWClick();
    }
    QPushButton* brush = downBrush();
    if (rubberBand && brush && brush->objectName() == kBrushResizepic &&
        document.x() >= rubberBandStart.x() && document.y() >= rubberBandStart.y())
        finishRubberBand(document);
}

void MainWindow::finishRubberBand(const QPoint& document)
{
    if (QPushButton* brush = downBrush())
        brush->setChecked(false);
    rubberBand = false;
    endDrag();
    const QPoint start = rubberBandStart;
    // A cancelled picker adds nothing; the redraw takes the rectangle off the canvas.
    if (!addResizepic(start.x(), start.y(), document.x() - start.x(), document.y() - start.y()))
        DRAWClick();
}

void MainWindow::showRulerMarks(const RulerMarks& marks)
{
    QImage top = Image9;
    QImage left = Image10;
    drawRulerMarks(top, left, marks, colourToQColor(settings.rulerInteractive));
    Image7->setPicture(top);
    Image6->setPicture(left);
}

void MainWindow::MouseRemoveTimer()
{
    const QRect canvas(Image1->mapToGlobal(QPoint(0, 0)), Image1->size());
    if (!canvas.contains(QCursor::pos()))
        RULERDRAWTimer();
}

} // namespace morvane
