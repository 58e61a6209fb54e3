#pragma once
// The player's science journal: every test the workshop runs, and every live studio snapshot
// the player records, becomes a JournalEntry. One JSON file (invention_files::journal(),
// normally "science_journal_v1.json"), at most LIMIT entries, oldest first. It survives the
// game reset.
//
// File (compact JSON, UTF-8, the keys of every object in alphabetical order):
//   {"version": 1, "entries": [JournalEntry, ...]}
// JournalEntry:
//   id          32 hexadecimal digits, unique (16 strong random bytes, lower case)
//   created_at  Unix time in whole seconds, finite, >= 0
//   title       at most 100 characters       hypothesis  at most 500 characters, may be empty
//   notes       at most 1500 characters, "" when recorded
//   result      the TestResult (invention_engine::evaluate) as recorded: kind, parameters (a
//               complete valid set of the kind), measurements, evidence, passed,
//               free_experiment, seconds (> 0 and at most max_duration(kind); 0 only with
//               source "live_studio_snapshot"), usually mission_id; further keys within the
//               value limits of safe_value()
//
// Saves go through backed_up_store (temporary file, one backup, a damaged file kept aside in
// ".damaged"). Each operation reads the file afresh. Class-level operations only; every
// failure is a sentence for the player.
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

class science_journal {
 public:
  // The file name in the per-user data folder (test mode uses invention_files' own).
  static const QString PATH;
  static constexpr int LIMIT = 250;
  static constexpr qint64 MAX_BYTES = 3000000;
  static constexpr int MAX_TITLE = 100;
  static constexpr int MAX_HYPOTHESIS = 500;
  static constexpr int MAX_NOTES = 1500;
  // The `source` of a live studio snapshot, the one result that may last 0 seconds.
  static const QString LIVE_SNAPSHOT;

  // Value limits of a recorded result (level 0): at most 5 levels deep; flags and null; finite
  // numbers; texts of at most 6000 characters; objects of at most 200 keys of at most 100
  // characters; arrays of at most 100 items. Anything else is refused.
  static bool safe_value(const QVariant& value, int depth = 0);
  // "" or the first failure's message.
  static QString validate(const QVariantMap& data);
  // The validated journal of that one file, or {"error": message}.
  static QVariantMap read_file(const QString& path);
  // {"version", "entries"} (+ "warning" when it came from the backup), the empty journal when
  // neither the file nor its backup exists, or {"error": message}.
  static QVariantMap load_journal(const QString& path = default_path());
  // Validates and writes the entries; "" or the message.
  static QString save(const QVariantList& entries, const QString& path = default_path());
  // Appends a new entry for the test (title and hypothesis cut to their limits) and saves; the
  // oldest entry goes when the journal would exceed LIMIT.
  // {"entry": the new entry, "oldest_removed": flag} or {"error": message}.
  static QVariantMap record(const QVariantMap& test, const QString& title, const QString& hypothesis,
                            const QString& path = default_path());
  // Sets the notes (cut to MAX_NOTES) of the entry with that id and saves; "" or the message.
  static QString update_notes(const QString& id, const QString& notes, const QString& path = default_path());
  // The workshop's comparison of two entries of the same kind: the changed conditions, the
  // numeric measurement changes and a closing caution, one per line.
  static QString compare(const QVariantMap& first, const QVariantMap& second);

  // The file of this run (invention_files::journal()).
  static QString default_path();
};
