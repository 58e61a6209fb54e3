/*
 * Shows one activity of the 3D world at a time, animates it, and turns mouse, touch and sight-line
 * picks into camera moves, player actions or signals. show_activity() frees the old exhibit,
 * builds the new one under a fresh `exhibit` node and jumps the camera to its preset. After that,
 * process() runs once per frame: while the player walks in the hub the view belongs to the
 * player's body, otherwise the orbit camera eases from its current values towards the goal_ fields
 * that the input handlers write. Picks pass through ray_hit(), which chooses an entry, and
 * select_hit(), which acts on it. set_walk_mode() brings player, cameras and roof in line with
 * activity and view_mode, so the code here that changes either calls it afterwards.
 */
#include "world/world_view.h"

#include "world/realistic_character_rig.h"

#include <QMouseEvent>
#include <QTouchEvent>
#include <QWheelEvent>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/frame_loop.h"
#include "engine/core/node_groups.h"
#include "engine/core/seeded_random.h"
#include "engine/physics/collision_shape.h"
#include "engine/render/point_light.h"
#include "engine/render/primitive_mesh.h"
#include "engine/ui/pinch_gesture.h"
#include "world/biology_lab.h"
#include "world/camera_easing.h"
#include "world/circuit_stage.h"
#include "world/exhibit_framing.h"
#include "world/exhibit_presenter.h"
#include "world/hub_restore_plan.h"
#include "world/orbit_captions.h"
#include "world/hub_world.h"
#include "world/life_stages.h"
#include "world/mechanics_stages.h"
#include "world/pick_sphere_test.h"
#include "world/player_body.h"
#include "world/robot_cell_stage.h"
#include "world/sky_stages.h"
#include "world/static_body_node.h"
#include "world/variant_reading.h"
#include "world/walker_presence.h"
#include "world/world_view_stage_host.h"
#include "world/xr_layer.h"

namespace {

// Bits of a collision mask, with 3 being 1 and 2 together. ray_hit() tests its sight line against
// the opaque bit, so a body that is merely solid, like a pedestal, stops the player but does not
// hide an exhibit from a pick.
constexpr quint32 LAYER_SOLID = 1;
constexpr quint32 LAYER_OPAQUE = 2;
constexpr quint32 LAYER_SOLID_OPAQUE = 3;
constexpr float INF = std::numeric_limits<float>::infinity();

QColor colour_of(const QString& hex) { return QColor(QStringLiteral("#") + hex); }

QVector3D horizontal(const QVector3D& v) { return QVector3D(v.x(), 0, v.z()); }

// Collected anew on each call from the group, skipping members that do not implement
// walker_presence. The pointers are meant for immediate use and are not kept.
QList<walker_presence*> walkers() {
  QList<walker_presence*> out;
  for (QObject* o : node_groups::shared().members(QStringLiteral("campus_visitors")))
    if (auto* w = dynamic_cast<walker_presence*>(o)) out.append(w);
  return out;
}

QVector3D entry_centre(const pickable_entry& e) {
  return e.node->world_position() + e.center_offset;
}

// Studios listed here get the home_camera() call even when neither a registered builder nor
// exhibit_presenter builds them. An unlisted id keeps the default camera of show_activity().
const QStringList KNOWN_STAGES = {"aeronautics", "earth_science", "hub",       "gears",
                                  "gravity",     "orbits",        "heart",     "molecules",
                                  "plants",      "biology_lab",   "solar",     "circuit",
                                  "robotics"};

} // namespace

// Compared as exact strings in mat(), so a colour written in capitals or with a leading # would
// get the plain finish.
const QStringList world_view::METAL_COLOURS = {"f0bd68", "f3b44f", "e6bd72", "efc477",
                                               "bb8644", "9bb5bc", "a6bdc8"};
const QString world_view::MESSAGE_BENCH_OCCUPIED =
    QStringLiteral("This bench is occupied. Try another bench.");
const QString world_view::MESSAGE_NOBODY_TO_TALK = QStringLiteral(
    "Move within 3.5 metres of a professional and face them. T: talk · E: interact · mobile: "
    "tap the character");

world_view::world_view(QObject* parent) : workspace(parent) {
  qRegisterMetaType<QPointer<QObject>>();
  pinch = new pinch_gesture(this);
  connect(pinch, &pinch_gesture::zoomed, this,
          [this](double factor) { mobile_pinch_zoom(float(factor)); });
  // The hall's demonstration arm is posed like the robot cell's arm.
  update_robot_arm_pose = [](world_view& v, double shoulder_deg, double elbow_deg, double upper_m,
                             double fore_m, bool grip_open) {
    world_view_stage_host host(v);
    // The hook takes degrees and a flag for an open grip; the stage function gets radians and the
    // flag inverted.
    robot_cell_stage::update_robot_arm_pose(host, v.moving.value("robot_arm").toMap(),
                                            qDegreesToRadians(shoulder_deg),
                                            qDegreesToRadians(elbow_deg), upper_m, fore_m,
                                            !grip_open);
  };
  // The hub: museum hall, campus, rooftop and mountain (the game's scene adds its player).
  hub_world::install(*this);
  biology_lab::install(*this);
}

world_view::~world_view() = default;

// The QPointer inside the variant turns null when the node is deleted, so a value left in `moving`
// reads back through node_of() as null and not as a dangling pointer.
QVariant world_view::node_value(QObject* node) {
  return QVariant::fromValue(QPointer<QObject>(node));
}

node3d* world_view::node_of(const QVariant& value) {
  // canConvert() may also accept other types that can be converted, so the exact type is compared
  // as well. A variant holding neither kind of pointer gives null.
  if (value.canConvert<QPointer<QObject>>() &&
      value.metaType() == QMetaType::fromType<QPointer<QObject>>())
    return qobject_cast<node3d*>(value.value<QPointer<QObject>>().data());
  if (value.metaType() == QMetaType::fromType<QObject*>())
    return qobject_cast<node3d*>(value.value<QObject*>());
  return nullptr;
}

// A node counts as in the tree when its chain of parents reaches the viewport's root; null and
// detached nodes do not. Callers use this before they read or set world positions.
bool world_view::in_tree(const node3d* node) const {
  if (!node) return false;
  for (const node3d* n = node; n; n = n->parent_node())
    if (n == viewport->root()) return true;
  return false;
}

// An empty builder removes the entry, and show_activity() then falls back to the presenter or the
// bare stage for that id.
void world_view::set_activity_builder(const QString& id, activity_builder builder) {
  if (builder)
    builders_[id] = std::move(builder);
  else
    builders_.erase(id);
}

// The body hangs under `world` and not under `exhibit`, so that a change of activity does not
// delete it. A body already in the tree keeps its parent, and while `world` is null just the
// pointer is stored.
void world_view::set_explorer(player_body* player) {
  explorer = player;
  if (explorer && world && explorer->body_node() && !in_tree(explorer->body_node()))
    world->add_child(explorer->body_node());
}

// ---------------------------------------------------------------------------------------------
// Start, exhibit, activity

void world_view::start() {
  if (started_) return;
  walk_mode = true;
  view_mode = 0;
  // show_activity() calls start() while started_ is false, and this method ends in
  // show_activity(). started_ therefore has to be true once the base start returns, or the two
  // would call each other without end.
  workspace::start();
  camera->fov = ORBIT_FOV_DEG;
  // The touch layout trades picture quality for speed: no multisampling and a shadow map of 256
  // instead of 1024.
  viewport->env.msaa_samples = touch_ui ? 0 : 2;
  viewport->env.shadow_map_size = touch_ui ? 256 : 1024;
  exhibit = new node3d(QStringLiteral("Exhibit"), world);
  show_activity(QStringLiteral("hub"));
}

void world_view::clear_exhibit() {
  // Forgets fingers still held down, so that a pinch begun in the old activity does not zoom the
  // new one.
  if (pinch) pinch->reset();
  benches.clear();
  roof_deck = nullptr;
  roof_body = nullptr;
  captions.clear();
  clear_gears();
  if (explorer && exhibit && explorer->body_node() &&
      exhibit->is_ancestor_of(explorer->body_node()))
    world->add_child(explorer->body_node());  // the player outlives every exhibit
  // Deleting the node frees the nodes below it. The lists cleared next describe those nodes and
  // have to be emptied before the next pick or frame step.
  delete exhibit;
  exhibit = new node3d(QStringLiteral("Exhibit"), world);
  pickables.clear();
  moving.clear();
  flow_paths.clear();
  followed = nullptr;
  orbit_focus_id.clear();
  focus_ring = nullptr;
  hovered.reset();
  door_blocking_ = true;  // a new door starts closed and blocking
}

