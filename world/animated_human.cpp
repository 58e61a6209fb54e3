/*
 * Builds a person's body and poses it frame by frame. Entering the tree, or a later change of
 * variant or identity, leads to rebuild_model, which drops the old body, tries a packaged glTF
 * character and falls back on a stylised body made of named meshes. Both kinds get the same eight
 * joint pivots. The joint angles are kept in a table that outlives each body, so a rebuild carries
 * the pose over. The walking, seated and waving methods work on that table and expect the seconds
 * elapsed since their last call.
 */
#include "world/animated_human.h"

#include <QRegularExpression>
#include <QtMath>
#include <algorithm>
#include <cmath>

#include "engine/core/packaged_resources.h"
#include "engine/core/scene_registry.h"
#include "engine/render/gltf_loader.h"
#include "engine/render/label3d.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/skeleton3d.h"
#include "engine/render/standard_material.h"
#include "world/character_identities.h"
#include "world/realistic_character_rig.h"
#include "world/stylised_body.h"

namespace {

// Counts up with each person made and is not set back; it spreads the blinking of the stylised
// bodies.
int next_instance_number = 0;

double lerp(double a, double b, double t) {
  return a + (b - a) * t;
}

// Lands exactly on the goal once it is within one step, so the value cannot swing around it. From
// 0 to 1.25 in steps of 0.233 takes six calls.
double move_toward(double from, double to, double step) {
  if (std::abs(to - from) <= step) return to;
  return from + (to > from ? step : -step);
}

// Takes only a string of six hex digits without a leading #. A missing value, a colour name or
// another type gives the fallback, so gaps in the identity data still yield a usable colour.
QColor hex_colour(const QVariant& value, const char* fallback) {
  const QString text = value.toString();
  static const QRegularExpression six(QStringLiteral("^[0-9a-fA-F]{6}$"));
  if (value.typeId() == QMetaType::QString && six.match(text).hasMatch())
    return QColor(QLatin1Char('#') + text);
  return QColor(QLatin1Char('#') + QLatin1String(fallback));
}

material_ptr tint(const QColor& colour, float roughness) {
  return standard_material::make(colour, 0.0f, roughness);
}

// Every mesh_instance under `root` (depth first, root excluded), collected before any change.
QList<mesh_instance*> meshes_under(node3d* root) {
  QList<mesh_instance*> out;
  QList<node3d*> stack{root};
  while (!stack.isEmpty()) {
    node3d* n = stack.takeLast();
    const auto& kids = n->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
      if (auto* m = qobject_cast<mesh_instance*>(*it)) out.append(m);
      stack.append(*it);
    }
  }
  return out;
}

// Case counts, so the words must be spelled as they are in the mesh names.
bool contains_any(const QString& name, std::initializer_list<const char*> words) {
  for (const char* w : words)
    if (name.contains(QLatin1String(w))) return true;
  return false;
}

bool starts_with_any(const QString& name, std::initializer_list<const char*> words) {
  for (const char* w : words)
    if (name.startsWith(QLatin1String(w))) return true;
  return false;
}

// Rest place of a joint in the body's space, mirrored in x by side: 1 is the left, -1 the right.
// The right shoulder is thus at (-0.235, 1.38, 0). Any name other than the first three is taken
// for the elbow.
QVector3D joint_position(const QString& joint, int side) {
  const float s = float(side);
  if (joint == QLatin1String("hip")) return {s * 0.115f, 0.87f, 0.0f};
  if (joint == QLatin1String("knee")) return {s * 0.12f, 0.48f, -0.025f};
  if (joint == QLatin1String("shoulder")) return {s * 0.235f, 1.38f, 0.0f};
  return {s * 0.31f, 1.12f, 0.015f};  // elbow
}

