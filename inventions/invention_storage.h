#pragma once
// The player's saved inventions: one JSON file (invention_files::designs(), normally
// "inventions_v1.json") holding at most LIMIT designs of any kind. It survives the game reset.
//
// File (compact JSON, UTF-8):
//   {"version": 1, "designs": [InventionDesign, ...]}   callers' order; new designs at the end
// InventionDesign:
//   id            32 hexadecimal digits, unique (new designs: 16 strong random bytes, lower case)
//   name          1-64 characters, not blank; stored trimmed
//   kind          an invention kind
//   parameters    a complete set of that kind (invention_engine::validate_parameters)
//   test_seconds  optional; > 0 and at most max_duration(kind); users take 60 when missing
//   layout        optional, solar only: {"panel", "controller", "battery", "load"}, each
//                 [x, z, yaw] with |x| <= 4.5 m, |z| <= 2.8 m, |yaw| <= pi + 0.001 rad
//   any other key is kept as it is (the playground's draft adds "draft_name")
//
// Every read is validated completely and every save before anything is written; saves go
// through backed_up_store (temporary file, one backup, a damaged file kept aside in
// ".damaged"). Class-level operations only; every failure is a sentence for the player.
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class invention_storage {
 public:
  // The file name in the per-user data folder (test mode uses invention_files' own).
  static const QString PATH;
  static constexpr int LIMIT = 100;
  static constexpr qint64 MAX_BYTES = 1000000;
  static constexpr int MAX_NAME_LENGTH = 64;
  static constexpr double LAYOUT_X_M = 4.5;
  static constexpr double LAYOUT_Z_M = 2.8;

  // "" when `data` is a complete valid library record, else the first failure's message.
  static QString validate(const QVariantMap& data);
  // The validated library of that one file, or {"error": message}.
  static QVariantMap read_file(const QString& path);
  // The library to use: {"version", "designs"} (+ "warning" when it came from the backup), the
  // empty library when neither the file nor its backup exists, or {"error": message}.
  static QVariantMap load_library(const QString& path = default_path());
  // Validates and writes the library; "" on success, else the message.
  static QString save_library(const QVariantList& designs, const QString& path = default_path());
  // A fresh design record: a new id, the trimmed name, the kind, a copy of the parameters and
  // the duration. Not validated here; save_library does that.
  static QVariantMap new_design(const QString& name, const QString& kind, const QVariantMap& parameters,
                                double test_seconds = 60.0);

  // The file of this run (invention_files::designs()).
  static QString default_path();
};
