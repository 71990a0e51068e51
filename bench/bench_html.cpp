// The HTML text of an htmlgump panel laid out and drawn: a short styled paragraph, tables
// nested 5,000 deep (about 80 KB of markup), a table of 100,000 rows (about 3.5 MB) and
// a single word of 256K letters, each in a panel of 400 x 300 and of 4000 x 4000 pixels.
// Hostile markup is bounded by the markup cap and the box's bottom, not by its size.
//
// Arguments: which markup (0 paragraph, 1 nested, 2 huge table, 3 long word), panel side.
#include "gui_bench.h"
#include "text/html_text.h"

#include <QImage>
#include <QPainter>

using namespace morvane;

namespace {

QString markup(int which)
{
    switch (which) {
    case 0:
        return "<basefont color=#402000 size=4><center><b>Welcome</b></center></basefont><br>Speak to the "
               "<i>innkeeper</i> for a room, or <a href=\"x\">read the notice</a>. <p><small>Rooms cost "
               "<u>10 gold</u> a night.</small>";
    case 1:
        return QString("<table><tr><td>x").repeated(5000);
    case 2:
        return "<table>" + QString("<tr><td>cell</td><td>cell</td></tr>\n").repeated(100000);
    default:
        return QString(1 << 18, 'W');
    }
}

void BM_HtmlText(benchmark::State& state)
{
    const QString text = markup(int(state.range(0)));
    const int side = int(state.range(1));
    const QSize box = state.range(1) == 400 ? QSize(400, 300) : QSize(side, side);
    QImage picture(box, QImage::Format_RGB32);
    for (auto _ : state) {
        picture.fill(0xFFFFFFFF);
        QPainter painter(&picture);
        drawHtml(painter, layOutHtml(text, box));
    }
}
BENCHMARK(BM_HtmlText)
    ->ArgsProduct({{0, 1, 2, 3}, {400, 4000}})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return morvane::bench::runGuiBenchmarks(argc, argv);
}
