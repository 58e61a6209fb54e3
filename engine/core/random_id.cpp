/*
 * Draws bytes from the system generator; generate() writes 16 of them as the 32 digits that
 * is_valid() accepts.
 */
#include "engine/core/random_id.h"

#include <QRandomGenerator>

namespace random_id {

QByteArray bytes(int count) {
  if (count <= 0) return {};
  QByteArray out(count, '\0');
  QRandomGenerator* gen = QRandomGenerator::system();
  // The bound is exclusive, so values run from 0 to 255.
  for (int i = 0; i < count; ++i) out[i] = char(gen->bounded(256));
  return out;
}

QString generate() {
  return QString::fromLatin1(bytes(16).toHex());
}

bool is_valid(const QString& id) {
  if (id.size() != 32) return false;
  for (const QChar c : id) {
    const char16_t u = c.unicode();
    if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F'))) return false;
  }
  return true;
}

}  // namespace random_id
