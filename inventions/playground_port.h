#pragma once
// playground_port: what the workshop, the guided missions and the Task card use of the solar
// playground (the controller's `solar_build`), in one place.
//
//   if (playground_port* p = playground_port::of(app)) p->apply_configuration(set);
//
// of() gives the port of the controller's playground, or null while the game has none; every
// caller then skips the playground's part (a solar design opens the solar studio alone, a solar
// mission cannot be set up and says so).
#include <QString>
#include <QVariantMap>

#include "models/simulation.h"

class QBoxLayout;
class QWidget;
class world_app;

class playground_port {
 public:
  virtual ~playground_port() = default;

  // The playground's window and whether it is shown.
  virtual QWidget* screen() const = 0;
  bool shown() const;
  // The appliance runs (all three wires joined and powered).
  virtual bool running() const = 0;
  // The playground's own solar model (never the controller's solar studio model).
  virtual simulation_ptr model() const = 0;
  // The build as a complete solar parameter set: the model's parameters with the three link
  // flags from the wires.
  virtual QVariantMap design_parameters() const = 0;
  // The wires: "pv_connected", "battery_connected", "load_connected".
  virtual bool link(const QString& key) const = 0;
  virtual void set_link(const QString& key, bool joined) = 0;
  // Adopts a full solar parameter set (the wires follow its connection flags).
  virtual void apply_configuration(const QVariantMap& parameters) = 0;
  // The bench as it starts.
  virtual void reset_build() = 0;
  // Configures the model from the wires and restarts it.
  virtual void sync_model() = 0;
  // Re-evaluates power from the wiring without restarting.
  virtual void toggle_run() = 0;
  virtual void open() = 0;
  // Saves the session record, stops the run and hides.
  virtual void close() = 0;
  // The status line and the greeting line, which a mission may overwrite.
  virtual void set_status(const QString& text) = 0;
  virtual void set_greeting(const QString& text) = 0;
  // The 3D surface and the layout that holds it (the Task card splits that place between the
  // surface and its task area).
  virtual QWidget* surface() const = 0;
  virtual QBoxLayout* surface_layout() const = 0;
  // The build has been congratulated for working.
  virtual bool build_celebrated() const = 0;

  // The port of the controller's playground, or null.
  static playground_port* of(const world_app& app);
};
