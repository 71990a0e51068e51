/*
 * Runs one dialog through SphereImport and then SphereExport and compares the server views of
 * source and result, unless the import does not complete, in which case only its messages come
 * back.
 */
#include "scripts/round_trip.h"

#include "common/error.h"
#include "scripts/script_sections.h"
#include "scripts/server_view.h"
#include "scripts/sphere_export.h"
#include "scripts/sphere_import.h"

namespace morvane {

RoundTrip roundTrip(const QStringList& lines, const ScriptSections& sections, const QString& dialogName,
                    const ImageLibrary& library)
{
    RoundTrip out;
    SphereImport import(library);
    const ImportResult result = import.runOnSections(ScriptText(lines), sections, dialogName);
    out.messages = import.errors();
    if (result != ImportResult::Complete)
        return out;
    out.imported = true;
    ElementList list = import.importList();
    if (list.findSettingsRecord(kw::LOCATION) < 0)
        list.setSettingsRecord(kw::LOCATION, QStringLiteral("0"), QStringLiteral("0"));
    // dialogName may differ from the header in letter case or blanks, so the section's own
    // spelling is the one exported.
    const ScriptSection* layout = sections.find(dialogName, DialogPart::Layout);
    const QString name = layout ? layout->name : dialogName;
    SphereExport exporter;
    exporter.run(list, sphere::kDialect55i, name, library, out.exported);
    // The sections passed in hold line indices into lines, so the exported script needs an index
    // of its own.
    const ScriptSections exportedSections(out.exported);
    out.differences =
        viewDifferences(serverView(lines, sections, dialogName), serverView(out.exported, exportedSections, name));
    return out;
}

} // namespace morvane
