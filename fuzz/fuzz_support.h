// What the reader harnesses share: a scratch folder that lives as long as the fuzzing
// process (in /dev/shm when there is one, so saves cost no disk flush), writing a file
// into it, and a small image library to draw from.
#pragma once

#include "text/html_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdlib>

namespace morvane::fuzz {

inline const QString& scratch()
{
    static QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                 ? QStringLiteral("/dev/shm/morvane-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/morvane-fuzz-XXXXXX"));
    static const QString path = dir.path() + QLatin1Char('/');
    return path;
}

// Writes a file, making its folder when it has none yet.
inline void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered;
    if (!f.open(mode) && !(QDir().mkpath(QFileInfo(path).absolutePath()) && f.open(mode)))
        std::abort();
    if (f.write(bytes) != bytes.size())
        std::abort();
}

inline void putPicture(const QString& path, int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    image.setPixel(0, 0, 0xFF000000); // a see-through pixel
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path, "BMP"))
        std::abort();
}

// The application object that drawing with system fonts (the HTML text) needs, on the
// offscreen platform; made once, on first use, with every font the HTML text can ask
// for looked up at once, so the font library's own lasting tables are made before the
// first input rather than counted against it.
inline void guiApplication()
{
    static QGuiApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        auto* made = new QGuiApplication(argc, argv);
        QImage scratch(64, 64, QImage::Format_RGB32);
        QPainter painter(&scratch);
        for (int size = kHtmlSmallestSize; size <= kHtmlLargestSize; ++size)
            drawHtml(painter, layOutHtml(QStringLiteral("<basefont size=%1>Aa <b>Aa <i>Aa</i></b> <i>Aa</i> "
                                                        "<u>Aa</u> <a href=x>Aa</a>&#9731;")
                                             .arg(size),
                                         QSize(64, 64)));
        return made;
    }();
    (void)app;
}

} // namespace morvane::fuzz

// The font library keeps tables it never frees in ways the leak checker cannot follow.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

// Every allocation records where it was made; two frames name the function that
// allocated and its caller, enough to find a fault, and unwinding no deeper spares most
// of the sanitizer's cost per allocation. ASAN_OPTIONS still overrides it.
extern "C" const char* __asan_default_options()
{
    return "malloc_context_size=2";
}

namespace morvane::fuzz {

// A library folder with one gump picture (13BE.bmp), one button (B.bmp with B.CS) and
// one frame (F.bmp, nine parts); returns its base folder, ending in "/".
inline QString smallLibrary()
{
    static const QString base = [] {
        const QString b = scratch() + QStringLiteral("library/");
        putPicture(b + QStringLiteral("DATA/13BE.bmp"), 12, 9, 0xFF336699);
        putPicture(b + QStringLiteral("DATA/buttons/B.bmp"), 6, 5, 0xFF00AA00);
        put(b + QStringLiteral("DATA/buttons/B.CS"), "FA5\r\nFA7\r\n");
        for (int k = 0; k < 9; ++k)
            putPicture(b + QStringLiteral("DATA/resizepic/%1F.bm").arg(k), k % 3 == 1 ? 3 : 2, k / 3 == 1 ? 3 : 2,
                       0xFF102030 + k);
        return b;
    }();
    return base;
}

} // namespace morvane::fuzz
