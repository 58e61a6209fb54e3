#pragma once
// The shape the designs library and the journal share: {"version": 1, <key>: [entry, ...]},
// each entry carrying an `id` of 32 hexadecimal digits that is unique in the list.
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>

class record_list {
 public:
  using entry_check = std::function<QString(const QVariant& entry, QSet<QString>& ids)>;

  // `schema_message` when the version is not the number 1, `key` is not a list or it holds more
  // than `limit` entries; else the first message of `check` over the entries in order (it gets
  // the ids seen so far); else "".
  static QString check(const QVariantMap& data, const QString& key, int limit, const QString& schema_message,
                       const entry_check& check);
  // True when `id` is a text of 32 hexadecimal digits not in `ids`; it is then added.
  static bool fresh_id(const QVariant& id, QSet<QString>& ids);
};
