#pragma once
// The one way the game writes and reads its files, so that a crash or power loss in the
// middle of a save never costs the player the last good copy.
//
// write(): the new contents go to "<file>.tmp", which is flushed to disk (fsync); with
// `keep_backup` the current "<file>" is then moved to "<file>.bak" (only when it is itself
// good: readable, within the cap and accepted by the validator, if one is given, so a damaged
// file never pushes out a good backup); "<file>.tmp" is renamed over "<file>" and the folder is
// synced so the renames survive a power loss. Files are created readable by the user only, and
// a missing folder is created readable by the user only (0700).
//
// The temporary file is always a fresh file of our own: a leftover "<file>.tmp" is removed
// first and the new one is created exclusively, so a link planted there is never followed (no
// write lands outside the folder) and a pipe planted there never blocks the write.
//
// read(): reads "<file>" when it exists, is a regular file, is within `max_bytes` (checked
// before reading) and is accepted by the validator; otherwise falls back to "<file>.bak" under
// the same checks. A leftover "<file>.tmp" (a write interrupted before its rename) is never
// read: the previous file is still in place or, between the two renames, in "<file>.bak".
// Reading never blocks on a pipe or device put in place of a file.
//
// write_with() takes the same steps with more choices (a ".damaged" slot for a refused current
// file) and tells which step failed, so that each store can give its own message.
//
// Nothing throws; failures come back as an error text, an outcome or an error record.
#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <functional>

namespace atomic_store {

// Decides whether file contents are good: "" when good, else why not.
using validator = std::function<QString(const QByteArray&)>;

// Default size cap: 16 MiB.
inline constexpr qint64 DEFAULT_MAX_BYTES = 16LL * 1024 * 1024;

// Writes `data` to `path` as described above (the folder is created when missing).
// Returns "" when the new contents replaced the file, else a sentence naming what failed; on
// failure the previous file is left where it was. (A failed folder sync after the rename counts
// as written here, since the new file is in place; write_with() tells it apart.)
QString write(const QString& path, const QByteArray& data, bool keep_backup = false,
              const validator& is_good = {}, qint64 max_bytes = DEFAULT_MAX_BYTES);

// The steps of a write, in order, as write_with() reports the one that failed.
enum class write_step {
  none,           // nothing failed
  folder,         // the folder could not be created
  temporary,      // "<file>.tmp" could not be created
  flush,          // "<file>.tmp" could not be written, flushed or closed (it is removed again)
  damaged_aside,  // a refused current file could not be moved to "<file>.damaged"
  backup,         // the good current file could not be moved to "<file>.bak"
  replace,        // "<file>.tmp" could not be renamed over "<file>"
  sync,           // the folder could not be synced after the rename: the new file is in place
                  // (its contents flushed), but after a power loss the previous one may be back
};

struct write_options {
  // A current file that is good becomes "<file>.bak" (replacing the previous backup at once).
  bool keep_backup = false;
  // A current file that is not good (refused by `is_good`, too large or unreadable) is moved to
  // "<file>.damaged" (one slot: it replaces an older one) instead of being overwritten, so the
  // player's data is never destroyed by a save. It never becomes the backup.
  bool keep_damaged = false;
  validator is_good = {};
  qint64 max_bytes = DEFAULT_MAX_BYTES;
};

struct write_outcome {
  write_step failed = write_step::none;
  QString message;       // "" on success, else a sentence naming what failed
  int error_number = 0;  // the platform's error number of the failed step, 0 when none
  bool ok() const { return failed == write_step::none; }
  // Whether the new contents are in place (also when only the folder sync failed).
  bool replaced() const { return failed == write_step::none || failed == write_step::sync; }
};

// Writes like write(). When the final rename fails, the file moved away in this write (to the
// backup or the damaged slot) is moved back, so the previous file stays where it was.
write_outcome write_with(const QString& path, const QByteArray& data, const write_options& options);

// Tests only: called before each step that can fail; returning false makes that step fail as
// if the system had refused it (with EIO). An empty hook (the default) lets every step run.
using step_hook = std::function<bool(write_step)>;
void set_step_hook(step_hook hook);

// Reads `path`, falling back to `path`.bak. On success:
//   {"data": QByteArray, "file": the name read, "from_backup": bool}
// On failure: {"error": sentence, "missing": true when neither file exists}.
QVariantMap read(const QString& path, qint64 max_bytes = DEFAULT_MAX_BYTES,
                 const validator& is_good = {});

// The name of the slot a refused file is moved to by write_with(): "<file>.damaged".
QString damaged_path(const QString& path);

// Deletes the file, its backup, its damaged slot and any leftover temporary file. Returns ""
// or a sentence.
QString remove(const QString& path);

}  // namespace atomic_store
