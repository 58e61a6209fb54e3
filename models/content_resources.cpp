#include "models/content_resources.h"

#include <QFileInfo>
#include <QStringList>

namespace content_resources {

namespace {

// Packaged roots in search order.
QStringList roots() {
  return qEnvironmentVariable("VANTOREL_RESOURCE_DIRS").split(':', Qt::SkipEmptyParts);
}

} // namespace

bool is_valid_path(const QString& path) {
  if (path.isEmpty() || path.startsWith('/') || path.contains('\\')) return false;
  for (const QChar c : path)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
  for (const QString& part : path.split('/'))
    if (part.isEmpty() || part == "." || part == "..") return false;
  return true;
}

QString find(const QString& path) {
  if (!is_valid_path(path)) return {};
  for (const QString& root : roots()) {
    const QString root_canonical = QFileInfo(root).canonicalFilePath();
    if (root_canonical.isEmpty()) continue;
    const QFileInfo info(root_canonical + "/" + path);
    if (!info.isFile()) continue;
    const QString canonical = info.canonicalFilePath();
    if (canonical.startsWith(root_canonical + "/")) return canonical;
  }
  return {};
}

bool exists(const QString& path) { return !find(path).isEmpty(); }

} // namespace content_resources
