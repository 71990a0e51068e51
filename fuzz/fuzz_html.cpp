// libFuzzer harness for the HTML text of htmlgump panels: the first two bytes give the
// box's width and height (in steps of 4 pixels), the rest is the markup (UTF-8). Any
// markup lays out and draws without a crash, a sanitizer report or a hang; every line
// starts inside the box, no run is wider than the box unless it is a single letter, and
// the runs stop where the box ends.
#include "fuzz_support.h"
#include "text/html_text.h"

#include <QFontMetrics>
#include <QPainter>

#include <cstdio>
#include <cstdlib>

using namespace morvane;

namespace {

[[noreturn]] void fail(const char* what, const HtmlPiece& piece, QSize box)
{
    std::fprintf(stderr, "%s: '%s' at %d,%d, %d wide, in a box of %dx%d\n", what,
                 piece.text.toUtf8().constData(), piece.baseline.x(), piece.baseline.y(), piece.width,
                 box.width(), box.height());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::guiApplication();
    if (size < 2)
        return 0;
    const QSize box(data[0] * 4, data[1] * 4);
    const QString markup = QString::fromUtf8(reinterpret_cast<const char*>(data) + 2, qsizetype(size) - 2);

    const HtmlLayout layout = layOutHtml(markup, box);
    int tallest = 0;
    for (int s = kHtmlSmallestSize; s <= kHtmlLargestSize; ++s) {
        HtmlStyle style;
        style.size = s;
        tallest = qMax(tallest, QFontMetrics(htmlFont(style)).height());
    }
    for (const HtmlPiece& piece : layout.pieces) {
        if (piece.text.isEmpty())
            fail("an empty run", piece, box);
        if (piece.baseline.x() < kHtmlMargin || piece.baseline.x() >= box.width())
            fail("a run starting outside the box", piece, box);
        if (piece.baseline.x() + piece.width > box.width() - kHtmlMargin && piece.text.size() > 2)
            fail("a run wider than the box", piece, box);
        if (piece.baseline.y() >= box.height() + tallest)
            fail("a run below the box", piece, box);
    }

    // Drawn on a picture of at most 128 x 128 pixels: what lies beyond is cut off by the
    // painter, after every run has gone through the drawing. A picture of the whole box (up
    // to 1020 x 1020) would cost more to clear than the markup costs to lay out and draw.
    QImage picture(box.boundedTo(QSize(128, 128)), QImage::Format_RGB32);
    if (!picture.isNull()) {
        picture.fill(0xFFFFFFFF);
        QPainter painter(&picture);
        drawHtml(painter, layout);
    }
    return 0;
}
