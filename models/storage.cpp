/*
 * Turns a gear project record into tab-indented JSON and back. Writing runs check on the record,
 * encodes it and hands the text to decode_data, so the reading path has accepted the same bytes
 * before save_file::write gets them. Reading goes from save_file::read to that same decode_data,
 * which parses, runs check and measures the record as it would be written back. Each check asks
 * save_probe for a model to try the state on, and nothing is kept between calls.
 */
#include "models/storage.h"

#include "engine/core/user_data.h"
#include "models/exploration_progress.h"
#include "models/model_checks.h"
#include "models/save_file.h"
#include "models/save_probe.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QStringList>

const QString storage::PATH = QStringLiteral("vantorel_v1.json");

namespace {

const QStringList ROW_KEYS = {"time_s",         "output_rad_s",   "output_torque_nm",
                              "input_power_w", "output_power_w", "loss_w"};

bool is_map(const QVariant& v) { return v.typeId() == QMetaType::QVariantMap; }

// Checks the record. On success *restored (when given) holds the state as the probe
// serializes it after the restore.
QString check(const QVariantMap& data, QVariantMap* restored = nullptr) {
  const QVariant version = data.value("version");
  if (!model_checks::is_number(version) || version.toDouble() != 1.0 ||
      data.value("project").typeId() != QMetaType::QString || data.value("project").toString() != "gears")
    return "Unsupported save version or project.";
  // toMap() and toList() give an empty container for a value of an unrelated type, so the types
  // are tested before the conversions below. An absent key has no type and is refused here too.
  if (!is_map(data.value("simulation")) || !is_map(data.value("settings")) ||
      !is_map(data.value("progress")) || data.value("history").typeId() != QMetaType::QVariantList)
    return "Invalid save structure.";
  const QVariantList history = data.value("history").toList();
  if (history.size() > storage::MAX_HISTORY_ROWS) return "History exceeds limit.";

  const simulation_ptr probe = save_probe::make("gears");
  if (!probe) return "Unsupported save version or project.";
  const QString refused = probe->restore(data.value("simulation").toMap());
  if (!refused.isEmpty()) return refused;
  // Filled before the progress, settings and history checks, so a later refusal leaves it set; use
  // it only when the returned text is empty.
  if (restored) *restored = probe->serialize();

  const QVariantMap progress = data.value("progress").toMap();
  if (progress.size() > exploration_progress::MAX_ENTRIES) return "Progress exceeds limit.";
  if (!exploration_progress::all_flags(progress)) return "Invalid progress entry.";

  const QVariantMap settings = data.value("settings").toMap();
  if (settings.contains("time_scale") && !model_checks::in_range(settings.value("time_scale"), 0.05, 2.0))
    return "Invalid gear time scale.";

  // Starts below zero so that a first row at 0 passes the order test; the separate test against 0
  // is what refuses a first row at -0.5. Times may repeat: with probe->elapsed at 5, rows at 0, 2,
  // 2 and 5 pass, while 2 followed by 1, or a row at 5.1, is refused.
  double previous = -1.0;
  for (const QVariant& row_value : history) {
    if (!is_map(row_value)) return "Invalid measurement row.";
    const QVariantMap row = row_value.toMap();
    for (const QString& key : ROW_KEYS)
      if (!model_checks::is_finite_number(row.value(key))) return "Invalid measurement value.";
    const double t = row.value("time_s").toDouble();
    if (t < previous || t < 0.0 || t > probe->elapsed + 1e-6)
      return "Measurement times are inconsistent with saved time.";
    previous = t;
  }
  return "";
}

// Qt indents with four blanks per level; the save uses one tab per level. Line starts are
// always indentation: line breaks inside texts are escaped in JSON.
QByteArray tab_indented(const QByteArray& four_space_json) {
  QList<QByteArray> lines = four_space_json.split('\n');
  for (QByteArray& line : lines) {
    int blanks = 0;
    while (blanks < line.size() && line[blanks] == ' ') ++blanks;
    // Ten leading blanks become two tabs and two blanks: a remainder under four is kept, as is the
    // text after it.
    line = QByteArray(blanks / 4, '\t') + QByteArray(blanks % 4, ' ') + line.mid(blanks);
  }
  return lines.join('\n');
}

QByteArray encoded(const QVariantMap& data) {
  return tab_indented(QJsonDocument(QJsonObject::fromVariantMap(data)).toJson(QJsonDocument::Indented));
}

QVariantMap parse_object(const QByteArray& text, bool* ok) {
  QJsonParseError error;
  // A top-level array parses without error, so the result must also pass isObject().
  const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
  *ok = error.error == QJsonParseError::NoError && doc.isObject();
  return *ok ? doc.object().toVariantMap() : QVariantMap{};
}

} // namespace

const QString storage::NOT_DURABLE =
    "Gear workspace saved, but the system could not confirm it is safely on disk yet.";

QString storage::validate(const QVariantMap& data) { return check(data); }

QByteArray storage::encode_data(const QVariantMap& data, QString* error) {
  *error = check(data);
  if (!error->isEmpty()) return {};
  const QByteArray text = encoded(data);
  if (text.size() > MAX_BYTES) {
    *error = "Gear workspace exceeds the save size limit.";
    return {};
  }
  // What the reader will see: values JSON cannot carry come back changed or as null, and the
  // reader refuses what cannot be written back.
  const QVariantMap reread = decode_data(text);
  // decode_data never calls encode_data, so this ends after one pass. It runs check a second time,
  // now on the parsed values.
  if (reread.contains("error")) {
    *error = reread.value("error").toString();
    return {};
  }
  return text;
}

QVariantMap storage::decode_data(const QByteArray& text) {
  if (text.size() > MAX_BYTES) return {{"error", "Save is unreadable or too large."}};
  bool parsed = false;
  const QVariantMap data = parse_object(text, &parsed);
  if (!parsed) return {{"error", "Invalid JSON save."}};
  QVariantMap restored;
  const QString invalid = check(data, &restored);
  if (!invalid.isEmpty()) return {{"error", invalid}};
  // A compact file grows by its line breaks and tabs here, so one just under MAX_BYTES can fail
  // this test after passing the first. The restored state serves only to measure; the caller gets
  // data as parsed.
  QVariantMap written_back = data;
  written_back.insert("simulation", restored);
  if (encoded(written_back).size() > MAX_BYTES)
    return {{"error", "Save is unreadable or too large."}};
  return data;
}

QString storage::write_data(const QVariantMap& data) {
  QString refused;
  const QByteArray text = encode_data(data, &refused);
  if (!refused.isEmpty()) return refused;

  const save_file::write_outcome outcome = save_file::write(user_data::path(PATH), text);
  switch (outcome.status) {
    case save_file::write_status::ok:
      return "";
    case save_file::write_status::not_durable:
      return NOT_DURABLE;
    case save_file::write_status::cannot_write:
      return "Cannot write local save.";
    case save_file::write_status::cannot_replace:
      return "Cannot replace save: " + QString::number(outcome.error_code);
  }
  // Reached only if status holds none of the listed values, so an unknown outcome counts as a
  // failure.
  return "Cannot write local save.";
}

QVariantMap storage::read_data() {
  const save_file::read_outcome file = save_file::read(user_data::path(PATH), MAX_BYTES);
  switch (file.status) {
    case save_file::read_status::ok:
      break;
    case save_file::read_status::missing:
      return {{"error", "No local save yet."}};
    case save_file::read_status::unreadable:
    case save_file::read_status::too_large:
      return {{"error", "Save is unreadable or too large."}};
  }
  return decode_data(file.data);
}
