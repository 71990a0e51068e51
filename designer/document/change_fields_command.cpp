#include "document/change_fields_command.h"

#include "common/error.h"
#include "document/document.h"
#include "document/element_kinds.h"

namespace morvane {

ChangeFieldsCommand::ChangeFieldsCommand(Document& document, int record, const QStringList& values)
    : ElementCommand(document, QStringLiteral("Properties"))
{
    for (const QString& value : values)
        checkValueIsNoKeyword(value);
    // Only as many lines as the record holds: a short value list leaves the rest alone,
    // a long one never writes into the next record.
    const int fields = recordLengthIn(list().lines(), record) - 1;
    if (fields < 0 || values.size() > fields)
        throw Error(QStringLiteral("The element's fields changed while its properties were edited"));
    addLineChange(record + 1, values);
    markObsoleteWhenIdle();
}

} // namespace morvane
