// A script line the designer keeps exactly as written (a `verbatim` record): script
// logic, expressions, commands it has no element for. Such a line is written back in its
// place; where it names a position (an element command whose x and y are plain numbers)
// the record's x and y follow it, so the line can be shown and moved on the page.
#pragma once

#include <QPoint>
#include <QString>
#include <QStringView>
#include <optional>

namespace morvane {

// The position a layout line names: its second and third words when the first is an
// element command and both are plain decimal numbers ("tilepic 400 140 <DISPIDDEC>"
// names 400, 140; "if (<argn>==6)" names none).
std::optional<QPoint> verbatimPosition(QStringView line);

// The line with its position words replaced by x and y when it names a position that
// differs from them; otherwise the line as it stands, every other character kept.
QString verbatimWithPosition(const QString& line, int x, int y);

// Replaces word k of a line (0 is the command) keeping the blanks and everything else as
// written; the line as it stands when it has fewer words.
QString replaceLineWord(const QString& line, int k, const QString& word);

// What the selection list shows for a kept line: the line without its indentation.
QString verbatimLabel(const QString& line);

} // namespace morvane
