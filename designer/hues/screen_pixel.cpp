/*
 * Finds the screen under a global position, grabs one pixel of it and returns either its colour or
 * a failure text, never both.
 */
#include "hues/screen_pixel.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

namespace morvane {

ScreenPixel readScreenPixel(const QPoint& globalPosition)
{
    ScreenPixel result;
    QScreen* screen = QGuiApplication::screenAt(globalPosition);
    if (!screen) {
        result.failure = QStringLiteral("The pointer is on no screen, so no colour was taken");
        return result;
    }
    // The grab counts from the screen's own corner: x 2000 on a screen that starts at 1920 is
    // local x 80.
    const QPoint local = globalPosition - screen->geometry().topLeft();
    const QPixmap grab = screen->grabWindow(0, local.x(), local.y(), 1, 1);
    const QImage pixel = grab.toImage();
    // A refused grab shows up as an empty image, which must be caught before pixel(0, 0) is read.
    if (pixel.isNull() || pixel.width() < 1 || pixel.height() < 1) {
        result.failure = QStringLiteral("The screen cannot be read on this display (%1), so the colour stays "
                                        "as it was; choose it with \"Choose\" instead")
                             .arg(QGuiApplication::platformName());
        return result;
    }
    result.colour = colourFromQRgb(pixel.pixel(0, 0));
    return result;
}

} // namespace morvane
