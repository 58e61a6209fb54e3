/*
 * Turns an untrusted snapshot map into a plan whose numbers are finite and, where a limit applies,
 * within range. The position is judged first and alone decides acceptance; the rest falls back to
 * defaults or stays an empty optional for the caller to resolve. The area camera is read last
 * because it depends on the walk mode worked out before it.
 */
#include "world/hub_restore_plan.h"

#include <algorithm>
#include <cmath>

#include "world/variant_reading.h"

hub_restore_plan hub_restore_plan::read(const QVariantMap& snapshot) {
  hub_restore_plan plan;
  const auto position = variant_reading::finite_vector(snapshot.value("position"));
  // Nothing else is read after a refusal, so the plan keeps its member defaults. A length of
  // exactly 1000 still passes.
  if (!position || position->length() > MAX_DISTANCE_FROM_ORIGIN) return plan;
  plan.accepted = true;
  plan.position = *position;
  plan.rotation = variant_reading::finite_vector(snapshot.value("rotation"));
  plan.pitch =
      float(std::clamp(variant_reading::finite_number(snapshot.value("pitch")).value_or(0.0),
                       -1.2, 1.2));

  const auto view_mode = variant_reading::finite_number(snapshot.value("view_mode"));
  const auto character_view = variant_reading::finite_number(snapshot.value("character_view"));
  // With view_mode 2 and no other view keys, chosen_view is 2, character_view is clamped to 1, and
  // walk_mode becomes false, which opens the area camera branch below.
  const double chosen_view = character_view.value_or(view_mode.value_or(0.0));
  plan.character_view = int(std::clamp(std::floor(chosen_view), 0.0, 1.0));
  plan.walk_mode = variant_reading::flag(snapshot.value("walk_mode"))
                       .value_or(!(view_mode && std::floor(*view_mode) == 2.0));

  plan.sitting = variant_reading::flag(snapshot.value("sitting")).value_or(false);
  plan.seat_id = variant_reading::text(snapshot.value("seat_id")).value_or(QString());
  plan.boom_yaw = float(variant_reading::finite_number(snapshot.value("boom_yaw")).value_or(0.0));

  plan.variant = variant_reading::text(snapshot.value("variant"));
  plan.profession = variant_reading::text(snapshot.value("profession"));
  plan.character_name = variant_reading::text(snapshot.value("character_name"));

  if (!plan.walk_mode) {
    const QVariantMap camera = snapshot.value("area_camera").toMap();
    const auto target = variant_reading::finite_vector(camera.value("target"));
    // Without a target the other camera keys are ignored too, and area_id stays empty.
    if (target) {
      plan.area_usable = true;
      plan.area_target = *target;
      plan.area_distance = float(std::clamp(
          variant_reading::finite_number(camera.value("distance")).value_or(44.0), 3.0, 240.0));
      plan.area_yaw =
          float(variant_reading::finite_number(camera.value("yaw")).value_or(0.0));
      plan.area_pitch = float(std::clamp(
          variant_reading::finite_number(camera.value("pitch")).value_or(-0.65), -1.45, 0.3));
      plan.area_id = variant_reading::text(snapshot.value("area_id")).value_or(QString());
    }
  }
  return plan;
}
