#include "models/save_file.h"

#include "engine/core/atomic_store.h"

#include <QFileInfo>

namespace save_file {

write_outcome write(const QString& path, const QByteArray& data) {
  const atomic_store::write_outcome out = atomic_store::write_with(path, data, {});
  switch (out.failed) {
    case atomic_store::write_step::none:
      return {};
    case atomic_store::write_step::sync:
      return {write_status::not_durable, out.error_number};
    case atomic_store::write_step::replace:
      return {write_status::cannot_replace, out.error_number};
    default:
      // Every step before the final rename left the previous file in place.
      return {write_status::cannot_write, out.error_number};
  }
}

read_outcome read(const QString& path, qint64 max_bytes) {
  // The stores keep no backup, so the main file alone decides; its checks come first so that
  // each failure keeps its own message.
  const QFileInfo info(path);
  if (!info.exists()) return {read_status::missing, {}};
  if (!info.isFile()) return {read_status::unreadable, {}};
  if (info.size() > max_bytes) return {read_status::too_large, {}};
  const QVariantMap file = atomic_store::read(path, max_bytes);
  if (file.contains("error") || file.value("from_backup").toBool()) {
    // The file changed between the checks and the read.
    return {QFileInfo(path).size() > max_bytes ? read_status::too_large : read_status::unreadable, {}};
  }
  return {read_status::ok, file.value("data").toByteArray()};
}

} // namespace save_file
