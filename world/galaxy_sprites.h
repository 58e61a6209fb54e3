#pragma once
// galaxy_sprites: the glowing sprites every galaxy field is drawn with, and make_field, which
// turns a field's points into one multi-instance mesh.
//
// The look: unlit, additive, no depth writes (sprites never hide one another, so no sorting),
// both faces, each square turned to face the camera while keeping its instance's scale and
// position. Across a sprite (p from -1 to 1, r² = p·p) nothing is drawn past r² = 1; the glow
// is e^(-softness·r²), faded smoothly to 0 between r² = 0.65 and 1. Far sprites are exposed
// more: the distance to the camera / 65, within 0.7..2.5. The colour is the copy's colour ×
// intensity × exposure, its opacity the copy's alpha × glow.
//
// A sprite never covers less than MIN_PIXELS across on screen: a distant star smaller than a
// pixel would otherwise fall between pixel centres and blink as the camera moves. What is
// enlarged is dimmed by the same area, so the light a star adds to the picture stays the same.
//
// The material writes linear light for a world with the environment's tone-mapping pass.
#include <QString>
#include <QVector3D>
#include <QVector4D>
#include <memory>
#include <vector>

#include "engine/render/mesh.h"

class mesh_instance;
class node3d;
class shader_material;

class galaxy_sprites {
 public:
  // How a field's sprites are drawn: a square of four corners each, or one point each (the
  // rasteriser makes the square). Points are much cheaper for many small sprites; squares suit
  // sprites that can grow large on screen (a point is limited in size and disappears as a whole
  // once its centre leaves the screen).
  enum class shape { squares, points };

  static constexpr float DEFAULT_SOFTNESS = 6.0f;
  static constexpr float DEFAULT_INTENSITY = 1.0f;
  static constexpr float EXPOSURE_DISTANCE = 65.0f;
  static constexpr float MIN_EXPOSURE = 0.7f;
  static constexpr float MAX_EXPOSURE = 2.5f;
  static constexpr float MIN_PIXELS = 2.0f;
  // Culling bounds of a field are widened by this, so sprites at the screen's edge stay.
  static constexpr float CULL_MARGIN = 500.0f;

  // A material instance of the shared sprite program with its own softness and intensity.
  static std::shared_ptr<shader_material> material(float softness = DEFAULT_SOFTNESS,
                                                   float intensity = DEFAULT_INTENSITY,
                                                   shape s = shape::squares);

  // One field under `parent`, drawn in one draw: a mesh with a camera-facing square per point,
  // of the point's size at its position and in its colour. The three lists must have equal
  // lengths (the shortest decides otherwise).
  static mesh_instance* make_field(node3d* parent, const std::vector<QVector3D>& points,
                                   const std::vector<QVector4D>& colors,
                                   const std::vector<float>& sizes, float softness,
                                   float intensity, const QString& name = QString(),
                                   shape s = shape::squares);
  // The field's mesh: per point four corners (squares) or one vertex (points), each at the
  // point, with its colour and its size in the normal's x; a square's uv names its corner.
  static mesh_ptr field_mesh(const std::vector<QVector3D>& points,
                             const std::vector<QVector4D>& colors,
                             const std::vector<float>& sizes, shape s = shape::squares);
  // What a field holds, point by point.
  static int point_count(const mesh_instance* field);
  static QVector3D point(const mesh_instance* field, int index);
  static QVector4D color(const mesh_instance* field, int index);
  static float size(const mesh_instance* field, int index);
};
