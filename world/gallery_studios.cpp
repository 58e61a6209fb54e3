/*
 * Builds two exhibit stages and then drives their moving parts from measured values. build() puts
 * a handle for each animated node into the host's moving_parts() map, and present() finds the
 * nodes again by the same string keys, so a key changed on one side must change on the other. Node
 * lookups are checked for null before use, so an absent part is skipped while the rest still
 * updates. No state is kept here: positions and scales are worked out afresh from the values on
 * each call.
 */
#include "world/gallery_studios.h"

#include <QVariantList>
#include <cmath>
#include <numbers>

#include "engine/render/gltf_loader.h"
#include "world/exhibit_values.h"
#include "world/stage_host.h"

namespace {
// The spheres need no starting layout, because the present functions set the full position of each
// one from its index and the phase.
void add_tracers(stage_host& host, QVariantMap& moving) {
  QVariantList tracers;
  for (int i = 0; i < gallery_studios::TRACER_COUNT; ++i) {
    tracers.append(host.node_value(host.sphere(host.exhibit_root(), {}, 0.055f, "82dbf5")));
  }
  moving.insert("tracers", tracers);
}

// qobject_cast gives null both for a missing node and for one that is not a label, so either case
// leaves everything unchanged.
void set_text(stage_host& host, const QVariant& node, const QString& text) {
  if (auto* label = qobject_cast<label3d*>(host.node_of(node))) label->set_text(text);
}

void present_wing(stage_host& host, const QVariantMap& values) {
  using ev = exhibit_values;
  const QVariantMap& moving = host.moving_parts();
  if (node3d* wing = host.node_of(moving.value("wing"))) {
    // Degrees become radians and the sign is flipped: an angle of 10 turns the wing by about
    // -0.175 rad.
    wing->set_rotation(ev::roll(-ev::number(values, "angle_deg") * std::numbers::pi / 180.0));
  }
  const double lift = ev::number(values, "lift_n");
  // The bar grows 1 m per 3000 N and stops at 1.5 m, which is reached at 4500 N. A lift of 1500 N
  // gives 0.5 m, and -6000 N gives 1.5 m rather than 2 m.
  const double h = std::min(gallery_studios::MAX_BAR_M,
                            std::abs(lift) / gallery_studios::NEWTONS_PER_METRE);
  if (node3d* bar = host.node_of(moving.value("lift_bar"))) {
    const double sign = lift > 0.0 ? 1.0 : (lift < 0.0 ? -1.0 : 0.0);
    // The box is built 1 m high, so its y scale is its height in metres. The 0.01 floor keeps the
    // scale from reaching zero, which would flatten the transform.
    bar->set_scale({1.0f, float(std::max(0.01, h)), 1.0f});
    QVector3D p = bar->position();
    // Scaling works about the box centre, so the centre shifts by half the height to keep one end
    // at y 1.2. Lift of 1500 N centres the bar at 1.45 and it spans 1.2 to 1.7; -1500 N makes it
    // span 0.7 to 1.2.
    p.setY(float(1.2 + sign * h / 2.0));
    bar->set_position(p);
  }
  set_text(host, moving.value("force_text"),
           QString::asprintf("Lift %+.0f N\nDrag %.0f N", lift, ev::number(values, "drag_n")));
  const bool flowing = ev::number(values, "speed_m_s") > 0.0;
  const double phase = ev::number(values, "phase");
  const QVariantList tracers = moving.value("tracers").toList();
  for (int i = 0; i < tracers.size(); ++i) {
    node3d* t = host.node_of(tracers.at(i));
    if (!t) continue;
    t->set_visible(flowing);
    // Each tracer runs from x -4 to 4 and wraps, offset by 0.17 of a cycle per index. With phase
    // 0.5, tracer 3 gets frac(1.01) = 0.01, so x is -3.92. The i % 3 and i % 5 terms give 15
    // separate lines; tracers 15 to 17 share the lines of 0 to 2.
    t->set_position({float(-4.0 + 8.0 * ev::frac(phase + 0.17 * i)), 0.7f + 0.8f * (i % 3),
                     -2.0f + (i % 5)});
  }
}

void present_rainfall(stage_host& host, const QVariantMap& values) {
  using ev = exhibit_values;
  const QVariantMap& moving = host.moving_parts();
  const double soil = ev::number(values, "soil_fraction");
  // The floor applies only to the drawn level, so dry soil still has a non-zero scale while the
  // text below shows the true fraction.
  const double level = std::max(0.01, soil);
  if (node3d* water = host.node_of(moving.value("water"))) {
    water->set_scale({1.0f, float(level), 1.0f});
    QVector3D p = water->position();
    // Keeps the bottom of the 1 m panel at y -0.25 as it stretches: level 0.4 puts the centre at
    // -0.05 and the top at 0.15.
    p.setY(float(-0.25 + 0.5 * level));
    water->set_position(p);
  }
  set_text(host, moving.value("force_text"),
           QString::asprintf("Soil %.1f%%\nRunoff collected %.2f m³", soil * 100.0,
                             ev::number(values, "runoff_m3")));
  const bool raining = ev::number(values, "rain_rate") > 0.0;
  const double phase = ev::number(values, "phase");
  const QVariantList tracers = moving.value("tracers").toList();
  for (int i = 0; i < tracers.size(); ++i) {
    node3d* t = host.node_of(tracers.at(i));
    if (!t) continue;
    t->set_visible(raining);
    // Drops fall from y 4.0 to 1.1, just above the ground slab, whose top is at 1.06. Since 6 is a
    // multiple of 3, the 18 drops share six columns, three in each, 0.78 of a cycle apart.
    t->set_position({-3.0f + (i % 6), float(4.0 - 2.9 * ev::frac(phase + 0.13 * i)),
                     -1.0f + (i % 3)});
  }
  if (node3d* dot = host.node_of(moving.value("runoff_dot"))) {
    dot->set_visible(ev::number(values, "runoff_rate") > 0.0);
    // Unlike the drops, the dot clamps the phase instead of wrapping it, so a phase above 1 would
    // hold it at the far end, over the tray at x 3.6.
    dot->set_position(ev::lerp(QVector3D(-0.5f, 1.15f, 0), QVector3D(3.6f, 0.1f, 0),
                               ev::clamp01(phase)));
  }
}
}  // namespace

