/*
 * Builds a standing person from simple meshes and offers the two variants to the scene registry as
 * factories. register_scenes ties each path from scene_path to a call of build, so a body is made
 * only when a factory runs. build makes a fresh palette, then hangs the parts through part() as
 * direct children of one root node. Parts of one body share the palette's materials, while
 * separate bodies share none of them.
 */
#include "world/stylised_body.h"

#include <QColor>
#include <memory>

#include "engine/core/scene_registry.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/node3d.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/standard_material.h"

namespace {

// Holds one body's materials; parts that use the same entry point at the same material object, so
// changing that object changes them together.
struct palette {
  material_ptr skin, hair, jacket, shirt, sneaker, sole, eye_white, iris, pupil, lip, brow,
      reflective;
};

// The colour is six hex digits without the hash, which is added here: "c79573" becomes "#c79573".
material_ptr named(const QString& name, const char* colour, float roughness,
                   float metallic = 0.0f) {
  auto m = standard_material::make(QColor(QString::fromLatin1("#") + colour), metallic, roughness);
  m->name = name;
  return m;
}

palette make_palette() {
  palette p;
  p.skin = named(QStringLiteral("Warm natural skin"), "c79573", 0.6f);
  p.hair = named(QStringLiteral("Chestnut hair"), "37251e", 0.72f);
  p.jacket = named(QStringLiteral("Navy suit fabric"), "26364e", 0.9f);
  p.shirt = named(QStringLiteral("White cotton shirt"), "eef1f2", 0.8f);
  p.sneaker = named(QStringLiteral("White sneaker canvas"), "e6e6e1", 0.7f);
  p.sole = named(QStringLiteral("Rubber sole"), "2b2b2e", 0.9f);
  p.eye_white = named(QStringLiteral("Eye white"), "f4f4f0", 0.3f);
  p.iris = named(QStringLiteral("Iris brown"), "5a3a22", 0.3f);
  p.pupil = named(QStringLiteral("Pupil black"), "0b0b0d", 0.2f);
  p.lip = named(QStringLiteral("Lip rose"), "a4584f", 0.6f);
  // The same object as the hair, not a copy, so recolouring that material in place also changes
  // the eyebrows.
  p.brow = p.hair;
  p.reflective = named(QStringLiteral("Reflective strip"), "c9d2d6", 0.3f, 0.6f);
  return p;
}

// Creates the mesh without a parent, sets its name and transform, and then adds it to the body.
// The returned pointer is for further adjustment; build ignores it.
mesh_instance* part(node3d* body, const QString& name, mesh_ptr shape, material_ptr mat,
                    const QVector3D& at, const QVector3D& scale = {1, 1, 1},
                    const QVector3D& euler = {}) {
  auto* m = new mesh_instance(std::move(shape), std::move(mat), nullptr);
  m->set_name(name);
  m->set_position(at);
  m->set_scale(scale);
  if (!euler.isNull()) m->set_rotation_euler(euler);
  body->add_child(m);
  return m;
}

}  // namespace

QString stylised_body::scene_path(const QString& variant) {
  return variant == QLatin1String("female") ? QStringLiteral("assets/campus/visitor_woman")
                                            : QStringLiteral("assets/campus/visitor");
}