// The badge and the spectacles: every body shares one mesh per size and one material per
// colour, so all the people's badges go out in one instanced draw. Too small to cast a shadow.
mesh_instance* detail_box(node3d* parent, const QString& name, const QVector3D& size,
                          const QVector3D& at, const char* colour) {
  static QHash<QString, mesh_ptr> boxes;
  static QHash<QString, material_ptr> paints;
  const QString size_key = QStringLiteral("%1/%2/%3").arg(size.x()).arg(size.y()).arg(size.z());
  // A reference into the hash: the slot is null the first time a size is asked for, and filling it
  // here stores the mesh for later bodies.
  mesh_ptr& box = boxes[size_key];
  if (!box) box = primitive_mesh::box(size);
  material_ptr& paint = paints[QLatin1String(colour)];
  if (!paint)
    paint = standard_material::make(QColor(QLatin1Char('#') + QLatin1String(colour)), 0.0f, 0.5f);
  auto* m = new mesh_instance(box, paint, nullptr);
  m->cast_shadow = false;
  m->set_name(name);
  m->set_position(at);
  parent->add_child(m);
  return m;
}

}  // namespace

// The position in each list is the model index, so the order decides who looks like whom. Index 3
// of the male list is business-male-05, so the number in a name is not always index + 1. Each list
// needs four names to match the modulo in realistic_model_index.
const QHash<QString, QStringList> animated_human::REALISTIC_MODELS = {
    {QStringLiteral("female"),
     {QStringLiteral("business-female-01"), QStringLiteral("business-female-02"),
      QStringLiteral("business-female-03"), QStringLiteral("business-female-04")}},
    {QStringLiteral("male"),
     {QStringLiteral("business-male-01"), QStringLiteral("business-male-02"),
      QStringLiteral("business-male-03"), QStringLiteral("business-male-05")}},
};

const QStringList animated_human::JOINT_NAMES = {QStringLiteral("hip"), QStringLiteral("knee"),
                                                 QStringLiteral("shoulder"),
                                                 QStringLiteral("elbow")};

animated_human::animated_human(const QString& name, node3d* parent)
    : node3d(name, parent), instance_number_(next_instance_number++) {
  // A person walks, breathes and blinks: its shadow is drawn over the kept map of still things.
  moving_shadow_caster = true;
}

animated_human::~animated_human() = default;

// Building waits until now, so a variant and an identity set beforehand are only stored and cost
// one build together. Repeated calls do nothing.
void animated_human::enter_tree() {
  if (in_tree_) return;
  in_tree_ = true;
  rebuild_model();
}

// An unknown variant is ignored and the old one kept. Setting the present variant again rebuilds
// only when there is no body yet.
void animated_human::set_model_variant(const QString& value) {
  if (value != QLatin1String("male") && value != QLatin1String("female")) return;
  if (value == model_variant && visual) return;
  model_variant = value;
  if (in_tree_) rebuild_model();
}

// Keeps the id found in the profession table rather than the text passed in. In the tree this
// rebuilds the body even when nothing has changed, so it is not a call for every frame.
void animated_human::configure_identity(const QString& profession, const QVariantMap& appearance) {
  profession_id =
      character_identities::profession(profession).value(QStringLiteral("id")).toString();
  identity = appearance;
  if (in_tree_) rebuild_model();
}

// The first VISITORS row with this profession, halved, gives the default: rows 0 and 1 give 0, row
// 9 gives 4, which wraps to 0. An unknown profession gives 0 too. A valid appearance_index takes
// precedence, and the double modulo brings negative ones into range: -1 becomes 3.
int animated_human::realistic_model_index(const QString& profession_id,
                                          const QVariantMap& identity) {
  int index = 0;
  const QList<QVariantMap>& visitors = character_identities::VISITORS;
  for (int row = 0; row < visitors.size(); ++row) {
    if (visitors[row].value(QStringLiteral("profession")).toString() == profession_id) {
      index = row / 2;
      break;
    }
  }
  const QVariant appearance = identity.value(QStringLiteral("appearance_index"));
  if (appearance.isValid() && appearance.canConvert<int>()) index = appearance.toInt();
  return ((index % 4) + 4) % 4;
}

// Any variant but female uses the male list. The index is already within 0 to 3, so the lookup
// finds a name.
QString animated_human::realistic_model_name(const QString& variant, const QString& profession_id,
                                             const QVariantMap& identity) {
  const QStringList& list = REALISTIC_MODELS.value(
      variant == QLatin1String("female") ? QStringLiteral("female") : QStringLiteral("male"));
  return list.value(realistic_model_index(profession_id, identity));
}

