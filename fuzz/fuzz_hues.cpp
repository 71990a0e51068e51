// libFuzzer harness for the game client's hues file: any bytes must give hues or no
// hue, never a crash or a read past the file.
#include "client/hue_table.h"
#include "fuzz_support.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString folder = morvane::fuzz::scratch() + QStringLiteral("hues");
    morvane::fuzz::put(folder + QStringLiteral("/hues.mul"),
                       QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    morvane::HueTable hues;
    if (!hues.open(folder))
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
