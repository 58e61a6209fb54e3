/*
 * Passes the requests of a studio stage on to the world view, so a stage can build nodes, register
 * pickables and aim the camera through one interface. Nothing is kept here but the reference:
 * nodes, lists and camera goals live in the view, so several hosts over one view act on the same
 * state, and the view must outlive them. A few calls do more than forward: they look up a pickable
 * by id, empty the exhibit, or fetch the gear pair and the model's parameters.
 */
#include "world/world_view_stage_host.h"

#include "world/world_view.h"

node3d* world_view_stage_host::exhibit_root() { return view_.exhibit; }
QString world_view_stage_host::current_activity() const { return view_.activity; }
// Hands out the view's own map, so what a stage writes is in the view at once and needs no handing
// back; flow_paths works the same way.
QVariantMap& world_view_stage_host::moving_parts() { return view_.moving; }
QVariantList& world_view_stage_host::flow_paths() { return view_.flow_paths; }

std::shared_ptr<standard_material> world_view_stage_host::mat(const QString& color,
                                                              bool glowing) {
  return view_.mat(color, glowing);
}

mesh_instance* world_view_stage_host::mesh(node3d* parent, mesh_ptr shape, material_ptr material,
                                           const QVector3D& at) {
  return view_.mesh(parent, std::move(shape), std::move(material), at);
}

mesh_instance* world_view_stage_host::sphere(node3d* parent, const QVector3D& position,
                                             float radius, const QString& color) {
  return view_.sphere(parent, position, radius, color);
}

mesh_instance* world_view_stage_host::box(node3d* parent, const QVector3D& position,
                                          const QVector3D& dimensions, const QString& color) {
  return view_.box(parent, position, dimensions, color);
}

mesh_instance* world_view_stage_host::cylinder(node3d* parent, const QVector3D& position,
                                               float radius, float height, const QString& color) {
  return view_.cylinder(parent, position, radius, height, color);
}

mesh_instance* world_view_stage_host::ring(node3d* parent, const QVector3D& position, float radius,
                                           const QString& color, float thickness) {
  return view_.ring(parent, position, radius, color, thickness);
}

mesh_instance* world_view_stage_host::tube(node3d* parent, const QVector3D& a, const QVector3D& b,
                                           float radius, const QString& color) {
  return view_.tube(parent, a, b, radius, color);
}

label3d* world_view_stage_host::caption(node3d* parent, const QString& text_value,
                                        const QVector3D& at, const QString& color,
                                        int font_size) {
  return view_.caption(parent, text_value, at, color, font_size);
}

void world_view_stage_host::register_pickable(node3d* node, float radius, const QString& id,
                                              const QString& title, const QString& description) {
  // The view returns a reference to the new entry, which is dropped here, so a stage cannot add a
  // visitor, a seat or a center_offset through this call.
  view_.register_pickable(node, radius, id, title, description);
}

void world_view_stage_host::clear_pickables() { view_.pickables.clear(); }

void world_view_stage_host::solid_pedestal(node3d* parent, float radius, const QString& trim,
                                           const QString& top_trim, const QVector3D& at) {
  view_.solid_pedestal(parent, radius, trim, top_trim, at);
}

// The three goal setters store the value as given, without limits, and move no camera themselves.
void world_view_stage_host::set_goal_distance(float distance) { view_.goal_distance = distance; }
void world_view_stage_host::set_goal_pitch(float pitch) { view_.goal_pitch = pitch; }
void world_view_stage_host::set_goal_target(const QVector3D& target) {
  view_.goal_target = target;
}
void world_view_stage_host::home_camera() { view_.home_camera(); }
void world_view_stage_host::fit_solar_system() { view_.fit_solar_system(); }

bool world_view_stage_host::select_pickable(const QString& id) {
  for (const pickable_entry& entry : view_.pickables) {
    // The first entry with the id wins. Leaving the loop with this call matters: a selection can
    // emit signals whose handlers replace the exhibit and its pickables, and the loop must not go
    // on over a changed list.
    if (entry.id == id) return view_.select_hit(entry);  // select_hit works on its own copy
  }
  return false;
}

// Removes what hangs under the exhibit but keeps the exhibit node itself, so pointers to it stay
// valid. The pickables are not touched; clear_pickables does that.
void world_view_stage_host::empty_exhibit_in_place() {
  view_.followed = nullptr;
  // The ring goes before the child list is read: if it is a child of the exhibit, a list taken
  // earlier would still hold the deleted node. With no ring this deletes null, which does nothing.
  delete view_.focus_ring.data();
  view_.focus_ring = nullptr;
  view_.captions.clear();
  if (!view_.exhibit) return;
  // Walks a copy, because deleting a child may change the exhibit's own list.
  const std::vector<node3d*> children = view_.exhibit->children();
  for (node3d* child : children) delete child;
}

QList<node3d*> world_view_stage_host::build_gear_pair(int driver, int driven, bool connected) {
  // Has to run before gears is read, so that the returned list shows the pair of this call.
  view_.build(driver, driven, connected);
  return view_.gears;
}

void world_view_stage_host::display_gears(const QVariantMap& values) { view_.display(values); }

QVariantMap world_view_stage_host::current_model_parameters() const {
  // Calling an empty std::function throws, so an unset seam is tested first and gives an empty
  // map.
  return view_.current_model_parameters ? view_.current_model_parameters() : QVariantMap();
}

QVariant world_view_stage_host::node_value(QObject* node) const {
  return world_view::node_value(node);
}

node3d* world_view_stage_host::node_of(const QVariant& value) const {
  return world_view::node_of(value);
}