// Detaches the body at once but leaves deletion to the event loop, so callers further up the stack
// may still hold its nodes. The joint and blink lists are emptied because they point into that
// body. The table angles_ is left alone on purpose: make_joints puts it on the next body.
void animated_human::free_body() {
  if (realistic_rig) {
    realistic_character_rig* rig = realistic_rig;
    rig->stop();
    rig->reparent(nullptr, false);
    rig->deleteLater();
  }
  realistic_rig = nullptr;
  if (visual) {
    node3d* old = visual;
    old->set_visible(false);
    old->reparent(nullptr, false);
    old->deleteLater();
  }
  visual = nullptr;
  joints.clear();
  blink_parts.clear();
  blink_scales.clear();
  body_kind_.clear();
}

// The shirt colour has to be settled before building, as build_stylised paints with it. Without a
// profession the colour stays what it was.
void animated_human::rebuild_model() {
  free_body();
  if (!profession_id.isEmpty()) {
    shirt_color = hex_colour(
        character_identities::profession(profession_id).value(QStringLiteral("color")), "26364e");
  }
  outfit = QStringLiteral("professional");
  if (try_realistic()) return;
  build_stylised();
}

// Looks for the .glb first, then the .gltf. On false no new body has been put up, and
// rebuild_model goes on to the stylised one.
bool animated_human::try_realistic() {
  const QString name = realistic_model_name(model_variant, profession_id, identity);
  QString resource;
  QString file;
  for (const char* ext : {".glb", ".gltf"}) {
    resource = QLatin1String(REALISTIC_FOLDER) + name + QLatin1String(ext);
    file = packaged_resources::find(resource);
    if (!file.isEmpty()) break;
  }
  if (file.isEmpty()) return false;
  // Parsed once per run and shared by every body wearing it (the background loader parses
  // them ahead of time when the game starts).
  gltf_loader::result loaded = gltf_loader::load_resource(resource);
  if (!loaded.ok()) return false;
  // The released model now belongs to use_realistic_model, which deletes it if it turns it down.
  return use_realistic_model(loaded.root.release(), resource);
}

// Takes ownership of model. One without the rig's bones is deleted before anything is changed, so
// on false a body already worn stays on.
bool animated_human::use_realistic_model(node3d* model, const QString& source_asset) {
  if (!model) return false;
  if (!realistic_character_rig::has_rig_bones(model)) {
    delete model;
    return false;
  }
  if (visual) free_body();
  auto* body = new node3d(QStringLiteral("ProfessionalCharacter"));
  body->set_meta(QStringLiteral("source_asset"), source_asset);
  add_child(body);
  model->set_name(QStringLiteral("TexturedHuman"));
  // The quarter turn sits on the model inside its wrapper because the animation methods overwrite
  // the wrapper's own rotation each frame and would wipe it out.
  model->set_rotation(QQuaternion::fromAxisAndAngle(0, 1, 0, 90.0f));
  body->add_child(model);
  visual = body;
  body_kind_ = QStringLiteral("realistic");
  // A model with a light far body shows it instead of the detailed one beyond the detail
  // distance (both follow the same skeleton), and its shadow stands in for the detailed body's
  // at every distance.
  auto* near_body = qobject_cast<mesh_instance*>(model->find_child(QStringLiteral("Body")));
  auto* far_body = qobject_cast<mesh_instance*>(model->find_child(QStringLiteral("BodyFar")));
  if (near_body && far_body) {
    near_body->visibility_range_end = DETAIL_DISTANCE;
    near_body->cast_shadow = false;
    far_body->visibility_range_begin = DETAIL_DISTANCE;
    far_body->visibility_range_shadows = false;
  }
  make_joints(false);
  auto* rig = new realistic_character_rig(QStringLiteral("CharacterRig"), nullptr);
  add_child(rig);
  realistic_rig = rig;
  rig->configure(this, model);
  add_profession_details(false);
  return true;
}

