/*
 * Rebuilds a camera map from whatever was saved, key by key, so a missing key or a wrong type ends
 * as a default. Numbers pass through number, and those with limits through clamped as well;
 * position is the one key that can be absent from the result.
 */
#include "app/galaxy_view_state.h"

#include <algorithm>
#include <cmath>

#include "app/session_record.h"
#include "world/variant_reading.h"

namespace {

double number(const QVariantMap& m, const char* key, double fallback) {
  return variant_reading::finite_number(m.value(key)).value_or(fallback);
}

// A finite number outside the limits goes to the nearer limit, not to the fallback: a saved fov of
// 120 gives 90, a missing one 64.
double clamped(const QVariantMap& m, const char* key, double low, double high, double fallback) {
  return std::clamp(number(m, key, fallback), low, high);
}

}  // namespace

QVariantMap galaxy_view_state::read(const QVariant& saved) {
  const QVariantMap m = saved.typeId() == QMetaType::QVariantMap ? saved.toMap() : QVariantMap();
  QVariantMap out;
  // Clamped before rounding, so a huge real never overflows the integer.
  out.insert("index", int(std::lround(clamped(m, "index", 0, GALAXY_COUNT - 1, 0))));
  if (auto p = variant_reading::finite_vector(m.value("position"))) {
    // In doubles: a float length of components near 3e38 would overflow.
    const double length = std::hypot(double(p->x()), double(p->y()), double(p->z()));
    // Scaling keeps the direction: (1400, 0, 0) has length 1400, so the factor 0.5 gives (700, 0,
    // 0).
    if (length > FLIGHT_RADIUS) *p *= float(FLIGHT_RADIUS / length);
    out.insert("position", variant_reading::vector_value(*p));
  }
  out.insert("yaw", session_record::angle(m.value("yaw")));
  out.insert("pitch", clamped(m, "pitch", -PITCH_LIMIT, PITCH_LIMIT, 0.0));
  out.insert("fov", clamped(m, "fov", FOV_MIN, FOV_MAX, FOV_DEFAULT));
  out.insert("speed", clamped(m, "speed", SPEED_MIN, SPEED_MAX, SPEED_DEFAULT));
  out.insert("touring", variant_reading::flag(m.value("touring")).value_or(false));
  out.insert("angle", number(m, "angle", 0.0));
  return out;
}
