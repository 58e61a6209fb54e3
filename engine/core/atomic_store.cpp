#include "engine/core/atomic_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <utility>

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

step_hook& current_hook() {
  static step_hook hook;
  return hook;
}

// False when a test's hook makes this step fail.
bool step_allowed(write_step step) {
  const step_hook& hook = current_hook();
  if (hook && !hook(step)) {
    errno = EIO;
    return false;
  }
  return true;
}

}  // namespace

void set_step_hook(step_hook hook) { current_hook() = std::move(hook); }

QString damaged_path(const QString& path) { return path + QStringLiteral(".damaged"); }

write_outcome write_with(const QString& path, const QByteArray& data, const write_options& options) {
  const QFileInfo info(path);
  const QString folder = info.absolutePath();
  if (!step_allowed(write_step::folder) || !QDir().mkpath(folder))
    return {write_step::folder, QStringLiteral("Cannot create the folder for %1.").arg(info.fileName())};
  const QByteArray main_name = QFile::encodeName(info.absoluteFilePath());
  const QByteArray tmp_name = main_name + ".tmp";
  const QByteArray bak_name = main_name + ".bak";
  const QByteArray damaged_name = main_name + ".damaged";

  const int fd = step_allowed(write_step::temporary)
                     ? ::open(tmp_name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)
                     : -1;
  if (fd < 0)
    return {write_step::temporary, QStringLiteral("Cannot write %1: %2.").arg(info.fileName(), os_error())};
  bool ok = step_allowed(write_step::flush) && write_all(fd, data);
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
    return {write_step::flush, QStringLiteral("Cannot write %1: %2.").arg(info.fileName(), why)};
  }

  // Where the current file went in this write, so a failed final rename can put it back.
  const QByteArray* moved_to = nullptr;
  if ((options.keep_backup || options.keep_damaged) && info.exists()) {
    const loaded current = load_one(info.absoluteFilePath(), options.max_bytes, options.is_good);
    if (current.error.isEmpty() && options.keep_backup) {
      // rename() replaces the old backup in one step: there is never a moment without one.
      if (!step_allowed(write_step::backup) || ::rename(main_name.constData(), bak_name.constData()) != 0) {
        const QString err = os_error();
        ::unlink(tmp_name.constData());
        return {write_step::backup,
                QStringLiteral("Cannot keep a backup of %1: %2.").arg(info.fileName(), err)};
      }
      moved_to = &bak_name;
    } else if (!current.error.isEmpty() && options.keep_damaged) {
      if (!step_allowed(write_step::damaged_aside) ||
          ::rename(main_name.constData(), damaged_name.constData()) != 0) {
        const QString err = os_error();
        ::unlink(tmp_name.constData());
        return {write_step::damaged_aside,
                QStringLiteral("Cannot set the damaged %1 aside: %2.").arg(info.fileName(), err)};
      }
      moved_to = &damaged_name;
    }
    // Otherwise a damaged current file is simply replaced.
  }
  if (!step_allowed(write_step::replace) || ::rename(tmp_name.constData(), main_name.constData()) != 0) {
    const QString err = os_error();
    ::unlink(tmp_name.constData());
    if (moved_to) ::rename(moved_to->constData(), main_name.constData());
    return {write_step::replace, QStringLiteral("Cannot replace %1: %2.").arg(info.fileName(), err)};
  }
  if (!step_allowed(write_step::sync) || !sync_folder(folder))
    return {write_step::sync, QStringLiteral("Cannot sync the folder of %1.").arg(info.fileName())};
  return {};
}

QString write(const QString& path, const QByteArray& data, bool keep_backup,
              const validator& is_good, qint64 max_bytes) {
  write_options options;
  options.keep_backup = keep_backup;
  options.is_good = is_good;
  options.max_bytes = max_bytes;
  return write_with(path, data, options).message;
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
  for (const QString& f : {path, path + ".bak", path + ".tmp", damaged_path(path)}) {
    if (QFileInfo::exists(f) && !QFile::remove(f)) failed = QFileInfo(f).fileName();
  }
  return failed.isEmpty() ? QString() : QStringLiteral("Cannot delete %1.").arg(failed);
}

}  // namespace atomic_store
