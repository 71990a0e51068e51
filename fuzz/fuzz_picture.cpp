// libFuzzer harness for the image library's pictures: the first byte of the input picks
// what the rest is (a gump picture "DATA/13BE.bmp", a button picture "DATA/buttons/B.bmp",
// a button description "B.CS", a frame part "DATA/resizepic/4F.bm"), which is written over
// that file of a small library; then what reads that file takes it: a picture is loaded,
// its size read from its header and a page holding its element drawn; a description is
// read and exported. The rest of the library stays as made, so what only reads the rest (a page
// drawn over a changed description, an export over a changed picture) is the same every
// time and is not repeated. Any bytes load as a picture within the limits or as none,
// and every failure is the designer's message; never a crash, a sanitizer report or a
// huge allocation.
#include "common/error.h"
#include "document/element_list.h"
#include "fuzz_support.h"
#include "rendering/compositor.h"
#include "rendering/image_cache.h"
#include "rendering/image_library.h"
#include "rendering/library_pictures.h"
#include "rendering/picture_limits.h"
#include "scripts/sphere_export.h"

#include <cstdio>
#include <cstdlib>

using namespace morvane;

namespace {

const char* const kTargets[] = {"DATA/13BE.bmp", "DATA/buttons/B.bmp", "DATA/buttons/B.CS",
                                "DATA/resizepic/4F.bm"};

void checkPicture(const QImage& image)
{
    if (!image.isNull() && (!fitsPictureLimits(image.width(), image.height()) ||
                            image.format() != QImage::Format_RGB32)) {
        std::fprintf(stderr, "picture %dx%d format %d passed the limits\n", image.width(), image.height(),
                     int(image.format()));
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QString base = fuzz::smallLibrary();
    // The library's files as made, read once; each input changes one and puts it back.
    static const QList<QByteArray> originals = [&] {
        QList<QByteArray> bytes;
        for (const char* t : kTargets) {
            QFile f(base + QLatin1String(t));
            bytes.append(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
        }
        return bytes;
    }();
    const int which = data[0] % 4;
    const QString target = base + QLatin1String(kTargets[which]);
    fuzz::put(target, QByteArray(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1)));

    // One library for the whole run: the names in its folders never change, only the
    // bytes of one file, which every load reads afresh.
    static ImageLibrary library(base);
    ImageLibrary::pictureSize(target);
    // The changed picture is decoded once, and the page below draws that same picture.
    LibraryPictures pictures(library);
    if (which == 2) {
        try {
            library.readButtonDescription(QStringLiteral("B.bmp"));
        } catch (const Error&) {
        }
    } else if (which == 0) {
        checkPicture(pictures.load(LibraryKind::Gumppic, QStringLiteral("13BE.bmp")));
    } else if (which == 1) {
        checkPicture(pictures.load(LibraryKind::Button, QStringLiteral("B.bmp")));
    } else {
        checkPicture(pictures.loadFramePart(QStringLiteral("F.bmp"), 4));
    }

    if (which == 2) {
        // Only the export reads a button's description.
        static const ElementList list(QStringList{"{BOP", "0", "resizepic", "0", "0", "F.bmp", "40", "30", "gumppic",
                                                  "3", "4", "13BE.bmp", "button", "5", "6", "B.bmp", "1", "0", "0", "",
                                                  "}EOP", "LOCATION", "0", "0", "MISC", "0", "0"});
        SphereExport exporter;
        QStringList memo;
        try {
            exporter.run(list, sphere::kDialect55i, QStringLiteral("d"), library, memo);
        } catch (const Error&) {
        }
    } else {
        // A page holding only the element that draws the changed file: the others would
        // read and draw unchanged files, the same at every input.
        static const ElementList pages[] = {
            ElementList(QStringList{"{BOP", "0", "gumppic", "3", "4", "13BE.bmp", "}EOP"}),
            ElementList(QStringList{"{BOP", "0", "button", "5", "6", "B.bmp", "1", "0", "0", "", "}EOP"}),
            ElementList(),
            ElementList(QStringList{"{BOP", "0", "resizepic", "0", "0", "F.bmp", "40", "30", "}EOP"})};
        const ElementList& list = pages[which];
        ImageCache cache;
        CompositionInputs in;
        in.list = &list;
        in.canvasSize = QSize(32, 24);
        in.library = &library;
        in.pictures = &pictures;
        in.cache = &cache;
        try {
            compose(in);
        } catch (const Error&) {
        }
    }
    fuzz::put(target, originals[which]);
    return 0;
}
