// The files that make an installed designer part of the desktop: menu entry, file type,
// icon and manual page of the designer, as the build lays them out for the package.
#include "test_support.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using morvane::test::readBytes;

namespace {

const QString kShare = QStringLiteral(MORVANE_SHARE_DIR);

// The keys of a desktop entry's [Desktop Entry] group.
QMap<QString, QString> desktopEntry(const QString& path)
{
    QMap<QString, QString> keys;
    // Each line starting with a bracket sets this anew, so keys of later groups cannot overwrite
    // those of the main one.
    bool inGroup = false;
    for (const QByteArray& raw : readBytes(path).split('\n')) {
        const QString line = QString::fromUtf8(raw);
        if (line.startsWith('['))
            inGroup = line == "[Desktop Entry]";
        else if (inGroup && line.contains('='))
            keys.insert(line.section('=', 0, 0), line.section('=', 1));
    }
    return keys;
}

// The sizes serve as folder names and as arguments of the generator. They must be parted by single
// spaces, since a double space would give an empty size for which no icon loads.
QStringList iconSizes()
{
    return QStringLiteral(MORVANE_ICON_SIZES).split(' ');
}

} // namespace

TEST(DesktopEntry, StartsTheDesignerOnAFileAndNamesTheProjectType)
{
    const auto entry = desktopEntry(kShare + "/applications/morvane.desktop");
    EXPECT_EQ(entry.value("Type"), "Application");
    EXPECT_EQ(entry.value("Name"), "Morvane");
    EXPECT_FALSE(entry.value("Comment").isEmpty());
    // The launcher replaces %f with the path of one chosen file, or with nothing when the designer
    // is started from the menu.
    EXPECT_EQ(entry.value("Exec"), "kestrin %f");
    // A bare name without folder or extension is looked up in the icon theme, where it finds the
    // morvane.png files checked further down.
    EXPECT_EQ(entry.value("Icon"), "morvane");
    EXPECT_EQ(entry.value("Terminal"), "false");
    EXPECT_TRUE(entry.value("Categories").endsWith(';'));
    EXPECT_EQ(entry.value("MimeType"), "application/x-morvane-project;");
    // The window the entry starts is recognised as the entry's.
    EXPECT_EQ(entry.value("StartupWMClass"), "Kestrin");
}

TEST(DesktopEntry, ProjectFilesAreKnownByNameInAnyCaseAndByTheirFirstLine)
{
    QXmlStreamReader xml(readBytes(kShare + "/mime/packages/morvane.xml"));
    QString type, glob, magic;
    bool caseSensitive = false;
    // The reader also reports its end after a syntax error, so broken XML leaves the loop and is
    // caught by the hasError check below.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto a = xml.attributes();
        if (xml.name() == QLatin1String("mime-type"))
            type = a.value("type").toString();
        else if (xml.name() == QLatin1String("glob")) {
            glob = a.value("pattern").toString();
            // An absent attribute compares as empty, which leaves the glob insensitive to case.
            caseSensitive = a.value("case-sensitive") == QLatin1String("true");
        } else if (xml.name() == QLatin1String("match"))
            magic = a.value("value").toString();
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(type, "application/x-morvane-project");
    EXPECT_FALSE(caseSensitive);
    // The converted wildcard is anchored at both ends, so "*.mvn" has to cover the whole name.
    // That is why "Welcome.MVN.bak" must fail although it contains the extension.
    const QRegularExpression pattern(QRegularExpression::wildcardToRegularExpression(glob),
                                     QRegularExpression::CaseInsensitiveOption);
    for (const char* name : {"Welcome.MVN", "shop.mvn", "Shop.Mvn"})
        EXPECT_TRUE(pattern.match(name).hasMatch()) << name;
    EXPECT_FALSE(pattern.match("Welcome.MVN.bak").hasMatch());
    // The sample project begins as every project the designer writes does.
    EXPECT_TRUE(readBytes(MORVANE_APP_DIR "/samples/Welcome.MVN").startsWith(magic.toLatin1()));
}

