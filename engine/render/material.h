#pragma once
// material: how a surface is drawn. The base holds the render state every material has; the
// two kinds are standard_material (lit surface with the usual parameters) and shader_material
// (a program of the caller's own). Materials are shared by pointer; changing a field takes effect
// on the next frame (nothing is baked).
#include <QString>
#include <memory>

class material {
public:
  enum class cull_mode { back, front, disabled };
  enum class blend_mode { opaque, alpha, additive, premultiplied };

  virtual ~material() = default;

  QString name;

  cull_mode cull = cull_mode::back;
  // Drawn after opaque geometry, sorted back to front, blended. A standard material is also
  // transparent when its albedo alpha is below 1 and `transparent` is set.
  bool transparent = false;
  blend_mode blend = blend_mode::alpha;  // used while transparent
  bool no_depth_test = false;            // drawn over everything (after the rest)
  bool depth_write = true;               // ignored for transparent materials (never write)
  bool cast_shadow = true;
  int render_priority = 0;               // within transparent: higher draws later
  // For soft additive glows that can fill the screen, in a world with the environment's
  // `tonemap_pass`: drawn into a layer of lower resolution (the environment's
  // `low_resolution_divisor`: 2 halves width and height, a quarter of the pixels to shade) and
  // added to the picture before tone mapping. The layer has no depth buffer, so such a material
  // is neither hidden by nor hides anything (as additive, depth-write-free sprites are not
  // anyway when nothing opaque stands in front of them). Without the pass it is drawn like any
  // other material.
  bool low_resolution = false;

protected:
  material() = default;
};

using material_ptr = std::shared_ptr<material>;
