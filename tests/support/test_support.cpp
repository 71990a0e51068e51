/*
 * Gives tests raw file access, small pictures and a way to run the command line tool inside the
 * test process. The file functions throw std::runtime_error when a file can't be opened or fully
 * written, so a test stops there. The pictures and the tool's output stay in memory.
 */
#include "test_support.h"

#include "cli.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace morvane::test {

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return f.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

QImage solidImage(QRgb colour, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QByteArray bmpBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

int runCli(const QStringList& args, QByteArray* out, QByteArray* err)
{
    // Both streams are captured on each run; a null out or err just means that text isn't handed
    // back.
    QBuffer o, e;
    o.open(QIODevice::WriteOnly);
    e.open(QIODevice::WriteOnly);
    const int code = cli::run(args, o, e);
    if (out)
        *out = o.data();
    if (err)
        *err = e.data();
    return code;
}

} // namespace morvane::test
