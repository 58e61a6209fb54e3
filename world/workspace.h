#pragma once
// workspace: the base of the game's 3D view. It owns a separate 3D world shown through an
// off-screen viewport of its own: an environment, one directional light and an orbit camera rig
// (a pivot with yaw, pitch, distance and a target point), plus the physics space of that world.
// It also carries the gear studio's gear pair.
//
// The workspace is a plain object (a node of the application's object tree), not a widget: it is
// built and queried without any display. A surface widget shows `viewport`, reports its own size
// through set_control_size and hands its input events to _input_workspace.
//
// start() builds the scene once (the derived view calls it in the middle of its own start).
// Members are public on purpose: the world view and the travel dialogs read and write them and
// then call _update_camera().
#include <QEvent>
#include <QObject>
#include <QPair>
#include <QSize>
#include <QVector3D>
#include <QVariantMap>
#include <memory>

#include "engine/physics/physics_space.h"
#include "engine/render/camera3d.h"
#include "engine/render/directional_light.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/node3d.h"
#include "engine/render/standard_material.h"
#include "engine/render/world3d.h"

class workspace : public QObject {
  Q_OBJECT
public:
  static constexpr int INITIAL_VIEWPORT_WIDTH = 800;
  static constexpr int INITIAL_VIEWPORT_HEIGHT = 650;
  static constexpr float TOOTH_PITCH_RADIUS_M = 0.04f;

  explicit workspace(QObject* parent = nullptr);
  ~workspace() override;

  // The off-screen viewport's world: root, environment and current camera. `world` is the only
  // child of its root. Shared with the surface widget that draws it.
  std::shared_ptr<world3d> viewport = std::make_shared<world3d>();
  // Pixel size the viewport renders at: the control's size divided by `shrink_factor`.
  QSize viewport_size{INITIAL_VIEWPORT_WIDTH, INITIAL_VIEWPORT_HEIGHT};
  // The control's own size in pixels (what pointer positions are measured in).
  QSize control_size{INITIAL_VIEWPORT_WIDTH, INITIAL_VIEWPORT_HEIGHT};
  int shrink_factor = 1;
  // Collision world of `world`: sight rays, picking's wall test, the characters' motion.
  physics_space space;

  node3d* world = nullptr;
  directional_light* sun = nullptr;
  node3d* pivot = nullptr;
  camera3d* camera = nullptr;
  QList<node3d*> gears;  // driver first; empty when no pair is built

  float distance = 8.0f;
  float yaw = 0.0f;
  float pitch = -0.6f;
  QVector3D target;
  QPair<int, int> counts{0, 0};
  bool assembled = true;

  bool is_started() const { return started_; }
  // The scene set-up, once (later calls do nothing).
  virtual void start();

  // The control was laid out at `size` pixels: the viewport follows (size / shrink factor).
  void set_control_size(const QSize& size);
  void set_shrink_factor(int factor);

  // A new lit material: albedo `colour` (six hex digits), metallic 0.55, roughness 0.35.
  static std::shared_ptr<standard_material> material(const QString& colour);
  // A mesh node of `shape` with `material` as override at local `at`, added under `parent`.
  mesh_instance* mesh(node3d* parent, mesh_ptr shape, material_ptr material,
                      const QVector3D& at = QVector3D());

  // Builds the gear pair (tooth counts, meshed or separated), replacing any previous pair.
  void build(int driver, int driven, bool connected);
  // Turns the pair to `m`'s driver_angle_rad and driven_angle_rad; nothing unless two gears.
  void display(const QVariantMap& m);
  // Removes and frees the gear nodes.
  void clear_gears();

  // Applies target, yaw, pitch and distance to the rig.
  void _update_camera();
  // Input of the control. The base ignores everything; the world view handles it.
  virtual bool _input_workspace(QEvent* event);

protected:
  bool started_ = false;
};
