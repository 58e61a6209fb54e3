#pragma once
// bench_shapes: the small set of 3D makers the two workbench scenes share (the solar
// playground's bench and the 3D build screen's bench): coloured boxes, spheres, cylinders and
// billboard captions under a parent node, with one material per colour and finish.
//
// Pure scene data (node3d); nothing here needs a display.
#include <QColor>
#include <QHash>
#include <QString>
#include <QVector3D>
#include <memory>

#include "engine/render/label3d.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/standard_material.h"
#include "engine/render/world3d.h"

class bench_shapes {
 public:
  enum class finish {
    solid,  // lit, slightly rough
    glow,   // unlit, its own colour at any light
    ghost,  // lit, a quarter opacity (the build screen's see-through targets)
  };

  // A workbench world's surroundings: a plain dark-blue background, white ambient light of
  // `ambient` energy and one shadowing sun pitched down 55 degrees and turned `sun_turn_deg`.
  static void light_world(world3d& world, float ambient, float sun_turn_deg);

  std::shared_ptr<standard_material> material(const QColor& colour, finish f = finish::solid);

  mesh_instance* box(node3d* parent, const QVector3D& at, const QVector3D& size,
                     const QColor& colour, finish f = finish::solid);
  mesh_instance* sphere(node3d* parent, const QVector3D& at, float radius, const QColor& colour,
                        finish f = finish::solid);
  // A cylinder standing along y; turn it for other axes.
  mesh_instance* cylinder(node3d* parent, const QVector3D& at, float radius, float height,
                          const QColor& colour, finish f = finish::solid);
  // A billboard caption (world-size, outlined, drawn above the scene's geometry when asked).
  label3d* caption(node3d* parent, const QString& text, const QVector3D& at, const QColor& colour,
                   int font_size, float pixel_size = 0.012f);

 private:
  QHash<QString, std::shared_ptr<standard_material>> materials_;
};
