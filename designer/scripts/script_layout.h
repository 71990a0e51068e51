// Reading one line of a dialog's layout section ("gumppic 10 20 5054", "page 1",
// "noclose", the position line "70, 70") into what the designer can hold of it, and
// saying why when it cannot hold all of it.
#pragma once

#include <QString>
#include <QStringView>
#include <array>

namespace morvane {

enum class LayoutCommand {
    None, // a blank line or a comment
    Origin,
    Page,
    Gumppic,
    Text,
    DText,
    Button,
    Resizepic,
    NoClose,
    NoMove,
    GumppicTiled,
    CheckerTrans,
    HtmlGump,
    DHtmlGump,
    CroppedText,
    DCroppedText,
    TextEntry,
    DTextEntry,
    TextEntryLimited,
    DTextEntryLimited,
    CheckBox,
    Radio,
    Group,
    TilePic,
    TilePicHue,
    XmfHtmlGump,
    XmfHtmlGumpColor,
    XmfHtmlTok,
    ButtonTileArt,
    Tooltip,
    Other, // a command the designer has no element for
};

// Why a line is not held whole. Every reason but None puts the line on the import's
// error list; with HueNotKept the element is imported all the same.
enum class LayoutProblem {
    None,
    UnknownCommand,   // nodispose, xmfhtmlgump ...
    RelativePosition, // a position written "*10", "+5" or "-5": relative to the origin
    Expression,       // a "<...>" the server works out when it shows the dialog
    BadNumber,        // a word that is no number, or a negative page
    HueNotKept,       // no longer given: a gumppic hue is kept
    ExtraWords,       // words after the command's last value
};

struct LayoutLine {
    LayoutCommand command = LayoutCommand::None;
    LayoutProblem problem = LayoutProblem::None;
    // The numbers in the order the command takes them; a word the line does not have
    // reads as 0.
    std::array<int, 12> values{};
    // The text of a dtext, dhtmlgump, dcroppedtext or dtextentry(limited) line; the
    // arguments of an xmfhtmltok or tooltip line.
    QString text;
};

// The numbers each element command takes: gumppic 3 (x, y, art), text 4 (x, y, hue,
// index), dtext 3 (x, y, hue, then the text), button 7 (x, y, up, down, close, page,
// number), resizepic 5 (x, y, art, width, height), page 1; gumppic's hue ("hue=N" or N)
// is its fourth value. The later commands take their numbers in the server's order
// (htmlgump x y w h index background scrollbar; dhtmlgump x y w h background scrollbar,
// then the text; textentrylimited x y w h hue id index limit; xmfhtmltok x y w h
// background scrollbar colour number, then the arguments; buttontileart x y up down
// close page id item hue itemx itemy; tooltip number, then the arguments ...). Commands
// are read in any letter case, and "//" begins a comment.
LayoutLine readLayoutLine(QStringView line);

// The command of a layout line as readLayoutLine finds it, without reading its values:
// None for a blank line or a comment, Other for a word that names no command.
LayoutCommand layoutCommand(QStringView line);

// The dialog's position line, the first line of its layout section: two numbers
// separated by a comma, blanks or both ("70, 70", "70,70", "70 70").
LayoutLine readOriginLine(QStringView line);

// Does the line look like a position line rather than a command? It begins with a digit,
// a sign, "*" or "<" (after blanks).
bool looksLikeOrigin(QStringView line);

// Words for the error list: "unknown command", "relative position" ...
QString layoutProblemText(LayoutProblem problem);

// Is this an element command (one the import turns into an element)?
bool isElementCommand(const LayoutLine& line);

// How a line changes the nesting of the script's logic: +1 for a line that opens a
// block (if, for..., while, dorand, doswitch, begin), -1 for one that closes it (endif,
// endfor, endwhile, enddo, end), 0 otherwise.
int logicDepthChange(QStringView line);

// The word (0 is the command) that holds the index of a text of the text section in a
// command that names one by index (text, htmlgump, croppedtext, textentry,
// textentrylimited), or -1.
int textIndexWord(QStringView command);

} // namespace morvane
