// Writes the manual page morvane(1) from the command line tool's command table.
// Usage: make_manual OUTPUT
#include "cli_manual.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_manual OUTPUT\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QByteArray page = morvane::cli::manualPage().toLatin1();
    QSaveFile file(path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !file.open(QIODevice::WriteOnly) ||
        file.write(page) != page.size() || !file.commit()) {
        std::fprintf(stderr, "make_manual: cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}
