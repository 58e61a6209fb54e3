#pragma once
// Per-studio save files ("Save studio" / "Load studio"): one StudioSave per studio in the
// per-user data folder, named "studio_<id>_v1.json", compact JSON:
//
//   {"version": 1, "id": studio id, "state": the model's ModelState,
//    "history": [[time_s, value], ...] (at most 600 rows, may be absent),
//    "ui": {"time_scale", "orbit_days_per_second", "progress"} (each optional, may be absent)}
//
// A record is validated completely, including a trial restore of its state into a fresh model
// of that studio (the probe), before it is written and again after it is read. A writer never
// reports success for a file its own reader would refuse: the record is also checked as the
// reader will see it (after the JSON round trip) and against the reader's size cap. A refused
// write leaves the previous file as it was; nothing is ever half-written.
//
// Class-level functions only; every failure is a sentence fit for the toast, "" means success.
#include <QMap>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class studio_storage {
 public:
  // Studio id -> the model class that runs it. The gear lab, the robot arm and the biology lab
  // have no studio save.
  static const QMap<QString, QString> MODELS;
  // Largest file the reader accepts, in bytes.
  static constexpr qint64 MAX_BYTES = 2000000;
  static constexpr int MAX_HISTORY_ROWS = 600;

  // "studio_" + id + "_v1.json" (inside the per-user data folder).
  static QString file_name(const QString& id);

  // Builds {version 1, id, state, history, ui}, validates it and writes it. "" on success.
  static QString write_state(const QString& id, const QVariantMap& state,
                             const QVariantList& history = {}, const QVariantMap& ui = {});
  // The StudioSave record of the studio, or {"error": text}.
  static QVariantMap read_state(const QString& id);
  // "" when `data` is a valid StudioSave.
  static QString validate(const QVariantMap& data);
};
