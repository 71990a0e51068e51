// The library each user keeps for themselves when the designer is installed for
// everyone: a folder of their own, seeded from the library shipped beside the program,
// where they can add art and colours without writing to the shipped one.
#pragma once

#include <QString>
#include <QStringList>

namespace morvane::user_library {

// The entries of the shipped library that a user's library is seeded with.
extern const QStringList kSeededEntries;
// The file in a user's library that remembers what was copied into it.
extern const QString kManifestName;

// $XDG_DATA_HOME/morvane, normally ~/.local/share/morvane.
QString folder();

// What one seed did, as paths relative to the library folder.
struct SeedReport {
    QStringList copied;  // new to the user's library
    QStringList updated; // a newer shipped file replaced a copy the user had left alone
    QStringList kept;    // the user's own or changed file, left as it was
};

// Brings the user's library up to date with the shipped one. A shipped file is copied
// when the user's library never had it; a copy the user changed or deleted is left
// alone, and one they left alone follows a newer shipped file. The manifest records
// each copy's checksum, so telling "changed" from "as shipped" reads only the files
// whose shipped version moved. An empty "AutoSave" folder is made when missing.
// Throws "Cannot create file %s" when a folder or file cannot be made, "Cannot open
// file %s" when a shipped file cannot be read.
SeedReport seed(const QString& shippedFolder, const QString& userFolder);

// Seeds folder() from shippedFolder and makes it the current directory, which the
// designer takes as its base folder. Throws as seed() does.
void enter(const QString& shippedFolder);

} // namespace morvane::user_library
