// morvane-release: makes the release key pair and signs the files of a release, so the
// designer and UPDATE accept them. The secret key stays on the release machine.
//
//   morvane-release keygen SECRET_KEY_FILE         writes a new secret key, prints the public key
//   morvane-release version-file OUTPUT NUMBER REMOTE LOCAL [REMOTE LOCAL]...
//                                                  writes the version file: each REMOTE (a file
//                                                  here, put on the server under that name) is
//                                                  stored as LOCAL, with its SHA-256 and size
//   morvane-release sign SECRET_KEY_FILE FILE...   writes FILE.sig beside each FILE
//   morvane-release verify PUBLIC_KEY FILE...      checks each FILE against FILE.sig
#include "common/error.h"
#include "update/release_signature.h"
#include "update/update_source.h"
#include "update/version_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <cstdio>

using namespace morvane;

namespace {

int usage()
{
    std::fprintf(stderr, "usage: morvane-release keygen SECRET_KEY_FILE\n"
                         "       morvane-release version-file OUTPUT NUMBER REMOTE LOCAL [REMOTE LOCAL]...\n"
                         "       morvane-release sign SECRET_KEY_FILE FILE...\n"
                         "       morvane-release verify PUBLIC_KEY_HEX FILE...\n");
    return 2;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(cannotOpenFile(path));
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes, QFile::Permissions permissions)
{
    QSaveFile file(path);
    // The permissions are set before a byte is written: a secret key is never readable
    // by others, not even for a moment.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(permissions) ||
        file.write(bytes) != bytes.size() || !file.commit())
        throw Error(unableToWrite(path));
}

int keygen(const QString& secretPath)
{
    if (QFile::exists(secretPath))
        throw Error(QStringLiteral("%1 exists already; a release key is never overwritten").arg(secretPath));
    const ReleaseKeyPair pair = makeReleaseKeyPair();
    writeFile(secretPath, toHex(pair.secretKey).toLatin1() + '\n', QFile::ReadOwner | QFile::WriteOwner);
    std::printf("%s\n", qPrintable(toHex(pair.publicKey)));
    return 0;
}

int versionFile(const QString& output, const QString& number, const QStringList& pairs)
{
    bool ok = false;
    const int version = number.toInt(&ok);
    if (!ok || version < 0)
        throw Error(QStringLiteral("'%1' is not a valid integer value").arg(number));
    QList<ReleaseFile> files;
    for (int i = 0; i + 1 < pairs.size(); i += 2) {
        if (!isPlainLocalName(pairs[i + 1]))
            throw Error(QStringLiteral("%1 is no plain file name").arg(pairs[i + 1]));
        files.append({pairs[i], pairs[i + 1], readFile(pairs[i])});
    }
    // What the designer would refuse is never written.
    const QByteArray text = writeVersionFile(version, files);
    const QString refusal = VersionFile::parse(text).refusal();
    if (!refusal.isEmpty())
        throw Error(refusal);
    writeFile(output, text,
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    std::printf("%s\n", qPrintable(output));
    return 0;
}

int sign(const QString& secretPath, const QStringList& files)
{
    const QByteArray secret = fromHex(QString::fromLatin1(readFile(secretPath).trimmed()));
    if (secret.size() != kReleaseSecretKeyBytes)
        throw Error(QStringLiteral("%1 holds no secret key").arg(secretPath));
    for (const QString& path : files) {
        writeFile(path + kSignatureSuffix, signDetached(readFile(path), secret),
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        std::printf("%s\n", qPrintable(path + kSignatureSuffix));
    }
    return 0;
}

int verify(const QString& publicHex, const QStringList& files)
{
    const QByteArray key = fromHex(publicHex);
    if (key.size() != kReleasePublicKeyBytes)
        throw Error(QStringLiteral("A public key is 64 hexadecimal digits"));
    int failures = 0;
    for (const QString& path : files) {
        const bool good = verifyFile(path, path + kSignatureSuffix, key);
        std::printf("%s: %s\n", qPrintable(path), good ? "good" : "BAD");
        failures += good ? 0 : 1;
    }
    return failures ? 1 : 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    try {
        if (args.size() == 2 && args[0] == QLatin1String("keygen"))
            return keygen(args[1]);
        if (args.size() >= 5 && args.size() % 2 == 1 && args[0] == QLatin1String("version-file"))
            return versionFile(args[1], args[2], args.mid(3));
        if (args.size() >= 3 && args[0] == QLatin1String("sign"))
            return sign(args[1], args.mid(2));
        if (args.size() >= 3 && args[0] == QLatin1String("verify"))
            return verify(args[1], args.mid(2));
        return usage();
    } catch (const Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
