// libFuzzer harness for the glyph font: the first line of the input is a text (its first
// kMaxText bytes), the rest the bytes of a "UO0.CORE" file. Any font loads (whatever
// complete records it holds) and renders any text, in either mode, into an image exactly
// as wide as the measure says and one line high; never a crash, a sanitizer report or an
// image past the width limit.
#include "fuzz_support.h"
#include "text/text_renderer.h"

#include <cstdio>
#include <cstdlib>

using namespace morvane;

// A text is drawn at most this long: 257 glyphs of the widest advance already reach the
// width cap, so a longer one finds nothing new and only costs time.
constexpr qsizetype kMaxText = 512;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype cut = input.indexOf('\n');
    const QByteArray textBytes = (cut < 0 ? input : input.left(cut)).left(kMaxText);
    const QByteArray fontBytes = cut < 0 ? QByteArray() : input.mid(cut + 1);

    // One reading of the text and one mode per input, chosen by the input's length: the
    // mutations change it all the time, so every pair is reached, and each input costs
    // one text image instead of four.
    static TextRenderer renderer;
    renderer.font().loadBytes(fontBytes);
    const QString text = size & 2 ? QString::fromUtf8(textBytes) : QString::fromLatin1(textBytes);
    const bool perfect = size & 1;
    const QImage image = renderer.render(text, 0xFF0000FF, perfect);
    const int width = renderer.width(text, perfect);
    const bool sized = image.isNull() ? width == 0
                                      : image.width() == width && image.height() == TextRenderer::LineHeight;
    if (!sized || width > TextRenderer::MaxWidth) {
        std::fprintf(stderr, "text image %dx%d for a measured width of %d\n", image.width(), image.height(), width);
        std::abort();
    }
    return 0;
}
