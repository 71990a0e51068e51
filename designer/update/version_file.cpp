#include "update/version_file.h"

#include "common/numbers.h"
#include "common/text_lines.h"

namespace morvane {

bool isPlainLocalName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QLatin1Char(':'));
}

VersionFile VersionFile::parse(const QByteArray& bytes)
{
    VersionFile file;
    file.lines = splitLines(bytes);
    if (file.lines.isEmpty())
        return file;
    file.newest = tryToInt(file.lines.first());
    for (int i = 1; i + 1 < file.lines.size(); i += 2) {
        DownloadPair pair;
        pair.remote = file.lines.at(i);
        pair.local = file.lines.at(i + 1);
        pair.passedOver = !isPlainLocalName(pair.local);
        file.pairs.append(pair);
    }
    return file;
}

bool VersionFile::offersUpdate(int localVersion) const
{
    return newest && *newest > localVersion && !pairs.isEmpty();
}

} // namespace morvane
