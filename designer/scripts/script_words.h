// Reading one command line of a Sphere dialog script: whitespace-separated words, the
// first the command, the words after it decimal integers read one per word.
#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace morvane {

// The integer a word begins with: an optional "+" or "-", then decimal digits, ending at
// the first character that is no digit ("0x13BE" reads as 0, "12abc" as 12). Nothing
// when the word does not begin that way ("", "-", "x1", "--5") or when the value does not
// fit into 32 bits. Takes time linear in the word, never more than its length.
std::optional<int> leadingDecimal(QStringView word);

// Splits a script line into words lazily. A word is a run of characters above the blank;
// the blank, the tab and every other control character separate words, so lines ended by
// CR, lines of only blanks and lines with stray control bytes all read cleanly.
class ScriptWords {
public:
    explicit ScriptWords(QStringView line);

    // The first word of the line; empty for a blank line.
    QStringView command() const { return m_command; }

    // The next word as a number. A word that is missing (the line ran out) or that holds
    // no readable number (see leadingDecimal) reads as 0, the value a script reader gets
    // at the end of a line; the word is consumed either way, so one bad word does not
    // shift the numbers after it.
    int nextNumber();

    // The next word itself, or an empty view when the line has run out.
    QStringView nextWord();

private:
    QStringView m_line;
    qsizetype m_pos = 0;
    QStringView m_command;
};

} // namespace morvane
