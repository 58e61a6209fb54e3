/*
 * Stands in for the host when a panel is built in a test: each action does nothing but append one
 * text to a shared list, in the order the calls arrive. Tests compare that list with the expected
 * texts, so the format of each text is part of what they check.
 */
#pragma once
// A studio_actions that records what a panel asked for, as "name(args)" texts.
#include <QStringList>

#include "app/studio_actions.h"

struct recording_actions : studio_actions {
  QStringList calls;
  // Every override goes through here, so the list keeps calls of different kinds in one order.
  void note(const QString& call) { calls << call; }

  void apply_parameters() override { note("apply_parameters"); }
  // The number is written in its short form: 120.0 becomes "120" and 0.05 stays "0.05".
  void set_time_scale(double rate) override { note(QString("set_time_scale(%1)").arg(rate)); }
  void show_science() override { note("show_science"); }
  void save_studio() override { note("save_studio"); }
  void load_studio() override { note("load_studio"); }
  void refresh_geometry() override { note("refresh_geometry"); }
  void home_arm() override { note("home_arm"); }
  void run_robot_sample(double s, double e) override {
    note(QString("run_robot_sample(%1,%2)").arg(s).arg(e));
  }
  void set_robot_target_animation(bool on) override {
    note(QString("set_robot_target_animation(%1)").arg(on));
  }
  void advance_model_hour() override { note("advance_model_hour"); }
  void choose_topology(int index) override { note(QString("choose_topology(%1)").arg(index)); }
  // The flag is written as 1 or 0, so switching the bypass on gives "set_connection(bypass,1)".
  void set_connection(const QString& key, bool value) override {
    note(QString("set_connection(%1,%2)").arg(key).arg(value));
  }
  void capture_comparison() override { note("capture_comparison"); }
  void start_solar_scenario(const QString& s) override { note("start_solar_scenario(" + s + ")"); }
  void select_solar_load(int index) override { note(QString("select_solar_load(%1)").arg(index)); }
  void fit_gravity() override { note("fit_gravity"); }
  void inspect_orbital_body(int index) override {
    note(QString("inspect_orbital_body(%1)").arg(index));
  }
  void zoom_view(double factor) override { note(QString("zoom_view(%1)").arg(factor)); }
  void set_orbit_rotate_drag(bool on) override {
    note(QString("set_orbit_rotate_drag(%1)").arg(on));
  }
  void set_orbit_days_per_second(double days) override {
    note(QString("set_orbit_days_per_second(%1)").arg(days));
  }
  void choose_molecule(int index) override { note(QString("choose_molecule(%1)").arg(index)); }
  void toggle_mesh() override { note("toggle_mesh"); }
  // Recorded under its own name, so a test can tell the gear panel's slider from the one that
  // calls set_time_scale.
  void set_gear_time_scale(double rate) override {
    note(QString("set_gear_time_scale(%1)").arg(rate));
  }
  void capture_gear_baseline() override { note("capture_gear_baseline"); }
  void save_project() override { note("save_project"); }
  void load_project() override { note("load_project"); }
};
