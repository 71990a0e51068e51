// The manual page morvane(1), written in roff from the same command table as the help
// texts, so the two never disagree.
#pragma once

#include <QString>

namespace morvane::cli {

// The whole page, ready for man(1).
QString manualPage();

// Text made safe for a roff line: backslashes, hyphens and a leading control character.
QString roffEscaped(const QString& text);

} // namespace morvane::cli
