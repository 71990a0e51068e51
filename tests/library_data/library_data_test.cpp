// Checks of the image library the build puts into the app folder, and of the generator
// that draws it from the recipes.
#include "test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

using morvane::test::readBytes;
using morvane::test::writeBytes;

namespace {

const QString kData = QStringLiteral(MORVANE_APP_DIR "/DATA");

QImage loadByContent(const QString& path) {
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

QStringList filesIn(const QString& folder, const QString& mask) {
    return QDir(folder).entryList({mask}, QDir::Files, QDir::Name);
}

QString baseName(const QString& file) {
    return file.left(file.lastIndexOf('.'));
}

int runGenerator(const QStringList& args, QByteArray* err = nullptr) {
    QProcess p;
    p.start(QStringLiteral(MORVANE_LIBRARY_GENERATOR), args);
    if (!p.waitForFinished(120000)) return -1;
    if (err) *err = p.readAllStandardError();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Every file under a folder: path relative to it -> bytes.
std::map<QString, QByteArray> snapshot(const QString& root) {
    std::map<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[QDir(root).relativeFilePath(path)] = readBytes(path);
    }
    return files;
}

int channelDistance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
           std::abs(qBlue(a) - qBlue(b));
}

// How different line i and line j of a tile are: columns when the tile repeats across,
// rows when it repeats down.
int lineDistance(const QImage& tile, int i, int j, bool across) {
    int sum = 0;
    const int length = across ? tile.height() : tile.width();
    for (int k = 0; k < length; ++k)
        sum += across ? channelDistance(tile.pixel(i, k), tile.pixel(j, k))
                      : channelDistance(tile.pixel(k, i), tile.pixel(k, j));
    return sum;
}

} // namespace

TEST(ShippedLibrary, GumpPicturesAreNamedByTheirArtNumber) {
    const QStringList names = filesIn(kData, "*.bmp");
    EXPECT_GE(names.size(), 20);
    EXPECT_TRUE(names.contains("13BE.bmp"));
    // Upper-case hexadecimal without leading zeros, as the importer writes the names.
    const QRegularExpression artName("^[1-9A-F][0-9A-F]*\\.bmp$");
    for (const QString& name : names) {
        EXPECT_TRUE(artName.match(name).hasMatch()) << name.toStdString();
        EXPECT_FALSE(loadByContent(kData + "/" + name).isNull()) << name.toStdString();
    }
}

TEST(ShippedLibrary, EveryButtonHasItsDescriptionFile) {
    const QString folder = kData + "/buttons";
    const QStringList pictures = filesIn(folder, "*.bmp");
    EXPECT_GE(pictures.size(), 8);
    const QRegularExpression twoLines("^([0-9A-F]+)\r\n([0-9A-F]+)\r\n$");
    QSet<QString> artPairs;
    for (const QString& picture : pictures) {
        EXPECT_FALSE(loadByContent(folder + "/" + picture).isNull()) << picture.toStdString();
        const QString description = folder + "/" + baseName(picture) + ".CS";
        ASSERT_TRUE(QFileInfo::exists(description)) << description.toStdString();
        const auto match = twoLines.match(QString::fromLatin1(readBytes(description)));
        ASSERT_TRUE(match.hasMatch()) << description.toStdString();
        artPairs.insert(match.captured(1) + "/" + match.captured(2));
    }
    for (const QString& description : filesIn(folder, "*.CS"))
        EXPECT_TRUE(QFileInfo::exists(folder + "/" + baseName(description) + ".bmp"))
            << description.toStdString();

    // The importer falls back on this button.
    EXPECT_EQ(readBytes(folder + "/Blue dot.CS"), QByteArray("FA5\r\nFA7\r\n"));
    // OK, Cancel, Apply, the check box and the page arrow under the game's art numbers.
    for (const char* pair : {"F7/F8", "F1/F2", "EF/F0", "D2/D3", "D3/D2", "FAE/FB0"})
        EXPECT_TRUE(artPairs.contains(pair)) << pair;
}

TEST(ShippedLibrary, FramesHaveNinePartsThatFitTogether) {
    const QString folder = kData + "/resizepic";
    const QStringList previews = filesIn(folder, "*.bmp");
    EXPECT_GE(previews.size(), 5);
    EXPECT_TRUE(previews.contains("5054.bmp"));
    for (const QString& preview : previews) {
        const QString frame = baseName(preview);
        SCOPED_TRACE(frame.toStdString());
        bool decimal = false;
        frame.toInt(&decimal);
        EXPECT_TRUE(decimal);
        EXPECT_FALSE(loadByContent(folder + "/" + preview).isNull());
        QImage p[9];
        for (int k = 0; k < 9; ++k) {
            p[k] = loadByContent(folder + "/" + QString::number(k) + frame + ".bm");
            ASSERT_FALSE(p[k].isNull()) << "part " << k;
        }
        // The designer starts the top edge run after the corner's width, the left edge
        // run below the corner's height and the centre at the corner's far side, so the
        // pieces of one side must be equally thick or the frame shows gaps.
        EXPECT_EQ(p[1].height(), p[0].height());
        EXPECT_EQ(p[2].height(), p[0].height());
        EXPECT_EQ(p[7].height(), p[6].height());
        EXPECT_EQ(p[8].height(), p[6].height());
        EXPECT_EQ(p[3].width(), p[0].width());
        EXPECT_EQ(p[6].width(), p[0].width());
        EXPECT_EQ(p[5].width(), p[2].width());
        EXPECT_EQ(p[8].width(), p[2].width());
    }
}

