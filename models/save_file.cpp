#include "models/save_file.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace save_file {

namespace {

bool write_all(int fd, const QByteArray& data) {
  const char* p = data.constData();
  qint64 left = data.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, size_t(left));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= n;
  }
  return true;
}

void sync_folder(const QString& folder) {
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

} // namespace

write_outcome write(const QString& path, const QByteArray& data) {
  const QFileInfo info(path);
  const QByteArray main_name = QFile::encodeName(info.absoluteFilePath());
  const QByteArray tmp_name = main_name + ".tmp";
  const int fd = ::open(tmp_name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return {write_status::cannot_write, errno};
  bool ok = write_all(fd, data) && ::fsync(fd) == 0;
  int code = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    code = errno;
  }
  if (!ok) {
    ::unlink(tmp_name.constData());
    return {write_status::cannot_write, code};
  }
  if (::rename(tmp_name.constData(), main_name.constData()) != 0) {
    const int rename_code = errno;
    ::unlink(tmp_name.constData());
    return {write_status::cannot_replace, rename_code};
  }
  sync_folder(info.absolutePath());
  return {};
}

read_outcome read(const QString& path, qint64 max_bytes) {
  const QFileInfo info(path);
  if (!info.exists()) return {read_status::missing, {}};
  if (!info.isFile()) return {read_status::unreadable, {}};
  if (info.size() > max_bytes) return {read_status::too_large, {}};
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {read_status::unreadable, {}};
  QByteArray data = f.read(max_bytes + 1);  // a file that grew meanwhile is still caught
  if (data.size() > max_bytes) return {read_status::too_large, {}};
  return {read_status::ok, data};
}

} // namespace save_file
