// Where updates come from and how they are checked: the update base URL, the release
// key and this build's version number, fixed when the designer is built, and the names
// of the files the update client and UPDATE exchange.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace morvane {

// Files on the update server (after the base URL). The news, the version file and the
// notes of the next version are read into memory; the files the version file lists go
// into the program's folder.
inline const QString kNewsFile = QStringLiteral("NEWS.txt");
inline const QString kVersionFile = QStringLiteral("morvane.txt");
inline const QString kNextVersionFile = QStringLiteral("Insite.txt");
// The note an update may deliver, shown once at the next start.
inline const QString kNoteFile = QStringLiteral("NEW.TEMP");
// The programs of the app folder and the build UPDATE puts in place of the designer.
inline const QString kDesignerProgram = QStringLiteral("Kestrin");
inline const QString kNewBuild = QStringLiteral("Kestrin.new");
inline const QString kUpdaterProgram = QStringLiteral("UPDATE");
// A detached signature is fetched and kept beside its file under this suffix.
inline const QString kSignatureSuffix = QStringLiteral(".sig");

// The messages of the update client.
inline const QString kNotVerifiedMessage = QStringLiteral("The update could not be verified");
inline const QString kNextVersionFailedMessage = QStringLiteral("Unable to get the Next version info");
// What an installed package says where the news are shown, instead of offering updates.
inline const QString kPackageUpdatesMessage =
    QStringLiteral("This copy was installed by the package manager, and updates come through it.");

struct UpdateSource {
    QString baseUrl;      // every server file is this text followed by its name; empty: no checks
    QByteArray publicKey; // the release key's public half; empty: nothing is accepted
    int localVersion = 141;
    // The program's folder: downloads go there and UPDATE runs there. Empty: the folder
    // of the running program.
    QString folder;

    // The build's settings; a non-empty MORVANE_UPDATE_URL in the environment stands in
    // for the built-in URL (a mirror, or a test server).
    static UpdateSource fromBuild();

    bool configured() const { return !baseUrl.isEmpty(); }
    QUrl fileUrl(const QString& name) const { return QUrl(baseUrl + name); }
    // The program's folder, absolute, and a file in it.
    QString programFolder() const;
    QString localPath(const QString& name) const;
};

} // namespace morvane
