#pragma once
// studio_stage: what the studio host asks of the 3D world view.
//
// The host builds panels and runs models; the exhibit, the camera and the player belong to the
// world view. This is the whole of that conversation, so the host can run against any stage:
// the world view's adapter in the game, nothing at all while no world view exists (the base
// class, whose operations do nothing and report no player), or a recording stage in tests.
#include <QString>
#include <QVariantMap>

class QWidget;

class studio_stage {
 public:
  virtual ~studio_stage() = default;

  // The exhibit of an activity ("hub" or a studio id) replaces the current one.
  virtual void show_activity(const QString& id) { (void)id; }
  // The current studio's measurements, every frame, paused or not.
  virtual void present(const QVariantMap& measurements) { (void)measurements; }
  // Shows or hides the whole 3D view (in XR only the exhibit).
  virtual void set_visible(bool visible) { (void)visible; }
  virtual bool is_immersive_xr() const { return false; }

  // The player.
  virtual bool player_exists() const { return false; }
  virtual QVariantMap hub_snapshot() { return {}; }
  // Applies a HubSnapshot with the view's clamps; false when it was refused (a position that
  // is not finite or farther than 1000 m from the origin).
  virtual bool restore_hub_snapshot(const QVariantMap& snapshot) {
    (void)snapshot;
    return false;
  }
  virtual void release_mouse() {}
  // Keeps the hub's hover prompts off the toast line for a moment, so a message just written
  // there is read first.
  virtual void hold_prompts() {}
  virtual bool mouse_captured() const { return false; }
  virtual void set_player_enabled(bool enabled) { (void)enabled; }
  virtual bool walk_mode() const { return false; }

  // Cameras.
  virtual void home_camera() {}
  virtual void turn_goal_yaw(double radians) { (void)radians; }
  virtual void zoom_view(double factor) { (void)factor; }
  virtual void inspect_orbital_body(int index) { (void)index; }
  virtual bool orbit_rotate_drag() const { return true; }
  virtual void set_orbit_rotate_drag(bool on) { (void)on; }

  // Exhibits rebuilt from a model's parameters. The circuit board and the molecule are built
  // into the current exhibit: clear_exhibit() first, so a rebuild replaces them.
  virtual void clear_exhibit() {}
  virtual void build_gears(int driver_teeth, int driven_teeth, bool assembled) {
    (void)driver_teeth, (void)driven_teeth, (void)assembled;
  }
  virtual void fit_gravity(double height_m, double velocity_m_s, double gravity_m_s2) {
    (void)height_m, (void)velocity_m_s, (void)gravity_m_s2;
  }
  virtual void build_circuit(const QString& topology) { (void)topology; }
  virtual void build_molecule(const QString& molecule) { (void)molecule; }

  // XR places, the biology lab's boards and the XR panel's status line.
  virtual void make_xr_studio_spawn(const QString& id) { (void)id; }
  virtual void make_biology_lab_spawn() {}
  virtual void set_biology_lab_lesson(int index) { (void)index; }
  virtual void set_biology_lab_message(const QString& message) { (void)message; }
  virtual void set_xr_control_status(const QString& message) { (void)message; }
  // An external studio opened in XR: the headset shows its controls (and, for the galaxy
  // studio, its world).
  virtual void build_xr_galaxy_controls(QWidget* studio) { (void)studio; }
};
