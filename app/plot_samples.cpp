/*
 * Decides which frames of a model become plot pairs or gear history rows. Both samplers change
 * lists owned by the caller: they handle a clock that went backwards, skip frames that come too
 * soon, then append and trim.
 */
#include "app/plot_samples.h"

#include <cmath>

QString plot_samples::plotted_key(const QString& activity) {
  if (activity == "gravity") return "height_m";
  if (activity == "solar") return "energy_j";
  if (activity == "circuit") return "current_a";
  if (activity == "robotics") return "reach_m";
  return {};
}

bool plot_samples::drop_stale(QVariantList& samples, double time_s) {
  if (samples.isEmpty() || !(samples.back().toList().value(0).toDouble() > time_s)) return false;
  samples.clear();
  return true;
}

bool plot_samples::sample(QVariantList& samples, double time_s, double value) {
  if (!std::isfinite(time_s) || !std::isfinite(value)) return false;
  drop_stale(samples, time_s);
  // After a pair at 1.00 s, a frame at 1.04 is skipped and one at 1.06 is kept.
  if (!samples.isEmpty() && time_s - samples.back().toList().value(0).toDouble() <= MIN_GAP_S)
    return false;
  samples.append(QVariant(QVariantList{time_s, value}));
  while (samples.size() > MAX_SAMPLES) samples.removeFirst();
  return true;
}

bool plot_samples::sample_gear(QVariantList& history, double& sample_time,
                               const QVariantMap& measurements, bool running) {
  const double time_s = measurements.value("time_s").toDouble();
  // Only the reference time moves back; earlier rows stay. Without this, a reset from 10 s would
  // add no row until 10.2 s.
  if (sample_time > time_s) sample_time = time_s;
  if (!running || time_s < sample_time + GEAR_GAP_S) return false;
  sample_time = time_s;
  history.append(measurements);
  while (history.size() > MAX_SAMPLES) history.removeFirst();
  return true;
}
