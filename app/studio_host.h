#pragma once
// What the controller hands on to the studio host: entering activities and the return location,
// the studio run loop and gear lab frame steps, the lab and XR actions, and the chat's entry
// point. The controller owns the wiring (signals, buttons, frame
// dispatch); the host owns the behaviour.
//
// world_app::set_studio_host attaches one; until then the controller's forwarders do nothing and
// the world view keeps the hub it shows at its own start.
#include <QObject>
#include <QString>

class studio_host {
 public:
  virtual ~studio_host() = default;

  // Switches to an activity ("hub", a studio id, "galaxy", "build_workshop", ...).
  virtual void enter_activity(const QString& id) = 0;
  // Leaves the current activity for the hub and brings the player back to the stored place.
  virtual void return_to_saved_location() = 0;
  // The studio run loop of every studio but the gear lab, once per frame.
  virtual void process_intro(double dt) = 0;
  // The gear lab's frame step.
  virtual void process_gear_lab(double dt) = 0;
  // The transport row's Run/Pause and Reset of the current studio (also the keys Space and R);
  // nothing in the hub or an external studio.
  virtual void toggle_run() = 0;
  virtual void reset_activity() = 0;
  virtual void handle_biology_lab_action(const QString& action) = 0;
  virtual void handle_xr_studio_action(const QString& action) = 0;
  // Opens the chat with a campus professional (the walker node).
  virtual void talk_to_visitor(QObject* visitor) = 0;
};
