// morvane: the headless tool over the designer's core.
#include "cli.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

namespace {

// The tool's own output is its results and its messages. Qt's notes about the desktop
// session around it (no runtime folder, no display, font hints) concern a session the
// tool never uses, so only Qt's reports of real failures reach stderr.
void keepQtQuiet(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

} // namespace

#include <unistd.h>

int main(int argc, char* argv[])
{
    qInstallMessageHandler(keepQtQuiet);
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
