// The canvas (Panel3): the page view with its scroll bars and rulers, and the mouse
// tools on it (pick, drag, remove, brushes, the rubber band of a new frame, the pointer
// marks on the rulers). Element changes go through the main window's commands.
#pragma once

#include "editing/hit_test.h"
#include "editing/mouse_tools.h"
#include "rendering/rulers.h"

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <optional>

class QPushButton;
class QScrollBar;
class QTimer;

namespace morvane {

class DesignerSession;
class MainWindow;
class PictureWidget;
struct CompositionResult;
struct Settings;

class CanvasWidget : public QWidget {
    Q_OBJECT
public:
    CanvasWidget(DesignerSession& session, MainWindow& window, QWidget* parent = nullptr);

    // The page as drawn on the canvas (document pixels, before the zoom enlarges it), and
    // the canvas's size in document pixels: at 200 % a 600-pixel canvas shows 300.
    void showPage(const QImage& page);
    QImage shownPage() const;
    QSize pageSize() const;

    // The zoom, 100 to 800 percent in whole steps. A change keeps the document point under
    // `anchor` (a point of the page widget) in place, or the view's top left corner.
    int zoomPercent() const { return m_zoom * 100; }
    void setZoomPercent(int percent, std::optional<QPoint> anchor = std::nullopt);
    // Snapping: when on, the grid's dots show on the canvas and a drag draws the dragged
    // elements to the grid and to the other elements' edges and centres (Alt: not).
    void setSnapping(bool on, int gridSize);
    bool snapping() const { return m_snap; }
    // The guide lines of the last snapped drag step, in document points.
    const QList<int>& verticalGuides() const { return m_guidesX; }
    const QList<int>& horizontalGuides() const { return m_guidesY; }
    // The document point at the canvas's top left corner.
    QPoint scrollOffset() const;
    // The picture of the element being dragged, as the last composition handed it over.
    void takeDragPicture(const CompositionResult& result);

    // Draws the rulers anew from the settings (clean, without marks).
    void drawRulers(); // RULERDRAWTimer
    // "Reset View" (Button22): back to the document's top left, drawn anew.
    void resetView();
    // Wipes the ruler marks once the pointer has left the canvas.
    void wipeRulerMarksOutside(); // MouseRemoveTimer

    // The mouse tools at canvas points.
    // With the Select tools, Ctrl toggles the element under the pointer in the
    // selection, Shift adds it; a press on empty canvas draws a rubber band that selects
    // what it touches (Ctrl or Shift: added to the selection).
    void mousePress(Qt::MouseButton button, const QPoint& at,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier); // Image1MouseDown
    // Shift held while a resize handle is dragged keeps the element's proportion.
    void mouseMove(Qt::MouseButtons held, const QPoint& at,
                   Qt::KeyboardModifiers modifiers = Qt::NoModifier); // Image1MouseMove
    void mouseRelease(Qt::MouseButton button, const QPoint& at); // Image1MouseUp
    // A double click on the selected element opens what edits it.
    void mouseDoubleClick(Qt::MouseButton button, const QPoint& at);
    // The scroll bars reach as far as the elements drawn (document bounds), and never
    // less far than 400 pixels or the place the view stands at.
    void fitScrollRange(const QRect& drawnBounds);

    // The canvas as it stood when a drag or a rubber band began.
    const QImage& dragSnapshot() const { return m_dragSnapshot; }
    // The press point minus the dragged element's x and y (document points).
    QPoint grabOffset() const { return m_grabOffset; }
    bool drawingRubberBand() const { return m_rubberBand; }
    bool drawingSelectionBand() const { return m_selectionBand; }
    bool draggingSelection() const { return m_groupDrag; }
    // The handle being dragged (resize_handles.h), or -1.
    int draggedHandle() const { return m_handle; }
    // The top ruler as drawn without marks.
    const QImage& rulerTopClean() const { return m_rulerTopClean; }
    const QImage& rulerLeftClean() const { return m_rulerLeftClean; }

    // The document rectangle the element at this record index is drawn in.
    QRect elementRect(int record) const;

