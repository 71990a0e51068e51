// libFuzzer harness for the game client's gump art: any bytes, read as rows, as the
// packed file or as the index + art pair, must give pictures or missing pictures, never
// a crash, a hang or a huge allocation.
//
// Input: the first byte chooses the form (0 rows, 1 packed, 2 pair); for rows the next
// four bytes are the width and height (16 bits each); for the pair the next two bytes
// are the index's length in 12-byte entries.
#include "client/gump_art.h"
#include "client/gump_rows.h"
#include "fuzz_support.h"

#include <QDir>
#include <QFile>

#include <cstdlib>

namespace {

void put(const QString& path, const char* data, qsizetype size)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data, size) != size)
        std::abort();
}

void readAll(const QString& folder)
{
    morvane::GumpArt art;
    if (!art.open(folder))
        return;
    int decoded = 0;
    for (int id : art.ids()) {
        const QImage picture = art.picture(id);
        if (!picture.isNull() &&
            (picture.width() > morvane::kMaxGumpSide || picture.height() > morvane::kMaxGumpSide))
            std::abort();
        if (++decoded == 64)
            break;
    }
    art.takeProblems();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // In the scratch folder (memory, where there is one): a disk file system may flush a
    // file that is cut short and written again, which would cost more than the reading.
    static const QDir dir = [] {
        const QString path = morvane::fuzz::scratch() + QStringLiteral("gump_art");
        QDir().mkpath(path);
        return QDir(path);
    }();
    if (size < 1)
        return 0;
    const char* bytes = reinterpret_cast<const char*>(data) + 1;
    const qsizetype rest = qsizetype(size) - 1;
    switch (data[0] % 3) {
    case 0: {
        if (rest < 4)
            return 0;
        const int w = data[1] | (data[2] << 8);
        const int h = data[3] | (data[4] << 8);
        morvane::decodeGumpRows(data + 5, rest - 4, w, h);
        return 0;
    }
    case 1:
        QFile::remove(dir.filePath("gumpidx.mul"));
        put(dir.filePath("gumpartLegacyMUL.uop"), bytes, rest);
        readAll(dir.path());
        return 0;
    default: {
        if (rest < 2)
            return 0;
        const qsizetype indexBytes = qMin<qsizetype>(rest - 2, 12 * (data[1] | (data[2] << 8)));
        QFile::remove(dir.filePath("gumpartLegacyMUL.uop"));
        put(dir.filePath("gumpidx.mul"), bytes + 2, indexBytes);
        put(dir.filePath("gumpart.mul"), bytes + 2 + indexBytes, rest - 2 - indexBytes);
        readAll(dir.path());
        return 0;
    }
    }
}
