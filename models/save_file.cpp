#include "models/save_file.h"

#include "engine/core/atomic_store.h"

#include <QFileInfo>

namespace save_file {

write_outcome write(const QString& path, const QByteArray& data) {
  const atomic_store::write_report report = atomic_store::write_detailed(path, data);
  switch (report.status) {
    case atomic_store::write_status::saved:
      return {};
    case atomic_store::write_status::saved_not_durable:
      return {write_status::not_durable, report.error_number};
    case atomic_store::write_status::not_written:
      break;
  }
  // Only the final rename replaces the previous file; every earlier failure left it in place.
  return {report.failed_step == atomic_store::write_step::replace ? write_status::cannot_replace
                                                                  : write_status::cannot_write,
          report.error_number};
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