    // Controls of the canvas whose keys nudge the selected element.
    QList<QWidget*> nudgeControls() const;

Q_SIGNALS:
    // The view scrolled or zoomed: the page is to be composed anew.
    void viewChanged();
    // Ctrl with the wheel asks for one zoom step in (+1) or out (-1) at a page point.
    void zoomChanged(int percent);
    // The canvas changed size.
    void resized();

protected:
    // The wheel over the page, the rulers or the canvas scrolls the view, sideways with
    // Shift; Ctrl with the wheel is left alone.
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows a view of document pixels: the grid and guides over it, enlarged by the zoom.
    void present(const QImage& view);
    // The view point (document pixels from the scroll offset) under a page widget point.
    QPoint viewPoint(QPointF widgetPoint) const;
    // The rectangles of the page's elements outside the selection, taken as a drag begins.
    void takeSnapTargets();
    // Where the rectangle `moving` snaps to, guides kept for the next present; nothing
    // when snapping is off or Alt is held.
    QPoint snapOffset(const QRect& moving, Qt::KeyboardModifiers modifiers);
    void placeWithBrush(QPushButton* brush, const QPoint& document);
    // Whether the brush draws a rectangle (a frame, or a later kind with a size).
    bool isRectangleBrush(const QPushButton* brush) const;
    // The element under a document point among the listed ones, 0 for none.
    int elementAt(const QPoint& document);
    // What the hit test needs, over these candidates (record indices as text).
    HitTestInputs hitInputs(const QStringList& candidates) const;
    void startDrag(int record, const QPoint& document);
    // Several selected elements move together: the page is composed anew at every step.
    void moveSelection(const QPoint& document, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void finishSelectionBand(const QPoint& document);
    // The rectangle whose handles are shown: a sized element selected alone; else empty.
    QRect handleBounds() const;
    void resizeByHandle(const QPoint& document, bool keepRatio);
    void moveDraggedElement(const QPoint& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A click without dragging makes a frame of 100 by 100, as "Add Resizepic" does.
    void finishRubberBand(const QPoint& document, bool click);
    // Puts the clean rulers back and draws the marks over them.
    void showRulerMarks(const RulerMarks& marks);

    DesignerSession& m_session;
    MainWindow& m_window;
    PictureWidget* m_page;        // Image1
    PictureWidget* m_leftRuler;   // Image6
    PictureWidget* m_topRuler;    // Image7
    PictureWidget* m_rulerCorner; // Image8
    QScrollBar* m_horizontal;     // ScrollBar1
    QScrollBar* m_vertical;       // ScrollBar2
    QPushButton* m_resetView;     // Button22
    QTimer* m_markWiper;          // MouseRemove
    bool m_suppressScroll = false;

    QImage m_rulerTopClean;
    QImage m_rulerLeftClean;
    QImage m_rulerCornerClean;
    RulerStyle m_rulerStyle; // what the clean rulers were drawn with
    QImage m_dragSnapshot;
    QImage m_dragPicture;
    QRgb m_dragKeyColour = 0;       // the drag picture's transparent colour (black, or white for text)
    bool m_dragTransparent = false; // whether the drag picture is drawn keyed
    QPoint m_grabOffset;
    int m_selectionAtPress = 0;
    bool m_rubberBand = false;
    QPoint m_rubberBandStart; // a document point
    int m_dragNumber = 0;     // the moves of one drag share its number and merge
    bool m_selectionBand = false; // a rubber band that selects, from m_rubberBandStart
    bool m_bandAdds = false;      // it adds to the selection (Ctrl or Shift held)
    bool m_groupDrag = false;     // several selected elements being dragged
    QPoint m_groupDragAt;         // the document point the last step moved them to
    int m_handle = -1;            // the resize handle being dragged
    QRect m_handleStart;          // the element's rectangle when that drag began
    QPoint m_handlePress;         // the document point it began at
    QRect m_groupBounds;          // the dragged selection's bounds at its last step
    QPoint m_groupGrab;           // the press point minus those bounds' top left

    int m_zoom = 1;               // document pixels become m_zoom by m_zoom squares
    QImage m_shown;               // the view last presented, in document pixels
    bool m_snap = false;
    int m_gridSize = 10;
    QList<QRect> m_snapOthers;    // what a drag snaps to
    QList<int> m_guidesX;
    QList<int> m_guidesY;
    Qt::KeyboardModifiers m_dragModifiers; // the keys held at the last move
};

} // namespace morvane
