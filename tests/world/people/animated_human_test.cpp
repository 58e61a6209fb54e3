// The animated human: stylised body assembly and dressing by part and material names, the
// realistic model choice, gait, blink, wave and seated pose.
#include <gtest/gtest.h>

#include <QtMath>
#include <cmath>

#include "engine/render/label3d.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/standard_material.h"
#include "stylised_only.h"
#include "world/animated_human.h"
#include "world/character_identities.h"
#include "world/realistic_character_rig.h"

namespace {

// Each test builds an animated_human and calls enter_tree(), after which the visual, its named
// parts and the joint map can be read back through the helpers here. Identity and variant set
// before enter_tree() shape the first build, while a later change replaces the visual, so part
// pointers must then be fetched again. The pose tests pass time steps by hand: a step of 10 s
// brings eased values to their goals, and a short one shows the rate. Every test but the last
// holds a stylised_only guard for its whole scope; the last goes without it to get the realistic
// body.
mesh_instance* part(const animated_human& h, const QString& name) {
  return qobject_cast<mesh_instance*>(h.visual->find_child(name));
}

// Gives an invalid QColor when the override is absent or is another kind of material, so a
// comparison with a real colour fails instead of crashing. The part itself must exist.
QColor albedo(const mesh_instance* m) {
  auto mat = std::dynamic_pointer_cast<standard_material>(m->material_override);
  return mat ? mat->albedo : QColor();
}

// An absent override gives an empty name, which no expected material name equals.
QString material_name(const mesh_instance* m) {
  return m->material_override ? m->material_override->name : QString();
}

// Compares by straight-line distance and not axis by axis, so small errors on several axes add up.
bool near(const QVector3D& a, const QVector3D& b, float tol = 1e-4f) {
  return (a - b).length() < tol;
}

}  // namespace

TEST(AnimatedHuman, StylisedBodyHangsLimbsOnTheirJointsKeepingTheirPlace) {
  stylised_only guard;
  animated_human h;
  h.enter_tree();
  ASSERT_TRUE(h.visual);
  EXPECT_EQ(h.body_kind(), QStringLiteral("stylised"));
  // The eight are hip, knee, shoulder and elbow for side 1 and side -1. Side 1 carries the parts
  // marked L and side -1 those marked R.
  ASSERT_EQ(h.joints.size(), 8);
  const struct {
    const char* part;
    const char* joint;
  } cases[] = {{"Trouser upper leg L", "hip1"}, {"Trouser lower leg R", "knee-1"},
               {"Sneaker L", "knee1"},          {"Sleeve tailored R", "shoulder-1"},
               {"Forearm jacket L", "elbow1"},  {"Hand R", "elbow-1"}};
  for (const auto& c : cases) {
    mesh_instance* m = part(h, QString::fromLatin1(c.part));
    ASSERT_TRUE(m) << c.part;
    // value() returns a null pointer for an unknown joint key, where the index operator would add
    // an entry to the map.
    EXPECT_EQ(m->parent_node(), h.joints.value(QString::fromLatin1(c.joint)).data()) << c.part;
  }
  // Knee under hip, elbow under shoulder, each at its body-frame place.
  EXPECT_EQ(h.joints["knee1"]->parent_node(), h.joints["hip1"].data());
  EXPECT_EQ(h.joints["elbow-1"]->parent_node(), h.joints["shoulder-1"].data());
  // Undoing the visual's world transform brings joint positions back to the body frame, so the
  // expected numbers hold wherever the body stands.
  const QMatrix4x4 to_body = h.visual->world_transform().inverted();
  EXPECT_TRUE(near(to_body.map(h.joints["knee-1"]->world_position()), {-0.12f, 0.48f, -0.025f}));
  EXPECT_TRUE(near(to_body.map(h.joints["elbow1"]->world_position()), {0.31f, 1.12f, 0.015f}));
  // The sneaker hangs on the knee joint, yet its place in the body frame must be the one it would
  // have without the joints in between.
  EXPECT_TRUE(near(to_body.map(part(h, "Sneaker L")->world_position()), {0.12f, 0.045f, 0.025f}));
}

