// Where updates come from and how they are checked: the update base URL, the release
// key and this build's version number, fixed when the designer is built, and the names
// of the files the update client and UPDATE exchange.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace morvane {

// Files on the update server (after the base URL) and their local copies, relative to
// the current directory.
inline const QString kNewsFile = QStringLiteral("NEWS.txt");
inline const QString kVersionFile = QStringLiteral("morvane.txt");
inline const QString kVersionLocal = QStringLiteral("TEMP.UP");
inline const QString kNextVersionFile = QStringLiteral("Insite.txt");
inline const QString kNextVersionLocal = QStringLiteral("VER.TEMP");
// The programs of the app folder and the build UPDATE puts in place of the designer.
inline const QString kDesignerProgram = QStringLiteral("Kestrin");
inline const QString kNewBuild = QStringLiteral("Kestrin.new");
inline const QString kUpdaterProgram = QStringLiteral("UPDATE");
// A detached signature is fetched and kept beside its file under this suffix.
inline const QString kSignatureSuffix = QStringLiteral(".sig");

// The messages of the update client.
inline const QString kNotVerifiedMessage = QStringLiteral("The update could not be verified");
inline const QString kNextVersionFailedMessage = QStringLiteral("Unable to get the Next version info");

struct UpdateSource {
    QString baseUrl;      // every server file is this text followed by its name; empty: no checks
    QByteArray publicKey; // the release key's public half; empty: nothing is accepted
    int localVersion = 141;

    // The build's settings; a non-empty MORVANE_UPDATE_URL in the environment stands in
    // for the built-in URL (a mirror, or a test server).
    static UpdateSource fromBuild();

    bool configured() const { return !baseUrl.isEmpty(); }
    QUrl fileUrl(const QString& name) const { return QUrl(baseUrl + name); }
};

} // namespace morvane
