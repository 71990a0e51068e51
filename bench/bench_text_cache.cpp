// Pages of many text elements, N elements drawn from D distinct texts: composed with the
// shipped font and the image cache on, counting how many texts reach the glyph renderer
// (with the cache each distinct text and hue costs one render, however often it is
// used), and drawn whole by `morvane render` as a user runs it.
//
// Arguments: N elements, D distinct texts.
#include "cli.h"
#include "gui_bench.h"
#include "document/element_list.h"
#include "document/project_file.h"
#include "rendering/compositor.h"
#include "rendering/image_cache.h"
#include "text/text_renderer.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

using namespace morvane;

namespace {

QStringList linesOf(int count, int distinct)
{
    QStringList lines = {"{BOP", "0"};
    lines.reserve(2 + count * 5 + 1);
    for (int e = 0; e < count; ++e)
        lines << "text" << QString::number((e * 37) % 1000) << QString::number((e * 53) % 740) << "0"
              << QStringLiteral("Text number %1").arg(e % distinct);
    lines << "}EOP";
    return lines;
}

void BM_ComposeManyTexts(benchmark::State& state)
{
    const ElementList list(linesOf(int(state.range(0)), int(state.range(1))));
    TextRenderer renderer;
    renderer.font().load(QDir(MORVANE_APP_DIR).filePath(GlyphFont::FileName));
    qint64 renders = 0;
    for (auto _ : state) {
        ImageCache cache;
        CompositionInputs in;
        in.list = &list;
        in.canvasSize = QSize(1024, 768);
        in.cache = &cache;
        in.cacheImages = true;
        in.colourOfHue = [](const QString&) { return QRgb(0xFF0000FF); };
        in.renderText = [&](const QString& text, QRgb colour, bool perfect) {
            ++renders;
            return renderer.render(text, colour, perfect);
        };
        benchmark::DoNotOptimize(compose(in));
    }
    state.counters["renders"] = benchmark::Counter(double(renders), benchmark::Counter::kAvgIterations);
}
// The same figures for both: a tenth of the million, the million, one text for all,
// and every text distinct.
void manyTexts(benchmark::internal::Benchmark* b)
{
    b->Args({125000, 100})->Args({1000000, 100})->Args({1000000, 1})->Args({125000, 125000});
    b->Unit(benchmark::kMillisecond)->Iterations(1);
}
BENCHMARK(BM_ComposeManyTexts)->Apply(manyTexts);

void BM_RenderManyTexts(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("texts.MVN");
    project_file::write(project, linesOf(int(state.range(0)), int(state.range(1))));
    const QStringList args = {"render", project, "--output", dir.filePath("page.bmp"), "--size", "1024x768",
                              "--base", QStringLiteral(MORVANE_APP_DIR)};
    for (auto _ : state) {
        QBuffer out, err;
        out.open(QIODevice::WriteOnly);
        err.open(QIODevice::WriteOnly);
        if (cli::run(args, out, err) != 0)
            state.SkipWithError(err.data().constData());
    }
}
BENCHMARK(BM_RenderManyTexts)->Apply(manyTexts);

} // namespace

int main(int argc, char** argv)
{
    return morvane::bench::runGuiBenchmarks(argc, argv);
}
