#pragma once
// stage_host: what the studio stage builders and presenters need of the 3D view that hosts them.
//
// The builders (mechanics_stages, sky_stages, life_stages, robot_cell_stage, solar_stage,
// circuit_stage, gallery_studios) and exhibit_presenter never reach into the view itself: they
// build under exhibit_root() with the view's shared primitives and material cache, keep the parts
// that move in moving_parts() (and the heart's routes in flow_paths()), register what the player
// can inspect and set the camera goals. The world view implements this interface over its own
// fields; a headless test can implement it over a bare world3d.
//
// Conventions: metres, y up, radians; at yaw 0 the camera looks along -z, so +x is the viewer's
// right and +z points toward the viewer. Colours are six-digit hexadecimal RGB texts. Box sizes are
// full extents.
//
// Nodes kept in moving_parts() are stored through node_value() and read through node_of(), which
// is null once the node is gone: a presenter called after its exhibit was freed does nothing.
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QVector3D>
#include <memory>

#include "engine/render/label3d.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/node3d.h"
#include "engine/render/standard_material.h"

class stage_host {
public:
  virtual ~stage_host() = default;

  // Root of the current studio's content.
  virtual node3d* exhibit_root() = 0;
  // The ActivityId being shown ("gears", "orbits", ...).
  virtual QString current_activity() const = 0;
  // The exhibit's animated parts by key; emptied with the exhibit.
  virtual QVariantMap& moving_parts() = 0;
  // The heart's tracer routes; emptied with the exhibit.
  virtual QVariantList& flow_paths() = 0;

  // The shared material of a colour: the same pointer for the same colour and glow flag.
  virtual std::shared_ptr<standard_material> mat(const QString& color, bool glowing = false) = 0;
  // A mesh node of `shape` with `material` at local `at` under `parent`.
  virtual mesh_instance* mesh(node3d* parent, mesh_ptr shape, material_ptr material,
                              const QVector3D& at = QVector3D()) = 0;
  virtual mesh_instance* sphere(node3d* parent, const QVector3D& position, float radius,
                                const QString& color) = 0;
  virtual mesh_instance* box(node3d* parent, const QVector3D& position,
                             const QVector3D& dimensions, const QString& color) = 0;
  virtual mesh_instance* cylinder(node3d* parent, const QVector3D& position, float radius,
                                  float height, const QString& color) = 0;
  // A flat glowing torus around `position` in the horizontal plane.
  virtual mesh_instance* ring(node3d* parent, const QVector3D& position, float radius,
                              const QString& color, float thickness = 0.025f) = 0;
  // A cylinder from a to b.
  virtual mesh_instance* tube(node3d* parent, const QVector3D& a, const QVector3D& b,
                              float radius, const QString& color) = 0;
  // A camera-facing text label under `parent`, remembered with the exhibit's captions.
  virtual label3d* caption(node3d* parent, const QString& text_value, const QVector3D& at,
                           const QString& color = QStringLiteral("d7eff4"),
                           int font_size = 30) = 0;
  // Makes `node` inspectable: a pick sphere of `radius` around it.
  virtual void register_pickable(node3d* node, float radius, const QString& id,
                                 const QString& title, const QString& description) = 0;
  // Forgets every registered pickable of the exhibit.
  virtual void clear_pickables() = 0;
  // A standing pedestal (with its static collision body) under `parent`.
  virtual void solid_pedestal(node3d* parent, float radius, const QString& trim,
                              const QString& top_trim, const QVector3D& at = QVector3D()) = 0;

  // Camera goals; the view eases toward them (a fresh stage snaps to them).
  virtual void set_goal_distance(float distance) = 0;
  virtual void set_goal_pitch(float pitch) = 0;
  virtual void set_goal_target(const QVector3D& target) = 0;
  // The activity's camera preset (the orbits studio refits the whole solar system).
  virtual void home_camera() = 0;
  // Clears the focus and frames the whole solar system from above, camera snapped.
  virtual void fit_solar_system() = 0;
  // Selects the first pickable with `id` as a click would (focus ring, followed node, report).
  // False when there is none.
  virtual bool select_pickable(const QString& id) = 0;

  // Forgets the followed node and focus ring, empties the captions and frees every child of the
  // exhibit (the gear stage rebuilds in place this way).
  virtual void empty_exhibit_in_place() = 0;
  // The gear pair of the view's base: built directly under the 3D world, replacing the old pair.
  // Returns the two gear nodes, driver first.
  virtual QList<node3d*> build_gear_pair(int driver, int driven, bool connected) = 0;
  // Turns the gear pair to the gear model's measurements.
  virtual void display_gears(const QVariantMap& values) = 0;

  // The parameters of the studio's current model (robot link lengths, the lab's resources).
  virtual QVariantMap current_model_parameters() const = 0;

  // Weak node references for moving_parts().
  virtual QVariant node_value(QObject* node) const = 0;
  virtual node3d* node_of(const QVariant& value) const = 0;
};
