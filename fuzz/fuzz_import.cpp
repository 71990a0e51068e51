// libFuzzer harness for the Sphere script import: any bytes must import or fail with a
// message, never crash, hang or break the line structure of the element list it builds.
//
// Input: the first line is the dialog name, the rest is the script. A small button
// library is made once in a scratch folder so that the library lookup runs too.
#include "common/error.h"
#include "import_structure.h"
#include "rendering/image_library.h"
#include "scripts/sphere_import.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

void put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        std::abort();
}

const morvane::ImageLibrary& library()
{
    static QTemporaryDir dir;
    static morvane::ImageLibrary lib = [] {
        const QString base = dir.path() + "/";
        put(base + "DATA/buttons/Red gem.bmp", "BM");
        put(base + "DATA/buttons/Red gem.CS", "FA5\r\nFA7\r\n");
        put(base + "DATA/buttons/a.BMP", "BM");
        put(base + "DATA/buttons/a.cs", "A\r\nB\r\n");
        return morvane::ImageLibrary(base);
    }();
    return lib;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype nameEnd = input.indexOf('\n');
    const QString name = QString::fromLatin1(nameEnd < 0 ? input : input.left(nameEnd));
    const QByteArray script = nameEnd < 0 ? QByteArray() : input.mid(nameEnd + 1);

    morvane::SphereImport import(library());
    morvane::ImportResult result;
    try {
        result = import.runOnScript(script, name);
    } catch (const morvane::Error&) {
        return 0; // a library failure: reported to the user, nothing imported
    }
    if (result != morvane::ImportResult::Complete) {
        if (import.errors().isEmpty() || !import.importList().lines().isEmpty())
            std::abort();
        return 0;
    }
    const QString problem = morvane::test::importStructureProblem(import.importList().lines());
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "broken structure: %s\n", problem.toLocal8Bit().constData());
        std::abort();
    }
    return 0;
}
