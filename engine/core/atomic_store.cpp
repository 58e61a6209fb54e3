#include "engine/core/atomic_store.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include "engine/core/private_folder.h"

namespace atomic_store {

namespace {

fault_injector& injector() {
  static fault_injector inject;
  return inject;
}

// The error number injected for `step`, or 0.
int injected(write_step step) {
  const fault_injector& inject = injector();
  return inject ? inject(step) : 0;
}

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

// 0 when the folder was synced, else the error number.
int sync_folder(const QString& folder) {
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int result = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return result;
}

// Removes a leftover temporary file (whatever it is: file, link, pipe) and creates a fresh,
// empty one that is ours alone. The descriptor, or -1 with errno set.
int create_temporary(const QByteArray& tmp_name) {
  if (::unlink(tmp_name.constData()) != 0 && errno != ENOENT) return -1;
  // O_EXCL with O_CREAT never follows a link, even one planted between the two calls.
  return ::open(tmp_name.constData(),
                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
}

}  // namespace

write_report write_detailed(const QString& path, const QByteArray& data, bool keep_backup,
                            const validator& is_good, qint64 max_bytes) {
  const QFileInfo info(path);
  const QString name = info.fileName();
  const QString folder = info.absolutePath();
  auto fail = [&](write_step step, int error_number, const QString& message) {
    write_report r;
    r.status = write_status::not_written;
    r.failed_step = step;
    r.error_number = error_number;
    r.message = message;
    return r;
  };

  int err = injected(write_step::create_folder);
  if (err != 0 || !private_folder::make(folder))
    return fail(write_step::create_folder, err ? err : errno,
                QStringLiteral("Cannot create the folder for %1.").arg(name));
  const QByteArray main_name = QFile::encodeName(info.absoluteFilePath());
  const QByteArray tmp_name = main_name + ".tmp";
  const QByteArray bak_name = main_name + ".bak";

  err = injected(write_step::create_temporary);
  const int fd = err ? -1 : create_temporary(tmp_name);
  if (fd < 0) {
    if (!err) err = errno;
    return fail(write_step::create_temporary, err,
                QStringLiteral("Cannot write %1: %2.").arg(name, error_text(err)));
  }
  write_step step = write_step::write_temporary;
  err = injected(step);
  if (!err && !write_all(fd, data)) err = errno;
  if (!err) {
    step = write_step::sync_temporary;
    err = injected(step);
    if (!err && ::fsync(fd) != 0) err = errno;
  }
  if (::close(fd) != 0 && !err) err = errno;
  if (err) {
    ::unlink(tmp_name.constData());
    return fail(step, err, QStringLiteral("Cannot write %1: %2.").arg(name, error_text(err)));
  }

  bool backed_up = false;
  if (keep_backup && info.exists()) {
    // Only a good current file becomes the backup; a damaged one is simply replaced.
    const loaded current = load_one(info.absoluteFilePath(), max_bytes, is_good);
    if (current.error.isEmpty()) {
      err = injected(write_step::keep_backup);
      if (!err && ::rename(main_name.constData(), bak_name.constData()) != 0) err = errno;
      if (err) {
        ::unlink(tmp_name.constData());
        return fail(write_step::keep_backup, err,
                    QStringLiteral("Cannot keep a backup of %1: %2.").arg(name, error_text(err)));
      }
      backed_up = true;
    }
  }
  err = injected(write_step::replace);
  if (!err && ::rename(tmp_name.constData(), main_name.constData()) != 0) err = errno;
  if (err) {
    ::unlink(tmp_name.constData());
    // Put the previous file back where it was (it is still good: it just became the backup).
    if (backed_up) ::rename(bak_name.constData(), main_name.constData());
    return fail(write_step::replace, err,
                QStringLiteral("Cannot replace %1: %2.").arg(name, error_text(err)));
  }
  err = injected(write_step::sync_folder);
  if (!err) err = sync_folder(folder);
  if (err) {
    write_report r;
    r.status = write_status::saved_not_durable;
    r.failed_step = write_step::sync_folder;
    r.error_number = err;
    r.message = QStringLiteral("%1 was saved, but its folder could not be synced: %2.")
                    .arg(name, error_text(err));
    return r;
  }
  return {};
}

QString write(const QString& path, const QByteArray& data, bool keep_backup,
              const validator& is_good, qint64 max_bytes) {
  const write_report r = write_detailed(path, data, keep_backup, is_good, max_bytes);
  return r.status == write_status::not_written ? r.message : QString();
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
    const QByteArray name = QFile::encodeName(f);
    if (::unlink(name.constData()) != 0 && errno != ENOENT) failed = QFileInfo(f).fileName();
  }
  return failed.isEmpty() ? QString() : QStringLiteral("Cannot delete %1.").arg(failed);
}

void set_fault_injector(fault_injector inject) { injector() = std::move(inject); }

}  // namespace atomic_store
