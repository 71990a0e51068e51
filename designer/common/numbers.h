// Text to integer the way the designer's users expect: decimal, or hexadecimal
// written with "$" or "0x"/"0X". Numbers live as text in the document and are
// converted where they are used.
#pragma once

#include <QString>
#include <optional>

namespace morvane {

// The value of text, or nothing when it is not a number of the accepted forms.
// Leading blanks and a sign are allowed; hexadecimal takes up to eight digits and
// wraps into 32 bits (so "$FFFFFFFF" is -1); decimal must fit into 32 bits.
std::optional<int> tryToInt(const QString& text);

// As tryToInt, but a text that is no number throws "'%s' is not a valid integer value",
// naming the text as given.
int toInt(const QString& text);

// tryToInt with a fallback for texts that are no number.
int toIntDefault(const QString& text, int fallback);

// An art or hue number as the game server reads it from a script: as tryToInt, and a
// leading 0 followed by more digits makes it hexadecimal too ("0480" is 1152, "013BE"
// is 5054); "0" alone is 0.
std::optional<int> tryToServerNumber(const QString& text);

} // namespace morvane
