// Reading one line of a Sphere script the way the server reads it: whitespace-separated
// words, "//" comments, and numbers where a leading 0 means hexadecimal.
#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace morvane {

// The integer a word begins with, as the server reads script numbers: an optional "+" or
// "-", then either "0x" and hexadecimal digits, or a leading "0" and hexadecimal digits
// ("0480" is 1152, "013be" is 5054, "0" is 0), or decimal digits. The number ends at the
// first character that is no digit of its base ("12abc" is 12, "1//x" is 1). Nothing when
// the word does not begin that way ("", "-", "x1", "<eval 5>") or when the value does not
// fit: decimal must fit into 32 bits, hexadecimal takes up to eight digits (leading zeros
// not counted) and wraps into 32 bits as the server's does ("0FFFFFFFF" is -1). Takes
// time linear in the word.
std::optional<int> scriptNumber(QStringView word);

// Is the word wholly one number of scriptNumber's forms, with nothing after it?
bool isWholeScriptNumber(QStringView word);

// The line up to its first "//", which begins a comment anywhere in a script line.
QStringView withoutComment(QStringView line);

// The line without the blanks, tabs and control characters at its ends.
QStringView trimmedLine(QStringView line);

// Splits a script line into words lazily. A word is a run of characters above the blank;
// the blank, the tab and every other control character separate words, so lines ended by
// CR, lines of only blanks and lines with stray control bytes all read cleanly.
class ScriptWords {
public:
    explicit ScriptWords(QStringView line);

    // The first word of the line; empty for a blank line.
    QStringView command() const { return m_command; }

    // The next word itself, or an empty view when the line has run out.
    QStringView nextWord();

    // Everything after the words read so far, without the blanks in front of it and at
    // its end; empty when the line has run out.
    QStringView rest() const;

private:
    QStringView m_line;
    qsizetype m_pos = 0;
    QStringView m_command;
};

} // namespace morvane
