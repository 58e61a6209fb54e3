#pragma once
// solar_bench_scene: the 3D world of the solar playground: the 12 x 8 m bench with its grid,
// the four parts with their captions, the six terminals (glowing blue dots with their letters),
// the wires, the three load visuals (lamp, pump, fan) and the camera and lights.
//
// It only draws: the state lives in solar_bench, and sync() copies it onto the nodes (part
// places and turns, wires). Everything is plain scene data, so it is built and checked without
// a display.
#include <QMap>
#include <QString>

#include "engine/render/camera3d.h"
#include "engine/render/label3d.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/point_light.h"
#include "engine/render/world3d.h"
#include "inventions/bench_shapes.h"

class solar_bench;

class solar_bench_scene {
 public:
  static constexpr float WIRE_HEIGHT = 0.08f;  // wires run along the bench at this height
  static constexpr float WIRE_WIDTH = 0.07f;
  static constexpr float FAN_TURN_RAD_S = 4.0f;

  explicit solar_bench_scene(world3d& world);

  camera3d* camera = nullptr;
  QMap<QString, node3d*> parts;           // part id -> node (place and yaw)
  QMap<QString, node3d*> terminals;       // terminal id -> marker, a child of its part
  mesh_instance* wires = nullptr;         // one mesh holding every wire
  QMap<QString, node3d*> load_visuals;    // "lamp", "pump", "fan"
  QMap<QString, label3d*> part_captions;  // part id -> caption
  mesh_instance* bulb = nullptr;
  point_light* lamp_light = nullptr;
  node3d* fan_rotor = nullptr;
  node3d* water_flow = nullptr;

  // Part places and turns, then the wires.
  void sync(const solar_bench& bench);
  // Rebuilds the wire mesh: for each wire, down from its first terminal to WIRE_HEIGHT, across
  // the bench, and up to its second terminal.
  void redraw_wires(const solar_bench& bench);
  // The bulb's look: warm and unshaded when lit, dull grey otherwise.
  void light_bulb(bool lit);
  // Shows the visual of `kind` only.
  void show_load(const QString& kind);

 private:
  void build_bench(node3d* root);
  node3d* build_part(node3d* root, int index);
  void build_load(node3d* load);

  world3d& world_;
  bench_shapes shapes_;
  std::shared_ptr<standard_material> bulb_lit_;
  std::shared_ptr<standard_material> bulb_dark_;
};
