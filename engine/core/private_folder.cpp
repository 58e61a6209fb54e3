#include "engine/core/private_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <cerrno>

namespace private_folder {

bool make(const QString& path) {
  const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  if (QFileInfo(absolute).isDir()) return true;
  // Walk down from the root, creating what is missing; mkdir's mode is masked by the umask,
  // so the mode is set again on every folder made here.
  const QStringList parts = absolute.split('/', Qt::SkipEmptyParts);
  QString at;
  for (const QString& part : parts) {
    at += '/' + part;
    const QByteArray name = QFile::encodeName(at);
    if (::mkdir(name.constData(), 0700) == 0) {
      if (::chmod(name.constData(), 0700) != 0) return false;
    } else if (errno != EEXIST) {
      return false;
    }
  }
  return QFileInfo(absolute).isDir();
}

}  // namespace private_folder
