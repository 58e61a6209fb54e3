#pragma once
// studio_archive: "Save studio" and "Load studio" through the per-studio store.
//
// A save holds the model's state, the plot samples and the UI record {time_scale,
// orbit_days_per_second, progress}. Samples later than the model's time (left over from a run
// the model no longer has) are dropped before writing, so a save is never refused for them.
// The robot arm and the biology lab have no studio save; the store's refusal reaches the toast.
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "models/simulation.h"

class studio_archive {
 public:
  static const QString SAVED_TOAST;
  static const QString RESTORED_TOAST;

  // What a successful load hands back. `error` is "" on success; the rest holds the saved
  // values with their defaults.
  struct loaded {
    QString error;
    QVariantList samples;
    double time_scale = 1.0;
    double orbit_days_per_second = 8.0;
    QVariantMap progress;
  };

  // Writes the save of studio `id`; returns the toast ("Studio state saved locally." or the
  // store's message). Stale samples are dropped from `samples` first.
  static QString save(const QString& id, simulation& model, QVariantList& samples,
                      double time_scale, double orbit_days_per_second, const QVariantMap& progress);
  // Reads the save of studio `id` and, when the store accepts it, loads the state into the
  // model (which ends paused). On error nothing changed.
  static loaded load(const QString& id, simulation& model);
};
