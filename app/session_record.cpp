/*
 * Reads a loosely typed autosave record back into values that can be applied, so that a damaged or
 * hand-edited file costs single settings and not the whole session. check and check_data are the
 * gate and come first; after them each reader takes one value of the record and clamps it,
 * replaces it by a default or drops it. The readers keep no state and don't depend on one
 * another's results being stored. Order matters for plots alone, which compares its samples with
 * clocks that must already be restored.
 */
#include "app/session_record.h"

#include <algorithm>
#include <cmath>

#include "app/studio_panel.h"
#include "engine/core/config_file.h"
#include "models/exploration_progress.h"
#include "models/model_checks.h"
#include "world/variant_reading.h"

const QString session_record::FILE_NAME = QStringLiteral("autosave.cfg");
const QString session_record::SECTION = QStringLiteral("session");
const QString session_record::KEY = QStringLiteral("data");

namespace {

bool is_map(const QVariant& v) {
  return v.typeId() == QMetaType::QVariantMap;
}

// The fallback goes in before a caller clamps: std::clamp would hand a NaN straight through,
// because its comparisons with NaN are false.
double number_or(const QVariant& v, double fallback) {
  return variant_reading::finite_number(v).value_or(fallback);
}

}  // namespace

QString session_record::check_data(const QVariant& data) {
  if (!is_map(data)) return QStringLiteral("The session record is not a dictionary.");
  const QVariantMap record = data.toMap();
  const QVariant version = record.value("version");
  if (!model_checks::is_number(version) ||
      (version.toDouble() != 1.0 && version.toDouble() != double(VERSION)))
    return QStringLiteral("The session record has an unknown version.");
  // An empty dictionary passes; a missing key does not.
  if (!is_map(record.value("models"))) return QStringLiteral("The session record holds no models.");
  return {};
}

QString session_record::check(const config_file& file) {
  if (!file.has_section_key(SECTION, KEY)) return QStringLiteral("The file holds no session.");
  return check_data(file.get_value(SECTION, KEY));
}

QString session_record::activity(const QVariant& saved, const QStringList& model_ids) {
  const QString id = text(saved);
  if (id == QLatin1String("hub") || id == QLatin1String("galaxy") || model_ids.contains(id))
    return id;
  return QStringLiteral("hub");
}

QVariantMap session_record::hub(const QVariant& saved_hub, const QVariant& saved_camera) {
  QVariantMap out = is_map(saved_hub) ? saved_hub.toMap() : QVariantMap();
  // A record written in an area view may keep that view's camera only as the studio camera.
  if (!out.contains("area_camera") && number_or(out.value("view_mode"), 0.0) == 2.0)
    out.insert("area_camera", is_map(saved_camera) ? saved_camera.toMap() : QVariantMap());
  return out;
}

// Each level that is missing or of the wrong kind gives true, so a model with a damaged entry
// comes back standing still. The explicit true matters, since flag on its own falls back to false.
bool session_record::paused(const QVariant& saved_models, const QString& id) {
  if (!is_map(saved_models)) return true;
  const QVariant entry = saved_models.toMap().value(id);
  if (!is_map(entry)) return true;
  return flag(entry.toMap().value("paused"), true);
}

double session_record::orbit_rate(const QVariant& saved) {
  // For example, 9000 becomes 5000, 0 becomes 0.1, and a missing value becomes 8.
  return std::clamp(number_or(saved, ORBIT_RATE_DEFAULT), ORBIT_RATE_MIN, ORBIT_RATE_MAX);
}

std::pair<double, double> session_record::rate_range(const QString& activity) {
  return studio_panel::rate_slider_range(activity).value_or(std::make_pair(RATE_MIN, RATE_MAX));
}

QVariantMap session_record::rates(const QVariant& saved, const QStringList& model_ids) {
  QVariantMap out;
  if (!is_map(saved)) return out;
  const QVariantMap m = saved.toMap();
  for (auto it = m.cbegin(); it != m.cend(); ++it) {
    const auto rate = variant_reading::finite_number(it.value());
    // A bad rate is left out and gets no default here, so the result holds just the studios with a
    // usable saved rate.
    if (!rate || !model_ids.contains(it.key())) continue;
    const auto [low, high] = rate_range(it.key());
    // For a studio without a slider, 5000 becomes 1000 and 0 becomes 0.01.
    out.insert(it.key(), std::clamp(*rate, low, high));
  }
  return out;
}

double session_record::current_rate(const QVariant& saved, const QString& activity) {
  const auto [low, high] = rate_range(activity);
  return std::clamp(number_or(saved, RATE_DEFAULT), low, high);
}

