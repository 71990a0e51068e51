// A dialog of a script as the server reads it, written as plain lines that two scripts
// can be compared by: the position, the flags, every layout line in order with its page,
// numbers by value and texts in place of their indexes, and for every button id the
// events the server runs for it. Blank lines, comments, the order of the text section
// and the inline or indexed form of a text make no difference; anything else does.
#pragma once

#include <QString>
#include <QStringList>

namespace morvane {

class ScriptSections;

QStringList serverView(const QStringList& lines, const ScriptSections& sections, const QString& dialogName);

// The lines of two views that differ, as "- line" (only in before) and "+ line" (only in
// after), in order; empty when they are equal.
QStringList viewDifferences(const QStringList& before, const QStringList& after);

} // namespace morvane
