#pragma once
// build_bench_scene: the 3D world of the 3D build screen: a small bench seen through an
// orthographic camera from the front right, and the things each mode puts on it.
//
// Everything of the current mode hangs under `assembly` (what moves: the toy, the formula car,
// the tower, the LED board) and `scenery` (what stays: the formula track); clear() replaces
// both with empty nodes at each mode switch. Plain scene data: no display needed.
#include <QList>
#include <QMap>
#include <QSize>
#include <QString>

#include "engine/render/camera3d.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/world3d.h"
#include "inventions/bench_shapes.h"
#include "inventions/build_kit.h"

class build_bench_scene {
 public:
  static constexpr float START_VIEW_SIZE = 12.0f;

  explicit build_bench_scene(world3d& world);

  camera3d* camera = nullptr;
  node3d* assembly = nullptr;
  node3d* scenery = nullptr;
  // The current toy's pieces (car or building mode), by piece id.
  QMap<QString, node3d*> pieces;
  // Wheels that turn while a car drives (the toy car's or the formula car's).
  QList<node3d*> wheels;
  // The LED's lit block (coding mode): shown when on.
  node3d* led = nullptr;

  // Empties the bench: new empty assembly and scenery at the origin; pieces, wheels and the LED
  // forgotten.
  void clear();
  // A piece of a toy at its start place, with its see-through copy "Target_<id>" at its target.
  void add_piece(const build_kit::piece& p);
  void hide_targets();
  // The coding mode's board with the LED (off).
  void build_led_board();
  // The formulas mode's scaled track (scenery), 1 m marks from the car's start.
  void build_track();
  // A small car (assembly) for the car-distance formula.
  void build_formula_car();
  // `floors` storeys of a tower (assembly).
  void build_tower(int floors);
  // The orthographic view grows with tall viewports so the bench stays in view.
  void fit_view(const QSize& viewport);

 private:
  node3d* wheel(node3d* parent, const QVector3D& at, float radius, float width,
                bench_shapes::finish f);

  world3d& world_;
  bench_shapes shapes_;
};
