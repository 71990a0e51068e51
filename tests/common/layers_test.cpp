// The folders of designer/ stand in layers: a file includes headers from its own
// folder, from its own layer or from below, never from a folder above it.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// From the bottom. A folder that is not listed fails the test until it is given its
// place here.
const QHash<QString, int> kLayers = {
    {"common", 0}, {"widgets", 0}, {"document", 1},  {"settings", 1}, {"text", 1},
    {"hues", 1},   {"client", 1},  {"rendering", 2}, {"scripts", 2},  {"library", 2},
    {"update", 2}, {"editing", 3}, {"app", 4},
};

} // namespace

TEST(Layers, NoFileIncludesFromAFolderAboveItsOwn)
{
    const QString designer = QDir(QStringLiteral(MORVANE_FIXTURES_DIR "/../../designer")).absolutePath();
    ASSERT_TRUE(QDir(designer).exists()) << designer.toStdString();
    const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([^/\"]+)/[^\"]+\""),
                                     QRegularExpression::MultilineOption);
    QStringList violations;
    int files = 0;
    QDirIterator it(designer, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString folder = QDir(designer).relativeFilePath(path).section(QLatin1Char('/'), 0, 0);
        ASSERT_TRUE(kLayers.contains(folder)) << "designer/" << folder.toStdString() << " has no layer";
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        ++files;
        for (auto m = include.globalMatch(text); m.hasNext();) {
            const QString from = m.next().captured(1);
            if (!kLayers.contains(from))
                continue; // Qt and the standard library
            if (kLayers.value(from) > kLayers.value(folder))
                violations << QDir(designer).relativeFilePath(path) + " includes " + from + "/";
        }
    }
    EXPECT_GT(files, 50);
    EXPECT_TRUE(violations.isEmpty()) << violations.join(QLatin1Char('\n')).toStdString();
}
