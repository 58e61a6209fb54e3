/*
 * Computes circular orbit angles straight from the clock, and formats the text shown for each
 * body. Angles are not accumulated from step to step: measurements() derives each one from total
 * elapsed time and a fixed period, so they carry no drift from earlier steps.
 */
#include "models/orbit_model.h"

#include "models/model_checks.h"

#include <QStringList>

#include <numbers>

namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;

double angle(double t, double period_s) {
  // After 1.25 periods the raw angle is 2.5 pi, which wraps to pi/2. A negative time would give a
  // negative angle.
  return model_checks::wrap(TWO_PI * t / period_s, TWO_PI);
}

// Guards the array access in body_id() and body_description(), since operator[] on std::array
// makes no range check.
bool valid_index(int index) {
  return index >= 0 && index < int(orbit_model::BODIES.size());
}

}  // namespace

QString orbit_model::body_id(int index) {
  return valid_index(index) ? QString(BODIES[index].name).toLower() : QString();
}

QString orbit_model::body_description(int index) {
  if (!valid_index(index)) return "";
  const body& b = BODIES[index];
  // The kind line hangs on this exact name, so renaming that row in BODIES would turn it into a
  // planet.
  const bool dwarf = QString(b.name) == "Pluto";
  return QStringList{
      dwarf ? "Dwarf planet in the Kuiper Belt" : "Planet orbiting the Sun",
      "Mean distance from Sun: " + QString::number(b.distance_million_km, 'f', 3) + " million km",
      "Orbital period: " + QString::number(b.period_days, 'f', 3) + " Earth days (" +
          QString::number(b.period_days / 365.256, 'f', 2) + " years)",
      "Circular teaching orbit; symbolic size and compressed spacing. Positions are not current "
      "sky positions.",
  }
      .join("\n");
}

QString orbit_model::validate(const QVariantMap& candidate) {
  if (!candidate.isEmpty())
    return "This demonstrator uses fixed documented mean orbital parameters.";
  return "";
}

QVariantMap orbit_model::measurements() {
  const double t = elapsed;
  // QVariantMap sorts by key, so iterating the result gives alphabetical ids, not the order of
  // BODIES.
  QVariantMap planets;
  for (int i = 0; i < int(BODIES.size()); ++i) {
    planets.insert(body_id(i), angle(t, BODIES[i].period_days * DAY_S));
  }
  return {
      {"time_s", t},
      {"day", t / DAY_S},
      {"earth_angle_rad", angle(t, EARTH_PERIOD_S)},
      {"planet_angles", planets},
      {"moon_angle_rad", angle(t, MOON_PERIOD_S)},
      {"earth_distance_m", EARTH_DISTANCE_M},
      {"moon_distance_m", MOON_DISTANCE_M},
      {"earth_period_s", EARTH_PERIOD_S},
      {"moon_period_s", MOON_PERIOD_S},
      {"earth_speed_m_s", TWO_PI * EARTH_DISTANCE_M / EARTH_PERIOD_S},
      {"moon_speed_m_s", TWO_PI * MOON_DISTANCE_M / MOON_PERIOD_S},
  };
}

bool orbit_model::reference_case_holds(simulation& model) {
  // The expected pi/2 holds for a model whose clock starts at 0. The call leaves the model resumed
  // and a quarter year ahead, so pass one that may be changed.
  model.resume();
  model.step(EARTH_PERIOD_S / 4.0);
  const QVariant earth = model.measurements().value("earth_angle_rad");
  // The type check comes first because a missing angle would otherwise convert to 0.
  return model_checks::is_finite_number(earth) &&
         model_checks::approx_equal(earth.toDouble(), std::numbers::pi / 2.0);
}

bool orbit_model::numerical_verification() {
  // Stepping a local instance leaves this object's clock untouched.
  orbit_model fresh;
  return reference_case_holds(fresh);
}
