// Draws the shipped image library from the recipes in data/art into the app folder.
//
//   make_library RECIPE_FOLDER APP_FOLDER [--sheet PICTURE.png]
//
// The output is the same byte for byte on every machine: all drawing is integer pixel
// work with seeded noise, and pictures are written as 24-bit BMP with a fixed resolution.
#include "art/library.h"

#include <QCoreApplication>
#include <QImage>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString sheet;
    const int sheetAt = int(args.indexOf("--sheet"));
    if (sheetAt >= 0 && sheetAt + 1 < args.size()) {
        sheet = args[sheetAt + 1];
        args.remove(sheetAt, 2);
    }
    if (args.size() != 2 || args[0].startsWith('-') || args[1].startsWith('-')) {
        std::fprintf(stderr,
                     "usage: make_library RECIPE_FOLDER APP_FOLDER [--sheet PICTURE.png]\n");
        return 2;
    }
    try {
        const morvane::art::DrawnLibrary library = morvane::art::drawLibrary(args[0]);
        morvane::art::writeLibrary(library, args[1]);
        if (!sheet.isEmpty()) {
            // Doubled so single pixels are easy to see.
            const QImage picture = morvane::art::contactSheet(library).toImage();
            if (!picture.scaled(picture.size() * 2).save(sheet, "PNG"))
                throw std::runtime_error("Cannot create file " + sheet.toStdString());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_library: %s\n", e.what());
        return 1;
    }
    return 0;
}
