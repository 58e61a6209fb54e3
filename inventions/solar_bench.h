#pragma once
// solar_bench: the rules of the solar playground's workbench, without a window.
//
// Four parts stand on a 12 x 8 m bench (panel, controller, battery, load); six terminals sit on
// them; three wires can join a terminal of the controller to the matching terminal of another
// part. The bench runs its own solar model (never the studio's) and keeps the model's
// connection flags in step with the wires. The playground screen (solar_build_playground) draws
// this state and turns pointer input into these operations; the guided missions read and set it.
//
//   solar_bench b;                        // parts at their start places, no wires, not running
//   b.connect_ports("pv_in", "panel_out");   // -> "pv_connected" (now set); restarts the model
//   b.move_part("battery", {3.1, 0, -0.9});  // snapped to (3.0, -1.0) unless too close to a part
//   b.change_rating("panel", +1, {});        // 200 W -> 210 W, model restarted
//
// Invariants after every operation: the model's `pv_connected` and `battery_connected` equal the
// wires of the same names, and its `load_connected` equals `running` (the appliance is switched
// on only while the whole circuit is wired and the polarity is right). Part places lie within
// x -4.5..4.5 and z -2.8..2.8 after a move; yaws lie in [-pi, pi).
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector3D>
#include <array>

#include "models/solar_model.h"

class solar_bench {
 public:
  struct part_row {
    const char* id;
    const char* caption;  // shown above the part (the load's follows the load kind)
    double start_x, start_z;
    double pick_radius;  // pointer picking, around the part's centre 0.5 m up
    double clearance;    // the gap rule of move_part
    const char* rating;  // the parameter "Rating -" and "Rating +" change
  };
  struct port_row {
    const char* id;
    const char* part;
    QVector3D offset;   // in the part's own frame
    const char* label;  // the letters shown on it
  };
  struct link_row {
    const char* key;  // also the model's connection flag
    const char* first;
    const char* second;
  };
  struct rating_row {
    const char* part;
    const char* parameter;
    double minimum, maximum, step;
    const char* unit;      // the text after the value in the selected-part line
    double display_scale;  // value shown = parameter / display_scale
  };
  struct pose {
    double x = 0, z = 0, yaw = 0;
  };

  static const std::array<part_row, 4> PARTS;
  static const std::array<port_row, 6> PORTS;
  static const std::array<link_row, 3> LINKS;
  static const std::array<rating_row, 4> RATINGS;

  static constexpr double X_LIMIT = 4.5;
  static constexpr double Z_LIMIT = 2.8;
  static constexpr double GRID = 0.25;
  static constexpr double GAP = 0.1;

  // What connect_ports did.
  struct link_change {
    QString key;  // the link toggled, "" when the pair forms none
    bool connected = false;
  };
  // What change_rating did.
  enum class rating_change { none, fixed, changed };

  static const QString UNSUPPORTED_PAIR;  // "That connection is not supported. ..."

  solar_bench();
  solar_bench(const solar_bench&) = delete;
  solar_bench& operator=(const solar_bench&) = delete;

  // The playground's own solar model, created with the bench and never replaced.
  solar_model model;
  // Link key -> whether that wire is in place.
  QMap<QString, bool> links;
  // The running condition as last evaluated (all three wires and `polarity_ok`).
  bool running = false;

  // Table lookups: the row index, or -1.
  static int part_index(const QString& id);
  static int port_index(const QString& id);
  static int rating_index(const QString& part);
  static bool is_part(const QString& id) { return part_index(id) >= 0; }

  const pose& pose_of(const QString& part) const;
  // Sets a part's place and yaw as given (callers have checked them); unknown ids do nothing.
  void place(const QString& part, const pose& p);
  // The terminal's position in the bench's frame (the part's place and yaw applied).
  QVector3D terminal_position(const QString& port) const;
  // The part that carries a terminal ("" for an unknown one).
  static QString part_of_port(const QString& port);

  // The running condition from the wires and the model's `polarity_ok`.
  bool running_condition() const;
  // Configures the model from the wires (so it restarts from its reset state) and resumes it
  // when the build runs.
  void sync_model();
  // Re-evaluates the running condition and switches the appliance without restarting the run.
  void auto_power();
  // The current build as a complete solar parameter set, with the three wires as its flags.
  QVariantMap design_parameters() const;
  // Adopts a full parameter set (its connection flags become the wires). False, and nothing
  // changed, when the solar model refuses it.
  bool apply_configuration(const QVariantMap& p);
  // Parts back at their start places unturned, the model's defaults, no wires.
  void reset();

  // Moves a part to the nearest 0.25 m grid place of `point` (x and z; clamped to the bench) if
  // no other part is nearer than the two clearances plus GAP; true when it moved.
  bool move_part(const QString& part, const QVector3D& point);
  // A quarter turn of the part, wrapped into [-pi, pi). Not checked against the gap rule.
  void rotate(const QString& part);
  // Toggles the link the two terminals form (either order) and re-syncs; an empty key when
  // they form none (nothing changes).
  link_change connect_ports(const QString& first, const QString& second);
  // Clears every wire with a terminal on the part (none for an unknown id) and re-syncs, also
  // when nothing changed.
  void disconnect_part(const QString& part);
  // Moves the part's rating by one step in `direction` (-1 or +1), clamped to its range, and
  // restarts the model (resumed while running). Refused (`fixed`) when `fixed_values` holds the
  // parameter: a guided mission fixes it. `none` for an unknown part.
  rating_change change_rating(const QString& part, int direction, const QVariantMap& fixed_values);

  // "%s selected · %.2f %s. Drag to move; ..." for a part ("" for an unknown id).
  QString describe(const QString& part) const;
  // The load kind with a capital first letter ("Lamp", "Fan", "Pump").
  QString load_title() const;
  // The load's caption: "Water pump" for the pump, else load_title().
  QString load_caption() const;

  // part id -> [x, z, yaw] of every part.
  QVariantMap layout() const;
  // Takes x, z and yaw from a layout of that form (entries missing or malformed leave the part
  // where it is; the library's check has already refused anything off the bench).
  void apply_layout(const QVariantMap& layout);

  // The build as a saved design: a fresh id, `name`, kind "solar", design_parameters(), a 60 s
  // test and the layout (invention_storage's record form).
  QVariantMap design(const QString& name) const;
  // Takes a design back: "" when it was applied, else the library check's message and nothing
  // changed. Parameters and wires come from the design, parts from its layout (start places
  // without one).
  QString apply_design(const QVariantMap& design);

 private:
  void write_load_flag();
  std::array<pose, 4> poses_;
};