TEST(AnimatedHuman, UndressedBodyKeepsItsOwnColoursAndHasNoBadge) {
  stylised_only guard;
  animated_human h;
  h.enter_tree();
  // An undressed body lacks these nodes altogether; they are not merely hidden.
  EXPECT_FALSE(h.visual->find_child(QStringLiteral("ProfessionDetails")));
  EXPECT_FALSE(h.visual->find_child(QStringLiteral("IdentityHead")));
  EXPECT_EQ(material_name(part(h, "Face")), QStringLiteral("Warm natural skin"));
  EXPECT_EQ(albedo(part(h, "Shirt jacket torso")), QColor("#26364e"));
  EXPECT_EQ(albedo(part(h, "Face")), QColor("#c79573"));
}

TEST(AnimatedHuman, DressingFollowsProfessionAndIdentity) {
  stylised_only guard;
  animated_human h;
  // Written as a plain field, which is enough here because nothing has been built yet. On a body
  // already in the tree, set_model_variant() is the call that rebuilds.
  h.model_variant = QStringLiteral("male");
  h.configure_identity(QStringLiteral("scientist"), character_identities::VISITORS[3]);  // Arun
  h.enter_tree();
  // Jacket and trousers share this one colour, so the two part checks below expect the same value.
  EXPECT_EQ(h.shirt_color, QColor("#30455a"));
  EXPECT_EQ(albedo(part(h, "Shirt jacket torso")), QColor("#30455a"));
  EXPECT_EQ(albedo(part(h, "Trouser upper leg L")), QColor("#30455a"));
  // A reflective part is never recoloured.
  EXPECT_EQ(material_name(part(h, "Jacket lapel reflective pin")),
            QStringLiteral("Reflective strip"));
  EXPECT_EQ(albedo(part(h, "Face")), QColor("#a56d4b"));
  EXPECT_EQ(albedo(part(h, "Hand L")), QColor("#a56d4b"));
  EXPECT_EQ(albedo(part(h, "Hair fitted scalp")), QColor("#201a19"));
  // Head parts under the identity head, narrowed by the face width.
  node3d* head = h.visual->find_child(QStringLiteral("IdentityHead"));
  ASSERT_TRUE(head);
  for (const char* n : {"Face", "Nose", "Ear L", "Eye white R", "Iris L", "Pupil R", "Mouth",
                        "Upper eyelid L", "Lower eyelid R", "Eyebrow L", "Hair fitted scalp"})
    EXPECT_EQ(part(h, QString::fromLatin1(n))->parent_node(), head) << n;
  // The width is a scale on the common head node, which is why every part listed above must be its
  // child: one left outside would keep its full width.
  EXPECT_FLOAT_EQ(head->scale().x(), 0.96f);
  // Short hair: no bun, no nape, no tucked sides.
  EXPECT_FALSE(part(h, "Hair tied bun")->is_visible());
  EXPECT_FALSE(part(h, "Hair nape")->is_visible());
  EXPECT_FALSE(part(h, "Hair tucked side L")->is_visible());
  // Badge and spectacles.
  auto* text = qobject_cast<label3d*>(
      h.visual->find_path(QStringLiteral("ProfessionDetails/ProfessionBadgeText")));
  // The cast gives null both for a missing node and for one of another type, so the test stops
  // here before the text is read.
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text(), QStringLiteral("Arun\nScientist"));
  EXPECT_EQ(text->colour(), QColor("#172b39"));
  EXPECT_TRUE(h.visual->find_path(QStringLiteral("ProfessionDetails/Spectacle bridge")));
}

TEST(AnimatedHuman, HairstylesShowTheirParts) {
  stylised_only guard;
  struct style_case {
    const char* style;
    bool bun, tucked;
    float tucked_height;
  };
  // Bun and bob both show the tucked sides, but only the bob stretches them, to 1.45 of their
  // height. With short hair the sides are hidden and their scale stays 1.
  for (const style_case& c :
       {style_case{"bun", true, true, 1.0f}, style_case{"bob", false, true, 1.45f},
        style_case{"short", false, false, 1.0f}}) {
    // A fresh body for each style, since the identity is assigned directly and is read when the
    // tree is entered.
    animated_human h;
    h.model_variant = QStringLiteral("female");
    h.identity = {{"hairstyle", c.style}};
    h.enter_tree();
    EXPECT_EQ(part(h, "Hair tied bun")->is_visible(), c.bun) << c.style;
    EXPECT_EQ(part(h, "Hair tucked side R")->is_visible(), c.tucked) << c.style;
    EXPECT_FLOAT_EQ(part(h, "Hair tucked side R")->scale().y(), c.tucked_height) << c.style;
  }
}

