// libFuzzer harness for the game client's hues file: any bytes must give hues or no
// hue, never a crash or a read past the file.
#include "client/hue_table.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    {
        QFile f(dir.filePath("hues.mul"));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            f.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            std::abort();
    }
    morvane::HueTable hues;
    if (!hues.open(dir.path()))
        return 0;
    const int count = hues.count();
    if (count < 0 || qint64(count) * 88 > qint64(size))
        std::abort();
    for (int n = -1; n <= count + 1; ++n) {
        const auto hue = hues.hue(n);
        const auto colour = hues.textColour(n);
        if (hue.has_value() != (n >= 1 && n <= count) || colour.has_value() != hue.has_value())
            std::abort();
        if (hue && hue->name.size() > 20)
            std::abort();
    }
    return 0;
}
