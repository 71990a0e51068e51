// The one rule every reader of the designer's text files ends lines by: CR LF, LF CR, a
// lone LF or a lone CR. LF CR is one break, as some systems write it, not a line end
// followed by an empty line.
#pragma once

namespace morvane {

// True when the break character `first` and the character after it form one break.
inline bool pairedBreak(char first, char next)
{
    return (first == '\r' && next == '\n') || (first == '\n' && next == '\r');
}

} // namespace morvane
