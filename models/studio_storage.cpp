/*
 * Checks, writes and reads one JSON save per studio, with the id choosing both the file name and
 * the model that tries out the state. write_state goes through encode_state, which checks the
 * record, makes compact JSON of it and passes that text to decode_state, so a file is written only
 * when the reading path has accepted the same bytes. read_state loads the file and ends in that
 * same decode_state. Both refuse an id that is not in MODELS before they build a file path.
 */
#include "models/studio_storage.h"

#include "engine/core/user_data.h"
#include "models/exploration_progress.h"
#include "models/model_checks.h"
#include "models/save_file.h"
#include "models/save_probe.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

const QMap<QString, QString> studio_storage::MODELS = {
    {"aeronautics", "aeronautics_model"}, {"earth_science", "earth_science_model"},
    {"plants", "plant_model"},            {"gravity", "gravity_model"},
    {"solar", "solar_model"},             {"orbits", "orbit_model"},
    {"heart", "heart_visual_model"},      {"molecules", "molecule_data"},
    {"circuit", "circuit_model"},
};

namespace {

using model_checks::is_finite_number;

bool is_one(const QVariant& v) { return model_checks::is_number(v) && v.toDouble() == 1.0; }

// Checks the record as it is, without the JSON round trip. On success *restored (when given)
// holds the state as the probe serializes it after the restore.
QString check(const QVariantMap& data, QVariantMap* restored = nullptr) {
  const QVariant id = data.value("id");
  if (!is_one(data.value("version")) || !model_checks::is_text(id) ||
      !studio_storage::MODELS.contains(id.toString()) ||
      data.value("state").typeId() != QMetaType::QVariantMap)
    return "Invalid studio save schema.";
  const QVariantMap state = data.value("state").toMap();

  // The probe: a refused state never reaches the model in use.
  const simulation_ptr probe = save_probe::make(id.toString());
  if (!probe) return "Invalid studio save schema.";
  const QString refused = probe->load_state(state);
  if (!refused.isEmpty()) return refused;
  // Set before history and ui are checked, so it counts only when the returned text is empty.
  if (restored) *restored = probe->serialize_state();

  // The default stands in only for an absent key. A key that is present with another type, null
  // included, keeps its value and fails the type test.
  const QVariant history = data.value("history", QVariantList{});
  if (history.typeId() != QMetaType::QVariantList ||
      history.toList().size() > studio_storage::MAX_HISTORY_ROWS)
    return "Invalid studio history.";
  // The limit for the rows is the time written in the state itself; an absent elapsed_s would read
  // as 0 here.
  const double saved_time = state.value("elapsed_s").toDouble();
  // Negative times are refused before the order test, so -1 never rejects a first row. Equal times
  // pass: with 12 s saved, rows at 0, 4, 4 and 12 are accepted, while a step back from 4 to 3 or a
  // row at 12.1 is not.
  double previous = -1.0;
  for (const QVariant& row_value : history.toList()) {
    if (row_value.typeId() != QMetaType::QVariantList || row_value.toList().size() != 2)
      return "History rows require time and measured value.";
    const QVariantList row = row_value.toList();
    for (const QVariant& v : row)
      if (!is_finite_number(v) || v.toDouble() < 0.0) return "Invalid history value.";
    const double t = row[0].toDouble();
    if (t < previous || t > saved_time + 1e-6)
      return "History timestamps are not consistent with saved time.";
    previous = t;
  }

  const QVariant ui_value = data.value("ui", QVariantMap{});
  if (ui_value.typeId() != QMetaType::QVariantMap) return "Invalid studio preferences.";
  const QVariantMap ui = ui_value.toMap();
  // A time_scale of 60 passes for solar and is refused for the other studios. The orbit rate below
  // is checked for whichever studio carries it.
  const double time_scale_max = id.toString() == "solar" ? 120.0 : 2.0;
  if (ui.contains("time_scale") && !model_checks::in_range(ui.value("time_scale"), 0.1, time_scale_max))
    return "Invalid saved time scale.";
  if (ui.contains("orbit_days_per_second") &&
      !model_checks::in_range(ui.value("orbit_days_per_second"), 0.1, 5000.0))
    return "Invalid saved time scale.";
  const QVariant progress = ui.value("progress", QVariantMap{});
  if (progress.typeId() != QMetaType::QVariantMap ||
      progress.toMap().size() > exploration_progress::MAX_ENTRIES)
    return "Invalid exploration progress.";
  if (!exploration_progress::all_flags(progress.toMap()))
    return "Invalid exploration progress value.";
  return "";
}

// Shared by the writer and by the size test on reading, so the size measured there is that of the
// bytes a later save would hold.
QByteArray compact(const QVariantMap& data) {
  return QJsonDocument(QJsonObject::fromVariantMap(data)).toJson(QJsonDocument::Compact);
}

// The record as the studio host writes it back after loading it.
QVariantMap written_back(QVariantMap data, const QVariantMap& restored_state) {
  data.insert("state", restored_state);
  return data;
}

QVariantMap parse_object(const QByteArray& text, bool* ok) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
  *ok = error.error == QJsonParseError::NoError && doc.isObject();
  return *ok ? doc.object().toVariantMap() : QVariantMap{};
}

} // namespace