// The order matters: limbs go under their joints first, then the shirt colour goes on, and the
// identity may repaint the trousers over it. The blink parts come last, because moving meshes
// under the head can change the scales that are recorded.
void animated_human::build_stylised() {
  stylised_body::register_scenes();
  QObject* made = scene_registry::create(stylised_body::scene_path(model_variant));
  auto* body = qobject_cast<node3d*>(made);
  if (!body) {
    // The registry may have made something that is not a node3d; it is deleted here, and deleting
    // null does nothing.
    delete made;
    body = new node3d(QStringLiteral("MissingBody"));  // a required scene failed: stay empty
  }
  add_child(body);
  visual = body;
  body_kind_ = QStringLiteral("stylised");
  make_joints(true);
  apply_shirt_colour();
  apply_identity();
  add_profession_details(true);
  collect_blink_parts();
  // Spreads the blinks: person 0 starts at 0 s, person 1 at 0.17 s, person 22 at 3.74 s, and
  // person 23 at 0 again. The spacing is longer than the 0.16 s a blink lasts, so neighbours in
  // the count start out of step.
  blink_clock = (instance_number_ % 23) * 0.17;
}

// On a stylised body the knee hangs from the hip and the elbow from the shoulder, so bending the
// upper joint carries the lower limb. On a realistic one all pivots sit directly on the body and
// carry no meshes. The saved angles go on last, because the limbs have to be attached while the
// pivots are still unturned.
void animated_human::make_joints(bool stylised) {
  node3d* body = visual;
  for (int side : {-1, 1}) {
    auto make = [&](const QString& joint, node3d* parent) {
      auto* pivot =
          new node3d(joint + (side > 0 ? QStringLiteral(" pivot L") : QStringLiteral(" pivot R")));
      body->add_child(pivot);
      pivot->set_position(joint_position(joint, side));
      // The pivot is placed in body space first and then moved under its parent without shifting.
      // The left knee at y 0.48 ends up at -0.39 below the hip at 0.87.
      if (parent) pivot->reparent(parent, true);
      joints.insert(joint_key(joint, side), pivot);
      return pivot;
    };
    node3d* hip = make(QStringLiteral("hip"), nullptr);
    make(QStringLiteral("knee"), stylised ? hip : nullptr);
    node3d* shoulder = make(QStringLiteral("shoulder"), nullptr);
    make(QStringLiteral("elbow"), stylised ? shoulder : nullptr);
    if (!stylised) continue;
    // Limb meshes on this side go under their joint, keeping their place.
    const std::vector<node3d*> kids = body->children();
    for (node3d* child : kids) {
      auto* m = qobject_cast<mesh_instance*>(child);
      if (!m) continue;
      const float x = m->position().x();
      // Meshes at x 0 belong to neither side and stay on the body.
      if (!(side > 0 ? x > 0.0f : x < 0.0f)) continue;
      const QString n = m->name();
      QString target;
      if (n.contains(QLatin1String("upper leg")))
        target = QStringLiteral("hip");
      else if (n.contains(QLatin1String("lower leg")) || n.contains(QLatin1String("Sneaker")))
        target = QStringLiteral("knee");
      else if (n.contains(QLatin1String("Sleeve")))
        target = QStringLiteral("shoulder");
      else if (n.contains(QLatin1String("Forearm")) || n.contains(QLatin1String("Hand")))
        target = QStringLiteral("elbow");
      if (!target.isEmpty()) m->reparent(joints.value(joint_key(target, side)), true);
    }
  }
  // The pose carries over from the previous body.
  for (auto it = joints.cbegin(); it != joints.cend(); ++it)
    if (it.value()) it.value()->set_rotation_euler(angles_.value(it.key()));
}

// Trousers take the shirt colour here too; apply_identity paints over them when there is a
// profession. Reflective parts keep their material.
void animated_human::apply_shirt_colour() {
  for (mesh_instance* m : meshes_under(visual)) {
    const QString n = m->name();
    if (n.contains(QLatin1String("reflective"))) continue;
    if (contains_any(n, {"Shirt jacket", "Sleeve tailored", "Forearm jacket", "Suit pelvis",
                         "Trouser", "Jacket lapel", "Jacket pocket flap"}))
      m->material_override = tint(shirt_color, 0.9f);
  }
}

