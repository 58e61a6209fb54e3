#pragma once
// SHA-256 digests (QCryptographicHash underneath).
#include <QByteArray>
#include <QString>

namespace digest {

// The 32-byte digest of `data`.
QByteArray sha256(const QByteArray& data);
// The digest as 64 lowercase hexadecimal digits.
QString sha256_hex(const QByteArray& data);
// The digest of a text's UTF-8 bytes, as hexadecimal.
QString sha256_hex(const QString& text);

}  // namespace digest
