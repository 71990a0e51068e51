// Reading and writing a project of 100,000 lines.
#include "document/project_file.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace morvane;

namespace {

QStringList bigProject()
{
    QStringList lines = {"{BOP", "0"};
    // Each round adds 13 lines, 5 for the text and 8 for the button, so the loop ends at 100,011,
    // past its limit.
    while (lines.size() < 100000 - 1) {
        lines << "text" << QString::number(lines.size() % 500) << "20" << "95" << "Welcome to the shard";
        lines << "button" << "100" << "150" << "Blue dot.bmp" << "1" << "0" << "1" << "say Hello";
    }
    // Cuts the overshoot to leave room for the end line and make exactly 100,000. The last text
    // record keeps only its first line.
    lines.resize(100000 - 1);
    lines << "}EOP";
    return lines;
}

void BM_WriteProject(benchmark::State& state)
{
    QTemporaryDir dir;
    const QStringList lines = bigProject();
    const QString path = dir.filePath("big.MVN");
    for (auto _ : state)
        project_file::write(path, lines);
}
BENCHMARK(BM_WriteProject)->Unit(benchmark::kMillisecond);

void BM_ReadProject(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("big.MVN");
    // Written once before timing, so only the read is measured.
    project_file::write(path, bigProject());
    for (auto _ : state)
        benchmark::DoNotOptimize(project_file::read(path));
}
BENCHMARK(BM_ReadProject)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