// Each studio's plot is kept whole or dropped whole: one bad row discards that studio's samples
// and leaves the other studios alone.
QVariantMap session_record::plots(const QVariant& saved, const QStringList& model_ids,
                                  const std::function<double(const QString&)>& elapsed_of) {
  QVariantMap out;
  if (!is_map(saved)) return out;
  const QVariantMap m = saved.toMap();
  for (auto it = m.cbegin(); it != m.cend(); ++it) {
    // The gear lab keeps its own history (its project save), not a plot.
    if (it.key() == QLatin1String("gears") || !model_ids.contains(it.key())) continue;
    if (it.value().typeId() != QMetaType::QVariantList) continue;
    const QVariantList rows = it.value().toList();
    // An overlong history is dropped, not cut down to its last 600 samples.
    if (rows.isEmpty() || rows.size() > MAX_PLOT_SAMPLES) continue;
    // Without elapsed_of the clock is 0, so a plot with samples later than the small tolerance is
    // dropped.
    const double clock = elapsed_of ? elapsed_of(it.key()) : 0.0;
    // Minus infinity lets the first sample pass the order test whatever its time. Equal
    // neighbouring times pass as well, as the test refuses only a step backwards.
    double previous = -INFINITY;
    bool usable = true;
    QVariantList kept;
    kept.reserve(rows.size());
    for (const QVariant& row : rows) {
      const QVariantList pair =
          row.typeId() == QMetaType::QVariantList ? row.toList() : QVariantList();
      const auto t = pair.size() == 2 ? variant_reading::finite_number(pair[0]) : std::nullopt;
      const auto v = pair.size() == 2 ? variant_reading::finite_number(pair[1]) : std::nullopt;
      // In time order and never past the clock: a plot ahead of its model belongs to a run
      // that was not restored.
      if (!t || !v || *t < previous || *t > clock + 1e-6) {
        usable = false;
        break;
      }
      previous = *t;
      // The QVariant wrapper keeps the pair as one nested row; appending a bare QVariantList would
      // add its two numbers to kept separately.
      kept.append(QVariant(QVariantList{*t, *v}));
    }
    if (usable) out.insert(it.key(), kept);
  }
  return out;
}

QVariantMap session_record::progress(const QVariant& saved) {
  QVariantMap out;
  if (!is_map(saved)) return out;
  const QVariantMap m = saved.toMap();
  // The limit counts the entries kept, not those looked at. QVariantMap iterates in key order, so
  // past the limit the entries with the greatest keys are lost.
  for (auto it = m.cbegin(); it != m.cend() && out.size() < exploration_progress::MAX_ENTRIES;
       ++it) {
    // The type must be exactly Bool: a number such as 1 is skipped, not converted.
    if (it.value().typeId() == QMetaType::Bool) out.insert(it.key(), it.value());
  }
  return out;
}

std::optional<session_record::camera_goal> session_record::camera(const QVariant& saved,
                                                                  const QString& activity) {
  if (!is_map(saved)) return std::nullopt;
  const QVariantMap m = saved.toMap();
  // The target has no default, so without it there is no goal; the other three fields can each
  // fall back on their own.
  const auto target = variant_reading::finite_vector(m.value("target"));
  if (!target) return std::nullopt;
  const double pitch_low =
      activity == QLatin1String("orbits") ? -ORBITS_PITCH_LIMIT : CAMERA_PITCH_MIN;
  const double pitch_high =
      activity == QLatin1String("orbits") ? ORBITS_PITCH_LIMIT : CAMERA_PITCH_MAX;
  camera_goal goal;
  goal.target = *target;
  goal.distance = float(std::clamp(number_or(m.value("distance"), CAMERA_DISTANCE_DEFAULT),
                                   CAMERA_DISTANCE_MIN, CAMERA_DISTANCE_MAX));
  goal.yaw = float(angle(m.value("yaw")));
  // A saved pitch of -1.5 stays as it is in "orbits" and becomes -1.45 elsewhere. The default of
  // -0.6 lies within both ranges.
  goal.pitch =
      float(std::clamp(number_or(m.value("pitch"), CAMERA_PITCH_DEFAULT), pitch_low, pitch_high));
  return goal;
}

QVariantMap session_record::experiment_draft(const QVariant& saved) {
  if (!is_map(saved)) return {};
  const QVariantMap m = saved.toMap();
  if (m.value("kind").typeId() != QMetaType::QString || !is_map(m.value("parameters"))) return {};
  return {{"kind", m.value("kind")},
          {"parameters", m.value("parameters")},
          {"name", text(m.value("name"))}};
}

double session_record::angle(const QVariant& saved) {
  // std::remainder subtracts the nearest whole number of turns, so 7.0 becomes about 0.717 and 4.0
  // becomes about -2.283; std::fmod would leave 4.0 unchanged.
  return std::remainder(number_or(saved, 0.0), 2.0 * M_PI);
}

bool session_record::flag(const QVariant& saved, bool fallback) {
  return variant_reading::flag(saved).value_or(fallback);
}

QString session_record::text(const QVariant& saved) {
  return variant_reading::text(saved).value_or(QString());
}
