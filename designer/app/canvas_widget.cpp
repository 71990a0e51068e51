/*
 * Builds the page view with its rulers and scroll bars, and turns document pixels into what the
 * user sees. A composed page enters through showPage, which may add resize handles; present then
 * stores it, lays grid dots and guides over a copy and enlarges that by the zoom. Mouse positions
 * go the other way, from widget points through viewPoint to the mouse tools, which add the scroll
 * offset. The scroll bars hold the view's position in document pixels, so the zoom never scales
 * their values. Code that moves them itself sets m_suppressScroll first, to keep viewChanged for
 * scrolling by the user.
 */
#include "app/canvas_widget.h"

#include "editing/resize_handles.h"

#include "app/designer_session.h"
#include "app/main_window.h"
#include "app/main_window_controls.h"
#include "document/element_state.h"
#include "rendering/compositor.h"
#include "rendering/rulers.h"
#include "rendering/zoomed_view.h"
#include "settings/canvas_view_settings.h"
#include "widgets/picture_widget.h"
#include "widgets/wheel_scroll_widget.h"

#include <QCursor>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <utility>

namespace morvane {

CanvasWidget::CanvasWidget(DesignerSession& session, MainWindow& window, QWidget* parent)
    : QWidget(parent), m_session(session), m_window(window)
{
    setObjectName(QStringLiteral("Panel3"));
    setMinimumSize(200, 150);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    m_topRuler = new PictureWidget(QStringLiteral("Image7"), this);
    m_topRuler->setFixedHeight(kRulerBreadth);
    m_leftRuler = new PictureWidget(QStringLiteral("Image6"), this);
    m_leftRuler->setFixedWidth(kRulerBreadth);
    m_page = new PictureWidget(QStringLiteral("Image1"), this);
    // Moves must arrive with no button held as well, because mouseMove also feeds the pointer text
    // and the ruler marks.
    m_page->setMouseTracking(true);
    // A click on the page takes the keyboard focus, so the arrows nudge from there.
    m_page->setFocusPolicy(Qt::ClickFocus);
    // The layout disregards the page's size hint, so the page takes the space the canvas leaves
    // it, whatever the size of the enlarged picture.
    m_page->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_vertical = new QScrollBar(Qt::Vertical, this);
    m_vertical->setObjectName(QStringLiteral("ScrollBar2"));
    m_vertical->setToolTip(QStringLiteral("Vertical Image Scroller"));
    m_vertical->setFixedWidth(17);
    m_rulerCorner = new PictureWidget(QStringLiteral("Image8"), this);
    m_rulerCorner->setFixedSize(kRulerBreadth, kRulerBreadth);
    m_horizontal = new QScrollBar(Qt::Horizontal, this);
    m_horizontal->setObjectName(QStringLiteral("ScrollBar1"));
    m_horizontal->setToolTip(QStringLiteral("Horizontal Image Scroller"));
    m_horizontal->setFixedHeight(kRulerBreadth);
    m_resetView = new QPushButton(QStringLiteral("C"), this);
    m_resetView->setObjectName(QStringLiteral("Button22"));
    m_resetView->setToolTip(QStringLiteral("Reset View"));
    m_resetView->setFixedSize(kRulerBreadth, kRulerBreadth);
    for (QScrollBar* bar : {m_horizontal, m_vertical}) {
        bar->setRange(0, 400);
        bar->setSingleStep(50);
        bar->setPageStep(100);
        // setValue emits valueChanged before it returns, so a caller that holds m_suppressScroll
        // during the call changes the bar without asking for a redraw here.
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            if (!m_suppressScroll)
                Q_EMIT viewChanged();
        });
    }
    connect(m_resetView, &QPushButton::clicked, this, [this] { m_window.guarded([this] { resetView(); }); });

    // Wheel events over these parts are sent to wheelEvent through eventFilter. The scroll bars
    // are left out and handle the wheel themselves.
    for (QWidget* part : {static_cast<QWidget*>(m_page), static_cast<QWidget*>(m_leftRuler),
                          static_cast<QWidget*>(m_topRuler), static_cast<QWidget*>(m_rulerCorner)})
        part->installEventFilter(this);

    grid->addWidget(m_topRuler, 0, 0, 1, 3);
    grid->addWidget(m_leftRuler, 1, 0);
    grid->addWidget(m_page, 1, 1);
    grid->addWidget(m_vertical, 1, 2);
    grid->addWidget(m_rulerCorner, 2, 0);
    grid->addWidget(m_horizontal, 2, 1);
    grid->addWidget(m_resetView, 2, 2);
    // Only the page's cell grows with the canvas; the rulers, the bars and the button keep their
    // fixed breadth.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);

    connect(m_page, &PictureWidget::resized, this, &CanvasWidget::resized);
    // The values are read out of the event first, so the guarded work holds copies and not a
    // pointer that is valid only during delivery.
    connect(m_page, &PictureWidget::mousePressed, this, [this](QMouseEvent* event) {
        const Qt::MouseButton button = event->button();
        const QPoint at = viewPoint(event->position());
        const Qt::KeyboardModifiers modifiers = event->modifiers();
        m_window.guarded([this, button, at, modifiers] { mousePress(button, at, modifiers); });
    });
    connect(m_page, &PictureWidget::mouseMoved, this, [this](QMouseEvent* event) {
        const Qt::MouseButtons held = event->buttons();
        const QPoint at = viewPoint(event->position());
        const Qt::KeyboardModifiers modifiers = event->modifiers();
        m_window.guarded([this, held, at, modifiers] { mouseMove(held, at, modifiers); });
    });
    connect(m_page, &PictureWidget::mouseDoubleClicked, this, [this](QMouseEvent* event) {
        const Qt::MouseButton button = event->button();
        const QPoint at = viewPoint(event->position());
        m_window.guarded([this, button, at] { mouseDoubleClick(button, at); });
    });
    connect(m_page, &PictureWidget::mouseReleased, this, [this](QMouseEvent* event) {
        const Qt::MouseButton button = event->button();
        const QPoint at = viewPoint(event->position());
        m_window.guarded([this, button, at] { mouseRelease(button, at); });
    });
    // The timer polls the pointer's position, so marks may linger for a moment after the pointer
    // has left the page.
    m_markWiper = namedTimer(this, QStringLiteral("MouseRemove"), 1000);
    connect(m_markWiper, &QTimer::timeout, this,
            [this] { m_window.guarded([this] { wipeRulerMarksOutside(); }); });
    m_markWiper->start();
}

