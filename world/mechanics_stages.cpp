/*
 * Builds two stages through stage_host, a gear pair and a drop tower, and moves them when new
 * values are presented. The tower's builder leaves the ball and arrow in the host's moving_parts
 * and tags every scale label with its index. fit_gravity then stores height_scale there and
 * rewrites the labels, and present_gravity reads those entries back to place the ball. Building
 * therefore comes before fitting, and ball and labels must go on sharing one scale.
 */
#include "world/mechanics_stages.h"

#include <algorithm>
#include <cmath>

#include "engine/render/primitive_mesh.h"
#include "world/exhibit_values.h"
#include "world/stage_host.h"

const char* const mechanics_stages::GEAR_DESCRIPTION =
    "External spur gear. White index marks rotation. Common module; illustrative teeth, not a "
    "stress or contact model.";
const char* const mechanics_stages::BALL_DESCRIPTION =
    "A point-mass trajectory in vacuum. The display marker radius is illustrative. Its height is "
    "computed analytically from the equations of motion, not by the 3D platform's rigid-body "
    "physics.";

namespace {
const char* const TICK_INDEX = "tick_index";
}

void mechanics_stages::build_gears(stage_host& host, int driver, int driven, bool connected) {
  host.empty_exhibit_in_place();
  const QList<node3d*> pair = host.build_gear_pair(driver, driven, connected);
  // Has to run before the loop that registers the gears; after it, both new entries would be lost.
  host.clear_pickables();
  const int counts[2] = {driver, driven};
  const char* ids[2] = {"driver", "driven"};
  const char* titles[2] = {"Driver gear", "Driven gear"};
  for (int i = 0; i < 2 && i < pair.size(); ++i) {
    host.register_pickable(pair[i], counts[i] * TOOTH_PITCH_M + 0.15f, ids[i], titles[i],
                           GEAR_DESCRIPTION);
  }
  node3d* ex = host.exhibit_root();
  const float margin = connected ? 0.5f : 1.1f;
  // The disc grows with the tooth count but keeps a minimum of 4.5: connected gears of 20 and 40
  // teeth give 60 * 0.04 + 0.5 = 2.9, so 4.5 is used, and growth starts above 100 teeth.
  const float radius = std::max(4.5f, (driver + driven) * TOOTH_PITCH_M + margin);
  host.cylinder(ex, {0, -0.65f, 0}, radius, 0.35f, "233d4a");
  host.ring(ex, {0, -0.46f, 0}, radius - 0.2f, "608f99");
  host.caption(ex, QStringLiteral("DRIVER     →     TRANSMISSION     →     LOAD"), {0, 1.45f, -2},
               "bddadf", 20);
  host.set_goal_distance(std::max(8.0f, (driver + driven) * 0.15f));
  host.set_goal_target({1.1f, 0, 0});
}

void mechanics_stages::present_gears(stage_host& host, const QVariantMap& values) {
  host.display_gears(values);
}

void mechanics_stages::build_gravity(stage_host& host) {
  node3d* ex = host.exhibit_root();
  host.set_goal_pitch(-0.22f);
  host.set_goal_distance(13.0f);
  host.set_goal_target({0.8f, 2.2f, 0});

  host.cylinder(ex, {0, -0.4f, 0}, 3.8f, 0.4f, "263f4c");
  host.ring(ex, {0, -0.18f, 0}, 3.6f, "65cfc4");
  host.box(ex, {-1.3f, 2.8f, 0}, {0.08f, 5.8f, 0.08f}, "7a9ca6");
  host.box(ex, {1.3f, 2.8f, 0}, {0.08f, 5.8f, 0.08f}, "7a9ca6");
  host.box(ex, {0, 5.65f, 0}, {2.8f, 0.12f, 0.12f}, "b1d0cf");

  for (int k = 0; k < SCALE_TICKS; ++k) {
    const float y = 0.3f + 0.5f * k;
    host.box(ex, {-1.3f, y, 0}, {0.26f, 0.025f, 0.03f}, "c0e4df");
    label3d* label = host.caption(ex, QString::asprintf("%d m", k), {-1.8f, y, 0}, "c4dedb", 20);
    // fit_gravity finds its labels by this entry and computes from it, not from the text; a label
    // without it keeps its first text.
    label->set_meta(TICK_INDEX, k);
  }

  mesh_instance* ball = host.sphere(ex, {0, 5.3f, 0}, 0.3f, "65d9cf");
  host.moving_parts().insert("ball", host.node_value(ball));
  host.register_pickable(ball, 0.36f, "falling_body", "Falling body", BALL_DESCRIPTION);

  host.caption(ex, "VACUUM DROP TOWER", {0, 6.2f, 0}, "c8ece5", 28);
  host.caption(ex, "NO AIR RESISTANCE", {0, -0.05f, 1.5f}, "8bb5b8", 22);

  auto* arrow = new node3d(QStringLiteral("gravity_arrow"), ex);
  arrow->set_position(QVector3D(0.6f, 5.3f, 0));
  host.tube(arrow, {0, 0, 0}, {0, -0.8f, 0}, 0.025f, "f2bb69");
  // A cone with its point at the bottom: the radius-0.12 end on top.
  host.mesh(arrow, primitive_mesh::cylinder(0.12f, 0.0f, 0.25f, 24), host.mat("f2bb69"),
            {0, -0.85f, 0});
  host.caption(arrow, "g", {0.3f, -0.4f, 0}, "f2bb69", 24);
  host.moving_parts().insert("gravity_arrow", host.node_value(arrow));
}

void mechanics_stages::fit_gravity(stage_host& host, double height_value, double velocity,
                                   double g) {
  double apex = std::isfinite(height_value) ? height_value : 0.0;
  // The rise above the starting height is v^2 / 2g. A downward velocity is cut to 0 and adds
  // nothing; a g of 0 or below skips the term, which also avoids the division.
  if (std::isfinite(velocity) && std::isfinite(g) && g > 0.0) {
    const double up = std::max(velocity, 0.0);
    apex += up * up / (2.0 * g);
  }
  // Heights up to 10 m keep the unscaled tower. Height 15, velocity 10 and g 10 give apex 20, so
  // the scale is 0.25 and tick 5 reads 10.0 m; a ball at 10 m then sits at 10 * 0.25 + 0.3 = 2.8,
  // exactly that tick's y.
  const double span = std::max(10.0, apex);
  host.moving_parts().insert("height_scale", 5.0 / span);
  node3d* ex = host.exhibit_root();
  if (!ex) return;
  for (node3d* child : ex->children()) {
    auto* label = qobject_cast<label3d*>(child);
    if (!label || !label->has_meta(TICK_INDEX)) continue;
    const int k = label->get_meta(TICK_INDEX).toInt();
    label->set_text(QString::asprintf("%.1f m", k * span / 10.0));
  }
}

void mechanics_stages::present_gravity(stage_host& host, const QVariantMap& values) {
  const QVariantMap& moving = host.moving_parts();
  node3d* ball = host.node_of(moving.value("ball"));
  if (!ball) return;
  const double scale = exhibit_values::number(moving, "height_scale", DEFAULT_HEIGHT_SCALE);
  const double height = exhibit_values::number(values, "height_m", 0.0);
  QVector3D p = ball->position();
  // The 0.3 is the y of tick 0 in build_gravity; changing one without the other shifts the ball
  // against the scale.
  p.setY(float(height * scale + 0.3));
  ball->set_position(p);
  if (node3d* arrow = host.node_of(moving.value("gravity_arrow"))) {
    arrow->set_position(p + QVector3D(0.6f, 0, 0));
  }
}
