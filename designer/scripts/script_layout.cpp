/*
 * Turns one line of a layout section into a LayoutLine: a command, its numbers, its text and at
 * most one reason why it is not held whole. readLayoutLine drops the comment, looks the first word
 * up in kCommands and lets the entry's count decide how many words readNumber gets; what remains
 * is text, a hue or surplus. A bad word does not stop the reading: it goes through note, and
 * isElementCommand judges command and problem together afterwards. No state is kept between calls,
 * so lines can be read in any order.
 */
#include "scripts/script_layout.h"

#include "scripts/script_words.h"

#include <algorithm>

namespace morvane {

namespace {

using namespace Qt::Literals::StringLiterals;

struct CommandName {
    QLatin1StringView name;
    LayoutCommand command;
    // How many words readLayoutLine reads into LayoutLine::values, from slot 0 on. It must not
    // exceed 12, the size of that array; buttontileart comes closest with 11. Gumppic's hue is not
    // counted, because it may be absent or written "hue=N"; it goes into slot 3 separately.
    int numbers;
};

// The order of entries is free, since findCommand compares whole words and "text" does not match
// "textentry". A command with text after its numbers must also be named in takesInlineText, or
// that text ends up as ExtraWords.
const CommandName kCommands[] = {
    {"page"_L1, LayoutCommand::Page, 1},
    {"gumppic"_L1, LayoutCommand::Gumppic, 3},
    {"text"_L1, LayoutCommand::Text, 4},
    {"dtext"_L1, LayoutCommand::DText, 3},
    {"button"_L1, LayoutCommand::Button, 7},
    {"resizepic"_L1, LayoutCommand::Resizepic, 5},
    {"noclose"_L1, LayoutCommand::NoClose, 0},
    {"nomove"_L1, LayoutCommand::NoMove, 0},
    {"gumppictiled"_L1, LayoutCommand::GumppicTiled, 5},
    {"checkertrans"_L1, LayoutCommand::CheckerTrans, 4},
    {"htmlgump"_L1, LayoutCommand::HtmlGump, 7},
    {"dhtmlgump"_L1, LayoutCommand::DHtmlGump, 6},
    {"croppedtext"_L1, LayoutCommand::CroppedText, 6},
    {"dcroppedtext"_L1, LayoutCommand::DCroppedText, 5},
    {"textentry"_L1, LayoutCommand::TextEntry, 7},
    {"dtextentry"_L1, LayoutCommand::DTextEntry, 6},
    {"textentrylimited"_L1, LayoutCommand::TextEntryLimited, 8},
    {"dtextentrylimited"_L1, LayoutCommand::DTextEntryLimited, 7},
    {"checkbox"_L1, LayoutCommand::CheckBox, 6},
    {"radio"_L1, LayoutCommand::Radio, 6},
    {"group"_L1, LayoutCommand::Group, 1},
    {"tilepic"_L1, LayoutCommand::TilePic, 3},
    {"tilepichue"_L1, LayoutCommand::TilePicHue, 4},
    {"xmfhtmlgump"_L1, LayoutCommand::XmfHtmlGump, 7},
    {"xmfhtmlgumpcolor"_L1, LayoutCommand::XmfHtmlGumpColor, 8},
    {"xmfhtmltok"_L1, LayoutCommand::XmfHtmlTok, 8},
    {"buttontileart"_L1, LayoutCommand::ButtonTileArt, 11},
    {"tooltip"_L1, LayoutCommand::Tooltip, 1},
};

// Commands whose text follows their numbers on the line.
bool takesInlineText(LayoutCommand command)
{
    return command == LayoutCommand::DText || command == LayoutCommand::DHtmlGump ||
           command == LayoutCommand::DCroppedText || command == LayoutCommand::DTextEntry ||
           command == LayoutCommand::DTextEntryLimited || command == LayoutCommand::XmfHtmlTok ||
           command == LayoutCommand::Tooltip;
}

// Does a word hold a server expression ("<...>")? Words are a few characters long: a
// plain loop beats the library's search, which is made for long texts.
bool holdsExpression(QStringView word)
{
    return std::any_of(word.begin(), word.end(), [](QChar c) { return c == QLatin1Char('<'); });
}

// The worse of two problems: a line that cannot be imported at all outweighs a lost hue.
void note(LayoutLine& line, LayoutProblem problem)
{
    // Among the remaining problems the first one found stays: "gumppic *5 <x> 5054" is a
    // RelativePosition, although its second word alone would be an Expression.
    if (line.problem == LayoutProblem::None || line.problem == LayoutProblem::HueNotKept)
        line.problem = problem;
}

// Reads one number word into value; position words may not be relative.
void readNumber(LayoutLine& line, QStringView word, bool position, int& value)
{
    // Set first so that every early return leaves 0. A 0 can thus be a written 0, a missing word
    // or a failed one, and only line.problem gives the failed one away.
    value = 0;
    if (word.isEmpty())
        return; // the line ran out: the server reads 0 there too
    // Tested before the sign, so "+<x>" counts as an Expression and not as a RelativePosition.
    if (holdsExpression(word)) {
        note(line, LayoutProblem::Expression);
        return;
    }
    if (position &&
        (word[0] == QLatin1Char('*') || word[0] == QLatin1Char('+') || word[0] == QLatin1Char('-'))) {
        note(line, LayoutProblem::RelativePosition);
        return;
    }
    const std::optional<int> number = scriptNumber(word);
    if (!number) {
        note(line, LayoutProblem::BadNumber);
        return;
    }
    value = *number;
}

// The command a word names (any letter case), or nullptr.
const CommandName* findCommand(QStringView word)
{
    for (const CommandName& c : kCommands) {
        if (c.name.size() == word.size() && word.compare(c.name, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

} // namespace

LayoutCommand layoutCommand(QStringView text)
{
    // The first word cut at a comment is the first word of the line without its comment,
    // found without searching the rest of the line.
    const QStringView command = withoutComment(ScriptWords(text).command());
    if (command.isEmpty())
        return LayoutCommand::None;
    const CommandName* found = findCommand(command);
    return found ? found->command : LayoutCommand::Other;
}

LayoutLine readLayoutLine(QStringView text)
{
    LayoutLine line;
    ScriptWords words(withoutComment(text));
    const QStringView command = words.command();
    if (command.isEmpty())
        return line;
    const CommandName* found = findCommand(command);
    if (!found) {
        // The values stay 0 and the text empty here: the arguments of an unknown command are not
        // in the result.
        line.command = LayoutCommand::Other;
        line.problem = LayoutProblem::UnknownCommand;
        return line;
    }
    line.command = found->command;
    // Slots 0 and 1 are x and y, except for page, group and tooltip, whose first number is no
    // position and so may carry a sign without being called relative.
    for (int k = 0; k < found->numbers; ++k)
        readNumber(line, words.nextWord(),
                   k < 2 && line.command != LayoutCommand::Page && line.command != LayoutCommand::Group &&
                       line.command != LayoutCommand::Tooltip,
                   line.values[k]);
    // Catches what the exemption above lets through: "page -1" is a BadNumber, not a
    // RelativePosition.
    if ((line.command == LayoutCommand::Page || line.command == LayoutCommand::Group) && line.values[0] < 0)
        note(line, LayoutProblem::BadNumber);
    // Art numbers are never negative; the library has no entry for one.
    if ((line.command == LayoutCommand::Button || line.command == LayoutCommand::ButtonTileArt) &&
        (line.values[2] < 0 || line.values[3] < 0))
        note(line, LayoutProblem::BadNumber);
    // Returns before the check for extra words, since everything after the numbers belongs to the
    // text: "dtext 10 20 5 Hello there" gives 10, 20, 5 and "Hello there".
    if (takesInlineText(line.command)) {
        line.text = words.rest().toString();
        return line;
    }
    if (line.command == LayoutCommand::Gumppic) {
        // The rest of a gumppic line is its hue; hue 0 is no hue.
        QStringView hue = words.nextWord();
        // "gumppic 10 20 5054 hue=33" and the same line ending in plain "33" both put 33 into slot
        // 3. A bare "hue=" leaves an empty word and the slot at 0.
        if (hue.startsWith(QLatin1String("hue="), Qt::CaseInsensitive))
            hue = hue.mid(4);
        if (!hue.isEmpty())
            readNumber(line, hue, false, line.values[3]);
    }
    // Words the element has no field for would be lost: the line is kept as written.
    if (!words.rest().isEmpty())
        note(line, LayoutProblem::ExtraWords);
    return line;
}

bool looksLikeOrigin(QStringView text)
{
    // Only the first character is judged, so a yes does not promise two numbers: "<x>, 5" passes
    // here and readOriginLine then marks it as an Expression.
    const QStringView line = trimmedLine(text);
    if (line.isEmpty())
        return false;
    const QChar c = line[0];
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') ||
           c == QLatin1Char('-') || c == QLatin1Char('*') || c == QLatin1Char('<');
}

LayoutLine readOriginLine(QStringView text)
{
    LayoutLine line;
    line.command = LayoutCommand::Origin;
    // The words are views into this string, so it has to outlive the loop. Turning commas into
    // blanks lets "70,70" split into two words like "70 70".
    QString spaced = withoutComment(text).toString();
    spaced.replace(QLatin1Char(','), QLatin1Char(' '));
    ScriptWords words(spaced);
    QStringView word = words.command();
    // A missing word leaves its slot at 0 without a problem, so "70" alone reads as 70, 0. Unlike
    // in readNumber, a leading sign is not singled out as relative but left to scriptNumber.
    for (int k = 0; k < 2; ++k, word = words.nextWord()) {
        if (holdsExpression(word)) {
            note(line, LayoutProblem::Expression);
        } else if (!word.isEmpty()) {
            const std::optional<int> number = scriptNumber(word);
            if (number)
                line.values[k] = *number;
            else
                note(line, LayoutProblem::BadNumber);
        }
    }
    return line;
}

QString layoutProblemText(LayoutProblem problem)
{
    // There is no default, so a compiler that warns about unhandled enumerators can point out a
    // new problem without words. None gives an empty string.
    switch (problem) {
    case LayoutProblem::None:
        break;
    case LayoutProblem::UnknownCommand:
        return QStringLiteral("a command the designer has no element for");
    case LayoutProblem::RelativePosition:
        return QStringLiteral("a relative position");
    case LayoutProblem::Expression:
        return QStringLiteral("an expression");
    case LayoutProblem::BadNumber:
        return QStringLiteral("a word that is no number");
    case LayoutProblem::HueNotKept:
        return QStringLiteral("the hue of a picture");
    case LayoutProblem::ExtraWords:
        return QStringLiteral("words after the last value");
    }
    return QString();
}

bool isElementCommand(const LayoutLine& line)
{
    // Page, group, noclose, nomove and the position line fall to the default, as does a new
    // command until it is listed here. A listed command still fails if its line has a problem
    // other than HueNotKept.
    switch (line.command) {
    case LayoutCommand::Gumppic:
    case LayoutCommand::Text:
    case LayoutCommand::DText:
    case LayoutCommand::Button:
    case LayoutCommand::Resizepic:
    case LayoutCommand::GumppicTiled:
    case LayoutCommand::CheckerTrans:
    case LayoutCommand::HtmlGump:
    case LayoutCommand::DHtmlGump:
    case LayoutCommand::CroppedText:
    case LayoutCommand::DCroppedText:
    case LayoutCommand::TextEntry:
    case LayoutCommand::DTextEntry:
    case LayoutCommand::TextEntryLimited:
    case LayoutCommand::DTextEntryLimited:
    case LayoutCommand::CheckBox:
    case LayoutCommand::Radio:
    case LayoutCommand::TilePic:
    case LayoutCommand::TilePicHue:
    case LayoutCommand::XmfHtmlGump:
    case LayoutCommand::XmfHtmlGumpColor:
    case LayoutCommand::XmfHtmlTok:
    case LayoutCommand::ButtonTileArt:
    case LayoutCommand::Tooltip:
        return line.problem == LayoutProblem::None || line.problem == LayoutProblem::HueNotKept;
    default:
        return false;
    }
}

int logicDepthChange(QStringView text)
{
    ScriptWords words(withoutComment(text));
    QStringView command = words.command();
    // "if(<x>)" and "while(...)" need no blank before the parenthesis.
    const qsizetype paren = command.indexOf(QLatin1Char('('));
    // "if(<x>)" is cut to "if"; a word that begins with the parenthesis is left whole, as cutting
    // it would leave nothing.
    if (paren > 0)
        command = command.left(paren);
    const auto is = [&](const char* name) { return command.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    // Any command beginning with "for" opens a block, whatever follows, so "format" has to be
    // excluded by name.
    if (is("if") || is("while") || is("dorand") || is("doswitch") || is("begin") ||
        (command.startsWith(QLatin1String("for"), Qt::CaseInsensitive) && !is("format")))
        return 1;
    // A line that only continues a block, such as "else", matches neither list and gives 0, so a
    // running sum of the results stays level there.
    if (is("endif") || is("endfor") || is("endwhile") || is("enddo") || is("end"))
        return -1;
    return 0;
}

// Counts the command itself as word 0, so the result is one more than the slot in
// LayoutLine::values: in "text 10 20 5 2" the index 2 is word 4 but values[3]. The forms that
// carry their text on the line, such as dtext, give -1.
int textIndexWord(QStringView command)
{
    const auto is = [&](const char* name) { return command.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("text"))
        return 4;
    if (is("htmlgump"))
        return 5;
    if (is("croppedtext"))
        return 6;
    if (is("textentry") || is("textentrylimited"))
        return 7;
    return -1;
}

} // namespace morvane
