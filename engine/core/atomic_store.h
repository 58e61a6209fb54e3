#pragma once
// The one way the game writes and reads its files, so that a crash or power loss in the
// middle of a save never costs the player the last good copy.
//
// write(): the new contents go to "<file>.tmp", which is flushed to disk (fsync); with
// `keep_backup` the current "<file>" is then moved to "<file>.bak" (only when it is itself
// good: readable, within the cap and accepted by the validator, if one is given, so a damaged
// file never pushes out a good backup); "<file>.tmp" is renamed over "<file>" and the folder is
// synced so the renames survive a power loss. Files are created readable by the user only.
//
// read(): reads "<file>" when it exists, is within `max_bytes` (checked before reading) and is
// accepted by the validator; otherwise falls back to "<file>.bak" under the same checks. A
// leftover "<file>.tmp" (a write interrupted before its rename) is never read: the previous
// file is still in place or, between the two renames, in "<file>.bak".
//
// Nothing throws; failures come back as an error text or an error record.
#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <functional>

namespace atomic_store {

// Decides whether file contents are good: "" when good, else why not.
using validator = std::function<QString(const QByteArray&)>;

// Default size cap: 16 MiB.
inline constexpr qint64 DEFAULT_MAX_BYTES = 16LL * 1024 * 1024;

// The steps of a write, in order; a failed write reports the one that failed, so a store can
// tell the player what went wrong in its own words.
enum class write_step {
  none,     // nothing failed
  folder,   // creating the folder
  open,     // creating "<file>.tmp"
  write,    // writing, flushing or closing "<file>.tmp" (it is removed again)
  backup,   // moving the current "<file>" to "<file>.bak"
  replace,  // renaming "<file>.tmp" over "<file>" (a backup made by this write is moved back)
  sync,     // syncing the folder after the rename (the new contents are already in place)
};

// Writes `data` to `path` as described above (the folder is created when missing).
// Returns "" on success, else a sentence naming what failed; on failure the previous file is
// left where it was. `failed_at` (when given) receives the step that failed, or none.
QString write(const QString& path, const QByteArray& data, bool keep_backup = false,
              const validator& is_good = {}, qint64 max_bytes = DEFAULT_MAX_BYTES,
              write_step* failed_at = nullptr);

// For tests: while set, every write asks `fails(step, path)` before each step and fails that
// step as the system would (an I/O error) when it returns true. Set an empty function to stop.
using fault_injector = std::function<bool(write_step step, const QString& path)>;
void set_fault_injector(fault_injector fails);

// Reads `path`, falling back to `path`.bak. On success:
//   {"data": QByteArray, "file": the name read, "from_backup": bool}
// On failure: {"error": sentence, "missing": true when neither file exists}.
QVariantMap read(const QString& path, qint64 max_bytes = DEFAULT_MAX_BYTES,
                 const validator& is_good = {});

// Deletes the file, its backup and any leftover temporary file. Returns "" or a sentence.
QString remove(const QString& path);

}  // namespace atomic_store
