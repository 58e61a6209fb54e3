#pragma once
// background_loader: the game's resource loader. It prepares a scene's packaged files on a
// worker thread while the main loop keeps drawing, so the start-up screen can play its trailer
// over the load.
//
// What is loaded:
//   - a scene path (registered in scene_registry): every packaged file the scene lists as a
//     dependency is decoded, one after the other, by the decoder registered for its suffix
//     (".glb", ".png", ...), which keeps the decoded result in its own cache for the scene to
//     pick up when it is built. Progress is the share of files done. A dependency that is
//     missing or does not decode is skipped: every consumer has its own fallback, and the
//     scene is still loaded. The scene itself is built on the main thread by whoever collects
//     it (scene_registry::create), which is also where GL uploads happen later.
//   - a single packaged file with a decoder for its suffix: loaded when it decodes, failed
//     when it does not;
//   - anything else (an unknown scene, a missing file, a file no decoder reads): refused.
//
// Decoders run on worker threads, several at once for different requests: they must be
// thread-safe and touch no QObject. They are registered once at start (decoded_assets::install
// registers the image and glTF decoders).
//
// All member functions are called from the main thread. Destroying the loader cancels and
// waits for the work still running.
#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "engine/core/resource_loader.h"

class background_loader : public resource_loader {
 public:
  // Decodes one packaged file (a resource path); true when it decoded.
  using decoder = std::function<bool(const QString& resource_path)>;

  background_loader();
  ~background_loader() override;
  background_loader(const background_loader&) = delete;
  background_loader& operator=(const background_loader&) = delete;

  // The loader of the whole run (built on first use, on the main thread).
  static background_loader& instance();

  // Registers the decoder of a file suffix (lower case, without the dot: "png"). Registering a
  // suffix again replaces its decoder.
  static void add_decoder(const QString& suffix, decoder decode);
  static bool has_decoder(const QString& suffix);
  // Runs the decoder of `resource_path`'s suffix now, on the calling thread (false without one).
  static bool decode(const QString& resource_path);

  bool request(const QString& path) override;
  status poll(const QString& path, double* progress = nullptr) override;
  loaded take(const QString& path) override;

  // Requests held now (tests).
  int held() const { return int(jobs_.size()); }

 private:
  struct job;
  QHash<QString, std::shared_ptr<job>> jobs_;
};