void world_view::show_activity(const QString& id) {
  if (!started_) start();
  clear_exhibit();
  // Set before the building starts, because register_pickable(), home_camera() and frame_exhibit()
  // read it.
  activity = id;
  if (configure_lighting) configure_lighting(*this, id == QLatin1String("hub"));
  build_starfield();
  // Defaults for an activity that sets no camera of its own. They are written before the builder
  // runs, so the builder can override them.
  goal_target = QVector3D();
  goal_yaw = 0.0f;
  goal_pitch = -0.65f;
  goal_distance = 10.0f;

  if (id == QLatin1String("robotics")) {
    goal_distance = 7.0f;
    goal_target = QVector3D(0, 1.1f, 0);
  }
  // The first match wins: a registered builder, then a presenter stage, then the bare hall for the
  // hub, then just a camera preset. An unknown id still gets an empty exhibit with the star
  // canopy.
  const auto builder = builders_.find(id);
  if (builder != builders_.end()) {
    builder->second(*this);
  } else if (exhibit_presenter::has_stage(id)) {
    world_view_stage_host host(*this);
    exhibit_presenter::build_stage(host, id);
  } else if (id == QLatin1String("hub")) {
    // The bare hall: its floor and gallery trim, framed from the area camera.
    box(exhibit, QVector3D(-4, -0.25f, -12), QVector3D(30, 0.2f, 46), "1d2b3a");
    // box() merely draws; this adds the matching collision body so that the player can stand
    // there. The floor's centre is at -0.25 and it is 0.2 thick, so its top lies at y -0.15.
    solid_box(QVector3D(-4, -0.25f, -12), QVector3D(30, 0.2f, 46));
    build_gallery_details();
    home_camera();
  } else if (KNOWN_STAGES.contains(id)) {
    home_camera();  // the bare stage of a studio: its camera preset
  }
  build_xr_activity_controls();

  // Current values take over the goals at once, so the camera does not glide across from where the
  // previous activity left it.
  distance = goal_distance;
  yaw = goal_yaw;
  pitch = goal_pitch;
  target = goal_target;
  _update_camera();
  // Comes after the builder and the goals, since the framing is worked out from the exhibit's
  // outline as seen from the goal camera.
  frame_exhibit(true);
  // Called with the value it already has, because its results depend on the activity too: whether
  // the player is enabled, whether the body is visible and which camera the viewport draws with.
  set_walk_mode(walk_mode);
}

void world_view::build_gears(int driver, int driven, bool connected) {
  world_view_stage_host host(*this);
  mechanics_stages::build_gears(host, driver, driven, connected);
  // A rebuilt part may have another outline, so the framing is worked out again. Without the snap,
  // ease_camera() moves the lens there gradually.
  frame_exhibit(false);
}

void world_view::fit_gravity(double height_value, double velocity, double g) {
  world_view_stage_host host(*this);
  mechanics_stages::fit_gravity(host, height_value, velocity, g);
  frame_exhibit(false);
}

void world_view::build_molecule(const QString& id) {
  world_view_stage_host host(*this);
  life_stages::build_molecule(host, id);
  frame_exhibit(false);
}

void world_view::build_circuit(const QString& topology) {
  world_view_stage_host host(*this);
  circuit_stage::build_circuit(host, topology);
  frame_exhibit(false);
}

void world_view::set_clear_areas(const QList<QRectF>& areas) {
  // An unchanged list returns early, so repeated layout passes do not cost a new framing.
  if (areas == clear_areas) return;
  clear_areas = areas;
  frame_exhibit(false);
}

void world_view::frame_exhibit(bool snap) {
  // A default lens is the result for the hub, for XR and while no clear areas are known, so
  // entering one of these cases also undoes an earlier shift or zoom.
  exhibit_framing::lens lens;
  if (activity != QLatin1String("hub") && !immersive_xr && !clear_areas.isEmpty() && camera) {
    // Built from the goals and not from the current camera, so that the fit is right where the
    // easing will end.
    const QMatrix4x4 seen = exhibit_framing::orbit_view(goal_target, goal_yaw, goal_pitch, goal_distance);
    // The gears are added to the exhibit as further roots, while the star canopy is left out of
    // the outline: it surrounds the camera and would swamp the size of the actual exhibit.
    QList<const node3d*> roots = {exhibit};
    for (const node3d* gear : gears) roots << gear;
    // The orbits' captions take their size on screen first; the framing leaves room for it.
    if (activity == QLatin1String("orbits")) orbit_captions::keep_legible(*this);
    lens = exhibit_framing::fit(exhibit_framing::outline(roots, {star_canopy.data()}, seen),
                                camera->fov, QSizeF(control_size), clear_areas);
  }
  goal_lens_zoom = lens.zoom;
  goal_lens_shift = lens.shift;
  if (snap && camera) {
    camera->lens_zoom = lens.zoom;
    camera->lens_shift = lens.shift;
  }
}

void world_view::inspect_orbital_body(int index) {
  world_view_stage_host host(*this);
  sky_stages::inspect_orbital_body(host, index);
}

void world_view::present(const QVariantMap& values) {
  world_view_stage_host host(*this);
  exhibit_presenter::present(host, values);
}

void world_view::build_starfield() {
  // A child of `exhibit`, so it is freed and built again with each activity. One coarse sphere
  // mesh is shared by the stars, which differ just in their instance transforms.
  auto* canopy = new multi_mesh_instance(QStringLiteral("StarCanopy"), exhibit);
  canopy->mesh_resource = primitive_mesh::sphere(1.0f, 8, 4);
  auto star_material = standard_material::make(colour_of("c2e5ff"));
  star_material->unshaded = true;
  star_material->cast_shadow = false;
  star_material->receive_shadow = false;
  canopy->material_override = star_material;
  canopy->cast_shadow = false;
  canopy->set_instance_count(STAR_COUNT);
  // The fixed seed gives the same sky on each build. The draws come from one sequence, so adding,
  // removing or reordering a draw in the loop changes the whole sky.
  seeded_random random(STAR_SEED);
  for (int i = 0; i < STAR_COUNT; ++i) {
    const double azimuth = random.uniform_real(0.0, 2.0 * M_PI);
    // On a sphere, equal steps of height cover equal areas, so drawing the sine of the elevation
    // evenly spreads the stars evenly; drawing the angle itself would crowd them overhead. The
    // lower bound 0.02 keeps them about 1.1 degrees above the horizon.
    const double elevation = std::asin(random.uniform_real(0.02, 1.0));
    const double size = random.uniform_real(0.035, 0.14);
    const QVector3D at = QVector3D(float(std::cos(azimuth) * std::cos(elevation)),
                                   float(std::sin(elevation)),
                                   float(std::sin(azimuth) * std::cos(elevation))) *
                         SKY_STAR_DISTANCE;
    QMatrix4x4 m;
    m.translate(at);
    // Scaling with the distance keeps the apparent size constant if SKY_STAR_DISTANCE is changed:
    // a size of 0.1 is 0.1 at distance 90 and 0.2 at 180.
    m.scale(float(size * SKY_STAR_DISTANCE / 90.0));
    canopy->set_instance_transform(i, m);
  }
  star_canopy = canopy;
}

void world_view::build_gallery_details() {
  const float side_x[2] = {-18.78f, 10.78f};
  const float pillar_z[8] = {-33, -27, -21, -15, -9, -3, 3, 7};
  for (float x : side_x) {
    for (float z : pillar_z) {
      box(exhibit, QVector3D(x, 2.25f, z), QVector3D(0.12f, 4.5f, 0.12f), "bb8644");
      // The factor 0.997 moves the strip slightly towards the middle of the hall, from x -18.78 to
      // about -18.72, whichever side it is on.
      auto* strip = box(exhibit, QVector3D(0.997f * x, 2.2f, z + 0.22f),
                        QVector3D(0.04f, 3.2f, 0.045f), "63e4ff");
      // Replaces the plain material from box() with the glowing one, which has its own cache
      // entry.
      strip->material_override = mat("63e4ff", true);
    }
  }
  for (float x : {-15.5f, -10.0f, -4.0f, 2.0f, 7.5f})
    box(exhibit, QVector3D(x, 2.3f, -34.78f), QVector3D(0.09f, 4.6f, 0.1f), "bb8644");
  for (float h : {0.1f, 4.75f}) {
    box(exhibit, QVector3D(-4, h, -34.78f), QVector3D(29.6f, 0.065f, 0.08f), "efc477");
    for (float x : side_x)
      box(exhibit, QVector3D(x, h, -12), QVector3D(0.08f, 0.065f, 45.6f), "efc477");
  }
  for (float r : {3.7f, 6.5f, 9.5f})
    ring(exhibit, QVector3D(0, 8.4f, 0), r, r == 6.5f ? "efc477" : "4c9cbb", 0.025f);
  // The lights are children of `exhibit` and disappear with it, so nothing here has to keep a
  // pointer to them.
  auto light = [this](const QVector3D& at, const char* colour, float energy, float range) {
    auto* l = new point_light(QStringLiteral("GalleryLight"), exhibit);
    l->set_position(at);
    l->colour = colour_of(QString::fromLatin1(colour));
    l->energy = energy;
    l->range = range;
  };
  light(QVector3D(6, 3.8f, -4), "ffc978", 1.8f, 9);
  light(QVector3D(-6, 3.8f, -4), "ffc978", 1.8f, 9);
  light(QVector3D(-4, 4, -17), "91dfff", 1.5f, 18);
  light(QVector3D(-4, 4, -29), "91dfff", 1.5f, 18);
  // The strips lie just above the hall floor: its top is at -0.15 and their underside at -0.139.
  // The gap avoids flicker between two surfaces in one plane.
  for (float x : {-1.5f, 1.5f})
    box(exhibit, QVector3D(x, -0.135f, -10), QVector3D(0.035f, 0.008f, 40), "55727b");
}

