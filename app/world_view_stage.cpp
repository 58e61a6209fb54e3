/*
 * Turns studio requests into calls or field writes on the world view and settles what happens when
 * that view is gone: commands are dropped, and queries answer false, an empty map or, for the
 * rotate-drag setting, true. Player requests need a second check, because the view can be there
 * without its explorer. Visibility and the galaxy panel depend on whether the view is in XR at the
 * moment of the call.
 */
#include "app/world_view_stage.h"

#include "world/galaxy_studio.h"
#include "world/player_body.h"
#include "world/world_view.h"
#include "world/xr_layer.h"

world_view_stage::world_view_stage(world_view* view, QWidget* surface,
                                   std::function<QVariantMap()> parameters)
    : view_(view), surface_(surface) {
  // An empty function leaves the view's existing source in place. The view keeps the function, so
  // whatever it captures must stay valid for as long as the view may call it, even after this
  // stage is gone.
  if (view_ && parameters) view_->current_model_parameters = std::move(parameters);
}

void world_view_stage::show_activity(const QString& id) {
  if (view_) view_->show_activity(id);
}

void world_view_stage::present(const QVariantMap& measurements) {
  if (view_) view_->present(measurements);
}

// Switches either the exhibit or the drawing surface, not both. Without a view, the surface is
// left as it is even if it still exists.
void world_view_stage::set_visible(bool visible) {
  if (!view_) return;
  // In XR the world stays around the player; only the exhibit goes.
  if (view_->is_immersive_xr()) {
    if (view_->exhibit) view_->exhibit->set_visible(visible);
    return;
  }
  if (surface_) surface_->setVisible(visible);
}

bool world_view_stage::is_immersive_xr() const {
  return view_ && view_->is_immersive_xr();
}
// The methods that reach through view_->explorer rely on this one check for both pointers.
bool world_view_stage::player_exists() const {
  return view_ && view_->explorer;
}

QVariantMap world_view_stage::hub_snapshot() {
  return view_ ? view_->hub_snapshot() : QVariantMap();
}

// False also covers a missing view, so a caller can't tell that case from a snapshot the view
// turned down.
bool world_view_stage::restore_hub_snapshot(const QVariantMap& snapshot) {
  return view_ && view_->restore_hub_snapshot(snapshot);
}

void world_view_stage::release_mouse() {
  if (player_exists()) view_->explorer->capture(false);
}

void world_view_stage::hold_prompts() {
  if (view_) view_->hold_prompts();
}

bool world_view_stage::mouse_captured() const {
  return player_exists() && view_->explorer->is_captured();
}

void world_view_stage::set_player_enabled(bool enabled) {
  if (player_exists()) view_->explorer->set_enabled(enabled);
}

bool world_view_stage::walk_mode() const {
  return view_ && view_->walk_mode;
}

void world_view_stage::home_camera() {
  if (view_) view_->home_camera();
}

// Relative, not absolute: two calls with 0.5 move the goal by 1.0 radian. The sum is not wrapped
// here.
void world_view_stage::turn_goal_yaw(double radians) {
  if (view_) view_->goal_yaw += float(radians);
}

void world_view_stage::zoom_view(double factor) {
  if (view_) view_->zoom_view(float(factor));
}

void world_view_stage::inspect_orbital_body(int index) {
  if (view_) view_->inspect_orbital_body(index);
}

// Unlike the other yes/no queries, this one answers true when there is no view.
bool world_view_stage::orbit_rotate_drag() const {
  return !view_ || view_->orbit_rotate_drag;
}

void world_view_stage::set_orbit_rotate_drag(bool on) {
  if (view_) view_->orbit_rotate_drag = on;
}

void world_view_stage::build_gears(int driver_teeth, int driven_teeth, bool assembled) {
  if (view_) view_->build_gears(driver_teeth, driven_teeth, assembled);
}

void world_view_stage::fit_gravity(double height_m, double velocity_m_s, double gravity_m_s2) {
  if (view_) view_->fit_gravity(height_m, velocity_m_s, gravity_m_s2);
}

void world_view_stage::clear_exhibit() {
  if (view_) view_->clear_exhibit();
}

void world_view_stage::build_circuit(const QString& topology) {
  if (view_) view_->build_circuit(topology);
}

void world_view_stage::build_molecule(const QString& molecule) {
  if (view_) view_->build_molecule(molecule);
}

void world_view_stage::make_xr_studio_spawn(const QString& id) {
  if (view_) view_->make_xr_studio_spawn(id);
}

void world_view_stage::make_biology_lab_spawn() {
  if (view_) view_->make_biology_lab_spawn();
}

void world_view_stage::set_biology_lab_lesson(int index) {
  if (view_) view_->set_biology_lab_lesson(index);
}

void world_view_stage::set_biology_lab_message(const QString& message) {
  if (view_) view_->set_biology_lab_message(message);
}

void world_view_stage::set_xr_control_status(const QString& message) {
  if (view_) view_->set_xr_control_status(message);
}

void world_view_stage::build_xr_galaxy_controls(QWidget* studio) {
  if (!view_ || !view_->is_immersive_xr()) return;
  // Built for whatever studio is passed. A null or different widget fails the cast below, which
  // leaves the panel without an external world.
  view_->build_xr_galaxy_controls();
  // The headset cannot see the studio's window: it shows the galaxy's own world instead.
  if (auto* galaxy = qobject_cast<galaxy_studio*>(studio); galaxy && view_->xr)
    view_->xr->show_external_world(galaxy->world_handle(), galaxy->camera());
}
