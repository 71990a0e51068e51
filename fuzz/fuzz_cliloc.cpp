// libFuzzer harness for the game client's localised texts: any bytes must give texts or
// none, never a crash or a read past the file.
#include "client/cliloc_table.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString folder = morvane::fuzz::scratch() + QStringLiteral("cliloc");
    morvane::fuzz::put(folder + QStringLiteral("/Cliloc.enu"),
                       QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    morvane::ClilocTable texts;
    if (!texts.open(folder))
        std::abort();
    // Every entry takes at least 7 bytes after the 6 of the header.
    if (texts.count() < 0 || (texts.count() > 0 && qint64(texts.count()) * 7 + 6 > qint64(size)))
        std::abort();
    if (texts.form() == morvane::ClilocTable::Form::None)
        std::abort();
    // Numbers near the ones the file holds, and a text made of its first bytes.
    for (size_t k = 6; k + 4 <= size && k < 64; k += 7) {
        const quint32 n = quint32(data[k]) | quint32(data[k + 1]) << 8 | quint32(data[k + 2]) << 16 |
                          quint32(data[k + 3]) << 24;
        if (const auto text = texts.text(n))
            morvane::fillClilocArguments(*text, QStringLiteral("@a\tb\tc@"));
    }
    texts.takeProblems();
    return 0;
}