void CanvasWidget::showPage(const QImage& page)
{
    // A sized element selected alone shows its resize handles over the page.
    const QRect bounds = handleBounds();
    if (bounds.isEmpty()) {
        present(page);
        return;
    }
    QImage withHandles = page;
    // The bounds are in document points and the image starts at the scroll offset: an element at x
    // 120 with the view scrolled to 50 has its handles drawn at 70.
    drawHandles(withHandles, bounds.translated(-scrollOffset()));
    present(withHandles);
}

// showPage draws from this rectangle and mousePress looks for a grabbed handle in it, so what is
// shown and what can be grabbed agree. It is empty during a drag, which keeps the handles out of
// the snapshot startDrag takes.
QRect CanvasWidget::handleBounds() const
{
    const Document& document = m_session.document();
    if (document.selectedRecords().size() != 1 || m_session.isDragging() ||
        !isPickable(document.lines(), document.selection()))
        return {}; // a hidden or locked element is not resized on the page either
    return m_session.editor().sizedBoundsOfFirst();
}

QImage CanvasWidget::shownPage() const
{
    return m_shown;
}

QSize CanvasWidget::pageSize() const
{
    const QSize widget = m_page->size();
    // Rounds up, so a document pixel cut by the edge still counts: 601 widget pixels at 200 % give
    // 301.
    return QSize((widget.width() + m_zoom - 1) / m_zoom, (widget.height() + m_zoom - 1) / m_zoom);
}

void CanvasWidget::present(const QImage& view)
{
    // Kept before the dots and guides are drawn, so m_shown can be presented again after either
    // changes without old ones remaining in it. The argument may be m_shown itself.
    m_shown = view;
    QImage shown = view;
    if (m_snap)
        drawGridDots(shown, scrollOffset(), m_gridSize, QColor(128, 128, 128));
    if (!m_guidesX.isEmpty() || !m_guidesY.isEmpty())
        drawGuideLines(shown, scrollOffset(), m_guidesX, m_guidesY, QColor(255, 0, 255));
    m_page->setPicture(enlargedByWholeFactor(shown, m_zoom));
}

