/*
 * Moves a studio's model state, plot samples and interface values to and from the store. Both
 * directions report a refusal as text, and an empty string from the store or the model means
 * success.
 */
#include "app/studio_archive.h"

#include "app/plot_samples.h"
#include "models/studio_storage.h"

const QString studio_archive::SAVED_TOAST = "Studio state saved locally.";
const QString studio_archive::RESTORED_TOAST = "Studio restored, paused.";

QString studio_archive::save(const QString& id, simulation& model, QVariantList& samples,
                             double time_scale, double orbit_days_per_second,
                             const QVariantMap& progress) {
  // This trims the caller's own list, so the dropped samples are gone even if the write is then
  // refused.
  plot_samples::drop_stale(samples, model.elapsed);
  const QVariantMap ui = {{"time_scale", time_scale},
                          {"orbit_days_per_second", orbit_days_per_second},
                          {"progress", progress}};
  const QString refused = studio_storage::write_state(id, model.serialize_state(), samples, ui);
  return refused.isEmpty() ? SAVED_TOAST : refused;
}

studio_archive::loaded studio_archive::load(const QString& id, simulation& model) {
  loaded result;
  const QVariantMap data = studio_storage::read_state(id);
  if (data.contains("error")) {
    result.error = data.value("error").toString();
    return result;
  }
  // The model may still refuse a state that the store could read; returning here leaves the
  // result's samples and rates at their defaults.
  const QString refused = model.load_state(data.value("state").toMap());
  if (!refused.isEmpty()) {
    result.error = refused;
    return result;
  }
  // Pausing follows the load so that a restored state does not start running.
  model.pause();
  const QVariantMap ui = data.value("ui").toMap();
  result.samples = data.value("history").toList();
  result.time_scale = ui.value("time_scale", 1.0).toDouble();
  result.orbit_days_per_second = ui.value("orbit_days_per_second", 8.0).toDouble();
  result.progress = ui.value("progress").toMap();
  return result;
}
