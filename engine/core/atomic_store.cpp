#include "engine/core/atomic_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace atomic_store {

namespace {

QString os_error() {
  return QString::fromLocal8Bit(std::strerror(errno));
}

// One file's contents, or why it cannot be used.
struct loaded {
  bool exists = false;
  QByteArray data;
  QString error;
};

loaded load_one(const QString& file, qint64 max_bytes, const validator& is_good) {
  loaded out;
  const QFileInfo info(file);
  if (!info.exists()) {
    out.error = QStringLiteral("%1 does not exist").arg(info.fileName());
    return out;
  }
  out.exists = true;
  if (!info.isFile()) {
    out.error = QStringLiteral("%1 is not a file").arg(info.fileName());
    return out;
  }
  if (info.size() > max_bytes) {
    out.error = QStringLiteral("%1 is larger than %2 bytes").arg(info.fileName()).arg(max_bytes);
    return out;
  }
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) {
    out.error = QStringLiteral("%1 cannot be read").arg(info.fileName());
    return out;
  }
  out.data = f.read(max_bytes + 1);  // a file that grew meanwhile is still caught
  if (out.data.size() > max_bytes) {
    out.data.clear();
    out.error = QStringLiteral("%1 is larger than %2 bytes").arg(info.fileName()).arg(max_bytes);
    return out;
  }
  if (is_good) {
    const QString why = is_good(out.data);
    if (!why.isEmpty()) {
      out.data.clear();
      out.error = QStringLiteral("%1 is damaged: %2").arg(info.fileName(), why);
    }
  }
  return out;
}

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

bool sync_folder(const QString& folder) {
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

QString write(const QString& path, const QByteArray& data, bool keep_backup,
              const validator& is_good, qint64 max_bytes) {
  const QFileInfo info(path);
  const QString folder = info.absolutePath();
  if (!QDir().mkpath(folder))
    return QStringLiteral("Cannot create the folder for %1.").arg(info.fileName());
  const QByteArray main_name = QFile::encodeName(info.absoluteFilePath());
  const QByteArray tmp_name = main_name + ".tmp";
  const QByteArray bak_name = main_name + ".bak";

  const int fd = ::open(tmp_name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return QStringLiteral("Cannot write %1: %2.").arg(info.fileName(), os_error());
  bool ok = write_all(fd, data);
  QString why = ok ? QString() : os_error();
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    why = os_error();
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    why = os_error();
  }
  if (!ok) {
    ::unlink(tmp_name.constData());
    return QStringLiteral("Cannot write %1: %2.").arg(info.fileName(), why);
  }

  if (keep_backup && info.exists()) {
    // Only a good current file becomes the backup; a damaged one is simply replaced.
    const loaded current = load_one(info.absoluteFilePath(), max_bytes, is_good);
    if (current.error.isEmpty() && ::rename(main_name.constData(), bak_name.constData()) != 0) {
      const QString err = os_error();
      ::unlink(tmp_name.constData());
      return QStringLiteral("Cannot keep a backup of %1: %2.").arg(info.fileName(), err);
    }
  }
  if (::rename(tmp_name.constData(), main_name.constData()) != 0) {
    const QString err = os_error();
    ::unlink(tmp_name.constData());
    return QStringLiteral("Cannot replace %1: %2.").arg(info.fileName(), err);
  }
  if (!sync_folder(folder))
    return QStringLiteral("Cannot sync the folder of %1.").arg(info.fileName());
  return {};
}

QVariantMap read(const QString& path, qint64 max_bytes, const validator& is_good) {
  const loaded main_file = load_one(path, max_bytes, is_good);
  if (main_file.error.isEmpty())
    return {{"data", main_file.data}, {"file", path}, {"from_backup", false}};
  const QString bak = path + ".bak";
  const loaded backup = load_one(bak, max_bytes, is_good);
  if (backup.error.isEmpty()) return {{"data", backup.data}, {"file", bak}, {"from_backup", true}};
  QVariantMap err;
  if (!main_file.exists && !backup.exists) {
    err["error"] = QStringLiteral("%1 does not exist.").arg(QFileInfo(path).fileName());
    err["missing"] = true;
  } else if (main_file.exists) {
    err["error"] = main_file.error + ".";
  } else {
    err["error"] = backup.error + ".";
  }
  return err;
}

QString remove(const QString& path) {
  QString failed;
  for (const QString& f : {path, path + ".bak", path + ".tmp"}) {
    if (QFileInfo::exists(f) && !QFile::remove(f)) failed = QFileInfo(f).fileName();
  }
  return failed.isEmpty() ? QString() : QStringLiteral("Cannot delete %1.").arg(failed);
}

}  // namespace atomic_store