QPoint CanvasWidget::viewPoint(QPointF widgetPoint) const
{
    // Rounds down also left of and above the page, where a drag can lead: at 200 %, -1 becomes -1,
    // while plain truncation would give 0 and make pixel 0 too wide.
    return QPoint(int(std::floor(widgetPoint.x() / m_zoom)), int(std::floor(widgetPoint.y() / m_zoom)));
}

void CanvasWidget::setZoomPercent(int percent, std::optional<QPoint> anchor)
{
    const int zoom = validZoomPercent(percent) / 100;
    if (zoom == m_zoom)
        return;
    // The document point under the anchor stays under it.
    const QPoint widgetAnchor = anchor.value_or(QPoint(0, 0));
    // Must be worked out before m_zoom changes, since viewPoint divides by it. With scroll 100 and
    // the anchor at 300, going from 100 % to 200 % gives document point 400 and a new scroll of
    // 400 - 150 = 250.
    const QPoint document = scrollOffset() + viewPoint(widgetAnchor);
    m_zoom = zoom;
    const QPoint scroll = document - viewPoint(widgetAnchor);
    m_suppressScroll = true;
    for (auto [bar, value] : {std::pair{m_horizontal, scroll.x()}, std::pair{m_vertical, scroll.y()}}) {
        // A scroll bar clamps its value to its range, so the maximum is raised first. Near the
        // document's top left, zooming out can ask for a negative scroll; it becomes 0 and the
        // anchor point then shifts.
        bar->setMaximum(std::max(bar->maximum(), value));
        bar->setValue(std::max(0, value));
    }
    m_suppressScroll = false;
    drawRulers();
    Q_EMIT zoomChanged(zoomPercent());
    m_window.forceFullRedraw();
}

void CanvasWidget::setSnapping(bool on, int gridSize)
{
    if (on == m_snap && gridSize == m_gridSize)
        return;
    m_snap = on;
    m_gridSize = gridSize;
    // Before the first page is presented there is nothing to draw again; the new setting takes
    // effect with that page.
    if (!m_shown.isNull())
        present(m_shown);
}

QPoint CanvasWidget::scrollOffset() const
{
    return QPoint(m_horizontal->value(), m_vertical->value());
}

void CanvasWidget::takeDragPicture(const CompositionResult& result)
{
    // Without a picture the old one is dropped, so a later drag cannot draw it. Its size also
    // serves moveDraggedElement for snapping and for the edge marks.
    m_dragPicture = result.hasDragPicture ? result.dragPicture : QImage();
    m_dragKeyColour = result.dragKeyColour;
    m_dragTransparent = result.dragTransparent;
}

void CanvasWidget::drawRulers()
{
    if (m_session.isShuttingDown())
        return;
    const Settings& settings = m_session.settings();
    // The tick distance is scaled below: a skip of 10 at 300 % becomes 30 ruler pixels, and a skip
    // of 0 or less counts as 1. As the scaled value is part of the style compared, a zoom change
    // renews the cached rulers.
    RulerStyle style;
    style.skip = settings.rulerSkip;
    style.marked = settings.rulerMark;
    style.smallTicks = colourToQColor(settings.rulerSmallTicks);
    style.largeTicks = colourToQColor(settings.rulerLargeTicks);
    style.background = colourToQColor(settings.rulerBackground);
    // Ticks count document pixels at every zoom.
    style.skip = std::max(1, style.skip) * m_zoom;
    // Every redraw wipes the rulers' marks; the rulers are drawn anew only when their
    // style or length changed.
    if (m_rulerCornerClean.isNull() || style != m_rulerStyle || m_rulerTopClean.width() != m_topRuler->width() ||
        m_rulerLeftClean.height() != m_leftRuler->height()) {
        m_rulerStyle = style;
        m_rulerCornerClean = drawRulerCorner(style);
        m_rulerTopClean = drawTopRuler(m_topRuler->width(), style);
        m_rulerLeftClean = drawLeftRuler(m_leftRuler->height(), style);
    }
    m_rulerCorner->setPicture(m_rulerCornerClean);
    m_topRuler->setPicture(m_rulerTopClean);
    m_leftRuler->setPicture(m_rulerLeftClean);
}

