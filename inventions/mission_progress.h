#pragma once
// The player's progress through the guided missions (MissionLedger), its file and the two
// rules that change it. The guided missions controller owns the record in memory; everything
// else reads it there.
//
// MissionLedger (one JSON object, compact, keys in alphabetical order; no backup copy):
//   version    the number 1
//   points     research points, finite, 0..MAX_COUNT (60 per first completion)
//   streak     completions since the last failure, finite, 0..MAX_COUNT
//   completed  {mission id: flag}; every key a known mission
//   attempts   failed attempts, oldest first, at most MAX_ATTEMPTS:
//              {"id": known mission, "reason": at most 500 characters, "resolved": flag}
//   active     {} or {"id": known mission, "remaining": 0..900 (900 when started; no countdown)}
//   extra keys anywhere are kept and written back
//
// Saving writes "<path>.tmp" and renames it over the file in one step. A file that is there
// but cannot be read or is damaged is never overwritten: it is moved to "<path>.damaged"
// first, so a fresh record written over it (a retry, a game reset) never destroys it.
// Class-level operations only.
#include <QString>
#include <QVariantMap>

class mission_progress {
 public:
  // The file name in the per-user data folder (test mode uses invention_files' own).
  static const QString PATH;
  static constexpr qint64 MAX_BYTES = 500000;
  static constexpr int MAX_ATTEMPTS = 200;
  static constexpr int MAX_REASON = 500;
  static constexpr double MAX_COUNT = 1000000.0;
  static constexpr double MAX_REMAINING = 900.0;
  static constexpr int AWARD_POINTS = 60;

  static const QString CANNOT_READ;  // "Could not read mission progress."
  static const QString DAMAGED;      // "Mission progress is damaged; it was not overwritten."

  // {"version": 1, "points": 0, "streak": 0, "completed": {}, "attempts": [], "active": {}}.
  static QVariantMap fresh();
  // True when `data` is a valid ledger.
  static bool valid(const QVariantMap& data);
  // The fresh record when no file exists; the file's record; or {"error": CANNOT_READ} for a
  // file that cannot be opened or exceeds MAX_BYTES, {"error": DAMAGED} for a file that is not
  // a JSON object or not valid. Never writes.
  static QVariantMap load_data(const QString& path = default_path());
  // Writes a valid record (one that its reader accepts again); true when the file now holds it.
  static bool save(const QVariantMap& data, const QString& path = default_path());
  // Records a failed attempt of the active mission (reason cut to MAX_REASON; the oldest attempt
  // goes beyond MAX_ATTEMPTS), empties `active` and sets the streak to 0. Without an active
  // mission nothing changes.
  static void fail(QVariantMap& data, const QString& reason);
  // Records a completion of the mission: AWARD_POINTS the first time (returned), 0 on a replay;
  // the streak grows by one each time; earlier attempts of it are resolved; `active` empties.
  // Points and streak stop at MAX_COUNT, so a long career never makes the record unsavable.
  static int award(QVariantMap& data, const QString& id);

  // "Retry saving progress" after a read or save failure. Reads the file again first. When the
  // session started fresh because the file could not be read (`session_started_fresh`) and the
  // file is readable now, what the session earned is merged into the file's record (merge()),
  // which becomes `memory`. When the file is still unreadable or damaged, `memory` is written
  // and the old file is kept aside in "<path>.damaged". True when the file now holds `memory`.
  static bool retry_save(QVariantMap& memory, bool session_started_fresh,
                         const QString& path = default_path());
  // The record of a session that started fresh (because the file could not be read) laid over
  // the record the file holds: its completions are awarded on top (first completions earn
  // their points), its failed attempts appended, its active mission kept; the streak continues
  // the file's unless the session recorded a failure.
  static QVariantMap merge(const QVariantMap& on_disk, const QVariantMap& session);

  // The file of this run (invention_files::ledger()).
  static QString default_path();
};