TEST(AnimatedHuman, SpectaclesOnlyForTheirProfessionsAndChangesRebuild) {
  stylised_only guard;
  animated_human h;
  h.configure_identity(QStringLiteral("engineer"));
  h.enter_tree();
  EXPECT_FALSE(h.visual->find_child(QStringLiteral("Spectacle bridge")));
  // A QPointer turns null when its object is deleted. The comparison below therefore stays valid
  // even if the new visual were placed at the address of the old one.
  QPointer<node3d> old = h.visual;
  h.configure_identity(QStringLiteral("teacher"));
  EXPECT_NE(h.visual.data(), old.data());
  EXPECT_TRUE(h.visual->find_child(QStringLiteral("Spectacle bridge")));
  // An unknown profession is not refused here but replaced by doctor.
  h.configure_identity(QStringLiteral("no such job"));
  EXPECT_EQ(h.profession_id, QStringLiteral("doctor"));
  // Taken again because the calls above may have replaced the visual.
  old = h.visual;
  h.set_model_variant(QStringLiteral("robot"));
  h.set_model_variant(QStringLiteral("male"));  // unchanged
  // Neither the unknown variant nor the one already set may cost a rebuild.
  EXPECT_EQ(h.visual.data(), old.data());
  h.set_model_variant(QStringLiteral("female"));
  EXPECT_NE(h.visual.data(), old.data());
  EXPECT_EQ(h.model_variant, QStringLiteral("female"));
}

TEST(AnimatedHuman, RealisticModelChoiceAndFallback) {
  stylised_only guard;
  // Isabel (row 8): 8 / 2 = 4, modulo 4 = 0.
  EXPECT_EQ(animated_human::realistic_model_name("female", "architect", {}),
            QStringLiteral("business-female-01"));
  // The player: appearance index 7 replaces the row.
  EXPECT_EQ(animated_human::realistic_model_name("male", "doctor", {{"appearance_index", 7}}),
            QStringLiteral("business-male-05"));
  // An appearance index is not halved as a row is: 7 modulo 4 = 3, the last of the four models. -1
  // must wrap upwards to 3 as well, since a plain C++ remainder would give -1 and miss the list.
  EXPECT_EQ(animated_human::realistic_model_name("male", "doctor", {{"appearance_index", -1}}),
            QStringLiteral("business-male-05"));
  EXPECT_EQ(animated_human::realistic_model_name("male", "astronomer", {}),
            QStringLiteral("business-male-01"));
  // Without the packaged realistic model: the stylised body, silently.
  animated_human h;
  h.configure_identity(QStringLiteral("doctor"));
  h.enter_tree();
  EXPECT_EQ(h.body_kind(), QStringLiteral("stylised"));
}

TEST(AnimatedHuman, StandingStillDrivesEveryJointToRest) {
  stylised_only guard;
  animated_human h;
  h.enter_tree();
  // The long step brings the gait up to speed and the short one moves on from there, so the joints
  // are caught in mid-stride.
  h.animate_motion(3.0, 10.0);
  h.animate_motion(3.0, 0.1);
  // Proves that there is a swing to lose; without it the rest check would also pass on a body that
  // never moved.
  ASSERT_GT(h.joint_angles("hip1").length() + h.joint_angles("hip-1").length(), 0.01f);
  h.animate_motion(0.0, 10.0);
  // Read after the long stopping step, so the ten frames that follow run at zero speed and must
  // not advance the phase.
  const double phase = h.phase;
  for (int i = 0; i < 10; ++i) h.animate_motion(0.0, 1.0 / 60.0);
  EXPECT_DOUBLE_EQ(h.phase, phase);
  for (auto it = h.joints.cbegin(); it != h.joints.cend(); ++it)
    EXPECT_LT(h.joint_angles(it.key()).length(), 1e-6f) << it.key().toStdString();
  // The vertical bob of the walk has to end too, or the body would stay lifted.
  EXPECT_FLOAT_EQ(h.visual->position().y(), 0.0f);
}

