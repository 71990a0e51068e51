// The update server's version file: line 0 the newest version number, then pairs of
// lines, a remote name (after the update base URL) and the local file to store it as.
#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <optional>

namespace morvane {

struct DownloadPair {
    QString remote;
    QString local;
    // The local name is no plain file name of the current directory: the pair is
    // passed over as if it had been downloaded.
    bool passedOver = false;
};

struct VersionFile {
    QStringList lines;
    std::optional<int> newest; // nothing when line 0 is no number
    // The complete pairs in order; a last remote name without a local name is dropped.
    QList<DownloadPair> pairs;

    static VersionFile parse(const QByteArray& bytes);

    // Whether the server offers a build newer than localVersion: line 0 a greater number
    // and at least one complete pair. A first line that is no number, or a version with
    // a lone remote name, offers nothing.
    bool offersUpdate(int localVersion) const;
};

// A local name the update client writes: no slash, backslash or colon, and not "", "."
// or "..".
bool isPlainLocalName(const QString& name);

} // namespace morvane
