// Rendering a 40-character text in both modes, measuring it, and loading the shipped font.
#include "text/text_renderer.h"

#include <QDir>
#include <benchmark/benchmark.h>

using namespace morvane;

namespace {

const QString FontPath = QDir(MORVANE_APP_DIR).filePath(GlyphFont::FileName);
const QString Sample = QStringLiteral("Welcome to the Shard, brave adventurer!!");
// sizeof counts the terminating NUL, hence the minus 1. The literal is a second copy of Sample's,
// so the two must be changed together for the check to mean anything.
static_assert(sizeof("Welcome to the Shard, brave adventurer!!") - 1 == 40);

// The font is loaded before the loop, so only render is timed; the two benchmarks below differ
// just in the flag.
void renderText(benchmark::State& state, bool perfectText)
{
    TextRenderer renderer;
    renderer.font().load(FontPath);
    // A font that did not load shows as zero glyphs; the error set here keeps the loop from
    // running.
    if (renderer.font().glyphCount() == 0)
        state.SkipWithError("the shipped font is missing");
    for (auto _ : state)
        benchmark::DoNotOptimize(renderer.render(Sample, qRgb(255, 215, 0), perfectText));
}

void BM_RenderPlain(benchmark::State& state)
{
    renderText(state, false);
}
BENCHMARK(BM_RenderPlain)->Unit(benchmark::kMicrosecond);

void BM_RenderPerfectText(benchmark::State& state)
{
    renderText(state, true);
}
BENCHMARK(BM_RenderPerfectText)->Unit(benchmark::kMicrosecond);

void BM_MeasureWidth(benchmark::State& state)
{
    TextRenderer renderer;
    renderer.font().load(FontPath);
    for (auto _ : state)
        benchmark::DoNotOptimize(renderer.width(Sample, true));
}
BENCHMARK(BM_MeasureWidth)->Unit(benchmark::kMicrosecond);

void BM_LoadShippedFont(benchmark::State& state)
{
    GlyphFont font;
    for (auto _ : state) {
        // One object is reloaded in each round, so its construction is not timed.
        font.load(FontPath);
        benchmark::DoNotOptimize(font.glyphCount());
    }
}
BENCHMARK(BM_LoadShippedFont)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
