#pragma once
// studio_actions: what the controls of a studio panel ask of the studio host.
//
// The panel builders (studio_panel, gear_lab) only lay controls out; every button, choice,
// toggle and slider calls one of these. The host implements them against the controller, the
// model and the world view; a test can implement them to watch what a panel asks for.
#include <QString>

class studio_actions {
 public:
  virtual ~studio_actions() = default;

  // Every studio.
  virtual void apply_parameters() = 0;
  virtual void set_time_scale(double rate) = 0;
  virtual void show_science() = 0;
  virtual void save_studio() = 0;
  virtual void load_studio() = 0;
  virtual void refresh_geometry() = 0;

  // Robot arm.
  virtual void home_arm() = 0;
  virtual void run_robot_sample(double shoulder_deg, double elbow_deg) = 0;
  virtual void set_robot_target_animation(bool on) = 0;
  // Rainfall: "Advance 1 model hour".
  virtual void advance_model_hour() = 0;
  // Circuit and solar.
  virtual void choose_topology(int index) = 0;
  virtual void set_connection(const QString& key, bool value) = 0;
  virtual void capture_comparison() = 0;
  virtual void start_solar_scenario(const QString& scenario) = 0;
  virtual void select_solar_load(int index) = 0;
  // Gravity: the drop tower follows the model's height, velocity and gravity.
  virtual void fit_gravity() = 0;
  // Orbits.
  virtual void inspect_orbital_body(int index) = 0;
  virtual void zoom_view(double factor) = 0;
  virtual void set_orbit_rotate_drag(bool on) = 0;
  virtual void set_orbit_days_per_second(double days) = 0;
  // Molecules: index into molecule_data::MOLECULES.
  virtual void choose_molecule(int index) = 0;

  // Gear lab.
  virtual void toggle_mesh() = 0;
  virtual void set_gear_time_scale(double rate) = 0;
  virtual void capture_gear_baseline() = 0;
  virtual void save_project() = 0;
  virtual void load_project() = 0;
};