TEST(ShippedLibrary, RepeatedFramePartsJoinWithoutASeam) {
    const QString folder = kData + "/resizepic";
    // Parts the designer repeats, and whether they repeat across (else down).
    const struct {
        int part;
        bool across;
    } runs[] = {{1, true}, {7, true}, {3, false}, {5, false}, {4, true}, {4, false}};
    for (const QString& preview : filesIn(folder, "*.bmp")) {
        const QString frame = baseName(preview);
        for (const auto& run : runs) {
            const QImage tile =
                loadByContent(folder + "/" + QString::number(run.part) + frame + ".bm");
            ASSERT_FALSE(tile.isNull());
            const int lines = run.across ? tile.width() : tile.height();
            if (lines < 2) continue;
            // Where one tile meets the next, the step must look like its neighbours,
            // the first and last steps inside the tile. A texture that does not wrap, or
            // an ornament cut by the tile's end, makes the join stand out as a sharp line.
            const int length = run.across ? tile.height() : tile.width();
            const int neighbours = std::max(lineDistance(tile, 0, 1, run.across),
                                            lineDistance(tile, lines - 2, lines - 1, run.across));
            const int seam = lineDistance(tile, lines - 1, 0, run.across);
            EXPECT_LE(seam, 2 * neighbours + 2 * length)
                << "frame " << frame.toStdString() << " part " << run.part
                << (run.across ? " across" : " down");
        }
    }
}

TEST(LibraryGenerator, DrawsTheSameBytesEveryTimeAndWhatTheAppFolderHolds) {
    QTemporaryDir first, second;
    ASSERT_EQ(runGenerator({MORVANE_ART_RECIPES, first.path()}), 0);
    ASSERT_EQ(runGenerator({MORVANE_ART_RECIPES, second.path()}), 0);
    EXPECT_TRUE(QDir(first.path() + "/AutoSave").exists());
    const auto a = snapshot(first.path());
    const auto b = snapshot(second.path());
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [path, bytes] : a) {
        const auto other = b.find(path);
        ASSERT_TRUE(other != b.end()) << path.toStdString();
        EXPECT_EQ(bytes, other->second) << path.toStdString();
        // The build ran the same recipes into the app folder.
        EXPECT_EQ(readBytes(QStringLiteral(MORVANE_APP_DIR "/") + path), bytes)
            << path.toStdString();
    }
}

TEST(LibraryGenerator, BlackIsSeeThroughAndVisibleDarkIsNot) {
    QTemporaryDir recipes, app;
    writeBytes(recipes.filePath("t.txt"), "picture 1 5 1\n"
                                          "  rect 0 0 1 1 #000000\n"
                                          "  rect 1 0 1 1 clear\n"
                                          "  rect 2 0 1 1 #102030\n"
                                          "  rect 3 0 2 1 #102030\n"
                                          "  rect 3 0 2 1 clear\n"
                                          "  rect 3 0 1 1 +40\n"
                                          "  rect 4 0 1 1 #ffffff@50\n"
                                          "end\n");
    ASSERT_EQ(runGenerator({recipes.path(), app.path()}), 0);
    const QByteArray bytes = readBytes(app.filePath("DATA/1.bmp"));
    ASSERT_GT(bytes.size(), 30);
    EXPECT_EQ(int(bytes[28]), 24); // bits per pixel
    const QImage picture = loadByContent(app.filePath("DATA/1.bmp"));
    ASSERT_EQ(picture.size(), QSize(5, 1));
    // A colour asked for as black must stay visible, so it is lifted off pure black.
    EXPECT_NE(picture.pixel(0, 0) & 0xffffff, 0u);
    EXPECT_LE(qRed(picture.pixel(0, 0)), 16);
    EXPECT_EQ(picture.pixel(1, 0) & 0xffffff, 0u);
    EXPECT_EQ(picture.pixel(2, 0) & 0xffffff, 0x102030u);
    // Lightening or mixing works on what is there; see-through stays see-through.
    EXPECT_EQ(picture.pixel(3, 0) & 0xffffff, 0u);
    EXPECT_EQ(picture.pixel(4, 0) & 0xffffff, 0u);
}

TEST(LibraryGenerator, RefusesAFaultyRecipeNamingItsLine) {
    const struct {
        const char* recipe;
        const char* where;
    } cases[] = {
        {"picture 1 4 4\n  frobnicate 1 2\nend\n", "t.txt:2:"},
        {"picture 1 4 4\n  rect 0 0 2 2 nosuchcolour\nend\n", "t.txt:2:"},
        {"\npicture 1 4 4\n  rect 0 0 2 2 #102030\n", "t.txt:2:"},
        {"picture 13be 4 4\nend\npicture 13BE 4 4\nend\n", "t.txt:3:"},
        {"picture 013 4 4\nend\n", "t.txt:1:"},
        {"button \"Odd\" FG0 F1 4 4\nend\n", "t.txt:1:"},
        {"frame 9\n  sides 4 4 4\nend\n", "t.txt:2:"},
    };
    for (const auto& c : cases) {
        QTemporaryDir recipes, app;
        writeBytes(recipes.filePath("t.txt"), c.recipe);
        QByteArray err;
        EXPECT_EQ(runGenerator({recipes.path(), app.path()}, &err), 1) << c.recipe;
        EXPECT_TRUE(err.contains(c.where)) << c.recipe << " gave " << err.toStdString();
    }
}
