/*
 * Holds one mission ledger as a plain QVariantMap: some functions change the map in memory, others
 * move it to and from the file. award(), fail() and merge() never touch the disk, so a change
 * lasts only once save() or retry_save() has run. valid() guards both directions, because parse()
 * applies it to the bytes read and save() applies it before encoding. Load failures come back
 * inside the map under "error", so a caller must test for that key before it treats the result as
 * a ledger.
 */
#include "inventions/mission_progress.h"

#include "engine/core/atomic_store.h"
#include "engine/core/text_format.h"
#include "inventions/invention_engine.h"
#include "inventions/invention_files.h"
#include "models/model_checks.h"
#include "models/save_file.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantList>

#include <algorithm>

const QString mission_progress::PATH = QString::fromLatin1(invention_files::LEDGER);
const QString mission_progress::CANNOT_READ = QStringLiteral("Could not read mission progress.");
const QString mission_progress::DAMAGED = QStringLiteral("Mission progress is damaged; it was not overwritten.");

namespace {

bool is_map(const QVariant& v) { return v.typeId() == QMetaType::QVariantMap; }
bool is_list(const QVariant& v) { return v.typeId() == QMetaType::QVariantList; }

// An id the catalogue does not know makes the whole ledger invalid, not just its entry. Dropping
// or renaming a mission therefore makes files that mention it read as damaged.
bool known_mission(const QVariant& id) {
  return model_checks::is_text(id) && !invention_engine::mission(id.toString()).is_empty();
}

bool valid_attempt(const QVariant& value) {
  if (!is_map(value)) return false;
  const QVariantMap attempt = value.toMap();
  return model_checks::is_text(attempt.value("id")) && model_checks::is_text(attempt.value("reason")) &&
         model_checks::is_flag(attempt.value("resolved")) && known_mission(attempt.value("id")) &&
         text_format::length(attempt.value("reason").toString()) <= mission_progress::MAX_REASON;
}

// The ledger in `data`, or {"error": DAMAGED}.
QVariantMap parse(const QByteArray& data) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
  // Well-formed JSON is not enough: a top-level array parses without error and is refused here, as
  // is an empty file.
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return {{"error", mission_progress::DAMAGED}};
  const QVariantMap record = doc.object().toVariantMap();
  if (!mission_progress::valid(record)) return {{"error", mission_progress::DAMAGED}};
  return record;
}

QByteArray encode(const QVariantMap& data) {
  return QJsonDocument(QJsonObject::fromVariantMap(data)).toJson(QJsonDocument::Compact);
}

// The cap keeps the sum inside the range valid() accepts: 999980 + 60 gives 1000000, not 1000060.
double count_after(const QVariant& value, double added) {
  return std::min(value.toDouble() + added, mission_progress::MAX_COUNT);
}

// Marks every attempt of the mission, not just the latest. The list and each attempt are copies,
// so the changed map goes back into the list and the list back into `data`; without both steps the
// change is lost.
void resolve_attempts(QVariantMap& data, const QString& id) {
  QVariantList attempts = data.value("attempts").toList();
  for (QVariant& value : attempts) {
    QVariantMap attempt = value.toMap();
    if (attempt.value("id").toString() != id) continue;
    attempt.insert("resolved", true);
    value = attempt;
  }
  data.insert("attempts", attempts);
}

// Drops from the front, where the oldest attempt stands: a 201st entry pushes out the first and
// leaves 200.
void append_attempt(QVariantList& attempts, const QVariant& attempt) {
  attempts << attempt;
  while (attempts.size() > mission_progress::MAX_ATTEMPTS) attempts.removeFirst();
}

}  // namespace

QString mission_progress::default_path() { return invention_files::ledger(); }

QVariantMap mission_progress::fresh() {
  return {{"version", 1},
          {"points", 0},
          {"streak", 0},
          {"completed", QVariantMap()},
          {"attempts", QVariantList()},
          {"active", QVariantMap()}};
}

bool mission_progress::valid(const QVariantMap& data) {
  const QVariant version = data.value("version");
  // The version is compared as a number, so 1 and 1.0 both pass. There is no conversion from other
  // versions; such a ledger is invalid.
  if (!model_checks::is_number(version) || version.toDouble() != 1.0 || !is_map(data.value("completed")) ||
      !is_list(data.value("attempts")) || !is_map(data.value("active")))
    return false;
  const QVariantList attempts = data.value("attempts").toList();
  if (attempts.size() > MAX_ATTEMPTS) return false;
  if (!model_checks::in_range(data.value("points"), 0.0, MAX_COUNT) ||
      !model_checks::in_range(data.value("streak"), 0.0, MAX_COUNT))
    return false;
  const QVariantMap completed = data.value("completed").toMap();
  for (auto it = completed.cbegin(); it != completed.cend(); ++it)
    if (!known_mission(it.key()) || !model_checks::is_flag(it.value())) return false;
  if (!std::all_of(attempts.cbegin(), attempts.cend(), valid_attempt)) return false;
  const QVariantMap active = data.value("active").toMap();
  // An empty map means no mission is running. Otherwise both the id and the remaining time must
  // hold, or the whole ledger is refused.
  return active.isEmpty() ||
         (known_mission(active.value("id")) && model_checks::in_range(active.value("remaining"), 0.0, MAX_REMAINING));
}

