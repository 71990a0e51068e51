// Where an installed designer finds what it ships, and whether the package manager put
// it there. The Debian package puts the programs in /usr/lib/morvane, the shipped
// library in /usr/share/morvane and a marker file beside the programs; an unpacked app
// folder holds programs and library together and has no marker.
#pragma once

#include <QString>

namespace morvane {

// The marker the package puts beside the programs.
inline const QString kPackageMarker = QStringLiteral("installed-by-package");

// Whether the programs in programFolder came with the package: such a copy is updated
// by the package manager only and keeps settings and library per user.
bool isPackagedCopy(const QString& programFolder);

// The folder of the shipped library (UO0.CORE, DATA/, the help page): the program
// folder itself, or for a packaged copy ../../share/morvane from it.
QString shippedLibraryFolder(const QString& programFolder);

} // namespace morvane
