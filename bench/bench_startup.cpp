// Start-up of the designer to its first drawn page, in the shipped app folder: the
// windows created, the System Update stages run (settings, glyph font), the hue list
// loaded and page 0 composed. Runs on Qt's offscreen platform.
#include "app/app_windows_window.h"
#include "app/main_window.h"
#include "gui_bench.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <benchmark/benchmark.h>

using namespace morvane;

namespace {

using morvane::bench::NoQuestions;

void BM_StartUpToFirstDrawnPage(benchmark::State& state)
{
    QDir::setCurrent(QStringLiteral(MORVANE_APP_DIR));
    NoQuestions questions;
    for (auto _ : state) {
        AppWindows windows = createAppWindows(&questions);
        windows.TForm1->show();
        while (windows.TForm1->document().lines().isEmpty() || windows.TForm1->findChild<QTimer*>(QStringLiteral("BOOT"))->isActive() ||
               windows.TForm1->session().drawCache().DATACACHE.isEmpty())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        delete windows.TForm1;
    }
}
BENCHMARK(BM_StartUpToFirstDrawnPage)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return morvane::bench::runGuiBenchmarks(argc, argv);
}