// Writes the goals, and show_activity() copies them into the current camera afterwards. The orbits
// branch differs: fit_solar_system() also moves the current camera at once.
void world_view::home_camera() {
  const QString& a = activity;
  if (a == QLatin1String("aeronautics") || a == QLatin1String("earth_science")) {
    goal_distance = 13.0f;
    goal_pitch = -0.3f;
    goal_yaw = 0.0f;
    goal_target = QVector3D(0, 1, 0);
    return;
  }
  if (a == QLatin1String("orbits")) {
    fit_solar_system();
    return;
  }
  if (a == QLatin1String("circuit")) {
    goal_yaw = 0.0f;
    goal_pitch = -0.7f;
    goal_distance = 12.0f;
    goal_target = QVector3D(0.8f, 0, 0);
    return;
  }
  if (a == QLatin1String("robotics")) {
    goal_yaw = 0.0f;
    goal_pitch = -0.22f;
    goal_distance = 7.0f;
    goal_target = QVector3D(0, 1.1f, 0);
    return;
  }
  goal_yaw = 0.0f;
  struct preset {
    float distance, pitch;
    QVector3D target;
  };
  // Stays empty for an id without a preset, and then distance, pitch and target are left as they
  // were. For "gears" the distance grows with the sum of `counts`: 60 gives 9, while 53 or less
  // stays at the minimum of 8.
  std::optional<preset> p;
  if (a == QLatin1String("plants")) p = preset{12.0f, -0.25f, {0.7f, 1.0f, 0}};
  else if (a == QLatin1String("hub")) p = preset{44.0f, -0.69f, {-4, 0.5f, -12}};
  else if (a == QLatin1String("gears"))
    p = preset{std::max(8.0f, 0.15f * float(counts.first + counts.second)), -0.65f, {1.1f, 0, 0}};
  else if (a == QLatin1String("gravity")) p = preset{13.0f, -0.22f, {0.8f, 2.2f, 0}};
  else if (a == QLatin1String("heart")) p = preset{12.5f, -0.08f, {0.8f, 0, 0}};
  else if (a == QLatin1String("molecules")) p = preset{9.0f, -0.18f, {0.8f, 0, 0}};
  else if (a == QLatin1String("solar")) p = preset{17.0f, -0.6f, {0.7f, 0.4f, 0}};
  if (!p) return;
  goal_distance = p->distance;
  goal_pitch = p->pitch;
  goal_target = p->target;
}

// ---------------------------------------------------------------------------------------------
// Materials and builders

std::shared_ptr<standard_material> world_view::mat(const QString& color, bool glowing) {
  // Plain and glowing variants of one colour are separate entries, for example "efc477/plain" and
  // "efc477/glow". The returned material is shared by the meshes that ask for that key, so
  // changing it for one mesh changes the others; use a new material for a one-off look.
  // clear_exhibit() leaves the cache filled.
  const QString key = color + (glowing ? QStringLiteral("/glow") : QStringLiteral("/plain"));
  auto found = material_cache.find(key);
  if (found != material_cache.end()) return found.value();
  const QColor c = colour_of(color);
  auto m = standard_material::make(c, 0.25f, 0.42f);
  if (METAL_COLOURS.contains(color)) {
    m->metallic = 0.72f;
    m->roughness = 0.27f;
  }
  if (glowing) {
    m->emission = c;
    m->emission_energy = 0.6f;
  }
  material_cache.insert(key, m);
  return m;
}

mesh_instance* world_view::sphere(node3d* parent, const QVector3D& position, float radius,
                                  const QString& color) {
  return mesh(parent, primitive_mesh::sphere(radius, 48, 24), mat(color), position);
}

mesh_instance* world_view::box(node3d* parent, const QVector3D& position,
                               const QVector3D& dimensions, const QString& color) {
  return mesh(parent, primitive_mesh::box(dimensions), mat(color), position);
}

mesh_instance* world_view::cylinder(node3d* parent, const QVector3D& position, float radius,
                                    float height, const QString& color) {
  return mesh(parent, primitive_mesh::cylinder(radius, radius, height, 48), mat(color), position);
}

mesh_instance* world_view::ring(node3d* parent, const QVector3D& position, float radius,
                                const QString& color, float thickness) {
  primitive_mesh::params p;
  // The torus is given by its inner and outer edge: radius 3.7 with thickness 0.025 runs from
  // 3.675 to 3.725, so `thickness` is half the width of the band.
  p.inner_radius = radius - thickness;
  p.outer_radius = radius + thickness;
  p.rings = 64;
  p.radial_segments = 8;
  return mesh(parent, std::make_shared<primitive_mesh>(primitive_mesh::shape::torus, p),
              mat(color, true), position);
}

mesh_instance* world_view::tube(node3d* parent, const QVector3D& a, const QVector3D& b,
                                float radius, const QString& color) {
  const QVector3D span = b - a;
  auto* m = mesh(parent, primitive_mesh::cylinder(radius, radius, span.length(), 12), mat(color),
                 (a + b) * 0.5f);
  // The cylinder is built along +Y and turned onto the span. Equal end points have no direction to
  // turn to, so the rotation is skipped for them.
  if (span.lengthSquared() > 0)
    m->set_rotation(QQuaternion::rotationTo(QVector3D(0, 1, 0), span.normalized()));
  return m;
}

label3d* world_view::caption(node3d* parent, const QString& text_value, const QVector3D& at,
                             const QString& color, int font_size) {
  auto* l = new label3d(text_value, parent);
  l->set_position(at);
  l->billboard = true;
  l->pixel_size = CAPTION_PIXEL_SIZE;
  l->set_outline_size(5);
  l->set_font_size(font_size);
  l->set_colour(colour_of(color));
  // Remembered so that update_captions() can resize it while the player walks. The list holds weak
  // pointers, and readers skip those whose label is gone.
  captions.append(l);
  return l;
}

pickable_entry& world_view::register_pickable(node3d* node, float radius, const QString& id,
                                              const QString& title,
                                              const QString& description) {
  pickable_entry e;
  e.node = node;
  e.radius = radius;
  e.id = id;
  e.title = title;
  e.description = description;
  // Hub nodes standing near the floor get their pick sphere raised by 1.1, so that a level sight
  // line meets it and not just one aimed at the ground. The height tested is local to the node's
  // parent.
  if (activity == QLatin1String("hub") && node && node->position().y() < 0.5f)
    e.center_offset = QVector3D(0, 1.1f, 0);
  pickables.append(e);
  // The reference is good for filling in further fields right away; the next append may move the
  // list's storage and leave it dangling.
  return pickables.last();
}

// ---------------------------------------------------------------------------------------------
// Collision builders

static_body_node* world_view::solid_box(const QVector3D& at, const QVector3D& dimensions) {
  auto* n = new static_body_node(&space, QStringLiteral("SolidBox"), exhibit);
  n->set_position(at);
  n->body.add_shape(collision_shape::box(dimensions));
  n->body.set_collision_layer(LAYER_SOLID_OPAQUE);
  // Passes the node's position on to the physics body; without it the body would not take up the
  // place set above.
  n->sync_transform();
  return n;
}

// An invisible collision cylinder. It blocks walking but not sight, as it has no opaque bit.
static_body_node* world_view::solid_base(const QVector3D& at, float radius) {
  auto* n = new static_body_node(&space, QStringLiteral("SolidBase"), exhibit);
  n->set_position(at + QVector3D(0, 0.05f, 0));
  n->body.add_shape(collision_shape::cylinder(radius, 0.5f));
  n->body.set_collision_layer(LAYER_SOLID);
  n->sync_transform();
  return n;
}

static_body_node* world_view::solid_pedestal(node3d* parent, float radius, const QString& trim,
                                             const QString& top_trim, const QVector3D& at) {
  auto* n = new static_body_node(&space, QStringLiteral("Pedestal"), parent);
  n->set_position(at + QVector3D(0, 0.05f, 0));
  n->body.add_shape(collision_shape::cylinder(radius, 0.5f));
  n->body.set_collision_layer(LAYER_SOLID);
  n->sync_transform();
  // The drawn drum reaches from 0.1 below `at` to 0.3 above it. The darker disc on top ends at
  // 0.3075, just proud of the drum so that the two faces do not coincide, and the glowing rings
  // mark the lower and upper rim.
  cylinder(parent, at + QVector3D(0, 0.1f, 0), radius, 0.4f, "1b303f");
  ring(parent, at + QVector3D(0, -0.04f, 0), radius - 0.02f, trim, 0.025f);
  cylinder(parent, at + QVector3D(0, 0.29f, 0), radius - 0.11f, 0.035f, "0b1426");
  ring(parent, at + QVector3D(0, 0.32f, 0), radius - 0.08f, top_trim, 0.035f);
  return n;
}

// ---------------------------------------------------------------------------------------------
// Cameras

bool world_view::hub_walking() const {
  // walk_mode may also be true in a studio, where it does not hand the view to the player. Both
  // conditions are therefore needed wherever input or camera belong to the player's body.
  return activity == QLatin1String("hub") && walk_mode;
}

