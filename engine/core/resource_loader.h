#pragma once
// resource_loader: what a screen asks of a loader that prepares packaged resources in the
// background while the screen goes on drawing: request a path, poll its status and progress
// every frame, and collect the result once it is loaded.
//
//   if (!loader.request("scenes/main")) ...;              // refused: nothing to load there
//   double p = 0;
//   switch (loader.poll("scenes/main", &p)) { ... }       // every frame, p in 0..1
//   resource_loader::loaded r = loader.take("scenes/main"); // once loaded: collected, forgotten
//
// A loader holds at most one request per path. Asking again for a path it holds starts nothing
// new. Taking a result forgets the request, so a later poll reports `invalid_resource` (the
// loader holds no request for that path) and the path may be requested afresh.
#include <QString>

class resource_loader {
 public:
  enum class status {
    invalid_resource,  // no request for this path is held
    in_progress,
    failed,
    loaded,
  };

  // A collected result.
  struct loaded {
    QString path;        // empty when nothing was held for the path
    bool scene = false;  // a scene: instance it through scene_registry::create(path)
    QString error;       // why a failed request failed ("" otherwise)
  };

  virtual ~resource_loader() = default;

  // Starts loading `path`; false when the request is refused (a path that names nothing this
  // loader can prepare).
  virtual bool request(const QString& path) = 0;
  // Where the request for `path` stands; `progress` (optional) gets its fraction done, 0..1.
  virtual status poll(const QString& path, double* progress = nullptr) = 0;
  // Collects the result of `path` and forgets the request. A request still in progress is
  // waited for. Without a request the result has an empty path.
  virtual loaded take(const QString& path) = 0;
};
