#pragma once
// The file side of the studio and gear-project saves, over engine/core's atomic_store: a save
// is written to a temporary file, flushed to disk and renamed over the previous one, and read
// back under a size cap checked before reading. These saves keep no backup copy. The outcomes
// are kinds, so that each store can give its own messages.
#include <QByteArray>
#include <QString>

namespace save_file {

enum class write_status {
  ok,
  cannot_write,    // the temporary file could not be created or written; previous file untouched
  cannot_replace,  // the rename over the previous file failed; previous file untouched
  not_durable,     // the new file replaced the previous one, but the folder could not be synced,
                   // so after a power loss the previous file may come back
};

struct write_outcome {
  write_status status = write_status::ok;
  int error_code = 0;  // the platform's error number of the failing step, 0 on success
};

// Writes `data` to `path` through "<path>.tmp". On `cannot_write` and `cannot_replace` the
// previous file is untouched.
write_outcome write(const QString& path, const QByteArray& data);

enum class read_status {
  ok,
  missing,     // no such file
  unreadable,  // exists but cannot be opened or read
  too_large,   // larger than the cap
};

struct read_outcome {
  read_status status = read_status::ok;
  QByteArray data;
};

// Reads `path` when it exists and holds at most `max_bytes` bytes (checked before reading).
read_outcome read(const QString& path, qint64 max_bytes);

} // namespace save_file