// The MIME database's own tool accepts the type and files it under its glob.
TEST(DesktopEntry, TheMimeDatabaseTakesTheProjectType)
{
    const QString tool = QStandardPaths::findExecutable("update-mime-database");
    if (tool.isEmpty())
        GTEST_SKIP() << "shared-mime-info is not installed";
    // The tool writes its results beside the packages folder it reads, so it works on a copy and
    // leaves the build's own share folder unchanged.
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath("mime/packages")));
    ASSERT_TRUE(
        QFile::copy(kShare + "/mime/packages/morvane.xml", dir.filePath("mime/packages/morvane.xml")));
    QProcess p;
    // The database of a data folder the search path holds, so the tool does not remark on it.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_DIRS", dir.path());
    env.insert("XDG_DATA_HOME", dir.path());
    p.setProcessEnvironment(env);
    p.start(tool, {dir.filePath("mime")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(p.readAllStandardError(), QByteArray());
    // A line of globs2 reads weight, type, glob, parted by colons. The search starts at the first
    // colon, so the weight may be any number.
    EXPECT_TRUE(readBytes(dir.filePath("mime/globs2")).contains(":application/x-morvane-project:*.mvn"));
    EXPECT_TRUE(QFile::exists(dir.filePath("mime/application/x-morvane-project.xml")));
}

TEST(Icon, EverySizeIsASquareFrameOnAClearBackground)
{
    for (const QString& size : iconSizes()) {
        const QImage icon(kShare + "/icons/hicolor/" + size + "x" + size + "/apps/morvane.png");
        ASSERT_FALSE(icon.isNull()) << size.toStdString();
        const int n = size.toInt();
        EXPECT_EQ(icon.size(), QSize(n, n));
        EXPECT_TRUE(icon.hasAlphaChannel());
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << size.toStdString();
        EXPECT_EQ(qAlpha(icon.pixel(n - 1, 0)), 0) << size.toStdString();
        EXPECT_EQ(qAlpha(icon.pixel(n / 2, n / 2)), 255) << size.toStdString();
        // The panel in the middle is light, the frame around it darker.
        EXPECT_GT(qGray(icon.pixel(n / 2, n * 2 / 5)), qGray(icon.pixel(n / 10, n / 2)))
            << size.toStdString();
    }
}

TEST(Icon, TheGeneratorDrawsTheSameBytesEveryTime)
{
    QTemporaryDir dir;
    QProcess p;
    // The output folder comes first, then the sizes. Using the same list as the build lets each
    // picture be compared byte for byte with the one already laid out.
    p.start(MORVANE_ICON_GENERATOR, QStringList{dir.path()} + iconSizes());
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    for (const QString& size : iconSizes()) {
        const QString relative = size + "x" + size + "/apps/morvane.png";
        EXPECT_EQ(readBytes(dir.filePath(relative)), readBytes(kShare + "/icons/hicolor/" + relative))
            << relative.toStdString();
    }
    // The finished process object can be started again. A size of 3 has to be refused with exit
    // code 2.
    p.start(MORVANE_ICON_GENERATOR, {dir.path(), "3"});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 2);
}

TEST(KestrinManual, FormatsWithoutWarnings)
{
    const QString groff = QStandardPaths::findExecutable("groff");
    if (groff.isEmpty())
        GTEST_SKIP() << "groff is not installed";
    QProcess p;
    // The option -ww turns on all warnings and -z suppresses the formatted page, so what is left
    // to look at is the error output.
    p.start(groff, {"-man", "-Tutf8", "-ww", "-z", kShare + "/man/man1/kestrin.1"});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    // A warning need not change the exit code, so the error output has to be empty as well.
    EXPECT_EQ(p.readAllStandardError(), QByteArray());
    const QByteArray page = readBytes(kShare + "/man/man1/kestrin.1");
    // This bars the at sign from the whole page, so the manual cannot use one in its text either.
    EXPECT_FALSE(page.contains('@')) << "a placeholder was left unfilled";
    // The page's source writes a literal hyphen as a backslash and a hyphen, and C++ doubles each
    // backslash. The text searched for is \-\-user\-library.
    EXPECT_TRUE(page.contains("\\-\\-user\\-library"));
}
