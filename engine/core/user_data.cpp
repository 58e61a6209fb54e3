/*
 * Works out the data folder afresh on each call, from the environment variable or else the
 * platform default, and passes it to private_folder::make before returning the cleaned path.
 */
#include "engine/core/user_data.h"

#include <QDir>
#include <QStandardPaths>

#include "engine/core/private_folder.h"

namespace user_data {

QString folder() {
  QString dir = qEnvironmentVariable("VANTOREL_DATA_DIR");
  if (dir.isEmpty()) {
    dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dir.isEmpty()) dir = QDir::homePath() + "/.local/share";
    dir += "/vantorel";
  }
  private_folder::make(dir);
  return QDir::cleanPath(dir);
}

QString path(const QString& name) {
  return folder() + "/" + name;
}

}  // namespace user_data