// The headset camera comes first, then the player's eye while walking in the hub, then the orbit
// camera. Picks and prompts use this same choice, so they agree with what is on the screen.
camera3d* world_view::active_camera() const {
  if (immersive_xr && xr && xr->xr_camera) return xr->xr_camera;
  if (explorer && hub_walking() && explorer->eye()) return explorer->eye();
  return camera;
}

QVector3D world_view::line_of_sight(const camera3d* cam) const {
  // Cameras look along their own -Z. mapVector() applies rotation and scale without the
  // translation, and normalizing removes the scale.
  return cam->world_transform().mapVector(QVector3D(0, 0, -1)).normalized();
}

QPointF world_view::to_viewport(const QPointF& p) const {
  // Pointer positions are in control units while rays are cast in viewport pixels: with a control
  // 800 wide and a viewport of 1600, x 100 becomes 200. The minimum of 1 prevents a division by
  // zero before the control has a size.
  return QPointF(p.x() * viewport_size.width() / std::max(1, control_size.width()),
                 p.y() * viewport_size.height() / std::max(1, control_size.height()));
}

bool world_view::sight_blocked(const QVector3D& from, const QVector3D& to, quint32 mask,
                               const physics_body* allowed) const {
  QList<const physics_body*> excluded;
  if (explorer && explorer->collision_body()) excluded.append(explorer->collision_body());
  // The leading :: picks the physics result type; the member function of this class has the same
  // name. The player's own body is excluded because the ray may start inside it, and hitting
  // `allowed` counts as a clear view.
  const ::ray_hit hit = space.intersect_ray(from, to, mask, excluded);
  return hit.hit && hit.collider != allowed;
}

float world_view::player_distance_to(const QVector3D& p) const {
  // Infinity makes the reach tests fail without a player, so callers need no separate null check.
  if (!explorer) return INF;
  return (explorer->global_position() - p).length();
}

// ---------------------------------------------------------------------------------------------
// Frame step

void world_view::process(double dt) {
  if (!started_) return;
  // A broken time step becomes 0, which keeps NaN or backward steps out of the clocks and the
  // easing. The frame still runs its other work.
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  view_clock_ += dt;
  camera3d* cam = active_camera();
  // Character rigs far from this camera update less often.
  realistic_character_rig::set_viewing_camera(cam);

  // 1. Sky: the canopy stays centred on the camera.
  if (star_canopy && in_tree(star_canopy) && cam && in_tree(cam))
    star_canopy->set_world_position(cam->world_position());

  // 2. The hall's demonstration arm.
  if (activity == QLatin1String("hub") && moving.contains("robot_arm")) {
    // The arm's pose is a function of this running time: the shoulder swings between -28 and 28
    // degrees and the elbow between 28 and 88, at different rates so that the motion does not look
    // like a short loop.
    robotics_display_time += dt;
    const double t = robotics_display_time;
    if (update_robot_arm_pose)
      update_robot_arm_pose(*this, 28.0 * std::sin(0.75 * t), 58.0 + 30.0 * std::sin(0.9 * t + 0.8),
                            0.85, 0.7, true);
  }

  // 3. Conveyor marks of the robot cell.
  if (activity == QLatin1String("robotics") && moving.contains("robotics_belt_marks")) {
    // The phase lives with the cell (its build puts it at 0), so every build starts the belt
    // from the same place.
    double phase = std::fmod(moving.value("robotics_belt_phase", 0.0).toDouble() + 0.7 * dt, 2.45);
    // fmod() keeps the sign of its first argument, so a negative stored phase is moved back into
    // the range from 0 up to 2.45.
    if (phase < 0) phase += 2.45;
    moving.insert("robotics_belt_phase", phase);
    const QVariantList marks = moving.value("robotics_belt_marks").toList();
    for (int i = 0; i < marks.size(); ++i) {
      node3d* mark = node_of(marks[i]);
      if (!mark) continue;
      QVector3D p = mark->position();
      // The marks are 0.22 apart and wrap round after 2.45, which keeps x between -2.95 and -0.5.
      // Mark 3 at phase 2.0 gives 2.66, wraps to 0.21 and lands at -2.74.
      p.setX(float(-2.95 + std::fmod(0.22 * i + phase, 2.45)));
      mark->set_position(p);
    }
  }

  // 4. XR: the rig follows the headset, and its input step.
  if (immersive_xr && xr) xr->process(dt);

  // 5. Roof deck: hidden from overviews that look into the hall.
  if (roof_deck && in_tree(roof_deck))
    roof_deck->set_visible(walk_mode || area_view_id == QLatin1String("rooftop") ||
                           area_view_id == QLatin1String("all") || goal_target.z() > 11.0f);

  // 6. Solar clock.
  if (activity == QLatin1String("solar") && moving.value("solar_running", false).toBool())
    moving.insert("solar_clock", moving.value("solar_clock", 0.0).toDouble() + dt);

  // 7. Museum door.
  update_door(dt);

  // 8. Hub walk mode: captions, hover, and the orbit camera is left alone.
  if (hub_walking() && explorer) {
    // This branch needs a player; without one the frame goes on to the orbit camera, which
    // active_camera() then returns.
    update_captions();
    update_hover();
    return;
  }

  // 9. Camera easing.
  ease_camera(dt);
  if (activity == QLatin1String("orbits")) orbit_captions::keep_legible(*this);

  // 10. Focus ring under the followed part.
  if (followed && focus_ring && in_tree(followed) && in_tree(focus_ring))
    focus_ring->set_world_position(followed->world_position() - QVector3D(0, 0.3f, 0));
}

void world_view::ease_camera(double dt) {
  if (activity == QLatin1String("orbits") && !orbit_focus_id.isEmpty() && followed &&
      in_tree(followed)) {
    // Goal and current target are set together so that the followed body stays centred while it
    // moves; easing the target would leave the camera trailing behind. Angles and distance still
    // ease.
    goal_target = followed->world_position();
    target = goal_target;
  }
  const camera_easing::values now{yaw, pitch, distance, target};
  const camera_easing::values goal{goal_yaw, goal_pitch, goal_distance, goal_target};
  const camera_easing::values next = camera_easing::step(now, goal, dt);
  yaw = next.yaw;
  pitch = next.pitch;
  distance = next.distance;
  target = next.target;
  if (camera) {
    // The lens moves by a weight derived from dt, like the camera itself, so framing changes glide
    // in step with the frame time.
    const float w = camera_easing::weight(dt);
    camera->lens_zoom += (goal_lens_zoom - camera->lens_zoom) * w;
    camera->lens_shift += (goal_lens_shift - camera->lens_shift) * w;
  }
  _update_camera();
}

void world_view::update_door(double dt) {
  if (activity != QLatin1String("hub") || !campus_door || !in_tree(campus_door) || !explorer)
    return;
  const QVector3D doorway(0, 0, 11);
  // Distance is measured on the ground plane from the doorway at z 11. Walkers below must also be
  // within 3 units of height, so that somebody on the rooftop does not open the door.
  bool approached = horizontal(explorer->global_position() - doorway).length() < 4.5f;
  if (!approached) {
    for (walker_presence* w : walkers()) {
      const QVector3D p = w->presence_position();
      if (horizontal(p - doorway).length() < 4.5f && p.y() >= -3.0f && p.y() <= 3.0f) {
        approached = true;
        break;
      }
    }
  }
  QVector3D p = campus_door->position();
  const float goal = approached ? 3.8f : 0.0f;
  const float step = float(5.0 * dt);
  // The leaf slides at 5 units per second, so the full way of 3.8 takes about 0.76 s. The min and
  // max stop it exactly at the goal, even after a long frame.
  if (p.x() < goal)
    p.setX(std::min(goal, p.x() + step));
  else
    p.setX(std::max(goal, p.x() - step));
  campus_door->set_position(p);

  // Blocking ends as soon as somebody approaches, before the leaf has moved, and returns only when
  // nobody is near and the leaf is nearly shut. A person in the opening is thus not caught by the
  // collision shape.
  const bool blocking = !approached && p.x() <= 0.1f;
  if (blocking == door_blocking_) return;
  door_blocking_ = blocking;
  // The change may run after this call, and by then a new activity may have freed the door. The
  // weak pointer lets the lambda notice that, and it captures values instead of `this`.
  QPointer<static_body_node> body = campus_door_collision;
  auto apply = [body, blocking] {
    if (!body) return;
    for (int i = 0; i < body->body.shape_count(); ++i) body->body.set_shape_disabled(i, !blocking);
  };
  // The shapes are switched through the frame loop's deferred queue, outside this frame step;
  // without a running loop the change is applied at once.
  if (frame_loop* loop = frame_loop::current())
    loop->deferred().call(this, apply);
  else
    apply();
}

void world_view::update_captions() {
  camera3d* cam = active_camera();
  if (!cam) return;
  const QVector3D eye = cam->world_position();
  for (const QPointer<label3d>& c : captions) {
    if (!c) continue;
    // Near captions shrink in proportion to their distance and so keep a steady size on screen;
    // from a certain distance on, the fixed CAPTION_PIXEL_SIZE is the upper limit.
    c->pixel_size =
        std::min(CAPTION_PIXEL_SIZE, 0.0012f * (c->world_position() - eye).length());
  }
}

