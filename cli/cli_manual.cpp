/*
 * Builds the manual page as roff source in one string, section by section. Fixed prose is written
 * with its escapes in place, while the usages, summaries, options and examples of the Command
 * objects pass through roffEscaped(), so that their dashes and backslashes are printed and not
 * interpreted. The command list is walked once each for the synopsis, the command sections and the
 * examples, so a new command appears there without a change here.
 */
#include "cli_manual.h"

#include "cli_commands.h"
#include "common/app_info.h"

namespace morvane::cli {

namespace {

// An option's spelling with its name in bold and its value in italics:
// "--page P" -> \fB\-\-page\fR \fIP\fR.
QString optionTerm(const QString& spelling)
{
    // Only the first blank divides name from value, so a value may contain blanks itself; an
    // option without one, such as "--list", is all name. Each half is escaped before the font
    // codes go around it, because escaping the finished text would break the codes.
    const qsizetype blank = spelling.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return QStringLiteral("\\fB%1\\fR").arg(roffEscaped(spelling));
    return QStringLiteral("\\fB%1\\fR \\fI%2\\fR")
        .arg(roffEscaped(spelling.left(blank)), roffEscaped(spelling.mid(blank + 1)));
}

QString synopsisLine(const Command& c)
{
    return QStringLiteral("\\fBmorvane %1\\fR %2\n").arg(c.name, roffEscaped(c.usage));
}

} // namespace

// Meant to be applied once to a text: "--page" becomes "\-\-page", and a second pass would turn
// each "\-" into "\e\-".
QString roffEscaped(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar ch : text) {
        if (ch == QLatin1Char('\\'))
            out += QStringLiteral("\\e");
        else if (ch == QLatin1Char('-'))
            out += QStringLiteral("\\-");
        else
            out += ch;
    }
    // roff reads a line that starts with a dot or an apostrophe as a request and would not print
    // it. The zero-width "\&" in front prevents that: ".MVN" becomes "\&.MVN". Only the start is
    // tested, so the text must not contain line feeds.
    if (out.startsWith(QLatin1Char('.')) || out.startsWith(QLatin1Char('\'')))
        out.prepend(QStringLiteral("\\&"));
    return out;
}

QString manualPage()
{
    QString page;
    page += QStringLiteral(".TH MORVANE 1 \"\" \"Morvane %1\" \"User Commands\"\n").arg(kVersion);
    // Ragged right without hyphenation: option names and file names stay whole.
    page += QStringLiteral(".nh\n.ad l\n");
    page += QStringLiteral(".SH NAME\nmorvane \\- the headless tool of the Morvane gump designer\n");

    page += QStringLiteral(".SH SYNOPSIS\n");
    // roff fills its lines, so without .br the commands would run together into one paragraph.
    for (const Command& c : commands())
        page += synopsisLine(c) + QStringLiteral(".br\n");
    page += QStringLiteral("\\fBmorvane help\\fR [\\fICOMMAND\\fR]\n.br\n"
                           "\\fBmorvane\\fR \\fICOMMAND\\fR \\fB\\-\\-help\\fR\n.br\n"
                           "\\fBmorvane \\-\\-help\\fR | \\fB\\-\\-version\\fR\n");

    // Adjacent literals are joined with nothing between them, so a piece whose sentence goes on
    // needs its trailing blank. This text does not pass through roffEscaped(), so option dashes
    // have to be written as an escaped "\-" by hand.
    page += QStringLiteral(
        ".SH DESCRIPTION\n"
        "\\fBmorvane\\fR is the designer \\fBkestrin\\fR(1) without its window, for scripts and build "
        "pipelines. It exports a project's gump as Sphere dialog script, imports a dialog from a Sphere "
        "script into a project, and draws a page the way the designer's canvas does.\n"
        ".PP\n"
        "Projects (\\fI.MVN\\fR files) name their pictures by file name; the pictures, the colour library "
        "and the glyph font are found in a library folder, the current directory unless \\fB\\-\\-base\\fR "
        "names another. The library the package ships is \\fI/opt/morvane\\fR; the designer keeps each "
        "user's own copy in \\fI~/.local/share/morvane\\fR.\n"
        ".PP\n"
        "Options follow the command. \\fBmorvane help\\fR \\fICOMMAND\\fR and \\fBmorvane\\fR "
        "\\fICOMMAND\\fR \\fB\\-\\-help\\fR print the text of the command's section below.\n");

    page += QStringLiteral(".SH COMMANDS\n");
    for (const Command& c : commands()) {
        page += QStringLiteral(".SS %1\n").arg(c.name);
        page += synopsisLine(c);
        page += QStringLiteral(".PP\n") + roffEscaped(c.summary) + QLatin1Char('\n');
        // .TP takes the next line as the tag and the text after it as the indented body, so the
        // term must fill exactly one line.
        for (const CommandOption& o : c.options)
            page += QStringLiteral(".TP\n") + optionTerm(o.spelling) + QLatin1Char('\n') +
                    roffEscaped(o.text) + QLatin1Char('\n');
    }

    page += QStringLiteral(".SH EXIT STATUS\n") + roffEscaped(exitStatusText()) + QLatin1Char('\n');
    page += QStringLiteral(".TP\n.B 0\nSuccess.\n"
                           ".TP\n.B 1\nAn error: the designer's message for it is printed on stderr.\n"
                           ".TP\n.B 2\nA usage error: an unknown command or option, or a value out of "
                           "range; the command's usage line is printed on stderr.\n");

    page += QStringLiteral(".SH EXAMPLES\n");
    for (const Command& c : commands()) {
        for (const CommandExample& e : c.examples)
            page += QStringLiteral(".TP\n\\fBmorvane %1\\fR\n").arg(roffEscaped(e.line)) +
                    roffEscaped(e.text) + QLatin1Char('\n');
    }

    page += QStringLiteral(
        ".SH FILES\n"
        ".TP\n.I DATA/\nGump pictures, named by hexadecimal art number; \\fIDATA/buttons/\\fR holds button "
        "pictures with their \\fI.CS\\fR description files, \\fIDATA/resizepic/\\fR the framed backgrounds.\n"
        ".TP\n.I ColorLibary.INI\nThe colour library: Sphere hue numbers and how their text looks.\n"
        ".TP\n.I UO0.CORE\nThe glyph font the game's text is drawn with.\n"
        ".TP\n.I /opt/morvane/\nThe programs and the shipped library.\n"
        ".TP\n.I ~/.local/share/morvane/\nThe user's own library (\\fB$XDG_DATA_HOME/morvane\\fR), made "
        "by \\fBkestrin\\fR(1) on its first start.\n");
    // .BR alternates bold and roman and sets its arguments without a blank between them: the name
    // in bold, then "(1)" directly after it.
    page += QStringLiteral(".SH SEE ALSO\n.BR kestrin (1)\n");
    return page;
}

} // namespace morvane::cli