void CanvasWidget::resetView()
{
    // Holding both bars' signals back leaves one redraw, the forced one at the end. The zoom stays
    // as it is.
    m_suppressScroll = true;
    m_horizontal->setValue(0);
    m_vertical->setValue(0);
    m_suppressScroll = false;
    m_window.forceFullRedraw();
}

void CanvasWidget::showRulerMarks(const RulerMarks& marks)
{
    // The marks go on copies, so the cached rulers stay unmarked and the marks of earlier moves do
    // not pile up.
    QImage top = m_rulerTopClean;
    QImage left = m_rulerLeftClean;
    drawRulerMarks(top, left, marks, colourToQColor(m_session.settings().rulerInteractive));
    m_topRuler->setPicture(top);
    m_leftRuler->setPicture(left);
}

void CanvasWidget::wipeRulerMarksOutside()
{
    // Compared in screen coordinates, because the pointer may be over another widget or window.
    const QRect canvas(m_page->mapToGlobal(QPoint(0, 0)), m_page->size());
    if (!canvas.contains(QCursor::pos()))
        drawRulers();
}

QList<QWidget*> CanvasWidget::nudgeControls() const
{
    return {m_page, m_resetView, m_horizontal, m_vertical};
}

void CanvasWidget::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // Ctrl with the wheel zooms about the pointer, a step per notch.
        event->accept();
        // Only the sign is used, so a larger delta in one event is still a single step.
        const int notch = event->angleDelta().y();
        if (notch == 0 || m_session.isDragging() || m_rubberBand)
            return;
        // The event may come from a ruler through eventFilter, so its local position cannot be
        // used; the global one is mapped to the page. Off the page there is no anchor and the top
        // left corner is kept.
        const QPoint pointer = m_page->mapFromGlobal(event->globalPosition().toPoint());
        const bool overPage = m_page->rect().contains(pointer);
        setZoomPercent(zoomPercent() + (notch > 0 ? kZoomStepPercent : -kZoomStepPercent),
                       overPage ? std::optional<QPoint>(pointer) : std::nullopt);
        return;
    }
    event->accept();
    // While something is dragged the view stays still, so it stays under the pointer.
    if (m_session.isDragging() || m_rubberBand)
        return;
    // Shift turns (0, 120) into (120, 0), so the vertical bar gets 0 below. A delta that already
    // has a sideways part is left as it is.
    QPoint angle = event->angleDelta();
    if ((event->modifiers() & Qt::ShiftModifier) && angle.x() == 0)
        angle = QPoint(angle.y(), 0);
    scrollByWheel(*m_horizontal, angle.x(), m_horizontal->singleStep());
    scrollByWheel(*m_vertical, angle.y(), m_vertical->singleStep());
}

bool CanvasWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel)
        return QWidget::eventFilter(watched, event);
    wheelEvent(static_cast<QWheelEvent*>(event));
    // wheelEvent accepts the event, so this returns true and stops it; otherwise it could travel
    // up to the canvas and scroll a second time.
    return event->isAccepted();
}

void CanvasWidget::fitScrollRange(const QRect& drawnBounds)
{
    // Room beyond the farthest element, so its edge can be brought well into view.
    constexpr int kMinimumReach = 400;
    constexpr int kMargin = 50;
    const QSize view = pageSize();
    const QPoint farthest = drawnBounds.isEmpty() ? QPoint(0, 0) : drawnBounds.bottomRight();
    m_suppressScroll = true;
    // bottomRight is the last pixel inside, hence the + 1: an element ending at x 999 in a view
    // 500 wide needs 999 + 1 + 50 - 500 = 550. Including the current value keeps a shrinking range
    // from clamping the bar and moving the view.
    m_horizontal->setMaximum(
        std::max({kMinimumReach, farthest.x() + 1 + kMargin - view.width(), m_horizontal->value()}));
    m_vertical->setMaximum(
        std::max({kMinimumReach, farthest.y() + 1 + kMargin - view.height(), m_vertical->value()}));
    m_suppressScroll = false;
}

} // namespace morvane