// Both variants get the same parts at the same positions, the bun included; only the root name and
// some widths and radii differ.
node3d* stylised_body::build(const QString& variant) {
  const bool female = variant == QLatin1String("female");
  const palette p = make_palette();
  auto* body = new node3d(female ? QStringLiteral("VisitorWoman") : QStringLiteral("Visitor"));

  // Proportions: a slightly narrower chest and waist for the woman; joints are shared.
  const float chest = female ? 0.36f : 0.41f;
  const float waist = female ? 0.31f : 0.34f;
  // Scales the radii of limbs and hands but not the limb lengths, so the joints still meet: a
  // radius of 0.075 becomes 0.069 for the woman.
  const float limb = female ? 0.92f : 1.0f;

  // Multiplying x and the z rotation by s mirrors each part, so one set of numbers serves both
  // sides.
  for (int side : {-1, 1}) {
    const float s = float(side);
    const QString tag = side > 0 ? QStringLiteral(" L") : QStringLiteral(" R");
    // Legs: thigh from the hip (0.87) to the knee (0.48), shin from the knee to the ankle.
    part(body, "Trouser upper leg" + tag,
         primitive_mesh::cylinder(0.068f * limb, 0.075f * limb, 0.42f, 16), p.jacket,
         {s * 0.117f, 0.675f, -0.012f});
    // The shin spans 0.07 to 0.49, so it runs into the thigh, which starts at 0.465, and into the
    // sneaker, whose top is at 0.0825. The overlaps hide the joints.
    part(body, "Trouser lower leg" + tag,
         primitive_mesh::cylinder(0.058f * limb, 0.066f * limb, 0.42f, 16), p.jacket,
         {s * 0.12f, 0.28f, -0.025f});
    part(body, "Sneaker" + tag, primitive_mesh::box({0.105f, 0.075f, 0.27f}), p.sneaker,
         {s * 0.12f, 0.045f, 0.025f});
    // Centred at half its 0.02 height, so the underside lies exactly at y = 0, the body's origin.
    part(body, "Sneaker sole" + tag, primitive_mesh::box({0.11f, 0.02f, 0.275f}), p.sole,
         {s * 0.12f, 0.01f, 0.025f});
    // Arms: upper arm from the shoulder (1.38) to the elbow (1.12), forearm and hand below.
    part(body, "Sleeve tailored" + tag,
         primitive_mesh::cylinder(0.056f * limb, 0.062f * limb, 0.3f, 16), p.jacket,
         {s * 0.27f, 1.25f, 0.008f}, {1, 1, 1}, {0, 0, s * 0.28f});
    // Spans 0.86 to 1.12. The sleeve's tilt of 0.28 brings its lower end out to about x 0.31,
    // close to this part's 0.318.
    part(body, "Forearm jacket" + tag,
         primitive_mesh::cylinder(0.046f * limb, 0.054f * limb, 0.26f, 16), p.jacket,
         {s * 0.318f, 0.99f, 0.018f});
    part(body, "Hand" + tag, primitive_mesh::sphere(0.048f * limb, 16, 10), p.skin,
         {s * 0.322f, 0.82f, 0.022f}, {0.8f, 1.25f, 1.0f});
    // Jacket details on the chest.
    part(body, "Jacket lapel" + tag, primitive_mesh::box({0.05f, 0.2f, 0.012f}), p.jacket,
         {s * 0.055f, 1.3f, 0.142f}, {1, 1, 1}, {0, 0, s * 0.35f});
    // The torso's front face is at z 0.14 (0.015 + 0.125). This flap reaches 0.148, so 8 mm of it
    // shows; a centre much further back would bury it.
    part(body, "Jacket pocket flap" + tag, primitive_mesh::box({0.09f, 0.025f, 0.012f}), p.jacket,
         {s * 0.1f, 1.02f, 0.142f});
    // Face parts.
    part(body, "Ear" + tag, primitive_mesh::sphere(0.025f, 12, 8), p.skin,
         {s * 0.1f, 1.665f, -0.005f}, {0.5f, 1.0f, 0.8f});
    part(body, "Eye white" + tag, primitive_mesh::sphere(0.016f, 12, 8), p.eye_white,
         {s * 0.038f, 1.673f, 0.082f}, {1.2f, 1.0f, 0.6f});
    // Eye white, iris and pupil reach z 0.0916, 0.0963 and 0.0988. Each must end in front of the
    // one before, or it would disappear inside it.
    part(body, "Iris" + tag, primitive_mesh::sphere(0.0095f, 12, 8), p.iris,
         {s * 0.038f, 1.673f, 0.0915f}, {1, 1, 0.5f});
    part(body, "Pupil" + tag, primitive_mesh::sphere(0.0045f, 8, 6), p.pupil,
         {s * 0.038f, 1.673f, 0.0965f}, {1, 1, 0.5f});
    part(body, "Upper eyelid" + tag, primitive_mesh::box({0.036f, 0.006f, 0.012f}), p.skin,
         {s * 0.038f, 1.689f, 0.084f});
    part(body, "Lower eyelid" + tag, primitive_mesh::box({0.034f, 0.004f, 0.01f}), p.skin,
         {s * 0.038f, 1.658f, 0.083f});
    part(body, "Eyebrow" + tag, primitive_mesh::box({0.042f, 0.008f, 0.01f}), p.brow,
         {s * 0.04f, 1.704f, 0.088f}, {1, 1, 1}, {0, 0, -s * 0.08f});
    part(body, "Hair tucked side" + tag, primitive_mesh::box({0.03f, 0.12f, 0.14f}), p.hair,
         {s * 0.1f, 1.64f, -0.02f});
  }

  // Trunk.
  part(body, "Suit pelvis", primitive_mesh::box({waist, 0.17f, 0.2f}), p.jacket,
       {0, 0.93f, -0.005f});
  // 4 mm wider and deeper than the pelvis, so it stands out 2 mm on each side instead of sharing
  // its faces.
  part(body, "Belt", primitive_mesh::box({waist + 0.004f, 0.025f, 0.204f}), p.sole,
       {0, 1.0f, -0.005f});
  part(body, "Shirt jacket torso", primitive_mesh::box({chest, 0.44f, 0.25f}), p.jacket,
       {0, 1.22f, 0.015f});
  part(body, "Shirt collar", primitive_mesh::box({0.12f, 0.16f, 0.02f}), p.shirt,
       {0, 1.35f, 0.132f});
  // A small metal pin: "reflective" keeps it out of the recolouring.
  part(body, "Jacket lapel reflective pin", primitive_mesh::sphere(0.008f, 8, 6), p.reflective,
       {0.07f, 1.33f, 0.147f});
  // Runs from 1.44, the top of the torso, to 1.56, inside the face, whose lowest point is 1.545.
  part(body, "Neck", primitive_mesh::cylinder(0.045f, 0.05f, 0.12f, 16), p.skin, {0, 1.5f, 0});
  // Head.
  part(body, "Face", primitive_mesh::sphere(0.1f, 24, 16), p.skin, {0, 1.66f, 0},
       {0.95f, 1.15f, 1.0f});
  part(body, "Nose", primitive_mesh::box({0.022f, 0.04f, 0.03f}), p.skin, {0, 1.648f, 0.1f});
  part(body, "Mouth", primitive_mesh::box({0.04f, 0.008f, 0.01f}), p.lip, {0, 1.605f, 0.094f});
  // The top is at 1.785, just over the face's 1.775, and the centre is set back 0.012, so the hair
  // covers the crown and leaves the face free.
  part(body, "Hair fitted scalp", primitive_mesh::sphere(0.1f, 24, 12), p.hair, {0, 1.7f, -0.012f},
       {0.98f, 0.85f, 1.02f});
  part(body, "Hair tied bun", primitive_mesh::sphere(0.05f, 16, 10), p.hair, {0, 1.72f, -0.12f});
  part(body, "Hair nape", primitive_mesh::box({0.14f, 0.08f, 0.04f}), p.hair, {0, 1.6f, -0.085f});
  return body;
}

void stylised_body::register_scenes() {
  for (const char* name : {"male", "female"}) {
    const QString variant = QString::fromLatin1(name);
    const QString path = scene_path(variant);
    // The check makes repeated calls harmless and keeps a factory registered earlier. The factory
    // captures variant by value, because it can run after this loop has ended.
    if (!scene_registry::contains(path))
      scene_registry::add(path, [variant]() -> QObject* { return build(variant); });
  }
}
