/*
 * Checks a versioned list entry by entry and stops at the first refusal. The set of ids lives for
 * one check() call and is handed to the caller's function, which must pass each id through
 * fresh_id() for duplicates to be noticed.
 */
#include "inventions/record_list.h"

#include "engine/core/random_id.h"
#include "models/model_checks.h"

#include <QVariantList>

QString record_list::check(const QVariantMap& data, const QString& key, int limit, const QString& schema_message,
                           const entry_check& check) {
  const QVariant version = data.value("version");
  const QVariant entries = data.value(key);
  if (!model_checks::is_number(version) || version.toDouble() != 1.0 ||
      entries.typeId() != QMetaType::QVariantList || entries.toList().size() > limit)
    return schema_message;
  QSet<QString> ids;
  for (const QVariant& entry : entries.toList()) {
    const QString refused = check(entry, ids);
    if (!refused.isEmpty()) return refused;
  }
  return {};
}

bool record_list::fresh_id(const QVariant& id, QSet<QString>& ids) {
  // A refused id leaves the set unchanged.
  if (!model_checks::is_text(id) || !random_id::is_valid(id.toString()) || ids.contains(id.toString())) return false;
  ids.insert(id.toString());
  return true;
}