QVariantMap mission_progress::load_data(const QString& path) {
  const save_file::read_outcome file = save_file::read(path, MAX_BYTES);
  switch (file.status) {
    case save_file::read_status::ok:
      return parse(file.data);
    // A missing file is the normal first start, not an error, so the caller gets a usable record
    // and cannot tell it from a stored fresh one.
    case save_file::read_status::missing:
      return fresh();
    case save_file::read_status::unreadable:
    case save_file::read_status::too_large:
      break;
  }
  return {{"error", CANNOT_READ}};
}

bool mission_progress::save(const QVariantMap& data, const QString& path) {
  // This also stops an {"error": ...} map from load_data() being written as a ledger, since it has
  // no version.
  if (!valid(data)) return false;
  const QByteArray text = encode(data);
  // A file the reader would refuse is never written: extra keys can make it too large, and
  // values JSON cannot carry would come back changed.
  if (text.size() > MAX_BYTES || parse(text).contains("error")) return false;
  atomic_store::write_options options;
  options.keep_damaged = true;
  options.max_bytes = MAX_BYTES;
  // The store expects a text that is empty for good bytes. An accepted ledger has no "error" key,
  // so the lookup yields an empty string; otherwise the message itself is returned.
  options.is_good = [](const QByteArray& bytes) { return parse(bytes).value("error").toString(); };
  return atomic_store::write_with(path, text, options).ok();
}

// The mission id is taken from `active` before that is emptied. A second call in a row finds no
// active mission and so records nothing twice. Cutting the reason matters because one overlong
// reason would make valid() refuse the whole ledger.
void mission_progress::fail(QVariantMap& data, const QString& reason) {
  const QVariantMap active = data.value("active").toMap();
  if (active.isEmpty()) return;
  QVariantList attempts = data.value("attempts").toList();
  append_attempt(attempts, QVariantMap{{"id", active.value("id").toString()},
                                       {"reason", text_format::left(reason, MAX_REASON)},
                                       {"resolved", false}});
  data.insert("attempts", attempts);
  data.insert("active", QVariantMap());
  data.insert("streak", 0);
}

// The id must be a known mission, since an unknown key in `completed` makes the next save() fail.
// Example: with 120 points and streak 2, a first completion gives 180 points, streak 3 and returns
// 60; a replay then leaves 180 points, gives streak 4 and returns 0.
int mission_progress::award(QVariantMap& data, const QString& id) {
  QVariantMap completed = data.value("completed").toMap();
  // Must be read before the id is inserted below, or no completion would count as the first.
  const bool first = !model_checks::flag_set(completed, id);
  const int amount = first ? AWARD_POINTS : 0;
  if (first) data.insert("points", count_after(data.value("points"), AWARD_POINTS));
  completed.insert(id, true);
  data.insert("completed", completed);
  data.insert("streak", count_after(data.value("streak"), 1.0));
  resolve_attempts(data, id);
  data.insert("active", QVariantMap());
  return amount;
}

// Example: the file has mission A done, 600 points and streak 4; the session did A and B without a
// failure and has streak 2. A earns nothing again, B adds 60, so the result is 660 points and
// streak 6. With a failed attempt in the session the streak would be 2. The session's own points
// are not read; they are worked out again from its completions.
QVariantMap mission_progress::merge(const QVariantMap& on_disk, const QVariantMap& session) {
  QVariantMap out = on_disk;
  QVariantList attempts = out.value("attempts").toList();
  const QVariantList session_attempts = session.value("attempts").toList();
  // Appended before the completions are handled, so that resolve_attempts() below reaches the
  // session's failures as well as the file's.
  for (const QVariant& attempt : session_attempts) append_attempt(attempts, attempt);
  out.insert("attempts", attempts);

  const QVariantMap session_completed = session.value("completed").toMap();
  QVariantMap completed = out.value("completed").toMap();
  for (const mission_definition& task : invention_engine::MISSIONS) {
    if (!model_checks::flag_set(session_completed, task.id)) continue;
    if (!model_checks::flag_set(completed, task.id))
      out.insert("points", count_after(out.value("points"), AWARD_POINTS));
    completed.insert(task.id, true);
    resolve_attempts(out, task.id);
  }
  out.insert("completed", completed);

  // A session without a failure continued the file's streak; after one, its own streak counts.
  if (session_attempts.isEmpty())
    out.insert("streak", count_after(out.value("streak"), session.value("streak").toDouble()));
  else
    out.insert("streak", session.value("streak"));
  // The session's state wins even when it is empty, so a mission left running in the file is
  // dropped.
  out.insert("active", session.value("active").toMap());
  return out;
}

bool mission_progress::retry_save(QVariantMap& memory, bool session_started_fresh, const QString& path) {
  const QVariantMap on_disk = load_data(path);
  // When the file has gone missing, load_data() returns a fresh record and the merge simply lays
  // the session over it. When reading fails again, `memory` stays as it is and is saved unmerged.
  if (session_started_fresh && !on_disk.contains("error")) memory = merge(on_disk, memory);
  return save(memory, path);
}
