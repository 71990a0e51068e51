// The colour of a hue for 500 texts, as one redraw of a busy page asks for it, against
// the shipped colour library.
#include "hues/colour_library.h"

#include <benchmark/benchmark.h>

using namespace morvane;

namespace {

void BM_ColourOf500Texts(benchmark::State& state)
{
    const ColourLibrary library(QStringLiteral(MORVANE_APP_DIR "/"));
    const QStringList hues = library.loadHueList();
    // Texts cycle through the library's hues plus two it does not know.
    QStringList texts;
    for (int i = 0; i < 500; ++i)
        texts.append(i % 12 == 11 ? QStringLiteral("1234") : hues[i % hues.size()]);
    for (auto _ : state) {
        ColourValue sum = 0;
        for (const QString& hue : texts)
            sum += library.colourOfHue(hue, hues);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_ColourOf500Texts)->Unit(benchmark::kMicrosecond);

void BM_LoadHueList(benchmark::State& state)
{
    const ColourLibrary library(QStringLiteral(MORVANE_APP_DIR "/"));
    for (auto _ : state)
        benchmark::DoNotOptimize(library.loadHueList());
}
BENCHMARK(BM_LoadHueList)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
