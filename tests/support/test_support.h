// Small helpers the tests share: scratch folders and raw file access.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace morvane::test {

QByteArray readBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes); // creates missing folders

// A picture of one colour, and any picture as the bytes of a BMP file.
QImage solidImage(QRgb colour, int w, int h);
QByteArray bmpBytes(const QImage& image);

// Runs the morvane tool in-process; returns the exit code, fills out and err.
int runCli(const QStringList& args, QByteArray* out = nullptr, QByteArray* err = nullptr);

} // namespace morvane::test
