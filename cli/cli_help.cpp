/*
 * Builds the help texts as strings and leaves the printing to the caller. The text for one command
 * and the overview both take their words from the Command objects, so a changed summary or usage
 * shows up here without an edit. Usage lines go in as they are, while prose passes through the
 * word wrapping.
 */
#include "cli_commands.h"

#include "common/app_info.h"

namespace morvane::cli {

namespace {

// The indent counts towards this width, the line feed does not: with an indent of 6, 73 characters
// remain for words.
constexpr int kWidth = 79;

// Fills words into lines of at most kWidth characters, each starting with indent.
QString wrapped(const QString& text, int indent)
{
    const QString pad(indent, QLatin1Char(' '));
    QString result;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The 1 is the blank before the word: at indent 0 a line of 70 characters takes a word of
        // 8 (79) but not one of 9 (80). The test for an empty line keeps an overlong word from
        // first producing a blank line; such a word stands whole on a line of its own.
        if (!line.isEmpty() && pad.size() + line.size() + 1 + word.size() > kWidth) {
            result += pad + line + QLatin1Char('\n');
            line.clear();
        }
        line += line.isEmpty() ? word : QLatin1Char(' ') + word;
    }
    if (!line.isEmpty())
        result += pad + line + QLatin1Char('\n');
    return result;
}

// The summary up to the end of its first sentence.
QString firstSentence(const QString& text)
{
    const qsizetype end = text.indexOf(QLatin1String(". "));
    // end + 1 keeps the full stop and drops the blank after it. A summary without ". " is returned
    // whole.
    return end < 0 ? text : text.left(end + 1);
}

} // namespace

QString exitStatusText()
{
    return QStringLiteral("Exit status: 0 success, 1 an error (the designer's message on stderr), "
                          "2 a usage error.");
}

QString commandHelp(const Command& c)
{
    QString text = QStringLiteral("usage: morvane %1 %2\n\n").arg(c.name, c.usage);
    text += wrapped(c.summary, 0);
    if (!c.options.empty()) {
        text += QStringLiteral("\noptions:\n");
        for (const CommandOption& o : c.options)
            text += QStringLiteral("  %1\n").arg(o.spelling) + wrapped(o.text, 6);
    }
    if (!c.examples.empty()) {
        text += QStringLiteral("\nexamples:\n");
        for (const CommandExample& e : c.examples)
            text += QStringLiteral("  morvane %1\n").arg(e.line) + wrapped(e.text, 6);
    }
    text += QLatin1Char('\n') + wrapped(exitStatusText(), 0);
    return text;
}

QString overviewHelp()
{
    QString text =
        QStringLiteral("morvane %1 - the headless tool of the Morvane gump designer\n\n").arg(kVersion);
    text += QStringLiteral("usage: morvane COMMAND [ARGUMENTS]\n"
                           "       morvane help [COMMAND] | COMMAND --help\n"
                           "       morvane --help | --version\n\n"
                           "commands:\n");
    for (const Command& c : commands())
        text += QStringLiteral("  %1 %2\n").arg(c.name, c.usage) + wrapped(firstSentence(c.summary), 6);
    text += QStringLiteral("\n") +
            wrapped(QStringLiteral("`morvane help COMMAND` tells more about one command, its options and "
                                   "examples."),
                    0);
    text += wrapped(exitStatusText(), 0);
    return text;
}

} // namespace morvane::cli
