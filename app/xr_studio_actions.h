#pragma once
// xr_studio_actions: the application controller's answers to the buttons of the headset's
// floating panels (the XrActionIds the world view reports through `xr_studio_action`), the XR
// input selection and the panel's status line, for the studio director.
//
//   galaxy studio open   xr_ext_next (the next of the seven galaxies), xr_ext_tour,
//                        xr_ext_reset (the overview), xr_ext_zoom_in / out (0.8 / 1.25),
//                        xr_ext_return, and the home button's xr_return, which means the same
//                        there; the status line says what happened;
//   hub                  xr_nav_museum, xr_nav_campus (the museum and campus teleports: the
//                        input router's visit_museum and visit_campus, the H and C keys' own,
//                        once they are filled; until then travel's own teleports to "museum"
//                        and "doors");
//   elsewhere            xr_return back to the saved place; in a studio with a model xr_run,
//                        xr_step, xr_reset (the fields show the model's values again),
//                        xr_input_next (the next adjustable input: the panel's numeric fields in
//                        panel order, the orbit rate in the orbits studio, else the time scale;
//                        the molecules studio, which has none, cycles its structure instead),
//                        xr_input_down / up (the selected input one step, applied like the
//                        panel's Apply); then the status line and one refresh with zero time.
//
// The status line (update_status, also run when a studio panel is built): "RUNNING" or
// "PAUSED", " · ", and the selected input: "NEXT INPUT TO CHOOSE A VALUE", "ORBIT SPEED %.1f
// DAYS/SEC", "SIM SPEED %.1f×" or the key in capitals with its field's text. Only in XR, and not
// in the hub or the biology lab.
#include <QString>

class studio_director;
class world_app;

class xr_studio_actions {
 public:
  static const QString ORBIT_RATE_KEY;
  static const QString TIME_SCALE_KEY;
  static const QString NO_INPUT;
  static constexpr int GALAXY_COUNT = 7;

  xr_studio_actions(world_app& app, studio_director& director);

  void handle(const QString& action);
  void adjust_selected_input(double direction);
  void update_status();

 private:
  bool handle_external(const QString& action);
  void next_input();
  void status(const QString& text);

  world_app& app_;
  studio_director& director_;
};