const QString studio_storage::NOT_DURABLE =
    "Studio state saved, but the system could not confirm it is safely on disk yet.";

QString studio_storage::file_name(const QString& id) { return "studio_" + id + "_v1.json"; }

QString studio_storage::validate(const QVariantMap& data) { return check(data); }

QByteArray studio_storage::encode_state(const QString& id, const QVariantMap& state,
                                        const QVariantList& history, const QVariantMap& ui,
                                        QString* error) {
  // history and ui are put in even when empty, so a written file has all five keys.
  const QVariantMap data = {
      {"version", 1}, {"id", id}, {"state", state}, {"history", history}, {"ui", ui}};
  *error = check(data);
  if (!error->isEmpty()) return {};

  const QByteArray text = compact(data);
  if (text.size() > MAX_BYTES) {
    *error = "Studio save exceeds size limit.";
    return {};
  }
  // What the reader will see: values JSON cannot carry come back changed or as null, and the
  // reader refuses what cannot be written back.
  const QVariantMap reread = decode_state(id, text);
  if (reread.contains("error")) {
    *error = reread.value("error").toString();
    return {};
  }
  return text;
}

QVariantMap studio_storage::decode_state(const QString& id, const QByteArray& text) {
  if (!MODELS.contains(id)) return {{"error", "Unknown studio."}};
  if (text.size() > MAX_BYTES) return {{"error", "Studio save exceeds size limit."}};
  bool parsed = false;
  const QVariantMap data = parse_object(text, &parsed);
  // A solar record found under the heart studio's file name stops here. check alone could accept
  // it, because it picks the model by the id inside the record.
  if (!parsed || data.value("id").typeId() != QMetaType::QString || data.value("id").toString() != id)
    return {{"error", "Invalid studio save."}};
  QVariantMap restored;
  const QString invalid = check(data, &restored);
  if (!invalid.isEmpty()) return {{"error", invalid}};
  // The state is measured as the probe serialized it, but data is returned as parsed, so the
  // caller still has to load the state into its own model.
  if (compact(written_back(data, restored)).size() > MAX_BYTES)
    return {{"error", "Studio save exceeds size limit."}};
  return data;
}

QString studio_storage::write_state(const QString& id, const QVariantMap& state,
                                    const QVariantList& history, const QVariantMap& ui) {
  QString refused;
  // Must come before file_name, which joins whatever id it is given; encode_state refuses an id
  // that is not in MODELS.
  const QByteArray text = encode_state(id, state, history, ui, &refused);
  if (!refused.isEmpty()) return refused;

  const save_file::write_outcome outcome = save_file::write(user_data::path(file_name(id)), text);
  switch (outcome.status) {
    case save_file::write_status::ok:
      return "";
    case save_file::write_status::not_durable:
      return NOT_DURABLE;
    case save_file::write_status::cannot_write:
      return "Cannot write studio save.";
    case save_file::write_status::cannot_replace:
      return "Cannot replace studio save.";
  }
  return "Cannot write studio save.";
}

QVariantMap studio_storage::read_state(const QString& id) {
  // Tested before the id becomes part of a path; decode_state repeats the test because it can be
  // called on its own.
  if (!MODELS.contains(id)) return {{"error", "Unknown studio."}};
  const save_file::read_outcome file = save_file::read(user_data::path(file_name(id)), MAX_BYTES);
  switch (file.status) {
    case save_file::read_status::ok:
      break;
    case save_file::read_status::missing:
    // A file that exists but cannot be read gives the same message as one that was never saved.
    case save_file::read_status::unreadable:
      return {{"error", "No local save for this studio."}};
    case save_file::read_status::too_large:
      return {{"error", "Studio save exceeds size limit."}};
  }
  return decode_state(id, file.data);
}
