#include "engine/core/atomic_store.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/core/private_folder.h"

namespace atomic_store {

namespace {

QString error_text(int error_number) {
  return QString::fromLocal8Bit(std::strerror(error_number));
}

// One file's contents, or why it cannot be used.
struct loaded {
  bool exists = false;
  QByteArray data;
  QString error;
};

// Reads all of `fd` up to `max_bytes` + 1 bytes (one more than allowed shows a file that grew).
bool read_up_to(int fd, qint64 max_bytes, QByteArray* out) {
  out->clear();
  char chunk[65536];
  while (out->size() <= max_bytes) {
    const qint64 want = std::min<qint64>(qint64(sizeof chunk), max_bytes + 1 - out->size());
    const ssize_t n = ::read(fd, chunk, size_t(want));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    out->append(chunk, qsizetype(n));
  }
  return true;
}

loaded load_one(const QString& file, qint64 max_bytes, const validator& is_good) {
  loaded out;
  const QString name = QFileInfo(file).fileName();
  const QByteArray encoded = QFile::encodeName(file);
  struct stat st {};
  if (::stat(encoded.constData(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) {
      out.error = QStringLiteral("%1 does not exist").arg(name);
      return out;
    }
    out.exists = true;
    out.error = QStringLiteral("%1 cannot be read").arg(name);
    return out;
  }
  out.exists = true;
  // Opened without blocking, so a pipe or device put in place of the file cannot hang the
  // game; what was opened is checked again, since the name may have changed meanwhile.
  const int fd = ::open(encoded.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    out.error = S_ISREG(st.st_mode) ? QStringLiteral("%1 cannot be read").arg(name)
                                    : QStringLiteral("%1 is not a file").arg(name);
    return out;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    out.error = QStringLiteral("%1 is not a file").arg(name);
    return out;
  }
  if (st.st_size > max_bytes) {
    ::close(fd);
    out.error = QStringLiteral("%1 is larger than %2 bytes").arg(name).arg(max_bytes);
    return out;
  }
  const bool read_ok = read_up_to(fd, max_bytes, &out.data);
  ::close(fd);
  if (!read_ok) {
    out.data.clear();
    out.error = QStringLiteral("%1 cannot be read").arg(name);
    return out;
  }
  if (out.data.size() > max_bytes) {
    out.data.clear();
    out.error = QStringLiteral("%1 is larger than %2 bytes").arg(name).arg(max_bytes);
    return out;
  }
  if (is_good) {
    const QString why = is_good(out.data);
    if (!why.isEmpty()) {
      out.data.clear();
      out.error = QStringLiteral("%1 is damaged: %2").arg(name, why);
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
  const int saved = errno;
  ::close(fd);
  errno = saved;
  return ok;
}

// Removes a leftover temporary file (whatever it is: file, link, pipe) and creates a fresh,
// empty one that is ours alone. The descriptor, or -1 with errno set.
int create_temporary(const QByteArray& tmp_name) {
  if (::unlink(tmp_name.constData()) != 0 && errno != ENOENT) return -1;
  // O_EXCL with O_CREAT never follows a link, even one planted between the two calls.
  return ::open(tmp_name.constData(),
                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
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

void set_step_hook(step_hook hook) {
  current_hook() = std::move(hook);
}

QString damaged_path(const QString& path) {
  return path + QStringLiteral(".damaged");
}

write_outcome write_with(const QString& path, const QByteArray& data,
                         const write_options& options) {
  const QFileInfo info(path);
  const QString name = info.fileName();
  const QString folder = info.absolutePath();
  // The failed step with the error number errno holds now; `what` gets the file's name as %1
  // and the error's text as %2.
  auto failed = [&](write_step step, const QString& what) {
    const int error_number = errno;
    return write_outcome{step, what.arg(name, error_text(error_number)), error_number};
  };
  if (!step_allowed(write_step::folder) || !private_folder::make(folder))
    return failed(write_step::folder, QStringLiteral("Cannot create the folder for %1: %2."));
  const QByteArray main_name = QFile::encodeName(info.absoluteFilePath());
  const QByteArray tmp_name = main_name + ".tmp";
  const QByteArray bak_name = main_name + ".bak";
  const QByteArray damaged_name = main_name + ".damaged";

  const int fd = step_allowed(write_step::temporary) ? create_temporary(tmp_name) : -1;
  if (fd < 0) return failed(write_step::temporary, QStringLiteral("Cannot write %1: %2."));
  bool ok = step_allowed(write_step::flush) && write_all(fd, data) && ::fsync(fd) == 0;
  int err = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(tmp_name.constData());
    errno = err;
    return failed(write_step::flush, QStringLiteral("Cannot write %1: %2."));
  }

  // Where the current file went in this write, so a failed final rename can put it back.
  const QByteArray* moved_to = nullptr;
  if ((options.keep_backup || options.keep_damaged) && info.exists()) {
    const loaded current = load_one(info.absoluteFilePath(), options.max_bytes, options.is_good);
    if (current.error.isEmpty() && options.keep_backup) {
      // rename() replaces the old backup in one step: there is never a moment without one.
      if (!step_allowed(write_step::backup) ||
          ::rename(main_name.constData(), bak_name.constData()) != 0) {
        const write_outcome out =
            failed(write_step::backup, QStringLiteral("Cannot keep a backup of %1: %2."));
        ::unlink(tmp_name.constData());
        return out;
      }
      moved_to = &bak_name;
    } else if (!current.error.isEmpty() && options.keep_damaged) {
      if (!step_allowed(write_step::damaged_aside) ||
          ::rename(main_name.constData(), damaged_name.constData()) != 0) {
        const write_outcome out = failed(write_step::damaged_aside,
                                         QStringLiteral("Cannot set the damaged %1 aside: %2."));
        ::unlink(tmp_name.constData());
        return out;
      }
      moved_to = &damaged_name;
    }
    // Otherwise a damaged current file is simply replaced.
  }
  if (!step_allowed(write_step::replace) ||
      ::rename(tmp_name.constData(), main_name.constData()) != 0) {
    const write_outcome out = failed(write_step::replace, QStringLiteral("Cannot replace %1: %2."));
    ::unlink(tmp_name.constData());
    if (moved_to) ::rename(moved_to->constData(), main_name.constData());
    return out;
  }
  if (!step_allowed(write_step::sync) || !sync_folder(folder))
    return failed(write_step::sync,
                  QStringLiteral("%1 was saved, but its folder could not be synced: %2."));
  return {};
}

QString write(const QString& path, const QByteArray& data, bool keep_backup,
              const validator& is_good, qint64 max_bytes) {
  write_options options;
  options.keep_backup = keep_backup;
  options.is_good = is_good;
  options.max_bytes = max_bytes;
  const write_outcome out = write_with(path, data, options);
  return out.replaced() ? QString() : out.message;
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
    const QByteArray name = QFile::encodeName(f);
    if (::unlink(name.constData()) != 0 && errno != ENOENT) failed = QFileInfo(f).fileName();
  }
  return failed.isEmpty() ? QString() : QStringLiteral("Cannot delete %1.").arg(failed);
}

}  // namespace atomic_store
