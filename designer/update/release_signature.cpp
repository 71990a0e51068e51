/*
 * Wraps libsodium's detached signatures for byte arrays and files, and converts keys to and from
 * hexadecimal. Every signing or checking path first passes through sodiumReady; making keys and
 * signing throw when the library is not ready, while checking answers false. verifyFile opens both
 * files and hands their contents to verifyDetached, which makes the actual decision.
 */
#include "update/release_signature.h"

#include "common/error.h"
#include "common/regular_file.h"

#include <QFile>
#include <QRegularExpression>
#include <sodium.h>

namespace morvane {

namespace {

bool sodiumReady()
{
    // The static local runs sodium_init once, even with several threads. It returns 0 on success
    // and 1 when already initialised, so only a negative result counts as failure.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

const auto* bytes(const QByteArray& a)
{
    return reinterpret_cast<const unsigned char*>(a.constData());
}
// The non-const overload goes through data(), which detaches a shared array, so libsodium writes
// into this array's own buffer.
auto* bytes(QByteArray& a)
{
    return reinterpret_cast<unsigned char*>(a.data());
}

} // namespace

static_assert(crypto_sign_PUBLICKEYBYTES == kReleasePublicKeyBytes);
static_assert(crypto_sign_SECRETKEYBYTES == kReleaseSecretKeyBytes);
static_assert(crypto_sign_BYTES == kReleaseSignatureBytes);

ReleaseKeyPair makeReleaseKeyPair()
{
    if (!sodiumReady())
        throw Error(QStringLiteral("The signing library could not be started"));
    ReleaseKeyPair pair;
    // libsodium writes the full key lengths without knowing the arrays' sizes, so both must be
    // resized first.
    pair.publicKey.resize(kReleasePublicKeyBytes);
    pair.secretKey.resize(kReleaseSecretKeyBytes);
    crypto_sign_keypair(bytes(pair.publicKey), bytes(pair.secretKey));
    return pair;
}

QByteArray signDetached(const QByteArray& data, const QByteArray& secretKey)
{
    if (!sodiumReady())
        throw Error(QStringLiteral("The signing library could not be started"));
    if (secretKey.size() != kReleaseSecretKeyBytes)
        throw Error(QStringLiteral("A secret key has %1 bytes").arg(kReleaseSecretKeyBytes));
    QByteArray signature(kReleaseSignatureBytes, '\0');
    crypto_sign_detached(bytes(signature), nullptr, bytes(data), static_cast<unsigned long long>(data.size()),
                         bytes(secretKey));
    return signature;
}

bool verifyDetached(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKey)
{
    // The sizes are checked before the call because libsodium takes no length for the signature or
    // the key and would read past a shorter array.
    if (!sodiumReady() || signature.size() != kReleaseSignatureBytes ||
        publicKey.size() != kReleasePublicKeyBytes)
        return false;
    return crypto_sign_verify_detached(bytes(signature), bytes(data),
                                       static_cast<unsigned long long>(data.size()), bytes(publicKey)) == 0;
}

bool verifyFile(const QString& path, const QString& signaturePath, const QByteArray& publicKey)
{
    QFile file;
    QFile signature;
    // Only regular files are read (a FIFO would block). A signature file is 64 bytes;
    // anything longer is not one, and is not read whole.
    if (openRegularFile(file, path) != FileRefusal::None ||
        openRegularFile(signature, signaturePath) != FileRefusal::None ||
        signature.size() != kReleaseSignatureBytes)
        return false;
    return verifyDetached(file.readAll(), signature.readAll(), publicKey);
}

QString toHex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

QByteArray fromHex(const QString& text)
{
    static const QRegularExpression hex(QStringLiteral("^([0-9A-Fa-f]{2})*$"));
    // QByteArray::fromHex skips characters that are not digits, so bad text has to be turned away
    // here: "0g" or "abc" gives an empty array.
    if (!hex.match(text).hasMatch())
        return {};
    return QByteArray::fromHex(text.toLatin1());
}

} // namespace morvane