// ---------------------------------------------------------------------------------------------
// Input

void world_view::focus_lost() {
  // After losing focus the release of a finger may not be delivered, and a pinch left half
  // finished would misread the next touch.
  if (pinch) pinch->reset();
}

bool world_view::_input_workspace(QEvent* event) {
  if (!event || immersive_xr) return false;
  // The pinch gets the event first. Once it takes one, the waiting tap is dropped and `dragging`
  // is set, so lifting the fingers does not select what lies beneath them.
  if (pinch && pinch->handle(event)) {
    talk_touch_index = -1;
    dragging = true;
    return true;
  }
  switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
      auto* touch = static_cast<QTouchEvent*>(event);
      QList<touch_point> points;
      for (const QEventPoint& p : touch->points()) {
        touch_point t;
        t.id = p.id();
        t.position = p.position();
        t.last_position = p.lastPosition();
        switch (p.state()) {
          case QEventPoint::Pressed: t.state = touch_point::phase::down; break;
          case QEventPoint::Updated: t.state = touch_point::phase::moved; break;
          case QEventPoint::Released: t.state = touch_point::phase::up; break;
          default: t.state = touch_point::phase::still; break;
        }
        points.append(t);
      }
      return touch_input(points, event->type() == QEvent::TouchCancel, qint64(touch->timestamp()));
    }
    default:
      break;
  }
  if (hub_walking()) return handle_mouse_walking(event);
  return handle_mouse_orbit(event);
}

// In the hub a finger looks around, and on the touch layout a short tap picks. In the orbit views
// a finger turns or pans the goal and picks when it is lifted without having moved.
bool world_view::touch_input(const QList<touch_point>& points, bool cancelled,
                             qint64 timestamp_ms) {
  if (immersive_xr) return false;
  for (const touch_point& point : points) {
    const QPointF at = point.position;
    const QPointF relative = at - point.last_position;
    const bool moved = point.state == touch_point::phase::moved;
    const bool down = point.state == touch_point::phase::down;
    // A cancelled touch ends the gesture like a lifted finger, but the conditions below keep it
    // from counting as a tap.
    const bool up = point.state == touch_point::phase::up || cancelled;
    if (hub_walking()) {
      if (moved) {
        // Moving more than 12 units from where it began turns the tap into a swipe for good, even
        // if the finger comes back.
        if (point.id == talk_touch_index &&
            QLineF(at, talk_touch_origin).length() > 12.0)
          talk_touch_index = -1;
        if (explorer) explorer->look(relative);
        continue;
      }
      if (!touch_ui) continue;
      if (down) {
        talk_touch_index = point.id;
        talk_touch_origin = at;
        talk_touch_started = timestamp_ms;
      } else if (up && point.id == talk_touch_index) {
        // A tap has to come from the finger that started it, end within 12 units and last less
        // than 600 ms. A finger resting for 700 ms therefore picks nothing.
        const bool tap = !cancelled && QLineF(at, talk_touch_origin).length() <= 12.0 &&
                         timestamp_ms - talk_touch_started < 600;
        talk_touch_index = -1;
        if (tap) pick_at(at);
      }
      continue;
    }
    if (moved) {
      dragging = true;
      // In the orbits studio a single finger pans unless orbit_rotate_drag is set; elsewhere it
      // turns the view.
      if (activity == QLatin1String("orbits") && !orbit_rotate_drag)
        pan_view(relative, at);
      else
        rotate_goal(relative);
    } else if (down) {
      dragging = false;
    } else if (up && !cancelled && !dragging) {
      pick_at(at);
    }
  }
  return true;
}

bool world_view::handle_mouse_walking(QEvent* event) {
  if (touch_ui) return emulate_touch(event);
  switch (event->type()) {
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(event);
      const QPointF relative = e->position() - pointer_position;
      pointer_position = e->position();
      // With the pointer free, dragging with either button turns the head. While it is captured,
      // this handler reports the move as not handled.
      if ((e->buttons() & (Qt::LeftButton | Qt::RightButton)) && explorer &&
          !explorer->is_captured()) {
        explorer->look(relative);
        return true;
      }
      return false;
    }
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      pointer_position = e->position();
      // Presses are swallowed while seated, so a click neither picks something nor captures the
      // mouse.
      if (explorer && explorer->is_sitting()) return true;
      if (e->button() != Qt::LeftButton) return false;
      // With a captured mouse there is no visible pointer, so the click acts along the sight line.
      // Otherwise it picks under the pointer, and a click that selects nothing captures the mouse
      // for walking.
      if (explorer && explorer->is_captured()) {
        interact_hovered();
      } else if (!pick_at(e->position()) && explorer) {
        explorer->capture(true);
      }
      return true;
    }
    default:
      return false;
  }
}

bool world_view::emulate_touch(QEvent* event) {
  // On the touch layout a mouse (a desktop run with "--mobile-ui") is finger 0: a left-button
  // drag swipes the look and a short click taps. Mouse events Qt made up from a real touch are
  // left alone (the touch itself already came through touch_input).
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
      type != QEvent::MouseButtonRelease)
    return false;
  auto* e = static_cast<QMouseEvent*>(event);
  touch_point p;
  p.id = 0;
  p.position = e->position();
  // The previous pointer position, still unchanged here, lets touch_input() work out the movement.
  // It is updated further down, after it has been used.
  p.last_position = pointer_position;
  if (type == QEvent::MouseMove) {
    if (!(e->buttons() & Qt::LeftButton)) {
      pointer_position = e->position();
      return false;
    }
    p.state = touch_point::phase::moved;
  } else {
    if (e->button() != Qt::LeftButton) return false;
    p.state = type == QEvent::MouseButtonPress ? touch_point::phase::down : touch_point::phase::up;
  }
  pointer_position = e->position();
  // A made-up mouse event is reported as handled without being acted on, after it has refreshed
  // pointer_position.
  if (e->source() != Qt::MouseEventNotSynthesized) return true;
  return touch_input({p}, false, qint64(e->timestamp()));
}

void world_view::rotate_goal(const QPointF& relative) {
  // 0.006 radians per unit: a drag of 100 turns the view by 0.6 radians, about 34 degrees. Only
  // the goal changes here, and ease_camera() follows it.
  goal_yaw -= 0.006f * float(relative.x());
  // Negative pitch looks down. Studios allow little above the horizontal, so the camera stays
  // mostly over the stage, while orbits may be seen from below as well. Both limits stop short of
  // a quarter turn (1.571), where the view direction would line up with the vertical.
  const float limit_low = activity == QLatin1String("orbits") ? -1.55f : -1.45f;
  const float limit_high = activity == QLatin1String("orbits") ? 1.55f : 0.3f;
  goal_pitch = std::clamp(goal_pitch - 0.006f * float(relative.y()), limit_low, limit_high);
}

bool world_view::handle_mouse_orbit(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      pointer_position = e->position();
      if (e->button() == Qt::LeftButton) {
        press_position = e->position();
        dragging = false;
      }
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* e = static_cast<QMouseEvent*>(event);
      pointer_position = e->position();
      // The click is decided on release: little movement and no drag in between. A drag that
      // returns to its start does not pick, because `dragging` stays set until the next left
      // press.
      if (e->button() == Qt::LeftButton && !dragging &&
          QLineF(e->position(), press_position).length() < 6.0)
        pick_at(e->position());
      return true;
    }
    case QEvent::Wheel: {
      auto* e = static_cast<QWheelEvent*>(event);
      const int dy = e->angleDelta().y();
      // Turning the wheel up shortens the distance by a tenth, turning it down lengthens it by a
      // tenth; zoom_view() applies the limits.
      if (dy > 0) zoom_view(0.9f);
      if (dy < 0) zoom_view(1.1f);
      return true;
    }
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(event);
      const QPointF relative = e->position() - pointer_position;
      pointer_position = e->position();
      const Qt::MouseButtons b = e->buttons();
      if (b & (Qt::LeftButton | Qt::RightButton)) {
        if (QLineF(e->position(), press_position).length() > 6.0) dragging = true;
        // Shift pans with either button. In the orbits studio a plain left drag pans too, unless
        // orbit_rotate_drag is set, which leaves the right button for turning.
        const bool pan = (e->modifiers() & Qt::ShiftModifier) ||
                         (activity == QLatin1String("orbits") && !orbit_rotate_drag &&
                          (b & Qt::LeftButton));
        if (pan)
          pan_view(relative, e->position());
        else
          rotate_goal(relative);
        return true;
      }
      if (b & Qt::MiddleButton) {
        pan_view(relative, e->position());
        return true;
      }
      return false;
    }
    default:
      return false;
  }
}

