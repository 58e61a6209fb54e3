/*
 * Runs each accepted path as a job on its own thread, which decodes the job's files through a
 * table of decoders keyed by suffix. request() starts a job, poll() reads its atomics without
 * waiting, and take() joins the thread and hands out the result, after which the path can be
 * requested anew. Workers share the decoder table, so it has a lock; the job table has none and
 * stays with the calling thread.
 */
#include "engine/core/background_loader.h"

#include <QFileInfo>
#include <atomic>
#include <thread>
#include <utility>

#include "engine/core/packaged_resources.h"
#include "engine/core/scene_registry.h"

namespace {

QMutex& decoders_lock() {
  static QMutex lock;
  return lock;
}

QHash<QString, background_loader::decoder>& decoders() {
  static QHash<QString, background_loader::decoder> table;
  return table;
}

QString suffix_of(const QString& path) {
  return QFileInfo(path).suffix().toLower();
}

// Returns a copy, so the lock is released before the decoder runs and workers can decode at the
// same time. An unknown suffix gives an empty function.
background_loader::decoder decoder_for(const QString& path) {
  QMutexLocker guard(&decoders_lock());
  return decoders().value(suffix_of(path));
}

}  // namespace

struct background_loader::job {
  QString path;
  bool scene = false;
  QStringList files;  // what the worker decodes, in order
  std::atomic<int> state{int(status::in_progress)};
  std::atomic<double> progress{0.0};
  std::atomic<bool> cancelled{false};
  QString error;  // written by the worker before `state` leaves in_progress
  std::thread worker;

  void run() {
    // The extra share keeps progress below 1.0 until the loop is over: three files give 0.25, 0.5
    // and 0.75.
    const int total = int(files.size()) + 1;
    int failures = 0;
    for (int i = 0; i < int(files.size()); ++i) {
      // Cancelling takes effect between files; a decode under way runs to its end.
      if (cancelled) break;
      if (!background_loader::decode(files[i])) ++failures;
      progress = double(i + 1) / total;
    }
    if (!scene && failures > 0) {
      error = QStringLiteral("The file %1 could not be loaded.").arg(path);
      state = int(status::failed);
      return;
    }
    progress = 1.0;
    state = int(status::loaded);
  }

  void join() {
    if (worker.joinable()) worker.join();
  }
};

background_loader::background_loader() = default;

background_loader::~background_loader() {
  // All jobs are flagged before the first join, so the later ones wind down while the earlier ones
  // are waited for.
  for (const auto& j : std::as_const(jobs_)) j->cancelled = true;
  for (const auto& j : std::as_const(jobs_)) j->join();
}

background_loader& background_loader::instance() {
  static background_loader loader;
  return loader;
}

void background_loader::add_decoder(const QString& suffix, decoder decode) {
  if (suffix.isEmpty() || !decode) return;
  QMutexLocker guard(&decoders_lock());
  decoders().insert(suffix.toLower(), std::move(decode));
}

bool background_loader::has_decoder(const QString& suffix) {
  QMutexLocker guard(&decoders_lock());
  return decoders().contains(suffix.toLower());
}

bool background_loader::decode(const QString& resource_path) {
  const decoder d = decoder_for(resource_path);
  return d && d(resource_path);
}

bool background_loader::request(const QString& path) {
  // A finished or failed job also counts as held until take() removes it.
  if (jobs_.contains(path)) return true;
  auto j = std::make_shared<job>();
  j->path = path;
  if (scene_registry::contains(path)) {
    j->scene = true;
    j->files = scene_registry::dependencies(path);
  } else if (packaged_resources::exists(path) && has_decoder(suffix_of(path))) {
    j->files = QStringList{path};
  } else {
    return false;
  }
  job* raw = j.get();
  // The raw pointer stays valid because take() and the destructor join the thread before letting
  // go of the job.
  j->worker = std::thread([raw] { raw->run(); });
  jobs_.insert(path, std::move(j));
  return true;
}

resource_loader::status background_loader::poll(const QString& path, double* progress) {
  const auto it = jobs_.constFind(path);
  if (it == jobs_.constEnd()) {
    if (progress) *progress = 0.0;
    return status::invalid_resource;
  }
  const job& j = *it.value();
  const auto s = status(j.state.load());
  if (progress) *progress = s == status::loaded ? 1.0 : j.progress.load();
  return s;
}

resource_loader::loaded background_loader::take(const QString& path) {
  loaded out;
  const auto it = jobs_.find(path);
  if (it == jobs_.end()) return out;
  std::shared_ptr<job> j = it.value();
  jobs_.erase(it);
  // Blocks while the job is unfinished. After it the worker no longer writes `error`, which has no
  // lock.
  j->join();
  out.path = path;
  out.scene = j->scene;
  if (status(j->state.load()) == status::failed) out.error = j->error;
  return out;
}
