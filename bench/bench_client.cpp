// The game client's art: opening an index of 65,535 entries in both forms, decoding a
// 640 by 480 gump, and a warm redraw of a 500-element page whose art comes from the
// client against the same page from DATA/.
#include "client/game_client.h"
#include "client/gump_art.h"
#include "client/lookup3.h"
#include "client_files.h"
#include "document/element_list.h"
#include "rendering/compositor.h"
#include "rendering/image_cache.h"
#include "rendering/image_library.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace morvane;

namespace {

// A pixel turns black where the band sum is a multiple of 9, so the seed shifts the bands as well
// as setting the blue level. The 1 x 1 picture with seed 1 gives (0 + 0 + 1) % 9 = 1 and is
// therefore coloured, not black.
QImage art(int w, int h, quint32 seed)
{
    // Bands of colour with see-through gaps, like a dialog background.
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y,
                           (x / 7 + y / 5 + int(seed)) % 9 == 0
                               ? 0xFF000000
                               : qRgb(8 * (x % 32), 8 * (y % 32), 8 * (seed % 32)));
    return image;
}

// A client folder with 65,535 one-pixel gumps and one 640 x 480 gump at 0x1000.
struct BigClient {
    QTemporaryDir packed;
    QTemporaryDir pair;
    BigClient()
    {
        QMap<int, QImage> gumps;
        const QImage dot = art(1, 1, 1);
        // Stops at 0xFFFE, which makes 65,535 entries.
        for (int id = 0; id < 0xFFFF; ++id)
            gumps.insert(id, dot);
        // Replaces the dot already stored under 0x1000, so the count stays at the 0xFFFF that
        // BM_OpenIndex checks for.
        gumps.insert(0x1000, art(640, 480, 3));
        test::PackedOptions o;
        o.tableCapacity = 1000;
        test::writePackedGumps(packed.path(), gumps, o);
        test::writeGumpPair(pair.path(), gumps);
    }
};

// Built on first use and kept until the program ends. The library may call a benchmark function
// several times while it settles the iteration count, and both folders are too costly to write
// again each time. Callers first reach it before their timed loop.
BigClient& bigClient()
{
    static BigClient client;
    return client;
}

void BM_GumpNameHashes(benchmark::State& state)
{
    // What the first opening of a packed client pays once per program run.
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (int id = 0; id <= GumpArt::kMaxId; ++id) {
            const QByteArray name = packedGumpName(id);
            sum += packedNameHash(name.constData(), std::size_t(name.size()));
        }
        // Using the sum keeps the compiler from dropping the hash calls as dead code.
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_GumpNameHashes)->Unit(benchmark::kMillisecond);

void BM_OpenIndex(benchmark::State& state)
{
    const QString folder = state.range(0) ? bigClient().packed.path() : bigClient().pair.path();
    GumpArt warm;
    warm.open(folder); // the name table is made once per run
    for (auto _ : state) {
        GumpArt a;
        benchmark::DoNotOptimize(a.open(folder));
        if (a.ids().size() != 0xFFFF)
            state.SkipWithError("index incomplete");
    }
    state.SetLabel(state.range(0) ? "gumpartLegacyMUL.uop" : "gumpidx.mul");
}
BENCHMARK(BM_OpenIndex)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_Decode640x480(benchmark::State& state)
{
    GumpArt a;
    a.open(state.range(0) ? bigClient().packed.path() : bigClient().pair.path());
    for (auto _ : state) {
        // Without this, passes after the first could be served the already decoded picture and
        // would time a lookup.
        a.cache().clear();
        const QImage picture = a.picture(0x1000);
        if (picture.size() != QSize(640, 480))
            state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(picture.constBits());
    }
    state.SetLabel(state.range(0) ? "packed" : "pair");
}
BENCHMARK(BM_Decode640x480)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// A page of 500 gump pictures, buttons and frames whose art lives either in DATA/ or
// only in the client.
struct Page {
    QTemporaryDir base;
    QTemporaryDir clientDir;
    // Built from base's path, so base must stay declared above it.
    ImageLibrary library{base.path() + "/"};
    ImageCache cache;
    ElementList list;
    // Holds pointers to the list, library and cache of this same Page, so it is valid only while
    // the Page lives.
    CompositionInputs in;