void world_view::pan_view(const QPointF& relative, const QPointF&) {
  const float dx = float(relative.x());
  const float dy = float(relative.y());
  if (activity == QLatin1String("orbits")) {
    // Without a focus id, ease_camera() stops pulling the target back to the followed body, so the
    // pan can take effect.
    orbit_focus_id.clear();
    const float psi = goal_yaw;
    // Right and forward on the ground plane, taken from the yaw alone: at yaw 0 they are +X and
    // -Z. The pitch is left out so that dragging does not lift the target.
    const QVector3D right(std::cos(psi), 0, -std::sin(psi));
    const QVector3D forward(-std::sin(psi), 0, -std::cos(psi));
    const float half_fov = qDegreesToRadians(camera ? camera->fov : ORBIT_FOV_DEG) * 0.5f;
    const float lens = camera && camera->lens_zoom > 0.0f ? camera->lens_zoom : 1.0f;
    // World units per unit of drag at the target's depth: the visible height there divided by the
    // control's height. With distance 60, a half-angle tangent of 0.5, zoom 1 and height 600, this
    // is 0.1, so the scene keeps pace with the pointer.
    const float s = 2.0f * goal_distance * std::tan(half_fov) / lens /
                    float(std::max(control_size.height(), 300));
    QVector3D t = goal_target + (-right * dx + forward * dy) * s;
    // The target stays on the plane y 0 and within 18 units of the centre. recover_solar_camera()
    // checks for these same bounds with a small tolerance, so change them together.
    t.setY(0);
    if (t.length() > 18.0f) t = t.normalized() * 18.0f;
    goal_target = t;
    return;
  }
  const QMatrix4x4 m = camera->world_transform();
  const QVector3D right = m.mapVector(QVector3D(1, 0, 0)).normalized();
  const QVector3D up = m.mapVector(QVector3D(0, 1, 0)).normalized();
  // Outside the orbits studio the target slides along the camera's own axes. At distance 10 a drag
  // of 100 moves it by one unit, and closer views move more finely.
  goal_target += (-right * dx + up * dy) * 0.001f * distance;
}

// ---------------------------------------------------------------------------------------------
// Picking and selection

std::optional<pickable_entry> world_view::ray_hit(const QVector3D& origin,
                                                  const QVector3D& direction, float reach) {
  // The two vectors run in parallel: ineligible entries are added as well, flagged as such, so
  // that the index returned by the test finds the right entry. The pointers reach into the member
  // lists, which do not change during this call, and the result is a copy.
  std::vector<pick_sphere_test::candidate> candidates;
  std::vector<const pickable_entry*> entries;
  auto add = [&](const QList<pickable_entry>& list) {
    for (const pickable_entry& e : list) {
      pick_sphere_test::candidate c;
      c.radius = e.radius;
      c.eligible = e.node && in_tree(e.node) && e.node->is_visible_in_tree();
      // A visitor must still exist and be within reach of the player's body; the distance from the
      // camera does not matter here, which makes a difference in third person.
      if (c.eligible && e.is_visitor())
        c.eligible = e.visitor && player_distance_to(e.node->world_position()) <=
                                      PROFESSIONAL_REACH;
      // Measured to the spot in front of the bench where the player sits down, not to the bench
      // node.
      if (c.eligible && e.is_bench())
        c.eligible = player_distance_to(e.seat->approach) <= BENCH_REACH;
      if (c.eligible) c.centre = entry_centre(e);
      candidates.push_back(c);
      entries.push_back(&e);
    }
  };
  add(pickables);
  add(xr_pickables);
  const auto best = pick_sphere_test::nearest(candidates, origin, direction, reach);
  if (best.index < 0) return std::nullopt;
  // Walls hide things only in the hub. The threshold skips a ray of almost no length, as when the
  // eye is already at the hit. Just the nearest candidate is tested: if it is hidden, the result
  // is empty and nothing farther away is tried.
  if (activity == QLatin1String("hub") && best.distance > 0.01f &&
      sight_blocked(origin, origin + direction * best.distance, LAYER_OPAQUE))
    return std::nullopt;
  return *entries[size_t(best.index)];
}

bool world_view::pick_at(const QPointF& position_value) {
  camera3d* cam = active_camera();
  if (!cam) return false;
  const ray3d ray = cam->project_ray(to_viewport(position_value), QSizeF(viewport_size));
  // While walking, exhibits have to be close by; in the orbit views a part can be picked at
  // whatever distance the camera has.
  return select_hit(ray_hit(ray.origin, ray.direction, hub_walking() ? EXHIBIT_REACH : INF));
}

// Returns true when the hit led to an action. The order of the cases matters: XR controls, lab
// items, visitors and benches are sorted out first, because in the hub whatever remains is taken
// as a station to enter.
bool world_view::select_hit(std::optional<pickable_entry> hit) {
  // `hit` is this call's own copy: the handlers below may free every exhibit node and entry.
  if (!hit) return false;
  if (immersive_xr && xr && xr->refuses(*hit)) return false;  // a 2D screen is not shown in XR
  const QString id = hit->id;
  if (immersive_xr && id.startsWith(QLatin1String("xr_"))) {
    emit xr_studio_action(id);
    return true;
  }
  if (activity == QLatin1String("biology_lab") &&
      (id.startsWith(QLatin1String("lab_")) || id.startsWith(QLatin1String("bio_")))) {
    const QString title = hit->title;
    const QString description = hit->description;
    emit biology_lab_action(id);
    emit object_selected(title, description);
    return true;
  }
  if (hit->is_visitor()) {
    QObject* visitor = hit->visitor.data();
    if (!visitor) return false;
    // The mouse is released before the signal, so that whatever opens in answer to it can be used
    // with the pointer.
    if (explorer) explorer->capture(false);
    emit visitor_talk_requested(visitor);
    return true;
  }
  if (hit->is_bench()) {
    const bench_seat seat = *hit->seat;
    // A bench counts as taken when a seated walker is close to its approach point. The message
    // explains the refusal, and nothing about the player has changed yet.
    for (walker_presence* w : walkers()) {
      if (w->is_seated() &&
          (w->presence_position() - seat.approach).length() < BENCH_OCCUPIED_DISTANCE) {
        show_message(MESSAGE_BENCH_OCCUPIED);
        return false;
      }
    }
    // Checked again although ray_hit() filters by reach too, since the hit passed in is a copy and
    // need not describe the player's present distance.
    if (!explorer || player_distance_to(seat.approach) > BENCH_REACH) return false;
    explorer->sit_at(seat.approach, seat.facing.value_or(0.0f));
    // Sitting switches to third person. set_walk_mode() applies that and releases or restores the
    // mouse itself, so the capture has to come after it.
    view_mode = 1;
    set_walk_mode(true);
    if (!touch_ui && !immersive_xr) explorer->capture(true);
    return true;
  }
  if (activity == QLatin1String("hub")) {
    if (explorer) explorer->capture(false);
    emit station_entered(id);
    return true;
  }
  // A studio part: the ring follows it (and in the orbits studio the camera too).
  node3d* part = hit->node.data();
  if (!part) return false;
  followed = part;
  // The former ring is deleted first, so at most one exists; deleting null on the first pick does
  // nothing. The new ring is a little wider than the pick sphere and lies 0.3 below its node.
  delete focus_ring.data();
  focus_ring = ring(exhibit, part->world_position() - QVector3D(0, 0.3f, 0), 1.1f * hit->radius,
                    "eaf8c1", 0.025f);
  if (activity == QLatin1String("orbits")) {
    orbit_focus_id = id;
    // The target jumps to the body together with its goal, while the distance has only its goal
    // set to 5, so the camera glides in on a body that is already centred.
    goal_target = part->world_position();
    target = goal_target;
    goal_distance = 5.0f;
    _update_camera();
  }
  emit object_selected(hit->title, hit->description);
  return true;
}

bool world_view::talk_to_nearby_professional() {
  if (activity != QLatin1String("hub")) return false;
  camera3d* cam = active_camera();
  if (!cam) return false;
  const QVector3D eye = cam->world_position();
  const QVector3D sight = line_of_sight(cam);
  // Whoever is exactly in the sight line is taken first. The wider search below runs just when no
  // visitor is hit directly.
  const auto direct = ray_hit(eye, sight, EXHIBIT_REACH);
  if (direct && direct->is_visitor()) return select_hit(direct);

  std::optional<pickable_entry> choice;
  // The limit shrinks to the distance of each accepted visitor, which leaves the nearest one at
  // the end. At equal distance the later entry wins.
  float search = PROFESSIONAL_REACH;
  for (const pickable_entry& e : pickables) {
    if (!e.is_visitor() || !e.visitor || !e.node || !in_tree(e.node)) continue;
    const QVector3D at = e.node->world_position();
    const float d = player_distance_to(at);
    if (d > search) continue;
    const QVector3D head = at + QVector3D(0, 1, 0);
    // The cosine falls as the angle grows, so a value below the limit lies outside the cone of
    // view. The aim point is 1 above the node, so that the floor or low objects matter less.
    if (QVector3D::dotProduct((head - eye).normalized(), sight) < TALK_CONE_COS) continue;
    if (sight_blocked(eye, head, LAYER_OPAQUE)) continue;
    choice = e;
    search = d;
  }
  if (!choice) {
    show_message(MESSAGE_NOBODY_TO_TALK);
    return false;
  }
  return select_hit(choice);
}

