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

fault_injector& injector() {
  static fault_injector fails;
  return fails;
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
              const validator& is_good, qint64 max_bytes, write_step* failed_at) {
  write_step ignored = write_step::none;
  write_step& failed = failed_at ? *failed_at : ignored;
  failed = write_step::none;
  const QFileInfo info(path);
  const QString folder = info.absolutePath();
  const QString name = info.fileName();
  // True when the injected faults fail this step (errno is then set as for an I/O error).
  auto injected = [&](write_step step) {
    if (!injector() || !injector()(step, info.absoluteFilePath())) return false;
    errno = EIO;
    return true;
  };
  if (injected(write_step::folder) || !QDir().mkpath(folder)) {
    failed = write_step::folder;
    return QStringLiteral("Cannot create the folder for %1.").arg(name);
  }
  const QByteArray main_name = QFile::encodeName(info.absoluteFilePath());
  const QByteArray tmp_name = main_name + ".tmp";
  const QByteArray bak_name = main_name + ".bak";

  const int fd = injected(write_step::open)
                     ? -1
                     : ::open(tmp_name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    failed = write_step::open;
    return QStringLiteral("Cannot write %1: %2.").arg(name, os_error());
  }
  bool ok = !injected(write_step::write) && write_all(fd, data);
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
    failed = write_step::write;
    return QStringLiteral("Cannot write %1: %2.").arg(name, why);
  }

  bool backed_up = false;
  if (keep_backup && info.exists()) {
    // Only a good current file becomes the backup; a damaged one is simply replaced.
    const loaded current = load_one(info.absoluteFilePath(), max_bytes, is_good);
    if (current.error.isEmpty()) {
      if (injected(write_step::backup) || ::rename(main_name.constData(), bak_name.constData()) != 0) {
        const QString err = os_error();
        ::unlink(tmp_name.constData());
        failed = write_step::backup;
        return QStringLiteral("Cannot keep a backup of %1: %2.").arg(name, err);
      }
      backed_up = true;
    }
  }
  if (injected(write_step::replace) || ::rename(tmp_name.constData(), main_name.constData()) != 0) {
    const QString err = os_error();
    ::unlink(tmp_name.constData());
    // Put the previous file back where it was (readers would find it in the backup anyway).
    if (backed_up) ::rename(bak_name.constData(), main_name.constData());
    failed = write_step::replace;
    return QStringLiteral("Cannot replace %1: %2.").arg(name, err);
  }
  if (injected(write_step::sync) || !sync_folder(folder)) {
    failed = write_step::sync;
    return QStringLiteral("Cannot sync the folder of %1.").arg(name);
  }
  return {};
}

void set_fault_injector(fault_injector fails) {
  injector() = std::move(fails);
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