// With neither identity nor profession the body keeps its own face, hair and colours.
void animated_human::apply_identity() {
  if (identity.isEmpty() && profession_id.isEmpty()) return;
  auto* head = new node3d(QStringLiteral("IdentityHead"));
  visual->add_child(head);
  // The origin is at head height so that the face_width scaling below works around the head and
  // not around the feet.
  head->set_position({0.0f, 1.65f, 0.0f});

  const QColor skin = hex_colour(identity.value(QStringLiteral("skin")), "c79573");
  const QColor hair = hex_colour(identity.value(QStringLiteral("hair")), "37251e");
  QString style = identity.value(QStringLiteral("hairstyle")).toString();
  // Without a style, women get the bun and others short hair. The bun parts show only for bun; the
  // side strands show for every style but short, and bob lengthens them.
  if (style.isEmpty())
    style =
        model_variant == QLatin1String("female") ? QStringLiteral("bun") : QStringLiteral("short");
  const QList<mesh_instance*> meshes = meshes_under(visual);
  for (mesh_instance* m : meshes) {
    const QString material_name = m->material_override ? m->material_override->name : QString();
    if (material_name.contains(QLatin1String("Warm natural skin")))
      m->material_override = tint(skin, 0.6f);
    else if (material_name.contains(QLatin1String("Chestnut hair")))
      m->material_override = tint(hair, 0.72f);
    const QString n = m->name();
    if (n.contains(QLatin1String("Hair"))) {
      if (n.contains(QLatin1String("Hair fitted scalp"))) m->set_scale(m->scale() * 1.07f);
      if (n.contains(QLatin1String("tied bun")) || n.contains(QLatin1String("nape")))
        m->set_visible(style == QLatin1String("bun"));
      if (n.contains(QLatin1String("tucked side"))) {
        m->set_visible(style != QLatin1String("short"));
        if (style == QLatin1String("bob")) {
          QVector3D s = m->scale();
          s.setY(s.y() * 1.45f);
          m->set_scale(s);
        }
      }
    }
  }
  // Runs after the hair has been resized, and each mesh keeps its place as it moves. The prefix
  // Eye covers eyebrows as well, so they follow the head too.
  for (mesh_instance* m : meshes) {
    if (starts_with_any(m->name(), {"Face", "Hair", "Nose", "Ear", "Eye", "Iris", "Pupil",
                                    "Lower eyelid", "Upper eyelid", "Mouth"}))
      m->reparent(head, true);
  }
  if (!profession_id.isEmpty()) {
    const QColor trousers = hex_colour(
        character_identities::profession(profession_id).value(QStringLiteral("trousers")),
        "26364e");
    for (mesh_instance* m : meshes)
      if (contains_any(m->name(), {"Trouser", "Suit pelvis"}))
        m->material_override = tint(trousers, 0.85f);
  }
  // A missing, non-finite, zero or negative width counts as 1. The scale is set only after the
  // meshes hang under the head; set earlier, it would be cancelled as they were moved in place.
  bool ok = false;
  const double face_width = identity.value(QStringLiteral("face_width")).toDouble(&ok);
  QVector3D scale = head->scale();
  scale.setX(ok && std::isfinite(face_width) && face_width > 0.0 ? float(face_width) : 1.0f);
  head->set_scale(scale);
}

