// morvane: the headless tool over the designer's core.
#include "cli.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>

int main(int argc, char* argv[])
{
    // Rendering needs QGuiApplication for fonts-free QImage/QPainter work; the
    // offscreen platform keeps it from asking for a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QFile out;
    QFile err;
    out.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered);
    err.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);
    QStringList args = QCoreApplication::arguments().mid(1);
    return morvane::cli::run(args, out, err);
}
