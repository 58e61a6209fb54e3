/*
 * Finds packaged files under an ordered list of root folders, and reads or lists them. Each lookup
 * passes two gates: is_valid_path() judges the text of the path, then resolve() checks where it
 * really leads on disk. The roots are worked out afresh on every lookup, so a changed environment
 * variable or a new folder takes effect at the next call.
 */
#include "engine/core/packaged_resources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace packaged_resources {

namespace {

QStringList candidate_roots() {
  const QString env = qEnvironmentVariable("VANTOREL_RESOURCE_DIRS");
  // A non-empty value replaces the built-in roots even when none of its folders exist.
  if (!env.isEmpty()) return env.split(':', Qt::SkipEmptyParts);
  QStringList out;
#ifdef VANTOREL_GENERATED_ROOT
  out << QStringLiteral(VANTOREL_GENERATED_ROOT);
#endif
#ifdef VANTOREL_SOURCE_ROOT
  out << QStringLiteral(VANTOREL_SOURCE_ROOT);
#endif
  // applicationDirPath() needs an application object, so this root is left out before one is
  // created.
  if (QCoreApplication::instance()) out << QCoreApplication::applicationDirPath();
  return out;
}

bool inside(const QString& canonical_root, const QString& canonical_file) {
  // The added slash keeps a sibling out: "/data/game2/x" starts with "/data/game" but not with
  // "/data/game/".
  return canonical_file.startsWith(canonical_root + "/");
}

// The canonical file name of `path` under `root`, or empty when missing or out of the root.
QString resolve(const QString& root, const QString& path, bool want_dir) {
  // Both sides are canonical, with links resolved, so the prefix test compares real locations.
  const QString root_canonical = QFileInfo(root).canonicalFilePath();
  if (root_canonical.isEmpty()) return {};
  const QFileInfo info(root_canonical + "/" + path);
  if (!info.exists()) return {};
  if (want_dir ? !info.isDir() : !info.isFile()) return {};
  const QString canonical = info.canonicalFilePath();
  if (canonical.isEmpty() || !inside(root_canonical, canonical)) return {};
  return canonical;
}

}  // namespace

QStringList roots() {
  QStringList out;
  for (const QString& r : candidate_roots()) {
    const QFileInfo info(r);
    // Cleaning drops a trailing slash, so "/a/" and "/a" count as one root below.
    if (info.isDir()) out << QDir::cleanPath(info.absoluteFilePath());
  }
  out.removeDuplicates();
  return out;
}

bool is_valid_path(const QString& path) {
  if (path.isEmpty() || path.startsWith('/') || path.contains('\\')) return false;
  for (const QChar c : path)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
  // Splitting keeps empty parts, so "a//b" and "a/" are refused as well.
  const QStringList parts = path.split('/');
  for (const QString& part : parts)
    if (part.isEmpty() || part == "." || part == "..") return false;
  return true;
}

QString find(const QString& path) {
  if (!is_valid_path(path)) return {};
  // A root where the path is missing, of the wrong kind or outside does not end the search; the
  // next one is tried.
  for (const QString& root : roots()) {
    const QString file = resolve(root, path, false);
    if (!file.isEmpty()) return file;
  }
  return {};
}

bool exists(const QString& path) {
  return !find(path).isEmpty();
}

QVariantMap read(const QString& path, qint64 max_bytes) {
  // find() checks this too; testing here first gives a malformed path its own message.
  if (!is_valid_path(path))
    return {{"error", QStringLiteral("Invalid resource path: %1").arg(path)}};
  const QString file = find(path);
  if (file.isEmpty()) return {{"error", QStringLiteral("Resource not found: %1").arg(path)}};
  if (QFileInfo(file).size() > max_bytes)
    return {{"error", QStringLiteral("Resource too large: %1").arg(path)}};
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly))
    return {{"error", QStringLiteral("Resource unreadable: %1").arg(path)}};
  // Asks for one byte more than allowed, so a file that grew after the size check is noticed: with
  // a cap of 10, 11 bytes are an error.
  const QByteArray data = f.read(max_bytes + 1);
  if (data.size() > max_bytes)
    return {{"error", QStringLiteral("Resource too large: %1").arg(path)}};
  return {{"data", data}, {"file", file}};
}

QStringList list(const QString& folder) {
  if (!is_valid_path(folder)) return {};
  // The set merges a name found in several roots into one entry, but loses order, hence the sort
  // at the end.
  QSet<QString> names;
  for (const QString& root : roots()) {
    const QString dir = resolve(root, folder, true);
    if (dir.isEmpty()) continue;
    const QStringList entries =
        QDir(dir).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& e : entries) names.insert(e);
  }
  QStringList out(names.begin(), names.end());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace packaged_resources
