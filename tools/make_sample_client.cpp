// Draws the sample game client shipped under the app folder's samples/: the shipped
// library's art and the client-only recipes, numbered as the game numbers gumps, in
// both forms of the client's files, with a hues file of 3,000 hues and the localised texts
// of CLIENT_RECIPES/cliloc.tsv as Cliloc.enu.
//
//   make_sample_client ART_RECIPES CLIENT_RECIPES APP_FOLDER
//
// samples/client gets gumpartLegacyMUL.uop, artLegacyMUL.uop and hues.mul,
// samples/client-mul gets gumpidx.mul, gumpart.mul, artidx.mul, art.mul and hues.mul;
// the item art comes from the `item` recipes of data/client. The output is the same byte for byte on every
// machine: the pictures come from the library's integer drawing, the hues are integer
// ramps.
#include "art/library.h"
#include "client_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>
#include <stdexcept>

namespace {

using morvane::art::DrawnLibrary;
using morvane::art::DrawnPicture;

void copyRecipes(const QString& from, const QString& to)
{
    const QStringList names = QDir(from).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    for (const QString& n : names)
        if (!QFile::copy(QDir(from).filePath(n), QDir(to).filePath(n)))
            throw std::runtime_error("cannot copy the recipe " + n.toStdString() + " (a name used twice?)");
}

// Pure black is see-through in the library and colour 0 in the client; a visible colour
// that would fall to 0 in 15 bits is lifted to the darkest visible blue.
QImage forClient(QImage image)
{
    image = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((row[x] & 0xFFFFFF) != 0 && morvane::test::to15(row[x]) == 0)
                row[x] = qRgb(0, 0, 8);
    }
    return image;
}

// The pressed state of a button: one pixel down and to the right, a little darker.
QImage pressed(const QImage& up)
{
    QImage down(up.size(), QImage::Format_RGB32);
    down.fill(0xFF000000);
    for (int y = 1; y < up.height(); ++y)
        for (int x = 1; x < up.width(); ++x) {
            const QRgb p = up.pixel(x - 1, y - 1);
            if ((p & 0xFFFFFF) != 0)
                down.setPixel(
                    x, y,
                    qRgb(qMax(8, qRed(p) * 3 / 4), qMax(8, qGreen(p) * 3 / 4), qMax(8, qBlue(p) * 3 / 4)));
        }
    return down;
}

int artNumber(const QString& text, int base)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok, base);
    if (!ok || n < 0 || n > 0xFFFF)
        throw std::runtime_error("no gump number: " + text.toStdString());
    return n;
}

QMap<int, QImage> gumpsOf(const DrawnLibrary& library)
{
    QMap<int, QImage> gumps;
    QMap<QString, QByteArray> texts;
    for (const auto& t : library.texts)
        texts.insert(t.first.toLower(), t.second);
    for (const DrawnPicture& p : library.pictures) {
        const QString stem = QFileInfo(p.path).completeBaseName();
        if (p.kind == DrawnPicture::Gump) {
            gumps.insert(artNumber(stem, 16), forClient(p.picture.toImage()));
        } else if (p.kind == DrawnPicture::Button) {
            const QString cs = (QFileInfo(p.path).path() + "/" + stem + ".CS").toLower();
            const QList<QByteArray> lines = texts.value(cs).split('\n');
            if (lines.size() < 2)
                throw std::runtime_error("no description for " + p.path.toStdString());
            const QImage up = forClient(p.picture.toImage());
            gumps.insert(artNumber(QString::fromLatin1(lines[0]), 16), up);
            gumps.insert(artNumber(QString::fromLatin1(lines[1]), 16), pressed(up));
        }
    }
    for (const auto& f : library.frames) {
        const int first = artNumber(f.number, 10);
        for (int k = 0; k < 9; ++k)
            gumps.insert(first + k, forClient(f.parts[std::size_t(k)].toImage()));
    }
    return gumps;
}

// The item art of the recipes, by item number.
QMap<int, QImage> itemsOf(const DrawnLibrary& library)
{
    QMap<int, QImage> items;
    for (const DrawnPicture& p : library.pictures)
        if (p.kind == DrawnPicture::Item)
            items.insert(artNumber(QFileInfo(p.path).fileName(), 16), forClient(p.picture.toImage()));
    return items;
}

// 3,000 hues: ramps from dark to light around the colour wheel, less saturated in
// each later round.
QVector<morvane::test::HueRamp> hues()
{
    QVector<morvane::test::HueRamp> ramps;
    for (int n = 0; n < 3000; ++n) {
        const int angle = (n * 7) % 360;
        const int saturation = 255 - ((n / 360) % 8) * 30;
        morvane::test::HueRamp ramp{};
        for (int i = 0; i < 32; ++i) {
            const QColor c = QColor::fromHsv(angle, saturation, 8 + i * 247 / 31);
            ramp[std::size_t(i)] = morvane::test::to15(c.rgb());
            if (ramp[std::size_t(i)] == 0)
                ramp[std::size_t(i)] = 0x0001;
        }
        ramps.append(ramp);
    }
    return ramps;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: make_sample_client ART_RECIPES CLIENT_RECIPES APP_FOLDER\n");
        return 2;
    }
    try {
        QTemporaryDir recipes;
        copyRecipes(args[0], recipes.path());
        copyRecipes(args[1], recipes.path());
        const DrawnLibrary library = morvane::art::drawLibrary(recipes.path());
        const QMap<int, QImage> gumps = gumpsOf(library);
        const QMap<int, QByteArray> items = morvane::test::itemArtEntries(itemsOf(library));
        const QString uop = QDir(args[2]).filePath(QStringLiteral("samples/client"));
        const QString mul = QDir(args[2]).filePath(QStringLiteral("samples/client-mul"));
        morvane::test::PackedOptions options;
        options.tableCapacity = 1000;
        morvane::test::writePackedGumps(uop, gumps, options);
        morvane::test::writeGumpPair(mul, gumps);
        morvane::test::writePackedItems(uop, items, options);
        morvane::test::writeItemPair(mul, items);
        const auto ramps = hues();
        morvane::test::writeHues(uop, ramps);
        morvane::test::writeHues(mul, ramps);
        QFile texts(QDir(args[1]).filePath(QStringLiteral("cliloc.tsv")));
        if (!texts.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + texts.fileName().toStdString());
        const auto entries = morvane::test::readClilocSource(texts.readAll());
        morvane::test::writeCliloc(uop, entries);
        morvane::test::writeCliloc(mul, entries);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_sample_client: %s\n", e.what());
        return 1;
    }
    return 0;
}