    explicit Page(bool fromClient)
    {
        const QString b = base.path() + "/";
        QMap<int, QImage> gumps;
        for (int g = 0; g < 10; ++g)
            gumps.insert(0x100 + g, art(60 + g * 10, 40 + g * 5, quint32(g)));
        // Nine pieces for each frame, numbered from 9000, 9009 and 9018. The middle column is 32
        // wide and the middle row 32 high: k = 4 is 32 x 32, k = 1 is 32 x 12 and the corners are
        // 12 x 12.
        for (int f = 0; f < 3; ++f)
            for (int k = 0; k < 9; ++k)
                gumps.insert(9000 + 9 * f + k, art(k % 3 == 1 ? 32 : 12, k / 3 == 1 ? 32 : 12, quint32(k)));
        for (int u = 0; u < 5; ++u)
            gumps.insert(0x200 + u, art(30, 20, quint32(u)));
        QDir().mkpath(b + "DATA/buttons");
        QDir().mkpath(b + "DATA/resizepic");
        // The descriptions are written in both modes, while the button pictures themselves go to
        // DATA/ only in the other branch below. Each holds the same hexadecimal art number twice,
        // such as 203 for B3. The file is closed, and so flushed, at the end of each turn.
        for (int u = 0; u < 5; ++u) {
            QFile cs(b + QString("DATA/buttons/B%1.CS").arg(u));
            cs.open(QIODevice::WriteOnly);
            cs.write(QByteArray::number(0x200 + u, 16) + "\r\n" + QByteArray::number(0x200 + u, 16) + "\r\n");
        }
        if (fromClient) {
            test::writePackedGumps(clientDir.path(), gumps);
            auto client = std::make_shared<GameClient>();
            client->open(clientDir.path());
            library.setClient(client);
        } else {
            // Upper case is meant for hexadecimal digits but also changes the extension, which is
            // put back so that the name matches the element's on a case-sensitive file system.
            for (int g = 0; g < 10; ++g)
                gumps[0x100 + g].save(
                    b + QString("DATA/%1.bmp").arg(0x100 + g, 0, 16).toUpper().replace(".BMP", ".bmp"),
                    "BMP");
            // The piece digit comes before the frame number: piece 4 of the second frame is
            // 49009.bm.
            for (int f = 0; f < 3; ++f)
                for (int k = 0; k < 9; ++k)
                    gumps[9000 + 9 * f + k].save(b + "DATA/resizepic/" + QString::number(k) +
                                                     QString::number(9000 + 9 * f) + ".bm",
                                                 "BMP");
            for (int u = 0; u < 5; ++u)
                gumps[0x200 + u].save(b + QString("DATA/buttons/B%1.bmp").arg(u), "BMP");
        }
        QStringList lines = {"{BOP", "0"};
        for (int e = 0; e < 500; ++e) {
            const QString x = QString::number((e * 37) % 960);
            const QString y = QString::number((e * 53) % 700);
            switch (e % 3) {
            case 0:
                // Only multiples of 3 get here, so e % 3 would pick the first frame each time.
                // Dividing first cycles them: e = 0, 3, 6 give 9000, 9009, 9018, and e = 9 starts
                // over.
                lines << "resizepic" << x << y << QString("%1.bmp").arg(9000 + 9 * ((e / 3) % 3)) << "120"
                      << "80";
                break;
            case 1:
                // Must build the same name as the files saved above: e = 13 gives 0x103, hence
                // 103.bmp.
                lines << "gumppic" << x << y
                      << QString("%1.bmp").arg(0x100 + e % 10, 0, 16).toUpper().replace(".BMP", ".bmp");
                break;
            default:
                lines << "button" << x << y << QString("B%1.bmp").arg(e % 5) << "1"
                      << "0"
                      << "0"
                      << "";
            }
        }
        lines << "}EOP";
        list.setLines(lines);
        in.list = &list;
        in.canvasSize = QSize(1024, 768);
        in.library = &library;
        in.cache = &cache;
        in.cacheImages = true;
        in.selection = 0;
    }
};

void BM_RedrawWarm(benchmark::State& state)
{
    // Written outside the timed loop, so making the files and the client is not measured.
    Page page(state.range(0) != 0);
    compose(page.in); // warm the cache
    for (auto _ : state)
        benchmark::DoNotOptimize(compose(page.in).page.constBits());
    state.SetLabel(state.range(0) ? "client art" : "DATA/");
}
BENCHMARK(BM_RedrawWarm)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RedrawCold(benchmark::State& state)
{
    // Every picture made anew: files read and decoded (the client's own decoded-picture
    // cache emptied too).
    Page page(state.range(0) != 0);
    page.in.cacheImages = false;
    for (auto _ : state) {
        // Null when the art comes from DATA/, as only the client mode calls setClient. Turning off
        // cacheImages concerns the page's own ImageCache, so the client's cache has to be emptied
        // separately on each pass.
        if (page.library.client())
            page.library.client()->art().cache().clear();
        benchmark::DoNotOptimize(compose(page.in).page.constBits());
    }
    state.SetLabel(state.range(0) ? "client art" : "DATA/");
}
BENCHMARK(BM_RedrawCold)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
