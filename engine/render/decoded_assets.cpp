/*
 * Two process-wide tables keyed by resource path hold decoded images, behind a mutex, and
 * textures, with no lock. install() hands the background loader decoders that call image(), so a
 * later texture_of() finds the pixels ready and just wraps them. Null results are stored in both
 * tables as well.
 */
#include "engine/render/decoded_assets.h"

#include <QHash>
#include <QMutex>

#include "engine/core/background_loader.h"
#include "engine/core/packaged_resources.h"
#include "engine/render/gltf_loader.h"

namespace decoded_assets {

namespace {

QMutex& images_lock() {
  static QMutex lock;
  return lock;
}

QHash<QString, QImage>& images() {
  static QHash<QString, QImage> table;
  return table;
}

QHash<QString, texture_ptr>& textures() {
  static QHash<QString, texture_ptr> table;
  return table;
}

bool decode_image(const QString& path) { return !image(path).isNull(); }

}  // namespace

void install() {
  static bool done = false;
  if (done) return;
  done = true;
  for (const char* suffix : {"png", "jpg", "jpeg"}) background_loader::add_decoder(suffix, decode_image);
  for (const char* suffix : {"glb", "gltf"})
    background_loader::add_decoder(suffix, &gltf_loader::preload_resource);
}

QImage image(const QString& resource_path) {
  {
    QMutexLocker guard(&images_lock());
    const auto it = images().constFind(resource_path);
    if (it != images().constEnd()) return it.value();
  }
  // The lock is not held while the file is found and decoded, so a slow decode does not hold up
  // lookups of other paths.
  const QString file = packaged_resources::find(resource_path);
  QImage decoded;
  if (!file.isEmpty()) decoded.load(file);
  QMutexLocker guard(&images_lock());
  // A second thread may have decoded it meanwhile: the first one kept wins.
  const auto it = images().constFind(resource_path);
  if (it != images().constEnd()) return it.value();
  images().insert(resource_path, decoded);
  return decoded;
}

texture_ptr texture_of(const QString& resource_path) {
  // Without a lock this table must stay on one thread; image() below takes the lock for its own
  // table.
  const auto it = textures().constFind(resource_path);
  if (it != textures().constEnd()) return it.value();
  const QImage decoded = image(resource_path);
  texture_ptr t = decoded.isNull() ? nullptr : std::make_shared<texture>(decoded);
  textures().insert(resource_path, t);
  return t;
}

}  // namespace decoded_assets
