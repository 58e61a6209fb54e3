#include "models/save_file.h"

#include "engine/core/atomic_store.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace save_file {

namespace {

// The platform error number whose description ends the helper's message ("...: <text>."), so
// that callers can show the number; 0 when none matches.
int error_number_in(const QString& message) {
  const int colon = message.lastIndexOf(": ");
  if (colon < 0) return 0;
  QString text = message.mid(colon + 2);
  if (text.endsWith('.')) text.chop(1);
  for (int code = 1; code < 256; ++code)
    if (text == QString::fromLocal8Bit(std::strerror(code))) return code;
  return 0;
}

} // namespace

write_outcome write(const QString& path, const QByteArray& data) {
  const int saved_errno = errno;
  const QString message = atomic_store::write(path, data);
  const int errno_after = errno;
  errno = saved_errno;
  if (message.isEmpty()) return {};
  // Only the final rename replaces the previous file; every earlier failure left it in place.
  if (message.startsWith("Cannot replace ")) {
    int code = error_number_in(message);
    if (code == 0) code = errno_after;
    return {write_status::cannot_replace, code};
  }
  return {write_status::cannot_write, error_number_in(message)};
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
