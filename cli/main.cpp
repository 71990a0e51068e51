// morvane: the headless tool over the designer's core.
#include "cli.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>

#include <unistd.h>

int main(int argc, char* argv[])
{
    // Rendering needs QGuiApplication for fonts-free QImage/QPainter work; the
    // offscreen platform keeps it from asking for a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QFile out;
    QFile err;
    // The descriptors themselves, not the C library's streams: a write that fails is
    // seen by the write that made it, not lost in a buffer flushed at exit.
    out.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
    err.open(STDERR_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
    QStringList args = QCoreApplication::arguments().mid(1);
    return morvane::cli::run(args, out, err);
}