// Both kinds of body get the badge, but only with a profession. Spectacles are for the stylised
// scientist, architect and teacher.
void animated_human::add_profession_details(bool stylised) {
  if (profession_id.isEmpty()) return;
  const QVariantMap& row = character_identities::profession(profession_id);
  auto* details = new node3d(QStringLiteral("ProfessionDetails"));
  visual->add_child(details);
  detail_box(details, QStringLiteral("Identity badge"), {0.085f, 0.059f, 0.007f},
             {-0.105f, 1.28f, 0.147f}, "e8eeed");
  QString name = identity.value(QStringLiteral("name")).toString();
  if (name.isEmpty()) name = QStringLiteral("Alex");
  auto* text =
      new label3d(name + QLatin1Char('\n') + row.value(QStringLiteral("title")).toString());
  text->set_name(QStringLiteral("ProfessionBadgeText"));
  text->set_font_size(30);
  text->pixel_size = 0.00028f;
  text->set_colour(QColor(0x17, 0x2b, 0x39));
  text->set_outline_size(0);
  text->billboard = false;
  // The badge's front face is at 0.147 + 0.0035 = 0.1505, so the text floats 1.5 mm before it and
  // does not flicker against it.
  text->set_position({-0.105f, 1.28f, 0.152f});
  details->add_child(text);

  const QString id = row.value(QStringLiteral("id")).toString();
  if (!stylised || !(id == QLatin1String("scientist") || id == QLatin1String("architect") ||
                     id == QLatin1String("teacher")))
    return;
  for (int side : {-1, 1}) {
    const float s = float(side);
    detail_box(details, QStringLiteral("Spectacle top rim"), {0.046f, 0.004f, 0.004f},
               {s * 0.038f, 1.682f, 0.099f}, "3b4650");
    detail_box(details, QStringLiteral("Spectacle lower rim"), {0.046f, 0.003f, 0.004f},
               {s * 0.038f, 1.663f, 0.099f}, "3b4650");
    // For side 1 the rims stand at x 0.015 and 0.061. The bridge, 0.03 wide around 0, reaches
    // exactly to the inner rims at plus and minus 0.015.
    for (float d : {-0.023f, 0.023f})
      detail_box(details, QStringLiteral("Spectacle side rim"), {0.003f, 0.022f, 0.004f},
                 {s * 0.038f + d, 1.673f, 0.099f}, "3b4650");
  }
  detail_box(details, QStringLiteral("Spectacle bridge"), {0.03f, 0.003f, 0.004f},
             {0.0f, 1.676f, 0.099f}, "3b4650");
}

// Stores each part's open-eye scale next to it, so that a blink is worked out from rest and
// shrinking does not build up. Eyebrows share the prefix Eye but must not be squashed.
void animated_human::collect_blink_parts() {
  for (mesh_instance* m : meshes_under(visual)) {
    const QString n = m->name();
    const bool eye = n.startsWith(QLatin1String("Eye")) && !n.startsWith(QLatin1String("Eyebrow"));
    if (eye || n.startsWith(QLatin1String("Iris")) || n.startsWith(QLatin1String("Pupil"))) {
      blink_parts.append(m);
      blink_scales.append(m->scale());
    }
  }
}

// One blink every 4.3 s, in the first 0.16 s of the cycle. At 0.04 s the eye is at half height, at
// 0.08 s at its lowest, at 0.12 s at half again. The floor of 0.08 keeps the scale from reaching
// zero. With no blink parts only the clock moves on.
void animated_human::blink_step(double dt) {
  blink_clock = std::fmod(blink_clock + dt, 4.3);
  if (blink_clock < 0) blink_clock += 4.3;
  const double factor =
      blink_clock < 0.16 ? std::max(0.08, std::abs(blink_clock - 0.08) / 0.08) : 1.0;
  for (int i = 0; i < blink_parts.size(); ++i) {
    node3d* part = blink_parts[i];
    if (!part) continue;
    QVector3D s = blink_scales.value(i);
    s.setY(float(s.y() * factor));
    part->set_scale(s);
  }
}

// The table is written even when there is no such pivot, so the next body still takes up the pose.
void animated_human::set_angles(const QString& key, const QVector3D& a) {
  angles_.insert(key, a);
  if (node3d* pivot = joints.value(key)) pivot->set_rotation_euler(a);
}

void animated_human::ease_joint(const QString& key, const QVector3D& goal, double weight) {
  const QVector3D now = angles_.value(key);
  set_angles(key, now + (goal - now) * float(weight));
}

