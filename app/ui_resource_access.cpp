/*
 * Looks a relative path up in an ordered list of root folders, built anew for each call; the first
 * readable file wins.
 */
#include "app/ui_resource_access.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

QStringList roots() {
  QStringList out;
  const QString env = qEnvironmentVariable("VANTOREL_RESOURCE_DIRS");
  for (const QString& r : env.split(':', Qt::SkipEmptyParts)) out << r;
  // A variable holding only colons counts as unset too. applicationDirPath() needs the application
  // object, so without one the list stays empty and find() gives an empty text.
  if (out.isEmpty() && QCoreApplication::instance()) {
    const QString here = QCoreApplication::applicationDirPath();
    out << here << QDir(here).absoluteFilePath("..");
  }
  return out;
}

bool safe_relative(const QString& path) {
  if (path.isEmpty() || path.contains('\\') || QDir::isAbsolutePath(path)) return false;
  for (const QString& part : path.split('/'))
    if (part.isEmpty() || part == "." || part == "..") return false;
  return true;
}

}  // namespace

namespace ui_resource_access {

QString find(const QString& packaged_path) {
  if (!safe_relative(packaged_path)) return QString();
  for (const QString& root : roots()) {
    const QFileInfo f(QDir(root).filePath(packaged_path));
    if (f.isFile() && f.isReadable()) return f.absoluteFilePath();
  }
  return QString();
}

}  // namespace ui_resource_access
