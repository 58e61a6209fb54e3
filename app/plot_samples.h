#pragma once
// plot_samples: the sampling rule of a studio plot and of the gear lab's history.
//
// Studio plot: a list of pairs [time_s, value], oldest first. A pair is appended when the list
// is empty or the time is more than MIN_GAP_S past the last pair; beyond MAX_SAMPLES the
// oldest are dropped.
//
// When the model's clock is behind the last kept pair (the model was reset, loaded or
// reconfigured from elsewhere), the kept pairs belong to a run that no longer exists: the list
// restarts from the current pair. Waiting for the clock to pass the stale pairs instead would
// freeze the plot, and a studio save refuses samples later than the model time.
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class plot_samples {
 public:
  static constexpr int MAX_SAMPLES = 600;
  static constexpr double MIN_GAP_S = 0.05;
  // Gear history: a row at least this much model time after the last one.
  static constexpr double GEAR_GAP_S = 0.2;

  // The measurement a studio plots ("height_m" for "gravity", "energy_j" for "solar",
  // "current_a" for "circuit", "reach_m" for "robotics"), "" for a studio without a plot.
  static QString plotted_key(const QString& activity);

  // Clears `samples` when their last time is later than `time_s` (the run they belong to is
  // gone). Returns true when it cleared them.
  static bool drop_stale(QVariantList& samples, double time_s);

  // Applies the rule above for one frame's time and value. Returns true when a pair was added.
  static bool sample(QVariantList& samples, double time_s, double value);

  // The gear history rule: while `running` and the model time is at least GEAR_GAP_S past
  // `sample_time`, `sample_time` becomes the time and a copy of the measurements is appended
  // (oldest dropped beyond MAX_SAMPLES). A `sample_time` later than the model time (reset or
  // reconfiguration) is set back to it first. Returns true when a row was added.
  static bool sample_gear(QVariantList& history, double& sample_time,
                          const QVariantMap& measurements, bool running);
};
