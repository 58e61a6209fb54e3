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
// Nothing throws; failures come back as an error text, a report or an error record.
#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <functional>

namespace atomic_store {

// Decides whether file contents are good: "" when good, else why not.
using validator = std::function<QString(const QByteArray&)>;

// Default size cap: 16 MiB.
inline constexpr qint64 DEFAULT_MAX_BYTES = 16LL * 1024 * 1024;

// The steps of a write, in order.
enum class write_step {
  create_folder,
  create_temporary,  // remove a leftover "<file>.tmp" and create a fresh one
  write_temporary,
  sync_temporary,
  keep_backup,  // move the good current file to "<file>.bak"
  replace,      // rename "<file>.tmp" over "<file>"
  sync_folder,
};

// How a write ended.
enum class write_status {
  saved,              // the new contents replaced the file, and the folder was synced
  saved_not_durable,  // the new contents (flushed to disk) replaced the file, but the folder
                      // could not be synced: after a power loss the previous file may be back
  not_written,        // nothing was replaced: the previous file is where it was
};

struct write_report {
  write_status status = write_status::saved;
  write_step failed_step = write_step::create_folder;  // meaningful unless `saved`
  QString message;       // "" when saved, else a sentence naming what failed
  int error_number = 0;  // the platform's error number of the failing step, 0 when none
};

// Writes `data` to `path` as described above and tells exactly how far it got.
write_report write_detailed(const QString& path, const QByteArray& data, bool keep_backup = false,
                            const validator& is_good = {},
                            qint64 max_bytes = DEFAULT_MAX_BYTES);

// The same write, reduced to a text: "" when the new contents replaced the file, else a
// sentence naming what failed; on failure the previous file is left where it was. (A failed
// folder sync after the rename counts as written here; write_detailed() tells it apart.)
QString write(const QString& path, const QByteArray& data, bool keep_backup = false,
              const validator& is_good = {}, qint64 max_bytes = DEFAULT_MAX_BYTES);

// Reads `path`, falling back to `path`.bak. On success:
//   {"data": QByteArray, "file": the name read, "from_backup": bool}
// On failure: {"error": sentence, "missing": true when neither file exists}.
QVariantMap read(const QString& path, qint64 max_bytes = DEFAULT_MAX_BYTES,
                 const validator& is_good = {});

// Deletes the file, its backup and any leftover temporary file. Returns "" or a sentence.
QString remove(const QString& path);

// For tests of failure handling: before each step of every write, `inject` is asked; a
// non-zero error number makes that step fail as if the system had returned it. An empty
// function (the default) turns this off.
using fault_injector = std::function<int(write_step)>;
void set_fault_injector(fault_injector inject);

}  // namespace atomic_store
