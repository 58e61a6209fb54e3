/*
 * Checks how a saved hub snapshot, a loosely typed map, is read into a restore plan. The position
 * alone decides whether the plan is accepted; other values are clamped, defaulted or left unset
 * without rejecting it. Most tests start from a snapshot holding just a good position, add the
 * entries under test, and compare the plan that read returns.
 */
#include <gtest/gtest.h>

#include <QVariantList>
#include <cmath>
#include <limits>

#include "engine/core/vec3.h"
#include "world/hub_restore_plan.h"

namespace {

// NaN fails every ordered comparison, so a plain minimum and maximum clamp can let it through; the
// tables below therefore test it apart from values that are merely too large.
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double INF = std::numeric_limits<double>::infinity();

QVariant vec(double x, double y, double z) { return QVariantList{x, y, z}; }

// The smallest snapshot that is accepted, so a wrong value in a later test comes from the entries
// that test adds.
QVariantMap base_snapshot() {
  return {{"position", vec(1, 0, 2)}};
}

TEST(hub_restore_plan, position_decides_acceptance) {
  struct row {
    const char* name;
    QVariant position;
    bool accepted;
  };
  // Three forms of position are accepted: a list of three numbers, a QVector3D and a vec3. Numbers
  // written as text are refused, although QVariant could convert them. The limit of 1000 m is
  // itself allowed.
  const row rows[] = {
      {"finite near", vec(3, 0.5, -4), true},
      {"QVector3D", QVariant::fromValue(QVector3D(1, 2, 3)), true},
      {"vec3", QVariant::fromValue(vec3{1, 2, 3}), true},
      {"vec3 nan", QVariant::fromValue(vec3{1, NaN, 3}), false},
      {"at 1000 m", vec(1000, 0, 0), true},
      {"beyond 1000 m", vec(1000.5, 0, 0), false},
      {"nan", vec(NaN, 0, 0), false},
      {"inf", vec(0, INF, 0), false},
      {"missing", QVariant(), false},
      {"two numbers", QVariantList{1.0, 2.0}, false},
      {"text parts", QVariantList{"1", "2", "3"}, false},
      {"text", QVariant("1,2,3"), false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    QVariantMap s;
    // The row without a position leaves the key out of the map altogether, instead of storing an
    // invalid value under it.
    if (r.position.isValid()) s.insert("position", r.position);
    EXPECT_EQ(hub_restore_plan::read(s).accepted, r.accepted);
  }
}

// Every clamped or defaulted number of the snapshot, including values that are not finite
// (which count as missing and take the default).
TEST(hub_restore_plan, numbers_are_clamped_or_defaulted) {
  struct row {
    const char* name;
    QVariantMap extra;
    float pitch;
    int character_view;
    bool walk_mode;
    float boom_yaw;
  };
  // Pitch is held to -1.2 to 1.2 and the character view to 0 or 1. Without a usable character
  // view, the view mode supplies it, so view mode 2 gives view 1. View mode 2 also turns walking
  // off unless a walk_mode flag says otherwise; in the other rows walking stays on, even when
  // walk_mode holds text.
  const row rows[] = {
      {"defaults", {}, 0.0f, 0, true, 0.0f},
      {"pitch high", {{"pitch", 2.0}}, 1.2f, 0, true, 0.0f},
      {"pitch low", {{"pitch", -9}}, -1.2f, 0, true, 0.0f},
      {"pitch nan", {{"pitch", NaN}}, 0.0f, 0, true, 0.0f},
      {"pitch inf", {{"pitch", INF}}, 0.0f, 0, true, 0.0f},
      {"pitch text", {{"pitch", "0.5"}}, 0.0f, 0, true, 0.0f},
      {"character view 5", {{"character_view", 5}}, 0.0f, 1, true, 0.0f},
      {"character view -3", {{"character_view", -3}}, 0.0f, 0, true, 0.0f},
      {"character view nan falls to view mode", {{"character_view", NaN}, {"view_mode", 1}},
       0.0f, 1, true, 0.0f},
      {"view mode 2 without walk mode", {{"view_mode", 2}}, 0.0f, 1, false, 0.0f},
      {"view mode 2 with walk mode", {{"view_mode", 2}, {"walk_mode", true}}, 0.0f, 1, true,
       0.0f},
      {"view mode nan", {{"view_mode", NaN}}, 0.0f, 0, true, 0.0f},
      {"walk mode not a flag", {{"walk_mode", "no"}, {"view_mode", 1}}, 0.0f, 1, true, 0.0f},
      {"boom yaw", {{"boom_yaw", 0.7}}, 0.0f, 0, true, 0.7f},
      {"boom yaw nan", {{"boom_yaw", NaN}}, 0.0f, 0, true, 0.0f},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    QVariantMap s = base_snapshot();
    for (auto it = r.extra.begin(); it != r.extra.end(); ++it) s.insert(it.key(), it.value());
    const hub_restore_plan p = hub_restore_plan::read(s);
    ASSERT_TRUE(p.accepted);
    EXPECT_FLOAT_EQ(p.pitch, r.pitch);
    EXPECT_EQ(p.character_view, r.character_view);
    EXPECT_EQ(p.walk_mode, r.walk_mode);
    EXPECT_FLOAT_EQ(p.boom_yaw, r.boom_yaw);
  }
}

TEST(hub_restore_plan, area_camera_clamps_and_needs_a_finite_target_off_walk) {
  struct row {
    const char* name;
    bool walk_mode;
    QVariantMap camera;
    bool usable;
    float distance, yaw, pitch;
  };
  // Distance is held to 3 to 240 and pitch to -1.45 to 0.3; missing or non-finite numbers give 44,
  // yaw 0 and pitch -0.65. When the target is unusable or the player is walking, the whole camera
  // falls back to these defaults, so a given distance of 20 still reads as 44.
  const row rows[] = {
      {"plain", false, {{"target", vec(1, 2, 3)}, {"distance", 20}, {"yaw", 0.5}, {"pitch", -0.4}},
       true, 20.0f, 0.5f, -0.4f},
      {"far", false, {{"target", vec(0, 0, 0)}, {"distance", 500}}, true, 240.0f, 0.0f, -0.65f},
      {"near", false, {{"target", vec(0, 0, 0)}, {"distance", 0.5}}, true, 3.0f, 0.0f, -0.65f},
      {"steep", false, {{"target", vec(0, 0, 0)}, {"pitch", -2}}, true, 44.0f, 0.0f, -1.45f},
      {"upward", false, {{"target", vec(0, 0, 0)}, {"pitch", 1}}, true, 44.0f, 0.0f, 0.3f},
      {"non-finite numbers", false,
       {{"target", vec(0, 0, 0)}, {"distance", NaN}, {"yaw", INF}, {"pitch", NaN}}, true, 44.0f,
       0.0f, -0.65f},
      {"nan target", false, {{"target", vec(NaN, 0, 0)}, {"distance", 20}}, false, 44.0f, 0.0f,
       -0.65f},
      {"no target", false, {{"distance", 20}}, false, 44.0f, 0.0f, -0.65f},
      {"walking ignores it", true, {{"target", vec(1, 2, 3)}, {"distance", 20}}, false, 44.0f,
       0.0f, -0.65f},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    QVariantMap s = base_snapshot();
    // Walking is on by default, so the flag must be set to false for an area camera to count at
    // all.
    s.insert("walk_mode", r.walk_mode);
    s.insert("area_camera", r.camera);
    s.insert("area_id", "rooftop");
    const hub_restore_plan p = hub_restore_plan::read(s);
    ASSERT_TRUE(p.accepted);
    EXPECT_EQ(p.area_usable, r.usable);
    // The area id is kept only together with a usable camera; otherwise it is empty, though every
    // snapshot here names "rooftop".
    EXPECT_EQ(p.area_id, r.usable ? QString("rooftop") : QString());
    EXPECT_FLOAT_EQ(p.area_distance, r.distance);
    EXPECT_FLOAT_EQ(p.area_yaw, r.yaw);
    EXPECT_FLOAT_EQ(p.area_pitch, r.pitch);
  }
}

// One bad part drops the whole rotation, and a number is not taken as the variant's text. Such
// entries stay unset, as does the absent profession, so a caller can tell them from real values,
// and the plan's other fields are still read.
TEST(hub_restore_plan, rotation_and_texts_only_when_well_formed) {
  QVariantMap s = base_snapshot();
  s.insert("rotation", vec(0, NaN, 0));
  s.insert("variant", 3);
  s.insert("character_name", "Robin");
  s.insert("sitting", true);
  s.insert("seat_id", "Bench_3");
  hub_restore_plan p = hub_restore_plan::read(s);
  EXPECT_FALSE(p.rotation.has_value());
  EXPECT_FALSE(p.variant.has_value());
  EXPECT_FALSE(p.profession.has_value());
  EXPECT_EQ(p.character_name.value_or(""), "Robin");
  EXPECT_TRUE(p.sitting);
  EXPECT_EQ(p.seat_id, "Bench_3");
  // Inserting under the same key replaces the earlier rotation, so the second read differs from
  // the first in that entry alone.
  s.insert("rotation", vec(0, 1.5, 0));
  p = hub_restore_plan::read(s);
  ASSERT_TRUE(p.rotation.has_value());
  EXPECT_FLOAT_EQ(p.rotation->y(), 1.5f);
}

} // namespace