void world_view::zoom_view(float factor) {
  if (!std::isfinite(factor) || factor <= 0.0f) return;  // a broken gesture must not poison the goal
  // The limit is wide enough for the overviews: the one of the complete grounds starts at distance
  // 200, and one wheel step in makes it 180. In a studio, 38 keeps the stage from shrinking to a
  // dot.
  float upper = 38.0f;
  if (activity == QLatin1String("hub") && !walk_mode)
    upper = 240.0f;
  else if (activity == QLatin1String("orbits"))
    upper = 180.0f;
  goal_distance = std::clamp(goal_distance * factor, 3.0f, upper);
}

void world_view::mobile_pinch_zoom(float factor) {
  if (!std::isfinite(factor) || factor <= 0.0f) return;
  // Walking has no orbit distance, so the pinch changes the eye's field of view instead, between
  // 30 and 90 degrees. A factor below 1 narrows it, which enlarges the picture, just as it
  // shortens the distance in zoom_view().
  if (hub_walking() && explorer && explorer->eye()) {
    explorer->eye()->fov = std::clamp(explorer->eye()->fov * factor, 30.0f, 90.0f);
    return;
  }
  zoom_view(factor);
}

void world_view::fit_solar_system() {
  orbit_focus_id.clear();
  followed = nullptr;
  delete focus_ring.data();
  focus_ring = nullptr;
  goal_target = QVector3D();
  goal_yaw = 0.0f;
  goal_pitch = -0.9f;
  // Both sides count as at least 300, so a control that has not been laid out yet does not produce
  // a zero or extreme ratio.
  const double aspect = double(std::max(control_size.width(), 300)) /
                        double(std::max(control_size.height(), 300));
  const double half_fov = qDegreesToRadians(double(camera ? camera->fov : ORBIT_FOV_DEG)) * 0.5;
  // The smaller half-angle of the view: in landscape the vertical one, in portrait the horizontal
  // one derived from it, so that the system also fits a narrow window.
  const double h = std::atan(std::tan(half_fov) * std::min(1.0, aspect));
  // A sphere of radius 19 just fits at 19 / sin(h), and 1.3 adds a margin. A half-angle of 15
  // degrees gives about 95; 30 degrees gives 49.4, which is raised to the minimum of 60.
  goal_distance = float(std::max(60.0, 19.0 / std::sin(h) * 1.3));
  distance = goal_distance;
  yaw = goal_yaw;
  pitch = goal_pitch;
  target = goal_target;
  _update_camera();
}

void world_view::recover_solar_camera() {
  if (activity != QLatin1String("orbits")) return;
  // A usable camera lies within the bounds set by pan_view() and rotate_goal(). If a value is not
  // finite or out of range, the view is fitted anew; otherwise the current camera jumps to its
  // goals.
  const bool target_ok = std::isfinite(goal_target.x()) && std::isfinite(goal_target.y()) &&
                         std::isfinite(goal_target.z()) && goal_target.length() <= 18.1f &&
                         std::fabs(goal_target.y()) <= 0.01f;
  const bool angles_ok = std::isfinite(goal_yaw) && std::isfinite(goal_pitch) &&
                         std::fabs(goal_pitch) <= 1.55f;
  if (!target_ok || !angles_ok || !std::isfinite(goal_distance)) {
    fit_solar_system();
    return;
  }
  distance = goal_distance;
  yaw = goal_yaw;
  pitch = goal_pitch;
  target = goal_target;
  _update_camera();
}

// ---------------------------------------------------------------------------------------------
// View modes and interaction

void world_view::set_walk_mode(bool value) {
  // Remembered now because the mouse is released further down; it is captured again at the end if
  // the player is still walking on a desktop.
  const bool was_captured = explorer && explorer->is_captured();
  walk_mode = value;
  // In overviews the roof loses its opaque bit, so exhibits in the hall can be picked through it.
  // It stays solid in both cases, so a player standing there does not fall.
  if (roof_body) roof_body->body.set_collision_layer(walk_mode ? LAYER_SOLID_OPAQUE : LAYER_SOLID);
  // view_mode is 0 for first person, 1 for third person and 2 for the overview. Leaving the
  // overview returns to the mode last used while walking.
  if (!walk_mode)
    view_mode = 2;
  else if (view_mode == 2)
    view_mode = character_view_mode;
  if (walk_mode) {
    // Only walking updates the remembered mode. Clearing the area id here is why a caller that
    // wants an overview sets the id after this method.
    character_view_mode = std::clamp(view_mode, 0, 1);
    area_view_id.clear();
  }
  if (explorer) {
    // The player's body moves just in the hub, or in the biology lab when a headset is used; in
    // the other studios it rests while the orbit camera is in charge.
    explorer->set_enabled(walk_mode && (activity == QLatin1String("hub") ||
                                        (immersive_xr && activity == QLatin1String("biology_lab"))));
    explorer->capture(false);
    explorer->set_third_person(view_mode == 1);
    // In XR the head is the body's: it is never seen from outside.
    explorer->set_body_visible(activity == QLatin1String("hub") && view_mode != 0 && !immersive_xr);
    // Leaving walk mode while seated frames the sitting character: the target is the seat offset
    // turned by the body's yaw and raised by 1, seen from 6 units away. The boom yaw is added so
    // that the view keeps its former side, and the camera jumps there without easing.
    if (explorer->is_sitting() && !walk_mode) {
      const float body_yaw = explorer->rotation_angles().y();
      const QQuaternion turn = QQuaternion::fromAxisAndAngle(0, 1, 0, qRadiansToDegrees(body_yaw));
      goal_target = explorer->global_position() + turn.rotatedVector(explorer->seated_offset()) +
                    QVector3D(0, 1, 0);
      goal_distance = 6.0f;
      goal_pitch = -0.35f;
      goal_yaw = body_yaw + explorer->boom_yaw();
      distance = goal_distance;
      yaw = goal_yaw;
      pitch = goal_pitch;
      target = goal_target;
      _update_camera();
    }
    if (was_captured && walk_mode && !touch_ui) explorer->capture(true);
  }
  viewport->set_camera(active_camera());
  // update_captions() resizes captions only while the player walks in the hub, so the full size is
  // put back here; otherwise they would keep the shrunken size of the last walking frame.
  for (const QPointer<label3d>& c : captions)
    if (c) c->pixel_size = CAPTION_PIXEL_SIZE;
}

// While walking this alternates between 0 and 1. From an overview the first call just returns to
// the character in its former mode.
void world_view::cycle_view() {
  if (walk_mode)
    view_mode = (character_view_mode + 1) % 2;
  else
    view_mode = character_view_mode;
  set_walk_mode(true);
}

QString world_view::view_label() const {
  if (!walk_mode) return QStringLiteral("Area overview");
  return view_mode == 0 ? QStringLiteral("First person") : QStringLiteral("Third person");
}

void world_view::show_message(const QString& message) {
  // Sent directly and not through emit_hover(), so a new message replaces one that is still being
  // held.
  emit hover_changed(message);
  hold_prompts();
}

void world_view::hold_prompts() {
  // Counted on the view's own clock, which advances in process(); the hold therefore does not run
  // out while no frames are stepped.
  message_hold_until_ = view_clock_ + MESSAGE_HOLD_S;
}

void world_view::emit_hover(const QString& prompt) {
  if (view_clock_ < message_hold_until_) return;  // a short message is still being read
  emit hover_changed(prompt);
}

void world_view::update_hover() {
  // A seated player gets this one prompt. `hovered` is not refreshed meanwhile and keeps its last
  // value.
  if (explorer && explorer->is_sitting()) {
    emit_hover(QStringLiteral(
        "Seated · press E / Space or tap Stand up to get up · move to continue walking"));
    return;
  }
  camera3d* cam = active_camera();
  if (!cam) return;
  QVector3D origin = cam->world_position();
  QVector3D direction = line_of_sight(cam);
  const bool captured = explorer && explorer->is_captured();
  // A free desktop pointer is what the user aims with, so the ray goes through it. A captured
  // mouse, the touch layout and XR aim along the middle of the view.
  if (!immersive_xr && !captured && !touch_ui) {
    const ray3d ray = cam->project_ray(to_viewport(pointer_position), QSizeF(viewport_size));
    origin = ray.origin;
    direction = ray.direction;
  }
  // Kept as a member and replaced on each walking frame; empty means that nothing within reach is
  // aimed at.
  hovered = ray_hit(origin, direction, EXHIBIT_REACH);
  if (hovered && hovered->is_visitor()) {
    emit_hover(hovered->title + (touch_ui ? QStringLiteral(" · Tap the character to talk")
                                          : QStringLiteral(" · T / E / click: talk · Enter: "
                                                           "send · Esc: close chat")));
  } else if (!hovered && captured) {
    emit_hover(QStringLiteral("WASD: walk · Shift: run · T: talk to a professional · E / click: "
                              "interact · V: view · Esc: release mouse"));
  } else if (!hovered) {
    emit_hover(QStringLiteral(
        "Click an exhibit to enter · click empty space / Tab to walk · eye button / V: change "
        "view"));
  } else {
    emit_hover(hovered->title + QStringLiteral("   [Click / E] ") +
               (hovered->is_bench() ? QStringLiteral("Sit") : QStringLiteral("Enter studio")));
  }
}

