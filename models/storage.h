#pragma once
// The gear lab's project save, GearProjectSave, file PATH in the per-user data folder, JSON
// indented with one tab per level:
//
//   {"version": 1, "project": "gears", "simulation": the gear model's ModelState,
//    "history": [gear measurement records] (at most 600),
//    "settings": {"light_theme": flag, "time_scale": 0.05..2 (optional)},
//    "progress": ExplorationProgress (at most 10,000 entries)}
//
// Validated completely, including a trial restore of the state into a fresh gear model, before
// writing and again after reading. A writer never reports success for a file its own reader
// would refuse (the record is checked after the JSON round trip and against the reader's size
// cap). A refused write leaves the previous file as it was. A reader accepts only what the
// writer can write back: a record whose written form (the state as the gear model serializes
// it after the restore) is over the cap is refused even when the file itself is under it.
//
// Class-level functions only; every failure is a sentence fit for the toast, "" means success.
#include <QString>
#include <QVariantMap>

class storage {
 public:
  // File name of the save inside the per-user data folder.
  static const QString PATH;
  static constexpr qint64 MAX_BYTES = 2000000;
  static constexpr int MAX_HISTORY_ROWS = 600;

  // Validates and writes a GearProjectSave. "" on success. When the new file is in place but
  // the system could not confirm it is on disk, the message says so (NOT_DURABLE).
  static QString write_data(const QVariantMap& data);
  // The GearProjectSave record, or {"error": text}.
  static QVariantMap read_data();

  // The file contents write_data would write, after all its checks; on a refusal an empty text
  // and the message in *error.
  static QByteArray encode_data(const QVariantMap& data, QString* error);
  // What read_data makes of a file's contents (the size cap included).
  static QVariantMap decode_data(const QByteArray& text);

  // write_data's message for a save that replaced the file without being made durable.
  static const QString NOT_DURABLE;
  // "" when `data` is a valid GearProjectSave.
  static QString validate(const QVariantMap& data);
};
