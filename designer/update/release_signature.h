// Ed25519 detached signatures of release files: the designer and UPDATE accept a
// downloaded file only when its signature was made with the release key.
#pragma once

#include <QByteArray>
#include <QString>

namespace morvane {

constexpr int kReleasePublicKeyBytes = 32;
constexpr int kReleaseSecretKeyBytes = 64;
constexpr int kReleaseSignatureBytes = 64;

struct ReleaseKeyPair {
    QByteArray publicKey; // 32 bytes
    QByteArray secretKey; // 64 bytes; never leaves the release machine
};

// A fresh key pair from the system's random source.
ReleaseKeyPair makeReleaseKeyPair();

// The 64-byte detached signature of data. Throws when the secret key has the wrong size.
QByteArray signDetached(const QByteArray& data, const QByteArray& secretKey);

// Whether signature is a valid signature of data under publicKey; false for a key or a
// signature of the wrong size, so an empty key accepts nothing.
bool verifyDetached(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKey);

// The same for a file and its signature file; false when either cannot be read.
bool verifyFile(const QString& path, const QString& signaturePath, const QByteArray& publicKey);

// Bytes written as hexadecimal digits, and back; fromHex gives an empty array for text
// that is not an even number of hexadecimal digits.
QString toHex(const QByteArray& bytes);
QByteArray fromHex(const QString& text);

} // namespace morvane
