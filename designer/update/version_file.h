// The update server's version file: line 0 the newest version number, then pairs of
// lines, a remote name (after the update base URL) and the local file to store it as.
// Each listed file is followed by a digest pair, "sha256:HEX" and "size:BYTES", which
// ties the file to this version file: a file whose bytes differ is refused. Clients
// built before the digests read the digest pair as a pair whose local name holds a
// colon, which they pass over, so one version file serves old and new clients alike.
#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <optional>

namespace morvane {

struct FileDigest {
    QByteArray sha256; // 32 bytes
    qint64 size = 0;
};

struct DownloadPair {
    QString remote;
    QString local;
    std::optional<FileDigest> digest; // from the digest pair that follows the pair
};

struct VersionFile {
    QStringList lines;
    std::optional<int> newest; // nothing when line 0 is no number
    // The listed files in order; a last remote name without a local name is dropped.
    QList<DownloadPair> pairs;
    // The first line that makes the file unusable (a digest pair with no file before it
    // or with a malformed digest); -1 when there is none.
    int badLine = -1;

    static VersionFile parse(const QByteArray& bytes);

    // Whether the server offers a build newer than localVersion: line 0 a greater number
    // and at least one complete pair. A first line that is no number, or a version with
    // a lone remote name, offers nothing.
    bool offersUpdate(int localVersion) const;
    // Why an offered version must not be installed, or nothing when it may be: a local
    // name that is no plain file name, a listed file without its digest, a malformed
    // line, or no new designer build among the files (which would restart the running
    // build, and offer the same update again).
    QString refusal() const;
};

// The version file of a release: the number, then each file's pair and digest pair.
struct ReleaseFile {
    QString remote;
    QString local;
    QByteArray bytes;
};
QByteArray writeVersionFile(int version, const QList<ReleaseFile>& files);

// The digest pair of a file's bytes.
FileDigest digestOf(const QByteArray& bytes);

// A local name the update client writes: no slash, backslash or colon, and not "", "."
// or "..".
bool isPlainLocalName(const QString& name);

} // namespace morvane