TEST(AnimatedHuman, RunningCadenceAndGoals) {
  stylised_only guard;
  animated_human h;
  h.enter_tree();
  // At 14 m/s² a step of 10 s could change the speed by 140 m/s, so it reaches 5.5 at once.
  h.animate_motion(5.5, 10.0);  // snaps the speed
  ASSERT_DOUBLE_EQ(h.gait_speed, 5.5);
  const double before = h.phase;
  h.animate_motion(5.5, 0.01);
  EXPECT_NEAR(h.phase - before, 0.125, 1e-9);  // 12.5 rad/s
  h.animate_motion(5.5, 10.0);                 // joints at their goals
  // The long step advances the phase as well, so the stride is computed from the phase afterwards.
  // hip-1 follows it with a positive sign, and knee1 bends only in the half cycle where it is
  // positive.
  const double stride = std::sin(h.phase);     // side -1
  EXPECT_NEAR(h.joint_angles("hip-1").x(), stride * 0.85, 1e-5);
  EXPECT_NEAR(h.joint_angles("elbow-1").x(), -(0.12 + 0.95), 1e-5);
  EXPECT_NEAR(h.joint_angles("knee1").x(), std::max(0.0, stride) * 1.25, 1e-5);
  EXPECT_NEAR(h.lean(), 0.08, 1e-9);
  // Speed changes by at most 14 m/s².
  h.animate_motion(0.0, 0.1);
  // 14 x 0.1 = 1.4, which leaves 4.1 m/s after the first braking step.
  EXPECT_NEAR(h.gait_speed, 5.5 - 1.4, 1e-9);
}

TEST(AnimatedHuman, BlinkClosesToEightPercentAtTheMiddle) {
  stylised_only guard;
  animated_human h;
  h.enter_tree();
  ASSERT_EQ(h.blink_parts.size(), 6);  // eye whites, irises, pupils; eyebrows are not eyes
  // The eye parts need not have a scale of 1, so closing is measured against the stored rest scale
  // of the same index.
  const float rest = h.blink_scales[0].y();
  // Zero makes the blink start with the next step instead of at a time of its own.
  h.blink_clock = 0.0;
  h.animate_motion(0.0, 0.08);
  EXPECT_NEAR(h.blink_parts[0]->scale().y(), rest * 0.08f, 1e-6);
  h.animate_motion(0.0, 0.04);
  // At 0.04 s past the middle the eye is half open. A straight ramp from 0.08 up to 1 would give
  // 0.54 here, so the eight percent acts as a lower limit on the scale.
  EXPECT_NEAR(h.blink_parts[0]->scale().y(), rest * 0.5f, 1e-5);
  h.animate_motion(0.0, 0.1);
  EXPECT_FLOAT_EQ(h.blink_parts[0]->scale().y(), rest);
  // Bodies do not blink together.
  animated_human first, second;
  first.enter_tree();
  second.enter_tree();
  EXPECT_NE(first.blink_clock, second.blink_clock);
}

TEST(AnimatedHuman, WaveAndSeatedPose) {
  stylised_only guard;
  animated_human h;
  h.enter_tree();
  // A known phase makes the forearm's sine predictable: 0.25 s advances its argument to 2.0, that
  // is 8 rad/s.
  h.greeting_phase = 0.0;
  h.wave_hello(0.25);
  // The raised arm is set in full by one short call, with no easing towards it.
  EXPECT_NEAR(h.joint_angles("shoulder1").z(), 1.15, 1e-6);
  EXPECT_NEAR(h.joint_angles("shoulder1").x(), -0.15, 1e-6);
  EXPECT_NEAR(h.joint_angles("elbow1").z(), 1.25 + 0.16 * std::sin(2.0), 1e-5);
  EXPECT_FLOAT_EQ(h.joint_angles("shoulder-1").z(), 0.0f);  // the other arm stays down

  const QVector3D offset(0.0f, -0.39f, -1.1f);
  h.animate_seated(offset, 10.0);
  EXPECT_TRUE(h.seated_pose);
  EXPECT_TRUE(near(h.visual->position(), offset));
  EXPECT_NEAR(h.joint_angles("hip1").x(), -M_PI / 2, 1e-5);
  EXPECT_NEAR(h.joint_angles("knee-1").x(), M_PI / 2, 1e-5);
  EXPECT_NEAR(h.joint_angles("shoulder1").x(), -0.65, 1e-5);
  // The wave left this angle at 1.15; sitting down must bring it back, or the arm would stay
  // raised.
  EXPECT_NEAR(h.joint_angles("shoulder1").z(), 0.0, 1e-5);
  // Any motion step ends the seated state, even one at zero speed.
  h.animate_motion(0.0, 0.01);
  EXPECT_FALSE(h.seated_pose);
}

