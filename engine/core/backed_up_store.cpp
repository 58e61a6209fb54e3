/*
 * Turns records into compact JSON and back, and decides whether a file or its ".bak" copy is
 * believed. Loading and saving both judge contents with parse(), so they agree on what a good file
 * is. A failure travels as a record with an "error" key, which callers look for first. save()
 * finishes its checks before atomic_store::write_with() touches the disk, then turns the failed
 * step into the store's sentence.
 */
#include "engine/core/backed_up_store.h"

#include "engine/core/atomic_store.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <utility>

backed_up_store::backed_up_store(messages texts, qint64 max_bytes, record_check check)
    : texts_(std::move(texts)), max_bytes_(max_bytes), check_(std::move(check)) {}

QByteArray backed_up_store::encode(const QVariantMap& record) {
  return QJsonDocument(QJsonObject::fromVariantMap(record)).toJson(QJsonDocument::Compact);
}

// Success and failure share one return type, so "error" is a reserved top-level key: a record
// holding it would be taken for a failure.
QVariantMap backed_up_store::parse(const QByteArray& data) const {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return {{"error", texts_.bad_json}};
  const QVariantMap record = doc.object().toVariantMap();
  const QString refused = check_(record);
  if (!refused.isEmpty()) return {{"error", refused}};
  return record;
}

QVariantMap backed_up_store::read_one(const QString& path, QByteArray* contents) const {
  const QFileInfo info(path);
  QFile file(path);
  if (!info.isFile() || info.size() > max_bytes_ || !file.open(QIODevice::ReadOnly))
    return {{"error", texts_.cannot_read}};
  const QByteArray data = file.read(max_bytes_ + 1);  // a file that grew meanwhile is still caught
  if (data.size() > max_bytes_) return {{"error", texts_.cannot_read}};
  QVariantMap record = parse(data);
  // `contents` is written only for a good file. save() counts on that: if it stays empty there was
  // no good current file, since empty bytes never parse.
  if (contents && !record.contains("error")) *contents = data;
  return record;
}

QVariantMap backed_up_store::read_file(const QString& path) const { return read_one(path, nullptr); }

QVariantMap backed_up_store::load(const QString& path, const QVariantMap& empty_record) const {
  const QString backup = path + QStringLiteral(".bak");
  if (!QFileInfo::exists(path) && !QFileInfo::exists(backup)) return empty_record;
  const QVariantMap main_record = read_file(path);
  if (!main_record.contains("error")) return main_record;
  QVariantMap backup_record = read_file(backup);
  if (backup_record.contains("error")) return main_record;
  backup_record.insert("warning", texts_.recovered);
  return backup_record;
}

QString backed_up_store::save(const QVariantMap& record, const QString& path) const {
  QString refused = check_(record);
  if (!refused.isEmpty()) return refused;
  const QByteArray data = encode(record);
  if (data.size() > max_bytes_) return texts_.too_large;
  // What a reader will see: values JSON cannot carry come back changed or as null.
  const QVariantMap reread = parse(data);
  if (reread.contains("error")) return reread.value("error").toString();

  // The current file is judged once: the write below asks again about the same bytes.
  QByteArray current;  // the current file's contents when it is good
  // A missing current file skips this test. A damaged one gets past it only while the backup is
  // good, and the write then moves it to ".damaged".
  if (QFileInfo::exists(path) && read_one(path, &current).contains("error") &&
      read_file(path + QStringLiteral(".bak")).contains("error"))
    return texts_.corrupt;

  atomic_store::write_options options;
  options.keep_backup = true;
  options.keep_damaged = true;
  options.max_bytes = max_bytes_;
  // Equal bytes skip a second parse; a file that changed since read_one() is judged afresh.
  options.is_good = [this, &current](const QByteArray& bytes) {
    if (!current.isEmpty() && bytes == current) return QString();
    return parse(bytes).value("error").toString();
  };
  switch (atomic_store::write_with(path, data, options).failed) {
    case atomic_store::write_step::none:
      return {};
    case atomic_store::write_step::folder:
    case atomic_store::write_step::temporary:
    case atomic_store::write_step::flush:
      return texts_.cannot_write;
    case atomic_store::write_step::damaged_aside:
      return texts_.cannot_set_aside;
    case atomic_store::write_step::backup:
      return texts_.cannot_back_up;
    // A failed folder sync is reported as a failure here, unlike in atomic_store::write(),
    // although the new file is already in place.
    case atomic_store::write_step::replace:
    case atomic_store::write_step::sync:
      return texts_.cannot_finish;
  }
  return texts_.cannot_finish;
}