void world_view::interact_hovered() {
  // When seated, the same key gets the player up and nothing is picked. The mode is applied again
  // afterwards for the standing body.
  if (explorer && explorer->is_sitting()) {
    explorer->stand_up();
    set_walk_mode(true);
    return;
  }
  select_hit(interaction_hit());
}

std::optional<pickable_entry> world_view::interaction_hit() {
  camera3d* cam = active_camera();
  if (!cam) return std::nullopt;
  const QVector3D eye = cam->world_position();
  const QVector3D sight = line_of_sight(cam);
  auto direct = ray_hit(eye, sight, EXHIBIT_REACH);
  // A direct hit on a bench or visitor is final, and so is whatever the desktop finds. On the
  // touch layout aiming is coarse, so the search below also offers a bench nearby.
  if ((direct && (direct->is_bench() || direct->is_visitor())) || !touch_ui || !walk_mode)
    return direct;
  std::optional<pickable_entry> choice;
  float search = BENCH_REACH;
  for (const pickable_entry& e : pickables) {
    if (!e.is_bench() || !e.node || !in_tree(e.node)) continue;
    const float d = player_distance_to(e.seat->approach);
    if (d > search) continue;
    const QVector3D seat_point = e.node->world_position() + QVector3D(0, 0.6f, 0);
    // The cone is wide: a cosine of 0.65 allows the seat to be about 49 degrees off the sight
    // line.
    if (QVector3D::dotProduct((seat_point - eye).normalized(), sight) < 0.65f) continue;
    // The bench's own body is allowed in the sight test, because the ray to the seat would
    // otherwise be blocked by the very bench it aims at.
    const physics_body* own = e.seat->body ? &e.seat->body->body : nullptr;
    if (sight_blocked(eye, seat_point, LAYER_SOLID, own)) continue;
    choice = e;
    search = d;
  }
  // A nearby bench takes precedence over an exhibit that was hit directly; without a bench the
  // direct hit, possibly empty, is the answer.
  return choice ? choice : direct;
}

// Finds the bench whose approach point is less than 0.4 from `at`. An empty id accepts whichever
// bench is there; a given id must also equal the node's name, so that a neighbour is not mistaken
// for it.
std::optional<bench_seat> world_view::matching_bench(const QVector3D& at,
                                                     const QString& bench_id) {
  for (const bench_seat& b : benches) {
    if (!b.node || !in_tree(b.node)) continue;
    if (!bench_id.isEmpty() && b.node->name() != bench_id) continue;
    if ((b.approach - at).length() < 0.4f) return b;
  }
  return std::nullopt;
}

// The map's keys are what hub_restore_plan::read() gets back in restore_hub_snapshot(), so the two
// must stay in step. Without a player the map is empty.
QVariantMap world_view::hub_snapshot() {
  QVariantMap s;
  if (!explorer) return s;
  const QVector3D position = explorer->global_position();
  std::optional<bench_seat> bench;
  // A seated player whose bench cannot be found is recorded as standing, because restoring would
  // have no seat to use.
  if (explorer->is_sitting()) bench = matching_bench(position);
  s.insert("position", variant_reading::vector_value(position));
  s.insert("rotation", variant_reading::vector_value(explorer->rotation_angles()));
  s.insert("pitch", double(explorer->look_pitch()));
  s.insert("view_mode", view_mode);
  s.insert("character_view", character_view_mode);
  s.insert("walk_mode", walk_mode);
  s.insert("sitting", bench.has_value());
  s.insert("seat_id", bench && bench->node ? bench->node->name() : QString());
  s.insert("boom_yaw", double(explorer->boom_yaw()));
  s.insert("variant", explorer->character_variant());
  s.insert("profession", explorer->character_profession());
  s.insert("character_name", explorer->character_name());
  s.insert("area_id", area_view_id);
  // The goals are stored and not the current values, so a snapshot taken in mid-glide records
  // where the camera was heading. They are written while walking too, though restoring uses them
  // only for an overview.
  QVariantMap area;
  area.insert("target", variant_reading::vector_value(goal_target));
  area.insert("distance", double(goal_distance));
  area.insert("yaw", double(goal_yaw));
  area.insert("pitch", double(goal_pitch));
  s.insert("area_camera", area);
  return s;
}

bool world_view::restore_hub_snapshot(const QVariantMap& snapshot) {
  const hub_restore_plan plan = hub_restore_plan::read(snapshot);
  if (!plan.accepted || !explorer) return false;
  // The player has to leave the present seat before being placed, and the motion is stopped so
  // that old speed does not carry it away from the restored spot.
  explorer->stand_up();
  explorer->place_at(plan.position);
  explorer->stop();
  // Parts that the snapshot lacks keep the player's present value.
  explorer->set_character_variant(plan.variant.value_or(explorer->character_variant()));
  explorer->set_character_identity(plan.character_name.value_or(explorer->character_name()),
                                   plan.profession.value_or(explorer->character_profession()));
  if (plan.sitting) {
    // If no bench matches the position and id, the player simply stays standing at the restored
    // place.
    if (const auto bench = matching_bench(plan.position, plan.seat_id))
      explorer->sit_at(bench->approach, bench->facing.value_or(0.0f));
  }
  // Applied after sit_at(), so the stored rotation overrides the bench's facing.
  if (plan.rotation) explorer->set_rotation_angles(*plan.rotation);
  character_view_mode = plan.character_view;
  view_mode = character_view_mode;
  set_walk_mode(plan.walk_mode);
  // The angles follow set_walk_mode(), which reads the boom yaw when it frames a seated player.
  // The stored boom yaw is used only if the player really ended up seated.
  explorer->set_look_pitch(plan.pitch);
  explorer->set_boom_pitch(plan.pitch);
  explorer->set_boom_yaw(explorer->is_sitting() ? plan.boom_yaw : 0.0f);
  // Has to follow set_walk_mode() as well: for a seated player that call writes the same goals,
  // and the stored overview is meant to win. Current values are set along with them, so the camera
  // appears in place.
  if (!walk_mode && plan.area_usable) {
    goal_target = plan.area_target;
    goal_distance = plan.area_distance;
    goal_yaw = plan.area_yaw;
    goal_pitch = plan.area_pitch;
    area_view_id = plan.area_id;
    distance = goal_distance;
    yaw = goal_yaw;
    pitch = goal_pitch;
    target = goal_target;
    _update_camera();
  }
  explorer->capture(false);
  explorer->reset_motion_smoothing();
  if (xr) xr->follow_player();
  return true;
}

void world_view::teleport_player(const QVector3D& at, float facing) {
  if (!explorer) return;
  explorer->capture(false);
  // Standing up comes before the new position, so that leaving the seat cannot affect where the
  // player arrives.
  explorer->stand_up();
  explorer->place_at(at);
  explorer->set_rotation_angles(QVector3D(0, facing, 0));
  explorer->stop();
  explorer->set_boom_yaw(0.0f);
  explorer->set_boom_pitch(0.0f);
  // From an overview this brings back the character's own camera; set_walk_mode() then also clears
  // the area id.
  view_mode = character_view_mode;
  set_walk_mode(true);
  explorer->set_look_pitch(0.0f);
  explorer->set_boom_pitch(0.0f);
  // Comes once position and angles are final, so that the view starts afresh at the destination
  // instead of blending from the old place.
  explorer->reset_motion_smoothing();
  if (xr) xr->follow_player();
}

// ---------------------------------------------------------------------------------------------
// XR

void world_view::configure_immersive_xr() {
  if (immersive_xr) return;
  if (!started_) world_view::start();  // not the immersive start, which comes back here
  // Set before set_walk_mode() below, which reads it to hide the body and, through
  // active_camera(), to choose the headset's camera. The touch layout is switched off for the same
  // reason: its branches would otherwise still apply.
  immersive_xr = true;
  touch_ui = false;
  view_mode = 0;
  character_view_mode = 0;
  // The pointer handler is left out from now on (_input_workspace and touch_input return
  // false in XR). The headset draws this view's own world (the desktop window mirrors the head
  // camera), so the world stays where it is.
  xr = new xr_layer(*this);
  set_walk_mode(true);
}

void world_view::build_xr_activity_controls() {
  // This and the calls below do nothing until configure_immersive_xr() has made the layer, so
  // show_activity() can call it without asking whether a headset is in use.
  if (xr) xr->build_xr_activity_controls();
}
void world_view::build_xr_galaxy_controls() {
  if (xr) xr->build_xr_galaxy_controls();
}
void world_view::set_xr_control_status(const QString& message) {
  if (xr) xr->set_xr_control_status(message);
}
void world_view::make_xr_studio_spawn(const QString& id) {
  if (xr) xr->make_xr_studio_spawn(id);
}
void world_view::make_biology_lab_spawn() {
  if (xr) xr->place_player(xr_layer::BIOLOGY_LAB_SPAWN, 0.0f);
}
void world_view::set_biology_lab_lesson(int step_index) {
  biology_lab::set_biology_lab_lesson(*this, step_index);
}
void world_view::set_biology_lab_message(const QString& message) {
  biology_lab::set_biology_lab_message(*this, message);
}
