// The shipped sample with every command, taken through the command line as a user
// would: exported, imported back and drawn again with the sample game client.
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utility>

using morvane::test::readBytes;
using morvane::test::runCli;

namespace {

const QString kApp = QStringLiteral(MORVANE_APP_DIR);

// A copy of the shipped library, so an import that adds to it changes nothing shared.
void copyLibrary(const QString& to)
{
    for (const char* file : {"ColorLibary.INI", "UO0.CORE"})
        ASSERT_TRUE(QFile::copy(kApp + "/" + file, to + "/" + file)) << file;
    for (const char* folder : {"DATA", "DATA/buttons", "DATA/resizepic"}) {
        const QDir from(kApp + "/" + folder);
        ASSERT_TRUE(QDir().mkpath(to + "/" + folder));
        for (const QString& name : from.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(from.filePath(name), to + "/" + folder + "/" + name))
                << name.toStdString();
    }
}

// The project's lines with the differences an import is known to make: picture names
// in the case the library lists them, and the id an imported button keeps after its
// has-events flag (the export numbered them, so the import reads those numbers back).
QStringList comparable(const QByteArray& bytes)
{
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    for (int i = 0; i + 7 < lines.size(); ++i)
        if (lines[i] == QLatin1String("button")) {
            lines[i + 6] = lines[i + 6].left(1);
            if (lines[i + 6] == QLatin1String("0"))
                lines[i + 7] = QString(); // events text without events: not written, not read
        }
    for (QString& line : lines)
        if (line.endsWith(QLatin1String(".BMP")))
            line = line.chopped(4) + QStringLiteral(".bmp");
    return lines;
}

} // namespace

TEST(CliRoundTrip, EveryCommandIsExportedImportedAndDrawnTheSame)
{
    QTemporaryDir dir;
    const QString base = dir.path();
    copyLibrary(base);
    const QString project = kApp + "/samples/Commands.MVN";
    const QString client = kApp + "/samples/client";

    QByteArray script, err;
    ASSERT_EQ(runCli({"export", project, "--name", "d_every", "--base", base}, &script, &err), 0)
        << err.constData();
    morvane::test::writeBytes(base + "/every.scp", script);
    ASSERT_EQ(runCli({"import", base + "/every.scp", "--dialog", "d_every", "--output", base + "/back.MVN",
                      "--base", base},
                     nullptr, &err),
              0)
        << err.constData();
    EXPECT_EQ(comparable(readBytes(base + "/back.MVN")), comparable(readBytes(project)));

    for (const auto& [p, png] :
         {std::pair{project, base + "/before.png"}, std::pair{base + "/back.MVN", base + "/after.png"}})
        ASSERT_EQ(runCli({"render", p, "--base", base, "--client", client, "--output", png}, nullptr, &err),
                  0)
            << err.constData();
    const QImage before(base + "/before.png");
    const QImage after(base + "/after.png");
    ASSERT_FALSE(before.isNull());
    EXPECT_EQ(before.size(), QSize(441, 401));
    EXPECT_TRUE(before == after);

    // The older dialect lacks some of the commands: nothing is written, and each is named.
    QByteArray out;
    EXPECT_EQ(runCli({"export", project, "--name", "d_every", "--dialect", "48e - 51a", "--base", base}, &out,
                     &err),
              1);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_TRUE(
        err.startsWith("The \"48e - 51a\" dialect has no command for these elements: Gumppictiled at 20 40 on page 0, "))
        << err.constData();
    for (const char* kind : {"dhtmlgump", "gumppichue", "tilepichue", "dcroppedtext", "textentrylimited",
                             "xmfhtmlgump", "xmfhtmlgumpcolor", "xmfhtmltok", "buttontileart", "tooltip"})
        EXPECT_TRUE(QString::fromLatin1(err).contains(QLatin1String(kind), Qt::CaseInsensitive)) << kind;
}
