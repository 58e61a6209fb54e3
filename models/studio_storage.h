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
// A reader accepts only what the writer can write back: a record whose compact JSON, with the
// state as the model serializes it after the restore, is over the cap is refused even when
// the file itself is under it (a file with short number forms such as "1e9" grows when
// written again), so "Save studio" after "Load studio" never fails for size.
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
  // When the new file is in place but the system could not confirm it is on disk, the
  // message says so (NOT_DURABLE).
  static QString write_state(const QString& id, const QVariantMap& state,
                             const QVariantList& history = {}, const QVariantMap& ui = {});
  // The StudioSave record of the studio, or {"error": text}.
  static QVariantMap read_state(const QString& id);

  // The file contents write_state would write, after all its checks; on a refusal an empty
  // text and the message in *error.
  static QByteArray encode_state(const QString& id, const QVariantMap& state,
                                 const QVariantList& history, const QVariantMap& ui,
                                 QString* error);
  // What read_state makes of a file's contents (the size cap included).
  static QVariantMap decode_state(const QString& id, const QByteArray& text);

  // write_state's message for a save that replaced the file without being made durable.
  static const QString NOT_DURABLE;
  // "" when `data` is a valid StudioSave.
  static QString validate(const QVariantMap& data);
};