bool gallery_studios::add_wing_shape(stage_host& host, node3d* holder) {
  // Parsed once per run (ahead of time by the background loader when the game starts).
  gltf_loader::result loaded = gltf_loader::load_resource(QString::fromLatin1(WING_MODEL_PATH));
  if (loaded.ok()) {
    // release() stops `loaded` from freeing the node when it goes out of scope; the holder takes
    // it as a child just below.
    node3d* root = loaded.root.release();
    root->set_name(QStringLiteral("aeronautics_wing"));
    holder->add_child(root);
    return true;
  }
  // Stand-in: a flattened ellipsoid, chord 1.4 m along the airflow (x), span 4.8 m (z).
  mesh_instance* standin = host.sphere(holder, {}, 1.0f, "d9e4ea");
  standin->set_name(QStringLiteral("aeronautics_wing_standin"));
  // The sphere has radius 1, so these factors are half sizes: 0.7 gives the 1.4 m chord and 0.09 a
  // thickness of 0.18 m.
  standin->set_scale({0.7f, 0.09f, 2.4f});
  return false;
}

void gallery_studios::build(stage_host& host, const QString& id) {
  node3d* ex = host.exhibit_root();
  QVariantMap& moving = host.moving_parts();
  host.set_goal_distance(13.0f);
  host.set_goal_pitch(-0.3f);
  host.set_goal_target({0, 1, 0});
  host.box(ex, {0, -0.5f, 0}, {10.0f, 0.3f, 6.0f}, "203c4b");
  moving.remove("tracers");

  if (id == QLatin1String("aeronautics")) {
    auto* holder = new node3d(QStringLiteral("wing"), ex);
    holder->set_position({0, 1.2f, 0});
    add_wing_shape(host, holder);
    moving.insert("wing", host.node_value(holder));
    host.tube(ex, {0, -0.3f, 0}, {0, 1, 0}, 0.07f, "7896a4");
    host.caption(ex, "AIRFLOW →    FIXED WING TEST", {0, 3.9f, 0}, "bce9f4", 25);
    moving.insert("lift_bar",
                  host.node_value(host.box(ex, {1.8f, 1.3f, 0}, {0.12f, 1, 0.12f}, "75dfba")));
    // Starts empty; the text arrives with the first present() call.
    moving.insert("force_text", host.node_value(host.caption(ex, QString(), {2, 3, 0}, "75dfba",
                                                             20)));
    host.register_pickable(holder, 2.0f, "test_wing", "Fixed test wing",
                           "Adjust speed, density, area, span and angle. Forces update from the "
                           "displayed equations. The wing is mounted, so it does not take off. "
                           "This shape and its coefficients are illustrative, not a tested "
                           "airfoil.");
    add_tracers(host, moving);
    return;
  }

  host.box(ex, {-0.5f, 0.3f, 0}, {6.0f, 1.3f, 3.0f}, "87694c");
  mesh_instance* ground = host.box(ex, {-0.5f, 1.0f, 0}, {6.0f, 0.12f, 3.0f}, "74995f");
  host.register_pickable(ground, 2.0f, "soil", "Catchment soil",
                         "A single soil-water bucket. Rain infiltrates up to the selected capacity "
                         "per hour, until storage fills. Excess becomes runoff. This is not a "
                         "geographic terrain or flood forecast.");
  // The soil block's front face is at z 1.5, so this thin panel at 1.56 sits just in front of it
  // and stays visible.
  moving.insert("water", host.node_value(host.box(ex, {-0.5f, 0, 1.56f}, {5.8f, 1.0f, 0.035f},
                                                  "4c9ed9")));
  host.box(ex, {3.6f, -0.1f, 0}, {1.5f, 0.18f, 3.0f}, "476d86");
  host.caption(ex, "RAIN → SOIL STORAGE + RUNOFF", {0, 4.2f, 0}, "bce9f4", 23);
  moving.insert("force_text", host.node_value(host.caption(ex, QString(), {0, 2.8f, 1.7f},
                                                           "bce9f4", 20)));
  add_tracers(host, moving);
  moving.insert("runoff_dot", host.node_value(host.sphere(ex, {-0.5f, 1.15f, 0}, 0.12f, "7ab9ec")));
}

// Branches on the host's current activity, not on the id given to build(), so the two must agree
// for the parts to be found. As in build(), anything but "aeronautics" means rainfall.
void gallery_studios::present(stage_host& host, const QVariantMap& values) {
  if (host.current_activity() == QLatin1String("aeronautics")) {
    present_wing(host, values);
  } else {
    present_rainfall(host, values);
  }
}
