/*
 * Works directly on 32-bit pixels. The grid and guide overlays write into the given view and leave
 * one of another depth untouched, while the enlargement builds a new image and converts other
 * depths first. Document positions become view columns and rows by subtracting the scroll.
 */
#include "rendering/zoomed_view.h"

#include <algorithm>
#include <cstring>

namespace morvane {

namespace {

// The first multiple of step at or after value.
int firstMultipleFrom(int value, int step)
{
    // The remainder of a negative value is negative in C++, hence the second modulo: -5 with step
    // 8 gives 3, and the result is -5 + 8 - 3 = 0.
    const int r = ((value % step) + step) % step;
    return r == 0 ? value : value + step - r;
}

} // namespace

QImage enlargedByWholeFactor(const QImage& view, int factor)
{
    if (factor <= 1 || view.isNull())
        return view;
    const QImage source = view.depth() == 32 ? view : view.convertToFormat(QImage::Format_RGB32);
    QImage out(source.width() * factor, source.height() * factor, source.format());
    // The image is null when it could not be allocated; scanLine() must not be used then.
    if (out.isNull())
        return out;
    const qsizetype rowBytes = qsizetype(out.width()) * 4;
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const quint32*>(source.constScanLine(y));
        auto* first = reinterpret_cast<quint32*>(out.scanLine(y * factor));
        quint32* to = first;
        for (int x = 0; x < source.width(); ++x) {
            std::fill_n(to, factor, in[x]);
            to += factor;
        }
        // The first enlarged row is built pixel by pixel and the other factor - 1 rows are copies
        // of it.
        for (int k = 1; k < factor; ++k)
            std::memcpy(out.scanLine(y * factor + k), first, size_t(rowBytes));
    }
    return out;
}

void drawGridDots(QImage& view, QPoint scroll, int gridSize, QColor colour)
{
    // A step of 0 would divide by zero below and keep the loops from advancing.
    if (gridSize <= 0 || view.depth() != 32)
        return;
    const QRgb rgb = colour.rgba();
    // Scroll 13 with grid 8: the first multiple is 16, so dots stand at view columns 3, 11, 19.
    const int firstX = firstMultipleFrom(scroll.x(), gridSize) - scroll.x();
    const int firstY = firstMultipleFrom(scroll.y(), gridSize) - scroll.y();
    for (int y = firstY; y < view.height(); y += gridSize) {
        auto* row = reinterpret_cast<QRgb*>(view.scanLine(y));
        for (int x = firstX; x < view.width(); x += gridSize)
            row[x] = rgb;
    }
}

void drawGuideLines(QImage& view, QPoint scroll, const QList<int>& xs, const QList<int>& ys, QColor colour)
{
    if (view.depth() != 32)
        return;
    const QRgb rgb = colour.rgba();
    for (int docX : xs) {
        const int x = docX - scroll.x();
        if (x < 0 || x >= view.width())
            continue;
        for (int y = 0; y < view.height(); ++y)
            reinterpret_cast<QRgb*>(view.scanLine(y))[x] = rgb;
    }
    for (int docY : ys) {
        const int y = docY - scroll.y();
        if (y < 0 || y >= view.height())
            continue;
        std::fill_n(reinterpret_cast<QRgb*>(view.scanLine(y)), view.width(), rgb);
    }
}

} // namespace morvane
