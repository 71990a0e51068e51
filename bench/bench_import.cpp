// Importing one dialog out of a 200,000-line script file of 2,000 dialogs, and one huge
// dialog of 10,000 to 80,000 buttons (and as many texts) whose buttons each have their own
// events block, or share range blocks: every step must stay linear in the dialog's size,
// so eight times the buttons must take about eight times as long.
#include "rendering/image_library.h"
#include "scripts/sphere_import.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace morvane;

namespace {

constexpr int kButtonKinds = 20;

// A library of kButtonKinds buttons with the art pairs (0xFA5, 0xFA6), (0xFA7, 0xFA8),
// ..., written the way the designer adds buttons.
QString makeLibrary(const QTemporaryDir& dir)
{
    const QString base = dir.path() + QLatin1Char('/');
    ImageLibrary library(base);
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    for (int k = 0; k < kButtonKinds; ++k)
        library.writeButtonEntry(QStringLiteral("Button %1").arg(k), picture,
                                 QString::number(0xFA5 + 2 * k, 16), QString::number(0xFA6 + 2 * k, 16));
    return base;
}

// One dialog of exactly 100 lines: header, location, 2 pages of 30 element lines (10 of
// them buttons), a text section of 15 lines, a button section with 9 events blocks of one
// line each, and a blank line before the next header.
void appendDialog(QByteArray& out, int d)
{
    const QByteArray name = "d_" + QByteArray::number(d);
    out += "[DIALOG " + name + "]\r\n100, 100\r\n";
    int texts = 0, buttons = 0;
    for (int page = 0; page < 2; ++page) {
        out += "page " + QByteArray::number(page) + "\r\n";
        for (int k = 0; k < 30; ++k) {
            switch (k % 6) {
            case 0:
                out += "resizepic 0 0 5054 300 200\r\n";
                break;
            case 1:
            case 2:
                out += "gumppic " + QByteArray::number(k) + " 20 " + QByteArray::number(0x13BE + k) + "\r\n";
                break;
            case 3:
            case 4:
                out +=
                    "text 40 " + QByteArray::number(k) + " 95 " + QByteArray::number(texts++ % 15) + "\r\n";
                break;
            default:
                ++buttons;
                out += "button 10 10 " + QByteArray::number(0xFA5 + 2 * (buttons % kButtonKinds)) + " " +
                       QByteArray::number(0xFA6 + 2 * (buttons % kButtonKinds)) + " 1 0 " +
                       QByteArray::number(buttons) + "\r\n";
            }
        }
    }
    out += "[DIALOG " + name + " TEXT]\r\n";
    for (int k = 0; k < 15; ++k)
        out += "Text number " + QByteArray::number(k) + " of " + name + "\r\n";
    out += "[DIALOG " + name + " BUTTON]\r\n";
    for (int b = 1; b <= 9; ++b)
        out += "ON=" + QByteArray::number(b) + "\r\nsay " + QByteArray::number(b) + "\r\n";
    out += "\r\n";
}

QByteArray twoThousandDialogs()
{
    QByteArray out;
    for (int d = 0; d < 2000; ++d)
        appendDialog(out, d);
    out += "[EOF]\r\n";
    return out;
}

void BM_ImportOneOf2000Dialogs(benchmark::State& state)
{
    QTemporaryDir dir;
    const ImageLibrary library(makeLibrary(dir));
    const QString path = dir.filePath("dialogs.scp");
    const QByteArray bytes = twoThousandDialogs();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    file.close();
    // The last dialog: the header search runs through the whole file.
    const QString name = QStringLiteral("D_%1").arg(state.range(0));
    SphereImport import(library);
    for (auto _ : state) {
        if (import.run(path, name) != ImportResult::Complete)
            state.SkipWithError("dialog not imported");
        benchmark::DoNotOptimize(import.importList().count());
    }
    state.counters["lines"] = double(import.fileLines().size());
    state.counters["elements"] = double(import.importList().count());
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_ImportOneOf2000Dialogs)->Arg(0)->Arg(1000)->Arg(1999)->Unit(benchmark::kMillisecond);

// One dialog of 200,000 lines: 40,000 buttons, 80,000 lines of events.
void BM_ImportHugeDialog(benchmark::State& state)
{
    QTemporaryDir dir;
    const ImageLibrary library(makeLibrary(dir));
    const int buttons = int(state.range(0));
    QByteArray bytes = "[DIALOG d_huge]\r\n";
    for (int b = 1; b <= buttons; ++b)
        bytes += "button 1 2 " + QByteArray::number(0xFA5 + 2 * (b % kButtonKinds)) + " " +
                 QByteArray::number(0xFA6 + 2 * (b % kButtonKinds)) + " 1 0 " + QByteArray::number(b) +
                 "\r\ntext 3 4 5 " + QByteArray::number(b % 1000) + "\r\n";
    bytes += "[DIALOG d_huge TEXT]\r\n";
    for (int t = 0; t < 1000; ++t)
        bytes += "text line " + QByteArray::number(t) + "\r\n";
    bytes += "[DIALOG d_huge BUTTON]\r\n";
    for (int b = buttons; b >= 1; --b)
        bytes += "ON=" + QByteArray::number(b) + "\r\nsay one\r\nsay two\r\n";
    bytes += "[EOF]\r\n";
    SphereImport import(library);
    for (auto _ : state) {
        if (import.runOnScript(bytes, QStringLiteral("d_huge")) != ImportResult::Complete)
            state.SkipWithError("dialog not imported");
        benchmark::DoNotOptimize(import.importList().count());
    }
    state.counters["lines"] = double(import.fileLines().size());
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_ImportHugeDialog)->Arg(10000)->Arg(20000)->Arg(40000)->Arg(80000)->Unit(benchmark::kMillisecond);

// The same size as shard packs write it: hexadecimal numbers, inline texts, markers with
// comments, and the buttons' blocks given as ranges of ten, the last range first.
void BM_ImportHugeDialogWithRanges(benchmark::State& state)
{
    QTemporaryDir dir;
    const ImageLibrary library(makeLibrary(dir));
    const int buttons = int(state.range(0));
    QByteArray bytes = "[DIALOG d_huge] // a long one\r\n0, 0\r\nnoclose\r\n";
    for (int b = 1; b <= buttons; ++b)
        bytes += "button 1 2 0" + QByteArray::number(0xFA5 + 2 * (b % kButtonKinds), 16) + " 0" +
                 QByteArray::number(0xFA6 + 2 * (b % kButtonKinds), 16) + " 1 0 " + QByteArray::number(b) +
                 "\r\ndtext 3 4 0480 Button " + QByteArray::number(b) + "\r\n";
    bytes += "[DIALOG d_huge BUTTON]\r\nON=0\r\nsay closed\r\n";
    for (int b = buttons - 9; b >= 1; b -= 10)
        bytes += "ON=" + QByteArray::number(b) + " " + QByteArray::number(b + 9) + " // ten\r\nsay one\r\n";
    SphereImport import(library);
    for (auto _ : state) {
        if (import.runOnScript(bytes, QStringLiteral("d_huge")) != ImportResult::Complete)
            state.SkipWithError("dialog not imported");
        benchmark::DoNotOptimize(import.importList().count());
    }
    state.counters["lines"] = double(import.fileLines().size());
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_ImportHugeDialogWithRanges)->Arg(10000)->Arg(80000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
