// Composing a page of 500 mixed elements on a 1024 by 768 canvas: with the image
// cache warm, with the cache off, the unchanged-document request, and, for scale,
// simply blitting the same 500 pictures.
#include "document/element_list.h"
#include "rendering/compositor.h"
#include "rendering/draw_cache.h"
#include "rendering/image_cache.h"
#include "rendering/image_library.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace morvane;

namespace {

void put(const QString& path, int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    for (int i = 0; i < qMin(w, h); ++i)
        image.setPixel(i, i, 0xFF000000); // some see-through pixels
    QDir().mkpath(QFileInfo(path).absolutePath());
    image.save(path, "BMP");
}

struct Page {
    QTemporaryDir dir;
    ImageLibrary library{dir.path() + "/"};
    ImageCache cache;
    ElementList list;
    CompositionInputs in;

    Page()
    {
        const QString base = dir.path() + "/";
        for (int g = 0; g < 10; ++g)
            put(base + QString("DATA/%1.bmp").arg(0x100 + g, 0, 16).toUpper().replace(".BMP", ".bmp"), 60 + g * 10, 40 + g * 5, 0xFF806040 + g);
        for (int b = 0; b < 5; ++b)
            put(base + QString("DATA/buttons/B%1.bmp").arg(b), 30, 20, 0xFF4080C0 + b);
        for (int f = 0; f < 3; ++f)
            for (int k = 0; k < 9; ++k)
                put(base + "DATA/resizepic/" + QString::number(k) + QString::number(9000 + f) + ".bm",
                    k % 3 == 1 ? 32 : 12, k / 3 == 1 ? 32 : 12, 0xFF707070 + k);
        QStringList lines = {"{BOP", "0"};
        for (int e = 0; e < 500; ++e) {
            const QString x = QString::number((e * 37) % 960);
            const QString y = QString::number((e * 53) % 700);
            switch (e % 4) {
            case 0:
                lines << "resizepic" << x << y << QString("%1.bmp").arg(9000 + e % 3) << "120" << "80";
                break;
            case 1:
                lines << "gumppic" << x << y << QString("%1.bmp").arg(0x100 + e % 10, 0, 16).toUpper().replace(".BMP", ".bmp");
                break;
            case 2:
                lines << "button" << x << y << QString("B%1.bmp").arg(e % 5) << "1" << "0" << "0" << "";
                break;
            default:
                lines << "text" << x << y << "95" << QString("Text number %1").arg(e % 40);
            }
        }
        lines << "}EOP";
        list.setLines(lines);
        in.list = &list;
        in.canvasSize = QSize(1024, 768);
        in.library = &library;
        in.cache = &cache;
        in.colourOfHue = [](const QString&) { return QRgb(0xFF0000FF); };
        in.renderText = [](const QString& text, QRgb colour, bool) {
            QImage image(text.size() * 9, 21, QImage::Format_RGB32);
            image.fill(0xFFFFFFFF);
            for (int x = 0; x < image.width(); x += 2)
                for (int y = 3; y < 15; ++y)
                    image.setPixel(x, y, colour);
            return image;
        };
    }
};

void BM_ComposeWarmCache(benchmark::State& state)
{
    Page p;
    compose(p.in);
    for (auto _ : state)
        benchmark::DoNotOptimize(compose(p.in));
}
BENCHMARK(BM_ComposeWarmCache)->Unit(benchmark::kMillisecond);

void BM_ComposeCacheOff(benchmark::State& state)
{
    Page p;
    p.in.cacheImages = false;
    for (auto _ : state)
        benchmark::DoNotOptimize(compose(p.in));
}
BENCHMARK(BM_ComposeCacheOff)->Unit(benchmark::kMillisecond);

void BM_UnchangedRequest(benchmark::State& state)
{
    Page p;
    DrawCache dc;
    dc.request(p.list, nullptr, [&] { return compose(p.in).page; }, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(dc.request(p.list, nullptr, [&] { return compose(p.in).page; }, true));
}
BENCHMARK(BM_UnchangedRequest)->Unit(benchmark::kMicrosecond);

// The same request when the document was rebuilt line by line (equal, but sharing no
// storage with the draw cache): the whole list text is compared.
void BM_UnchangedRequestFullCompare(benchmark::State& state)
{
    Page p;
    DrawCache dc;
    dc.request(p.list, nullptr, [&] { return compose(p.in).page; }, true);
    ElementList rebuilt;
    for (const QString& line : p.list.lines())
        rebuilt.append(QString(line.constData(), line.size()));
    for (auto _ : state)
        benchmark::DoNotOptimize(dc.request(rebuilt, nullptr, [&] { return compose(p.in).page; }, true));
}
BENCHMARK(BM_UnchangedRequestFullCompare)->Unit(benchmark::kMicrosecond);

// The same 500 pictures blitted onto a page without composing: opaquely (argument 0),
// and with black left out as "Transparent" draws them (argument 1).
void BM_BlitOf500Pictures(benchmark::State& state)
{
    const bool keyed = state.range(0) != 0;
    Page p;
    compose(p.in);
    QVector<QImage> pictures;
    for (int e = 0; e < p.cache.entryCount(); ++e)
        pictures.append(p.cache.copyOut(e));
    for (auto _ : state) {
        QImage page(1024, 768, QImage::Format_RGB32);
        page.fill(0xFFFFFFFF);
        for (int e = 0; e < 500; ++e)
            blit(page, pictures[e % pictures.size()], (e * 37) % 960, (e * 53) % 700, keyed, 0xFF000000);
        benchmark::DoNotOptimize(page);
    }
}
BENCHMARK(BM_BlitOf500Pictures)->ArgName("keyed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One frame alone on a 1024 by 768 page, at the designer's defaults (cache on, black
// see-through): 500 by 400, and 20000 by 20000 scrolled into its middle. The large one is
// made only where the page shows it, so its cost follows the view (the goal: within twice
// the small one's), not its 1.6 GB.
void BM_OneFrameOnThePage(benchmark::State& state)
{
    const int w = int(state.range(0));
    const int h = int(state.range(1));
    Page p;
    ElementList list(QStringList{"{BOP", "0", "resizepic", "0", "0", "9000.bmp", QString::number(w),
                                 QString::number(h), "}EOP"});
    p.in.list = &list;
    p.in.scrollX = w > 1024 ? w / 2 : 0;
    p.in.scrollY = h > 768 ? h / 2 : 0;
    compose(p.in);
    for (auto _ : state)
        benchmark::DoNotOptimize(compose(p.in));
    state.counters["cached entries"] = p.cache.entryCount();
}
BENCHMARK(BM_OneFrameOnThePage)->ArgNames({"w", "h"})->Args({500, 400})->Args({20000, 20000})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