TEST(AnimatedHuman, PackagedCharacterModelsStandOnTheirSoles) {
  for (const QString& variant : {QStringLiteral("female"), QStringLiteral("male")}) {
    for (int index = 0; index < 4; ++index) {
      animated_human h;
      h.model_variant = variant;
      // Indices 0 to 3 go straight to the four models of the variant, so the two loops cover all
      // eight.
      h.configure_identity(QStringLiteral("teacher"), {{"appearance_index", index}});
      h.enter_tree();
      const QString name = animated_human::REALISTIC_MODELS.value(variant).value(index);
      // Stops the test at the first model that fell back to the stylised body, because the checks
      // below read the realistic rig.
      ASSERT_EQ(h.body_kind(), QStringLiteral("realistic")) << name.toStdString();
      EXPECT_EQ(h.visual->get_meta("source_asset").toString(),
                "assets/characters/realistic/" + name + ".glb");
      ASSERT_TRUE(h.realistic_rig);
      // Without sole ends the height check below would have nothing to measure.
      EXPECT_FALSE(h.realistic_rig->sole_ends.empty());
      EXPECT_NEAR(h.realistic_rig->sole_height(), 0.0f, 1e-3f);
      // No stylised spectacles or blinking on a realistic body, but the badge is there.
      EXPECT_FALSE(h.visual->find_child(QStringLiteral("Spectacle bridge")));
      EXPECT_TRUE(h.blink_parts.isEmpty());
      EXPECT_TRUE(h.visual->find_path(QStringLiteral("ProfessionDetails/ProfessionBadgeText")));
      // One draw for the detailed body near the camera, a light one from afar whose shadow
      // stands in for both.
      auto* near_body = qobject_cast<mesh_instance*>(h.visual->find_child(QStringLiteral("Body")));
      auto* far_body = qobject_cast<mesh_instance*>(h.visual->find_child(QStringLiteral("BodyFar")));
      ASSERT_TRUE(near_body && far_body);
      // Both ranges use the same distance, so one body takes over exactly where the other stops.
      EXPECT_FLOAT_EQ(near_body->visibility_range_end, animated_human::DETAIL_DISTANCE);
      EXPECT_FALSE(near_body->cast_shadow);
      EXPECT_FLOAT_EQ(far_body->visibility_range_begin, animated_human::DETAIL_DISTANCE);
      // The far body's shadow is not bound to its range and so falls at close distance too. The
      // near body casts none, which avoids a doubled shadow.
      EXPECT_FALSE(far_body->visibility_range_shadows);
      EXPECT_TRUE(far_body->cast_shadow);
      // The far mesh must have fewer than half the vertices of the near one to be worth the
      // switch.
      EXPECT_LT(far_body->mesh_resource->data().positions.size() * 2,
                near_body->mesh_resource->data().positions.size());
      EXPECT_TRUE(h.moving_shadow_caster);
      // Walking moves the skeleton and keeps the feet on the ground.
      h.animate_motion(2.0, 10.0);
      h.animate_motion(2.0, 0.2);
      // Called by hand so that the skeleton has taken the walking angles before the soles are
      // measured again.
      EXPECT_TRUE(h.realistic_rig->apply_pose());
      EXPECT_NEAR(h.realistic_rig->sole_height(), 0.0f, 1e-3f);
    }
  }
}
