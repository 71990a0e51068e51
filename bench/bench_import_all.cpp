// `morvane import --all` on a generated shard script of 50, 100 and 200 dialogs (the 200
// make about 3 MB): the script is read and split once for all its dialogs, so the time
// must grow with the number of dialogs, not with its square.
#include "cli.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// One dialog of about 15 KB written the way shards write them: logic around elements,
// expressions, a range read through <argn>, shared blocks, texts.
QByteArray shardDialog(int d)
{
    const QByteArray name = "d_travel_" + QByteArray::number(d);
    QByteArray out = "[DIALOG " + name + "]\r\n50, 50\r\nnodispose\r\npage 0\r\nresizepic 0 0 5054 400 600\r\n";
    for (int k = 0; k < 60; ++k) {
        const QByteArray n = QByteArray::number(k);
        out += "if (<SRC.TAG0.TRAVEL_" + n + ">)\r\n";
        out += "  button 20 " + QByteArray::number(20 + 9 * k) + " 4005 4007 1 0 " + QByteArray::number(600 + k) +
               "\r\n";
        out += "  text 50 " + QByteArray::number(20 + 9 * k) + " 0 " + n + "\r\n";
        out += "else\r\n  tilepic 300 " + QByteArray::number(20 + 9 * k) + " <DISPIDDEC>\r\nendif\r\n";
    }
    out += "[DIALOG " + name + " TEXT]\r\n";
    for (int k = 0; k < 60; ++k)
        out += "Destination number " + QByteArray::number(k) + " of dialog " + QByteArray::number(d) + "\r\n";
    out += "[DIALOG " + name + " BUTTON]\r\nON=0\r\nSRC.SYSMESSAGE closed\r\nON=600 659\r\n";
    for (int k = 0; k < 60; ++k)
        out += (k == 0 ? "if" : "elseif") + QByteArray(" (<argn>==") + QByteArray::number(600 + k) +
               ")\r\n  SRC.GO " + QByteArray::number(1000 + k) + "," + QByteArray::number(2000 + k) +
               "\r\n  SRC.SYSMESSAGE You travel to destination " + QByteArray::number(k) + "\r\n";
    out += "endif\r\n\r\n";
    return out;
}

void BM_ImportAll(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString script = dir.filePath("travel.scp");
    QByteArray bytes;
    for (int d = 0; d < state.range(0); ++d)
        bytes += shardDialog(d);
    bytes += "[EOF]\r\n";
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(script));
    file.close();
    for (auto _ : state) {
        QBuffer out, err;
        out.open(QIODevice::WriteOnly);
        err.open(QIODevice::WriteOnly);
        const int status = morvane::cli::run({QStringLiteral("import"), script, QStringLiteral("--all"),
                                              QStringLiteral("--output-dir"), dir.filePath("out"),
                                              QStringLiteral("--base"), dir.path()},
                                             out, err);
        if (status != 0)
            state.SkipWithError("import --all failed");
    }
    state.counters["bytes"] = double(bytes.size());
    state.counters["dialogs"] = double(state.range(0));
}
BENCHMARK(BM_ImportAll)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
