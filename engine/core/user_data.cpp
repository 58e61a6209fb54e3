#include "engine/core/user_data.h"

#include <QDir>
#include <QStandardPaths>

namespace user_data {

QString folder() {
  QString dir = qEnvironmentVariable("VANTOREL_DATA_DIR");
  if (dir.isEmpty()) {
    dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dir.isEmpty()) dir = QDir::homePath() + "/.local/share";
    dir += "/vantorel";
  }
  QDir().mkpath(dir);
  return QDir::cleanPath(dir);
}

QString path(const QString& name) {
  return folder() + "/" + name;
}

}  // namespace user_data
