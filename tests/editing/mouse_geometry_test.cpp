// Where a dragged element lands, the rubber band of a new frame and the ruler marks,
// apart from any window.
#include "editing/mouse_tools.h"

#include <gtest/gtest.h>

using namespace morvane;

// The view point is the pointer minus the grab offset, and adding the scroll gives the document
// point. Only the document point is held at 0 or above; the view point shifts with it, so view
// plus scroll equals document in each case.
TEST(MouseGeometry, ADraggedElementKeepsItsGrabOffsetAndStopsAtTheDocumentEdges)
{
    // In the fourth case the raw view point is (-65, -85) and the raw document point (-15, 15).
    // Only x is below 0, so document x becomes 0 and view x becomes -50, while y keeps -85 and 15.
    const struct {
        QPoint view, grab, scroll;
        QPoint expectedView, expectedDocument;
    } cases[] = {
        {{30, 22}, {0, 7}, {50, 0}, {30, 15}, {80, 15}},
        {{3, 40}, {5, 7}, {0, 0}, {0, 33}, {0, 33}},      // x would be -2
        {{10, 10}, {5, 5}, {50, 100}, {5, 5}, {55, 105}}, // scrolled: negative view is fine
        {{-60, -80}, {5, 5}, {50, 100}, {-50, -85}, {0, 15}},
        {{-60, -120}, {5, 5}, {50, 100}, {-50, -100}, {0, 0}},
    };
    for (const auto& c : cases) {
        const DragPlace place = dragPlace(c.view, c.grab, c.scroll);
        EXPECT_EQ(place.view, c.expectedView) << c.view.x() << "," << c.view.y();
        EXPECT_EQ(place.document, c.expectedDocument) << c.view.x() << "," << c.view.y();
    }
}

TEST(MouseGeometry, TheRubberBandRunsFromItsStartToThePointer)
{
    // Both points are document points and the result is in view points: with scroll 50, start x 70
    // gives 20. Equal points still give a rectangle of size 0, but a pointer one pixel left of or
    // above the start gives none.
    EXPECT_EQ(rubberBandRect({20, 30}, {120, 80}, {0, 0}), QRect(20, 30, 100, 50));
    EXPECT_EQ(rubberBandRect({70, 30}, {170, 80}, {50, 0}), QRect(20, 30, 100, 50));
    EXPECT_EQ(rubberBandRect({20, 30}, {20, 30}, {0, 0}), QRect(20, 30, 0, 0));
    EXPECT_FALSE(rubberBandRect({20, 30}, {19, 80}, {0, 0}));
    EXPECT_FALSE(rubberBandRect({20, 30}, {120, 29}, {0, 0}));

    QImage canvas(200, 120, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    const QImage blank = canvas;
    drawRubberBand(canvas, QRect(20, 30, 0, 0));
    EXPECT_EQ(canvas, blank);
    drawRubberBand(canvas, QRect(20, 30, 100, 50));
    // The outline lies inside the rectangle: the last column is 20 + 100 - 1 = 119 and the last
    // row 30 + 50 - 1 = 79.
    for (const QPoint p : {QPoint(20, 30), QPoint(119, 30), QPoint(20, 79), QPoint(119, 79)})
        EXPECT_EQ(canvas.pixel(p), 0xFF000000u) << p.x() << "," << p.y();
    // The first column and row beyond the band stay white, and so does its middle.
    for (const QPoint p : {QPoint(120, 30), QPoint(20, 80), QPoint(70, 55)})
        EXPECT_EQ(canvas.pixel(p), 0xFFFFFFFFu) << p.x() << "," << p.y();
}

TEST(MouseGeometry, RulerMarksStandOnlyOverTheTopRulersTicks)
{
    // A top ruler 236 wide has ticks for canvas x 0 to 199.
    const struct {
        QPoint view;
        QList<int> top;
    } pointer[] = {{{0, 5}, {18}}, {{199, 5}, {217}}, {{200, 5}, {}}, {{-1, 5}, {}}};
    for (const auto& c : pointer) {
        const RulerMarks marks = pointerMarks(c.view, 236);
        EXPECT_EQ(marks.top, c.top) << c.view.x();
        EXPECT_EQ(marks.left, QList<int>{5});
    }
    // Across, the edges are -10 and 30, and only 30 is marked, at 30 + 18 = 48. In the next call
    // the right edge, 210, is past the last tick at 199, so 188 stands alone.
    const RulerMarks edges = edgeMarks({-10, 7}, QSize(40, 30), 236);
    EXPECT_EQ(edges.top, QList<int>{48}); // the left edge is off the ruler
    EXPECT_EQ(edges.left, QList<int>({7, 37}));
    EXPECT_EQ(edgeMarks({170, 0}, QSize(40, 30), 236).top, QList<int>{188});

    QImage top(236, 18, QImage::Format_RGB32), left(18, 100, QImage::Format_RGB32);
    top.fill(Qt::white);
    left.fill(Qt::white);
    drawRulerMarks(top, left, {{18}, {5}}, Qt::red);
    // A mark crosses the full 18 pixels of its ruler; on the left ruler the loop variable
    // therefore serves as x.
    for (int y = 0; y < 18; ++y) {
        EXPECT_EQ(top.pixel(18, y), 0xFFFF0000u) << y;
        EXPECT_EQ(left.pixel(y, 5), 0xFFFF0000u) << y;
    }
    EXPECT_EQ(top.pixel(19, 5), 0xFFFFFFFFu);
    EXPECT_EQ(left.pixel(5, 6), 0xFFFFFFFFu);
}

TEST(MouseGeometry, ButtonToolsComeFromTheirSettingTexts)
{
    EXPECT_EQ(mouseActionOf("Select + Drag"), MouseAction::SelectDrag);
    EXPECT_EQ(mouseActionOf("Menu"), MouseAction::Menu);
    EXPECT_EQ(mouseActionOf("Select"), MouseAction::Select);
    EXPECT_EQ(mouseActionOf("Remove"), MouseAction::Remove);
    EXPECT_EQ(mouseActionOf("AutoSave"), MouseAction::AutoSave);
    EXPECT_EQ(mouseActionOf("NONE"), MouseAction::None);
    EXPECT_EQ(mouseActionOf("select"), MouseAction::None); // matched exactly
    EXPECT_EQ(pointerText({60, 12}), "X = 60, Y = 12");
}
