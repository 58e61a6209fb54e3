// The realistic character rig on a small skinned fixture: straight rest, bone posing by the
// pivots, sole planting, skipped unchanged frames, the seated offset and the distance throttle.
#include <gtest/gtest.h>

#include <QMatrix3x3>
#include <cmath>

#include "engine/render/camera3d.h"
#include "engine/render/skeleton3d.h"
#include "skinned_fixture.h"
#include "world/animated_human.h"
#include "world/realistic_character_rig.h"

namespace {

struct rigged {
  animated_human human;
  int soles = 0;
  realistic_character_rig* rig = nullptr;
  skeleton3d* skeleton = nullptr;
  // Uses EXPECT because ASSERT returns from the function, which a constructor does not allow. The
  // rig may therefore be null afterwards, and each test asserts r.rig before it calls the helpers,
  // which go through skeleton.
  rigged() {
    human.enter_tree();
    EXPECT_TRUE(human.use_realistic_model(skinned_fixture::make(&soles),
                                          QStringLiteral("assets/test/fixture.glb")));
    rig = human.realistic_rig;
    skeleton = rig ? rig->skeleton.data() : nullptr;
  }
  node3d* bone(const char* name) const {
    return skeleton->bone(skeleton->find_bone(QString::fromLatin1(name)));
  }
  // The bone's origin in the frame of human.visual, so the result does not depend on where the
  // human stands.
  QVector3D body_point(const char* name) const {
    return skinned_fixture::in_frame(human.visual, bone(name)).map(QVector3D());
  }
  // Normalized, so limb length drops out and only the direction is compared.
  QVector3D direction(const char* from, const char* to) const {
    return (body_point(to) - body_point(from)).normalized();
  }
};

bool near(const QVector3D& a, const QVector3D& b, float tol = 1e-4f) {
  return (a - b).length() < tol;
}

}  // namespace

TEST(RealisticRig, BuildsTheRealisticBody) {
  rigged r;
  ASSERT_TRUE(r.rig);
  EXPECT_EQ(r.human.body_kind(), QStringLiteral("realistic"));
  EXPECT_EQ(r.human.visual->name(), QStringLiteral("ProfessionalCharacter"));
  EXPECT_EQ(r.human.visual->get_meta("source_asset").toString(),
            QStringLiteral("assets/test/fixture.glb"));
  node3d* model = r.human.visual->find_child(QStringLiteral("TexturedHuman"), false);
  ASSERT_TRUE(model);
  for (auto it = r.human.joints.cbegin(); it != r.human.joints.cend(); ++it)
    EXPECT_EQ(it.value()->parent_node(), r.human.visual.data());
  EXPECT_EQ(int(r.rig->sole_ends.size()), r.soles);
  EXPECT_TRUE(r.human.blink_parts.isEmpty());
}

TEST(RealisticRig, RefusesAModelWithoutTheBones) {
  animated_human h;
  h.enter_tree();
  // A QPointer goes null when its object is deleted, so a replacement body cannot pass the
  // comparison below by reusing the old address.
  const QPointer<node3d> body = h.visual;
  EXPECT_FALSE(h.use_realistic_model(new node3d(QStringLiteral("Empty")), QString()));
  EXPECT_EQ(h.visual.data(), body.data());  // the current body stays
}

TEST(RealisticRig, StraightensLimbsIntoTheNeutralRest) {
  rigged r;
  ASSERT_TRUE(r.rig);
  // Side 1 is left and -1 is right, as in the joint keys hip1 and hip-1. Only x changes sign with
  // it: the left thigh points along (0.025, -1, 0), the right one along (-0.025, -1, 0).
  for (int side : {-1, 1}) {
    const float s = float(side);
    const bool left = side > 0;
    EXPECT_TRUE(near(r.direction(left ? "Bip01 L Thigh" : "Bip01 R Thigh",
                                 left ? "Bip01 L Calf" : "Bip01 R Calf"),
                     QVector3D(0.025f * s, -1.0f, 0.0f).normalized()))
        << side;
    EXPECT_TRUE(near(r.direction(left ? "Bip01 L UpperArm" : "Bip01 R UpperArm",
                                 left ? "Bip01 L Forearm" : "Bip01 R Forearm"),
                     QVector3D(0.08f * s, -1.0f, 0.025f).normalized()))
        << side;
  }
  // Left bones are on the body's +x side.
  EXPECT_GT(r.body_point("Bip01 L Calf").x(), 0.0f);
  // Feet planted on the human's origin.
  EXPECT_NEAR(r.rig->sole_height(), 0.0f, 1e-4);
}

