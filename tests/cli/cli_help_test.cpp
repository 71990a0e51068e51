#include "cli_commands.h"
#include "cli_manual.h"
#include "test_support.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using morvane::cli::Command;
using morvane::cli::commands;
using morvane::test::readBytes;
using morvane::test::runCli;

namespace {

// The option names ("--page") a text mentions, in order.
QStringList optionNames(const QString& text)
{
    QStringList names;
    static const QRegularExpression option(QStringLiteral("--[a-z0-9-]+"));
    for (auto it = option.globalMatch(text); it.hasNext();)
        names << it.next().captured();
    return names;
}

// Text with every run of blanks and line breaks made one blank.
QString flattened(QString text)
{
    return text.simplified();
}

} // namespace

TEST(CliHelp, HelpCommandAndTheHelpOptionPrintTheSameFullText)
{
    for (const Command& c : commands()) {
        QByteArray viaHelp, viaOption, err;
        ASSERT_EQ(runCli({"help", c.name}, &viaHelp, &err), 0) << err.constData();
        ASSERT_EQ(runCli({c.name, "--help"}, &viaOption, &err), 0) << err.constData();
        EXPECT_EQ(viaHelp, viaOption) << qPrintable(c.name);
        const QString text = flattened(QString::fromLatin1(viaHelp));
        EXPECT_TRUE(text.startsWith("usage: morvane " + c.name + " " + c.usage)) << qPrintable(text);
        EXPECT_TRUE(text.contains(flattened(c.summary))) << qPrintable(c.name);
        for (const auto& o : c.options)
            EXPECT_TRUE(text.contains(o.spelling + " " + flattened(o.text))) << qPrintable(o.spelling);
        for (const auto& e : c.examples)
            EXPECT_TRUE(text.contains("morvane " + e.line + " " + flattened(e.text))) << qPrintable(e.line);
        EXPECT_TRUE(text.contains("Exit status: 0 success, 1 an error")) << qPrintable(c.name);
        // Lines fit a terminal, except a usage or example line that cannot be broken.
        for (const QByteArray& line : viaHelp.split('\n'))
            if (!line.startsWith("usage:") && !line.startsWith("  morvane "))
                EXPECT_LE(line.size(), 79) << line.constData();
    }
    QByteArray overview, viaOption;
    EXPECT_EQ(runCli({"help"}, &overview), 0);
    EXPECT_EQ(runCli({"--help"}, &viaOption), 0);
    EXPECT_EQ(overview, viaOption);
    for (const Command& c : commands())
        EXPECT_TRUE(overview.contains(("  " + c.name + " " + c.usage).toLatin1())) << qPrintable(c.name);

    QByteArray err;
    EXPECT_EQ(runCli({"help", "frobnicate"}, nullptr, &err), 2);
    EXPECT_TRUE(err.contains("unknown command 'frobnicate'"));
    EXPECT_EQ(runCli({"help", "export", "import"}, nullptr, &err), 2);
}

// The help texts and the manual page are written from each command's table of options;
// the usage line and the option parser are written by hand. This keeps the three
// together: a new option must be both in the usage line and in the table, in the same
// order, and the command must understand every option it documents.
TEST(CliHelp, EveryOptionIsInTheUsageLineTheTableAndTheParser)
{
    QTemporaryDir dir;
    for (const Command& c : commands()) {
        QStringList documented;
        for (const auto& o : c.options) {
            EXPECT_FALSE(o.text.isEmpty()) << qPrintable(o.spelling);
            documented << optionNames(o.spelling).value(0);
        }
        EXPECT_EQ(optionNames(c.usage), documented) << qPrintable(c.name);

        const QStringList start = {c.name, dir.filePath("missing.file")};
        QByteArray err;
        EXPECT_EQ(runCli(start + QStringList{"--no-such-option"}, nullptr, &err), 2) << qPrintable(c.name);
        EXPECT_TRUE(err.toLower().contains("unknown option")) << err.constData();
        for (const auto& o : c.options) {
            QStringList args = start + QStringList{optionNames(o.spelling).value(0)};
            if (o.spelling.contains(' ')) // takes a value
                args << dir.filePath("value.png");
            runCli(args, nullptr, &err);
            EXPECT_FALSE(err.toLower().contains("unknown option"))
                << args.join(' ').toStdString() << ": " << err.constData();
        }
    }
}

TEST(CliManual, ThePageHoldsEveryCommandOptionAndExampleAsTheHelpSaysThem)
{
    using morvane::cli::roffEscaped;
    const QString page = morvane::cli::manualPage();
    EXPECT_TRUE(page.startsWith(".TH MORVANE 1 "));
    for (const Command& c : commands()) {
        EXPECT_TRUE(page.contains(".SS " + c.name + "\n")) << qPrintable(c.name);
        EXPECT_TRUE(page.contains("\\fBmorvane " + c.name + "\\fR " + roffEscaped(c.usage) + "\n"))
            << qPrintable(c.name);
        EXPECT_TRUE(page.contains(roffEscaped(c.summary))) << qPrintable(c.name);
        for (const auto& o : c.options)
            EXPECT_TRUE(page.contains(roffEscaped(o.text))) << qPrintable(o.spelling);
        for (const auto& e : c.examples)
            EXPECT_TRUE(page.contains("\\fBmorvane " + roffEscaped(e.line) + "\\fR\n" + roffEscaped(e.text)))
                << qPrintable(e.line);
    }
    // The page the build ships is this one.
    EXPECT_EQ(readBytes(MORVANE_SHARE_DIR "/man/man1/morvane.1"), page.toLatin1());
}

TEST(CliManual, RoffSpecialCharactersAreEscaped)
{
    using morvane::cli::roffEscaped;
    EXPECT_EQ(roffEscaped("--page P"), "\\-\\-page P");
    EXPECT_EQ(roffEscaped("C:\\Gumps"), "C:\\eGumps");
    EXPECT_EQ(roffEscaped(".hidden"), "\\&.hidden");
    EXPECT_EQ(roffEscaped("'quoted'"), "\\&'quoted'");
    EXPECT_EQ(roffEscaped("a.b 'c'"), "a.b 'c'");
}

// man shows what the help says: the page, formatted by groff, reads as the help texts.
TEST(CliManual, FormatsWithoutWarningsAndReadsAsTheHelp)
{
    const QString groff = QStandardPaths::findExecutable("groff");
    if (groff.isEmpty())
        GTEST_SKIP() << "groff is not installed";
    QProcess p;
    p.start(groff, {"-man", "-Tutf8", "-ww", "-rLL=300n", "-P", "-cbou"});
    ASSERT_TRUE(p.waitForStarted());
    p.write(morvane::cli::manualPage().toLatin1());
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(p.readAllStandardError(), QByteArray());
    QString text = QString::fromUtf8(p.readAllStandardOutput());
    // groff's typographic forms of the ASCII characters.
    text.replace(QChar(0x2010), '-').replace(QChar(0x2212), '-').replace(QChar(0x2019), '\'');
    text.replace(QChar(0x2018), '`').replace(QChar(0x201C), '"').replace(QChar(0x201D), '"');
    text.replace(QChar(0x02DC), '~').replace(QChar(0x2014), "--");
    text = flattened(text);
    for (const Command& c : commands()) {
        EXPECT_TRUE(text.contains("morvane " + c.name + " " + c.usage)) << qPrintable(c.name);
        EXPECT_TRUE(text.contains(flattened(c.summary))) << qPrintable(c.name);
        for (const auto& o : c.options)
            EXPECT_TRUE(text.contains(o.spelling + " " + flattened(o.text))) << qPrintable(o.spelling);
    }
}
