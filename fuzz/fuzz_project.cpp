// libFuzzer harness for project files: any bytes are read as an element list, composed
// (two views: page 0 with the cache, page 1 scrolled, dragging its first element, without
// it), hit-tested and exported in both dialects. Each step either works or fails with
// the designer's message; never a crash, a sanitizer report, a hang, or a page picture
// other than the size asked for. A save and read back (by the compact reader) gives the
// same lines. An application object is made first, so HTML panels are drawn as in the
// designer.
#include "common/error.h"
#include "document/element_list.h"
#include "document/project_file.h"
#include "editing/hit_test.h"
#include "fuzz_support.h"
#include "rendering/compositor.h"
#include "rendering/image_cache.h"
#include "rendering/image_library.h"
#include "rendering/library_pictures.h"
#include "scripts/sphere_export.h"
#include "text/text_renderer.h"

#include <cstdio>
#include <optional>

using namespace morvane;

namespace {

CompositionResult composeView(const ElementList& list, LibraryPictures& pictures, ImageCache& cache, bool second)
{
    static TextRenderer renderer; // no font: every character advances like a space
    CompositionInputs in;
    in.list = &list;
    in.canvasSize = QSize(48, 36);
    in.library = &pictures.library();
    in.pictures = &pictures;
    in.cache = &cache;
    in.cacheImages = !second;
    in.currentPage = second ? QStringLiteral("1") : QStringLiteral("0");
    in.scrollX = second ? 2147483600 : 0;
    in.scrollY = second ? 17 : 0;
    in.dragging = second;
    in.transparent = !second;
    in.selection = list.lines().indexOf(kw::GUMPPIC);
    in.colourOfHue = [](const QString& hue) { return QRgb(0xFF000000u | qHash(hue)); };
    in.renderText = [](const QString& text, QRgb colour, bool perfect) { return renderer.render(text, colour, perfect); };
    CompositionResult r = compose(in);
    if (r.page.size() != in.canvasSize) {
        std::fprintf(stderr, "page of the wrong size\n");
        std::abort();
    }
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::guiApplication();
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = project_file::parse(bytes);
    // Read back as the command line reads projects: compact, compared line by line
    // without a string made for each.
    const LineStore back = project_file::parseLines(project_file::serialize(lines));
    bool same = back.size() == lines.size();
    for (int k = 0; same && k < lines.size(); ++k)
        same = back.view(k) == lines.at(k);
    if (!same) {
        std::fprintf(stderr, "save and read back changed the lines\n");
        std::abort();
    }
    const ElementList list(lines);
    // One library for the whole run, as the designer keeps one for its session: its
    // folders never change, so what it has listed of them holds for every input.
    static ImageLibrary library(fuzz::smallLibrary());
    // Library files are read once and handed out again to later inputs: the library's
    // files never change during the run, so a picture read again would be the same
    // picture from the same bytes. Every name an input makes up is remembered too, so
    // what was read is forgotten now and then to keep the memory bounded.
    static std::optional<LibraryPictures> kept;
    static int inputsSinceRead = 0;
    if (!kept || ++inputsSinceRead == 1000) {
        kept.emplace(library);
        inputsSinceRead = 0;
    }
    LibraryPictures& pictures = *kept;
    ImageCache cache;
    for (const bool second : {false, true}) {
        try {
            const CompositionResult r = composeView(list, pictures, cache, second);
            HitTestInputs hit;
            hit.lines = &list.lines();
            hit.candidates = &r.indices;
            hit.library = &library;
            hit.pictures = &pictures;
            hit.textSize = [](const QString& text) { return QSize(int(qMin<qsizetype>(text.size(), 7000)) * 9, 21); };
            for (const int p : {0, 5, 2147483647, -2147483647 - 1})
                hitTest(hit, p, p);
        } catch (const Error&) {
        }
    }
    cache.compact(list);
    for (const QString& dialect : {sphere::kDialect55i, sphere::kDialect48e}) {
        SphereExport exporter;
        QStringList memo;
        try {
            exporter.run(list, dialect, QStringLiteral("d"), library, memo);
        } catch (const Error&) {
        }
    }
    return 0;
}