TEST(RealisticRig, PivotRotationsTurnTheBonesInTheBodyFrame) {
  rigged r;
  ASSERT_TRUE(r.rig);
  const QVector3D rest = r.direction("Bip01 L Thigh", "Bip01 L Calf");
  const QVector3D arm_rest = r.direction("Bip01 R UpperArm", "Bip01 R Forearm");
  // Setting a pivot does not move a bone yet; apply_pose() carries the rotation over. The expected
  // directions are the rest directions turned by the same angle about the body's axes, whichever
  // way the bones' own axes point.
  r.human.joints["hip1"]->set_rotation_euler({0.6f, 0.0f, 0.0f});
  r.human.joints["shoulder-1"]->set_rotation_euler({0.0f, 0.0f, -0.4f});
  ASSERT_TRUE(r.rig->apply_pose());
  const QQuaternion hip = QQuaternion::fromEulerAngles(qRadiansToDegrees(0.6f), 0, 0);
  EXPECT_TRUE(near(r.direction("Bip01 L Thigh", "Bip01 L Calf"), hip.rotatedVector(rest), 1e-3f));
  const QQuaternion arm = QQuaternion::fromAxisAndAngle(0, 0, 1, qRadiansToDegrees(-0.4f));
  EXPECT_TRUE(
      near(r.direction("Bip01 R UpperArm", "Bip01 R Forearm"), arm.rotatedVector(arm_rest), 1e-3f));
  // The other leg did not move; the lifted foot leaves the standing one on the ground.
  EXPECT_TRUE(near(r.direction("Bip01 R Thigh", "Bip01 R Calf"),
                   QVector3D(-0.025f, -1.0f, 0.0f).normalized()));
  EXPECT_NEAR(r.rig->sole_height(), 0.0f, 1e-4);

  // A bent knee raises the hips: the character is lowered so the soles stay on the ground.
  r.human.joints["hip-1"]->set_rotation_euler({-0.7f, 0.0f, 0.0f});
  r.human.joints["hip1"]->set_rotation_euler({-0.7f, 0.0f, 0.0f});
  r.human.joints["knee-1"]->set_rotation_euler({1.2f, 0.0f, 0.0f});
  r.human.joints["knee1"]->set_rotation_euler({1.2f, 0.0f, 0.0f});
  // Read after the first pose, so the drop measured below comes from bending both legs alone.
  const float before = r.rig->character->position().y();
  ASSERT_TRUE(r.rig->apply_pose());
  EXPECT_LT(r.rig->character->position().y(), before - 0.02f);
  EXPECT_NEAR(r.rig->sole_height(), 0.0f, 1e-4);
}

TEST(RealisticRig, UnchangedPoseTouchesNoBone) {
  rigged r;
  ASSERT_TRUE(r.rig);
  r.human.animate_motion(0.0, 10.0);
  r.rig->apply_pose();
  const int updates = r.rig->pose_updates;
  const QQuaternion thigh = r.bone("Bip01 L Thigh")->rotation();
  // Written straight to the bone, past the pivots: if apply_pose() posed the skeleton again, this
  // 33 degree turn would be overwritten.
  r.bone("Bip01 L Thigh")->set_rotation(QQuaternion::fromAxisAndAngle(1, 0, 0, 33));  // marker
  EXPECT_FALSE(r.rig->apply_pose());
  EXPECT_EQ(r.rig->pose_updates, updates);
  EXPECT_FALSE(r.bone("Bip01 L Thigh")->rotation() == thigh);  // left as it was
}

TEST(RealisticRig, SeatedPoseKeepsTheRestOffset) {
  rigged r;
  ASSERT_TRUE(r.rig);
  const float rest = r.rig->standing_offset;
  // Standing with bent knees plants the soles lower than the rest offset...
  for (const char* key : {"hip-1", "hip1"}) r.human.joints[key]->set_rotation_euler({-0.7f, 0, 0});
  for (const char* key : {"knee-1", "knee1"}) r.human.joints[key]->set_rotation_euler({1.2f, 0, 0});
  ASSERT_TRUE(r.rig->apply_pose());
  ASSERT_LT(r.rig->character->position().y(), rest - 0.02f);
  // ...while the same pose seated keeps the rest offset: the seat carries the body.
  r.human.seated_pose = true;
  // No pivot moved since the last call, yet this must return true: seated_pose counts as part of
  // the pose, otherwise the frame would be skipped and the body left at its lowered height.
  ASSERT_TRUE(r.rig->apply_pose());
  EXPECT_FLOAT_EQ(r.rig->character->position().y(), rest);
  // With the body no longer lowered, the bent legs hold the soles above the ground.
  EXPECT_GT(r.rig->sole_height(), 0.02f);
}

TEST(RealisticRig, GaitDrivesTheSkeletonThroughTheHuman) {
  rigged r;
  ASSERT_TRUE(r.rig);
  const QQuaternion rest = r.bone("Bip01 L Thigh")->rotation();
  // No pivot is set by hand here: animate_motion() at speed 3 has to move them, and apply_pose()
  // carries that to the thigh.
  r.human.animate_motion(3.0, 10.0);
  r.human.animate_motion(3.0, 0.1);
  ASSERT_TRUE(r.rig->apply_pose());
  EXPECT_FALSE(r.bone("Bip01 L Thigh")->rotation() == rest);
}

TEST(RealisticRig, UpdateRateFallsWithDistance) {
  // The argument is the squared distance and the result the seconds between updates, with 0
  // meaning every frame.
  EXPECT_EQ(realistic_character_rig::update_interval(10.0 * 10.0), 0.0);
  EXPECT_DOUBLE_EQ(realistic_character_rig::update_interval(30.0 * 30.0), 1.0 / 30.0);
  EXPECT_DOUBLE_EQ(realistic_character_rig::update_interval(50.0 * 50.0), 0.1);

  struct rate_case {
    float distance;
    int expected;
  };
  for (const rate_case& c : {rate_case{5.0f, 60}, rate_case{30.0f, 30}, rate_case{50.0f, 10}}) {
    rigged r;
    ASSERT_TRUE(r.rig);
    camera3d camera;
    camera.set_position({0.0f, 1.0f, c.distance});
    // Updates made before the loop, such as while the rig was built, must not count.
    const int start = r.rig->pose_updates;
    // 60 frames of 1/60 s make one second, so the expected count equals the rate: an interval of
    // 1/30 s gives 30 updates and 0.1 s gives 10. The tolerance of 1 below covers an update that
    // falls just inside or outside that second.
    for (int frame = 0; frame < 60; ++frame) {
      // A walking pose changes every frame.
      r.human.animate_motion(2.0, 1.0 / 60.0);
      r.rig->frame_update(1.0 / 60.0, &camera);
    }
    EXPECT_NEAR(r.rig->pose_updates - start, c.expected, 1) << c.distance;
  }
}
