// One move of a dragged element on a crowded page: the snapshot taken when the drag
// began goes back, the element's picture is drawn over it and its record rewritten, so
// the cost does not follow the number of elements. For contrast, the composition that
// starts a drag (and follows its release) does. Runs on Qt's offscreen platform.
#include "app/app_windows_window.h"
#include "app/canvas_widget.h"
#include "app/main_window.h"
#include "gui_bench.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>

using namespace morvane;

namespace {

using morvane::bench::NoQuestions;

// A designer started in a scratch base folder holding one 40 by 30 picture, showing a
// page of `elements` pictures spread over the canvas.
struct CrowdedPage {
    QTemporaryDir dir;
    QString previousDir = QDir::currentPath();
    NoQuestions questions;
    MainWindow* w = nullptr;

    explicit CrowdedPage(int elements)
    {
        QDir::setCurrent(dir.path());
        QDir().mkpath(QStringLiteral("DATA"));
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(qRgb(120, 90, 60));
        picture.save(QStringLiteral("DATA/100.bmp"), "BMP");
        AppWindows windows = createAppWindows(&questions);
        w = windows.TForm1;
        w->setSettingsPath(dir.filePath(QStringLiteral("Kestrin.INI")));
        w->resize(671, 518);
        w->show();
        while (w->document().lines().isEmpty() || w->findChild<QTimer*>(QStringLiteral("BOOT"))->isActive() || w->session().drawCache().DATACACHE.isEmpty())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        QStringList lines = {QStringLiteral("{BOP"), QStringLiteral("0")};
        for (int i = 0; i < elements; ++i)
            lines << QStringLiteral("gumppic") << QString::number(i % 20 * 20)
                  << QString::number(i / 20 % 12 * 25) << QStringLiteral("100.bmp");
        lines << QStringLiteral("}EOP");
        w->document().reset(lines);
        w->requestRedraw();
    }
    ~CrowdedPage()
    {
        delete w;
        QDir::setCurrent(previousDir);
    }
};

void BM_DragMove(benchmark::State& state)
{
    CrowdedPage page(int(state.range(0)));
    MainWindow* w = page.w;
    // The last element is on top wherever it overlaps others.
    const QPoint grab(w->document().list().line(w->document().list().count() - 4).toInt() + 5,
                      w->document().list().line(w->document().list().count() - 3).toInt() + 5);
    w->canvas().mousePress(Qt::LeftButton, grab);
    if (!w->session().isDragging()) {
        state.SkipWithError("the press started no drag");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        ++step;
        w->canvas().mouseMove(Qt::LeftButton, QPoint(60 + step % 200, 40 + step % 150));
    }
    w->canvas().mouseRelease(Qt::LeftButton, QPoint(60, 40));
    state.counters["elements"] = double(state.range(0));
}
BENCHMARK(BM_DragMove)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

// The composition a drag costs once when it starts and once after the release.
void BM_DragStartComposition(benchmark::State& state)
{
    CrowdedPage page(int(state.range(0)));
    MainWindow* w = page.w;
    w->document().setSelection(w->document().list().count() - 5); // the last element, lifted off the page
    w->session().setDragging(true);
    for (auto _ : state)
        w->forceFullRedraw();
    w->endDrag();
    state.counters["elements"] = double(state.range(0));
}
BENCHMARK(BM_DragStartComposition)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

// One step of dragging a selection of `selected` elements on a page of `elements`: the
// selection moves as one step (merged into the drag's) and the page is composed anew.
void BM_GroupDragMove(benchmark::State& state)
{
    CrowdedPage page(int(state.range(0)));
    MainWindow* w = page.w;
    const QStringList& lines = w->document().lines();
    QList<int> records;
    const int elements = int(state.range(0));
    for (int i = elements - int(state.range(1)); i < elements; ++i)
        records.append(2 + 4 * i);
    w->selectRecords(records);
    // Every 240th element stands at 0, 0; the one on top there is selected.
    const QPoint grab(2, 2);
    w->canvas().mousePress(Qt::LeftButton, grab);
    if (!w->canvas().draggingSelection()) {
        state.SkipWithError("the press started no drag of the selection");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        ++step;
        w->canvas().mouseMove(Qt::LeftButton, QPoint(2 + step % 2, 2 + step % 3));
    }
    w->canvas().mouseRelease(Qt::LeftButton, QPoint(12, 12));
    if (w->document().history().count() != 1 || lines.size() != 2 + 4 * elements + 1)
        state.SkipWithError("the drag was not one step");
    state.counters["elements"] = double(state.range(0));
    state.counters["selected"] = double(state.range(1));
}
BENCHMARK(BM_GroupDragMove)->Args({1000, 200})->Unit(benchmark::kMillisecond);

// A redraw of the canvas at a zoom: the page is composed for the view's share of the
// document and enlarged, so 800 % costs about what 100 % does, not 64 times as much.
// The page spreads 500 pictures over 1,000 by 1,000 pixels.
void BM_ZoomedRedraw(benchmark::State& state)
{
    CrowdedPage page(0);
    MainWindow* w = page.w;
    QStringList lines = {QStringLiteral("{BOP"), QStringLiteral("0")};
    for (int i = 0; i < 500; ++i)
        lines << QStringLiteral("gumppic") << QString::number(i % 25 * 40) << QString::number(i / 25 * 50)
              << QStringLiteral("100.bmp");
    lines << QStringLiteral("}EOP");
    w->document().reset(lines);
    w->canvas().setZoomPercent(int(state.range(0)));
    w->forceFullRedraw();
    for (auto _ : state)
        w->forceFullRedraw();
    state.counters["zoom"] = double(state.range(0));
}
BENCHMARK(BM_ZoomedRedraw)->Arg(100)->Arg(800)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return morvane::bench::runGuiBenchmarks(argc, argv);
}
