// Exporting a dialog of 10,000 elements of every kind, buttons drawn from a small
// library, as Sphere script text ready to be written out.
#include "document/element_list.h"
#include "rendering/image_library.h"
#include "scripts/sphere_export.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace morvane;

namespace {

constexpr int kButtonKinds = 20;

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A library with kButtonKinds button descriptions, plus some unrelated files so the
// folder listing is not trivially small.
QString makeLibrary(const QTemporaryDir& dir)
{
    for (int k = 0; k < kButtonKinds; ++k)
        writeFile(dir.filePath(QStringLiteral("DATA/buttons/Button %1.CS").arg(k)),
                  QByteArray::number(0xFA5 + 2 * k, 16) + "\r\n" +
                      QByteArray::number(0xFA6 + 2 * k, 16) + "\r\n");
    for (int k = 0; k < 200; ++k)
        writeFile(dir.filePath(QStringLiteral("DATA/buttons/Other %1.bmp").arg(k)), "BM");
    return dir.path() + QLatin1Char('/');
}

// 10,000 element records over 20 pages, the four kinds in turn.
ElementList bigDialog()
{
    QStringList lines;
    int element = 0;
    for (int page = 0; page < 20; ++page) {
        lines << "{BOP" << QString::number(page);
        for (int k = 0; k < 500; ++k, ++element) {
            const QString x = QString::number(element % 640);
            const QString y = QString::number(element % 480);
            switch (element % 4) {
            case 0:
                lines << "gumppic" << x << y
                      << QString::number(0x100 + element % 4000, 16) + ".bmp";
                break;
            case 1:
                lines << "button" << x << y
                      << QStringLiteral("Button %1.bmp").arg(element % kButtonKinds) << "1"
                      << "0" << (element % 8 == 1 ? "1" : "0") << "say Hello\r\nsay Bye";
                break;
            case 2:
                lines << "text" << x << y << "95"
                      << QStringLiteral("Line %1 of the dialog").arg(element);
                break;
            default:
                lines << "resizepic" << x << y << "5054.bmp"
                      << "300"
                      << "200";
                break;
            }
        }
        lines << "}EOP";
    }
    lines << "LOCATION"
          << "100"
          << "100"
          << "MISC"
          << "1"
          << "0";
    return ElementList(lines);
}

void BM_Export10000Elements(benchmark::State& state)
{
    QTemporaryDir dir;
    const ImageLibrary library(makeLibrary(dir));
    const ElementList DATA = bigDialog();
    SphereExport exporter;
    QStringList memo;
    for (auto _ : state) {
        exporter.run(DATA, sphere::kDialect55i, QStringLiteral("d_big"), library, memo);
        benchmark::DoNotOptimize(scriptBytes(memo));
    }
    state.counters["memo lines"] = memo.size();
}
BENCHMARK(BM_Export10000Elements)->Unit(benchmark::kMillisecond);

// The cost of one description file read, which the export pays once per distinct
// button picture rather than once per button.
void BM_ReadButtonDescription(benchmark::State& state)
{
    QTemporaryDir dir;
    const ImageLibrary library(makeLibrary(dir));
    for (auto _ : state)
        benchmark::DoNotOptimize(library.readButtonDescription(QStringLiteral("Button 7.bmp")));
}
BENCHMARK(BM_ReadButtonDescription)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