// Works out goal angles from speed and phase and eases the joints toward them. Legs and arms start
// at 0 to 1.2 m/s and turn into a run between 3.3 and 5.5: at 4.4 running is 0.5 and the phase
// advances 10 radians a second. At rest moving is 0, so the phase stops and the limbs ease
// straight.
void animated_human::animate_motion(double speed, double dt) {
  if (!visual) return;
  seated_pose = false;
  blink_step(dt);
  gait_speed = move_toward(gait_speed, speed, 14.0 * dt);
  const double moving = std::clamp(gait_speed / 1.2, 0.0, 1.0);
  const double running = std::clamp((gait_speed - 3.3) / 2.2, 0.0, 1.0);
  phase += dt * lerp(7.5, 12.5, running) * moving;
  // The exponential makes the easing independent of the frame rate: about 0.21 of the remaining
  // way at 60 Hz, and two half steps give the same as one whole step.
  const double w = 1.0 - std::exp(-14.0 * dt);
  for (int side : {-1, 1}) {
    // The two legs are half a cycle apart. The knee bends only while its stride is negative, and
    // each arm swings against the leg on its own side.
    const double stride = side > 0 ? std::sin(phase + M_PI) : std::sin(phase);
    const QString s = QString::number(side);
    const double hip = stride * lerp(0.48, 0.85, running) * moving;
    const double knee = std::max(0.0, -stride) * lerp(0.65, 1.25, running) * moving;
    const double shoulder = -stride * lerp(0.35, 0.7, running) * moving;
    const double elbow = -(0.12 + 0.95 * running) * moving;
    ease_joint(QStringLiteral("hip") + s, QVector3D(float(hip), 0, 0), w);
    ease_joint(QStringLiteral("knee") + s, QVector3D(float(knee), 0, 0), w);
    ease_joint(QStringLiteral("shoulder") + s, QVector3D(float(shoulder), 0, 0), w);
    ease_joint(QStringLiteral("elbow") + s, QVector3D(float(elbow), 0, 0), w);
  }
  QVector3D p = visual->position();
  // The absolute sine lifts the body twice per cycle, once for each step. Height is set outright,
  // while z eases back to 0 from a seat's offset.
  p.setY(float(std::abs(std::sin(phase)) * lerp(0.025, 0.07, running) * moving));
  p.setZ(float(p.z() + (0.0 - p.z()) * w));
  visual->set_position(p);
  lean_ = running * 0.08 * moving;
  visual->set_rotation_euler(QVector3D(float(lean_), 0, 0));
}

// Eases the figure by offset, such as (0, -0.39, -1.1), from where its owner stands. The gait
// speed is cleared so that walking on starts from rest. Hips at -90 and knees at +90 degrees
// cancel out on the stylised body and leave the shins upright.
void animated_human::animate_seated(const QVector3D& offset, double dt) {
  if (!visual) return;
  seated_pose = true;
  blink_step(dt);
  const double w = 1.0 - std::exp(-8.0 * dt);
  gait_speed = 0.0;
  const QVector3D p = visual->position();
  visual->set_position(p + (offset - p) * float(w));
  lean_ += (0.0 - lean_) * w;
  visual->set_rotation_euler(QVector3D(float(lean_), 0, 0));
  for (int side : {-1, 1}) {
    const QString s = QString::number(side);
    ease_joint(QStringLiteral("hip") + s, QVector3D(float(-M_PI / 2), 0, 0), w);
    ease_joint(QStringLiteral("knee") + s, QVector3D(float(M_PI / 2), 0, 0), w);
    ease_joint(QStringLiteral("shoulder") + s, QVector3D(-0.65f, 0, 0), w);
    ease_joint(QStringLiteral("elbow") + s, QVector3D(-0.65f, 0, 0), w);
  }
}

// Call it after animate_motion in the same frame: that method eases this arm back toward its
// walking pose, and here the wave is written over it. The left arm is fully raised after 0.25 s,
// and the forearm then swings 0.16 radians either way. The phase only grows here, so a new wave
// that should lift the arm from below needs greeting_phase set back to 0 by the caller.
void animated_human::wave_hello(double dt) {
  greeting_phase += dt;
  const double raised = std::clamp(4.0 * greeting_phase, 0.0, 1.0);
  const QString shoulder = joint_key(QStringLiteral("shoulder"), 1);
  const QString elbow = joint_key(QStringLiteral("elbow"), 1);
  QVector3D a = angles_.value(shoulder);
  a.setZ(float(1.15 * raised));
  a.setX(float(-0.15 * raised));
  set_angles(shoulder, a);
  QVector3D b = angles_.value(elbow);
  b.setX(float(-0.2 * raised));
  b.setZ(float((1.25 + 0.16 * std::sin(8.0 * greeting_phase)) * raised));
  set_angles(elbow, b);
}
