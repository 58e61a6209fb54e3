/*
 * Hashes bytes with SHA-256; text is turned into UTF-8 first, and both hex forms end up in
 * sha256().
 */
#include "engine/core/digest.h"

#include <QCryptographicHash>

namespace digest {

QByteArray sha256(const QByteArray& data) {
  return QCryptographicHash::hash(data, QCryptographicHash::Sha256);
}

QString sha256_hex(const QByteArray& data) {
  return QString::fromLatin1(sha256(data).toHex());
}

QString sha256_hex(const QString& text) {
  return sha256_hex(text.toUtf8());
}

}  // namespace digest
