#pragma once
// The invention catalogue: the twelve invention kinds (each one parameter set of one studio
// model), the thirteen guided missions, and the operations every user of the inventions area
// calls: look missions up, build default and starter sets, check a set, the longest test of a
// kind, and run a test (`evaluate`).
//
// Class-level tables and functions, no state, no files. The tables are the union of this
// class's rows (solar, circuit, gears and the first four missions) and invention_extensions'
// rows after them. Every operation creates fresh model instances of its own (through
// invention_models), so the controller's studio models, the playground and the journal are never
// touched. Nothing fails loudly: unknown kinds and ids give empty records or a message.
//
// The tables are built when the program starts; read them from functions, not from the
// initialisers of other statics.
//
//   const QVariantMap r = invention_engine::evaluate("gears", set, "gear_drive", 10.0);
//   if (r.contains("error")) toast(r["error"].toString()); else show(r["evidence"].toString());
#include "inventions/invention_kind.h"
#include "inventions/mission_definition.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class invention_engine {
 public:
  // The twelve kinds in their fixed order: solar, circuit, gears, gravity, orbits, plants,
  // robotics, aeronautics, earth_science, heart, molecules, galaxy. Every list of kinds (the
  // workshop's kind list, ...) follows it; the maps below are keyed by these ids.
  static const QStringList KINDS;
  // kind -> model class name ("solar_model", ..., "galaxy_experiment_model").
  static const QMap<QString, QString> MODELS;
  // kind -> title ("Solar power system", ...).
  static const QMap<QString, QString> TITLES;
  // kind -> the Science page text: the formulas, then the model's limits.
  static const QMap<QString, QString> FORMULAS;
  // kind -> numeric fields in display order (orbits and molecules: empty lists).
  static const QMap<QString, QList<invention_kind::field>> FIELDS;
  // kind -> on/off keys; rows for solar, circuit and gears only.
  static const QMap<QString, QStringList> BOOLS;
  // kind -> choice keys with their values; rows for solar, circuit, gears (empty), molecules
  // and galaxy only.
  static const QMap<QString, QList<invention_kind::choice>> ENUMS;
  // The thirteen missions in path order (each unlocks when all earlier ones are completed).
  static const QList<mission_definition> MISSIONS;

  // Test durations: 60 s unless asked otherwise; at most one day, for orbits a thousand mean
  // Earth years (1000 x 365.256 x 86,400 s).
  static constexpr double DEFAULT_TEST_SECONDS = 60.0;
  static constexpr double MAX_DURATION_S = 86400.0;
  static constexpr double MAX_ORBITS_DURATION_S = 1000.0 * 365.256 * 86400.0;

  // The messages of the checks, as shown to the player.
  static const QString UNSUPPORTED_KIND;    // "Unsupported invention type."
  static const QString NOT_AVAILABLE;       // the kind's model is not built into this game yet
  static const QString WRONG_KEY_COUNT;     // "The design must contain exactly ..."
  static const QString UNKNOWN_KEY;         // "Unknown design parameter."
  static const QString BAD_DURATION;        // "Choose a positive duration within ..."
  static const QString OTHER_MISSION_KIND;  // "This mission uses another experiment type."

  // Lookups with the empty fallback the tables' users need.
  static bool is_kind(const QString& kind);
  static QList<invention_kind::field> fields(const QString& kind);
  static QStringList bools(const QString& kind);
  static QList<invention_kind::choice> enums(const QString& kind);

  // The first mission with that id, the table's own row; the empty definition when there is none.
  static const mission_definition& mission(const QString& id);
  // A copy of a fresh model's parameters; {} for an unknown kind, an unavailable model and
  // "orbits".
  static QVariantMap defaults(const QString& kind);
  // defaults(mission kind) overwritten by the mission's starter values, then by its fixed
  // values; {} for an unknown mission.
  static QVariantMap starter(const QString& id);
  // "" when `parameters` is a complete, valid set of the kind, else the first failure: an
  // unknown kind, a model not available, a different number of keys, a foreign key, then the
  // model's own validation message.
  static QString validate_parameters(const QString& kind, const QVariantMap& parameters);
  // The key checks of validate_parameters alone (everything but the model's value checks).
  static QString check_keys(const QString& kind, const QVariantMap& parameters);
  // The longest test of a kind in model seconds (MAX_DURATION_S for any kind but orbits).
  static double max_duration(const QString& kind);

  // Runs a test. Checks, in order: the candidate's keys; the duration (finite, > 0, at most
  // max_duration, also when a mission replaces it); the mission (it must exist and be of this
  // kind); then writes the mission's fixed values over a copy of the candidate, takes the
  // mission's duration unless it lets the player choose, validates the values of that set
  // and applies the mission's limits. A fresh model is configured with the set and stepped
  // once by the whole duration.
  //
  // The TestResult: {"kind", "mission_id" ("" for a free experiment), "passed" (the mission's
  // rule; always false without a mission), "free_experiment", "seconds" (the duration run),
  // "measurements" (plus `water_litres` in "irrigation" and `target_error_m` in every robotics
  // test), "evidence" (lines joined with line breaks), "parameters" (the set tested)};
  // or {"error": message} and nothing else.
  static QVariantMap evaluate(const QString& kind, const QVariantMap& candidate,
                              const QString& mission_id = QString(),
                              double seconds = DEFAULT_TEST_SECONDS);
};
