/*
 * Turns lists of points, colours and sizes into one mesh instance whose sprites are sized,
 * brightened and turned to the camera by the vertex shader. field_mesh stores each point's size in
 * the x of its normals; the shader texts read it from there, and so does size(). make_field joins
 * that mesh with a material copied from one of two shared prototypes. The shape has to agree
 * between mesh and material, because it decides whether a point takes one vertex or four.
 */
#include "world/galaxy_sprites.h"

#include <algorithm>

#include "engine/render/mesh_instance.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/shader_material.h"

namespace {

// Square fields: four corners per point, every corner's position is the point itself, its uv
// says which corner it is and its normal's x carries the point's size.
const QString SQUARE_VERTEX = QStringLiteral(R"(
  vec3 centre = (i_model * vec4(a_position, 1.0)).xyz;
  float size = a_normal.x * length(i_model[1].xyz);
  // How many pixels the sprite spans; below the floor it grows and dims by the same area.
  vec4 clip_centre = u_view_projection * vec4(centre, 1.0);
  float across = size * u_projection[1][1] * u_viewport_size.y * 0.5 / max(clip_centre.w, 1e-4);
  float grow = max(1.0, min_pixels / max(across, 1e-6));
  vec2 corner = vec2(a_uv.x - 0.5, 0.5 - a_uv.y) * (size * grow);
  v_world = centre + u_camera_right * corner.x + u_camera_up * corner.y;
  v_uv = a_uv;
  float exposure = clamp(length(v_world - u_camera_position) / exposure_distance,
                         min_exposure, max_exposure);
  v_colour = vec4(a_colour.rgb * (intensity * exposure / (grow * grow)), a_colour.a);
  v_normal = vec3(0.0, 0.0, 1.0);
  gl_Position = u_view_projection * vec4(v_world, 1.0);
)");

// Point fields: one vertex per point (its normal's x is the size); the rasteriser draws the
// camera-facing square itself.
const QString POINT_VERTEX = QStringLiteral(R"(
  vec3 centre = (i_model * vec4(a_position, 1.0)).xyz;
  float size = a_normal.x * length(i_model[1].xyz);
  vec4 clip_centre = u_view_projection * vec4(centre, 1.0);
  float across = size * u_projection[1][1] * u_viewport_size.y * 0.5 / max(clip_centre.w, 1e-4);
  float grow = max(1.0, min_pixels / max(across, 1e-6));
  gl_PointSize = across * grow;
  v_world = centre;
  v_uv = vec2(0.5);
  float exposure = clamp(length(centre - u_camera_position) / exposure_distance,
                         min_exposure, max_exposure);
  v_colour = vec4(a_colour.rgb * (intensity * exposure / (grow * grow)), a_colour.a);
  v_normal = vec3(0.0, 0.0, 1.0);
  gl_Position = clip_centre;
)");

// p runs from -1 to 1 across the sprite.
QString fragment(const char* across) {
  // The marker becomes the expression that runs from 0 to 1 across the sprite, so its middle gives
  // p = 0 and a glow of 1. With softness 6, r2 = 0.5 gives e^-3, about 0.05, before the fade
  // begins. Alpha is already multiplied into the colour, which is why the output's own alpha is a
  // constant 1.
  return QStringLiteral(R"(
  vec2 p = 2.0 * %1 - 1.0;
  float r2 = dot(p, p);
  if (r2 > 1.0) discard;
  float glow = exp(-softness * r2) * (1.0 - smoothstep(0.65, 1.0, r2));
  frag_colour = vec4(v_colour.rgb * (v_colour.a * glow), 1.0);
)").arg(QLatin1String(across));
}

// One program per shape for every field: the renderer compiles a code text once.
const std::shared_ptr<shader_material>& prototype(galaxy_sprites::shape s) {
  // Built on the first call and kept for the whole run. Callers must copy it, because a parameter
  // set here would carry over into every later material.
  static const std::shared_ptr<shader_material> squares =
      std::make_shared<shader_material>(SQUARE_VERTEX, fragment("v_uv"));
  static const std::shared_ptr<shader_material> points =
      std::make_shared<shader_material>(POINT_VERTEX, fragment("gl_PointCoord"));
  return s == galaxy_sprites::shape::points ? points : squares;
}

// Vertices per point, read back from the mesh's primitive kind. It dereferences the field and its
// mesh unchecked, so callers test both first.
size_t stride(const mesh_instance* field) {
  return field->mesh_resource->kind() == mesh::primitive_kind::points ? 1 : 4;
}

}  // namespace

std::shared_ptr<shader_material> galaxy_sprites::material(float softness, float intensity,
                                                          shape s) {
  // A copy of the prototype keeps its code version, so every field uses one compiled program.
  auto m = std::make_shared<shader_material>(*prototype(s));
  m->name = QStringLiteral("galaxy_sprite");
  m->transparent = true;
  m->blend = material::blend_mode::additive;
  m->depth_write = false;
  m->cull = material::cull_mode::disabled;
  m->cast_shadow = false;
  // The keys are the names the shader texts use, so renaming one means changing those texts too.
  // For the exposure, a sprite 130 units away gets 130 / 65 = 2, one at 260 is held at 2.5 and one
  // at 13 is raised to 0.7. With min_pixels at 2, a sprite 0.5 pixels across grows 4 times and is
  // dimmed by 16.
  m->parameters = {
      {"softness", double(softness)},
      {"intensity", double(intensity)},
      {"min_pixels", double(MIN_PIXELS)},
      {"exposure_distance", double(EXPOSURE_DISTANCE)},
      {"min_exposure", double(MIN_EXPOSURE)},
      {"max_exposure", double(MAX_EXPOSURE)},
  };
  return m;
}

mesh_instance* galaxy_sprites::make_field(node3d* parent, const std::vector<QVector3D>& points,
                                          const std::vector<QVector4D>& colors,
                                          const std::vector<float>& sizes, float softness,
                                          float intensity, const QString& name, shape s) {
  auto* field = new mesh_instance(name, parent);
  // Mesh and material must get the same shape: the point shader leaves all four corners of a
  // square on its centre, and nothing would be drawn.
  field->mesh_resource = field_mesh(points, colors, sizes, s);
  // Each field owns its material, so galaxy_studio can set low_resolution on one without touching
  // the others.
  field->material_override = material(softness, intensity, s);
  field->cast_shadow = false;
  // The stored positions are bare centres; the sprites' extent is added in the shader and is
  // missing from them.
  field->extra_cull_margin = CULL_MARGIN;
  return field;
}

mesh_ptr galaxy_sprites::field_mesh(const std::vector<QVector3D>& points,
                                    const std::vector<QVector4D>& colors,
                                    const std::vector<float>& sizes, shape s) {
  static const QVector2D CORNERS[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // With 5 points, 5 colours and 3 sizes, 3 sprites are made; one empty list gives an empty mesh.
  const size_t count = std::min({points.size(), colors.size(), sizes.size()});
  const size_t corners = s == shape::points ? 1 : 4;
  mesh::arrays a;
  a.positions.reserve(count * corners);
  a.normals.reserve(count * corners);
  a.colours.reserve(count * corners);
  if (s == shape::squares) {
    a.uvs.reserve(count * 4);
    a.indices.reserve(count * 6);
  }
  for (size_t i = 0; i < count; ++i) {
    // Taken before this point's corners are appended: for squares, point 2 starts at vertex 8.
    const uint32_t first = uint32_t(a.positions.size());
    for (size_t c = 0; c < corners; ++c) {
      a.positions.push_back(points[i]);
      a.normals.emplace_back(sizes[i], 0.0f, 0.0f);
      a.colours.push_back(colors[i]);
      if (s == shape::squares) a.uvs.push_back(CORNERS[c]);
    }
    // Two triangles share the diagonal from corner 0 to corner 2, so point 2 gets the indices 8,
    // 9, 10 and 8, 10, 11.
    if (s == shape::squares)
      for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) a.indices.push_back(first + k);
  }
  auto m = std::make_shared<mesh>();
  m->set_name(QStringLiteral("galaxy_sprites"));
  m->set_arrays(std::move(a),
                s == shape::points ? mesh::primitive_kind::points : mesh::primitive_kind::triangles,
                false);
  return m;
}

int galaxy_sprites::point_count(const mesh_instance* field) {
  if (!field || !field->mesh_resource) return 0;
  // Twelve positions are 3 squares or 12 points.
  return int(field->mesh_resource->data().positions.size() / stride(field));
}

QVector3D galaxy_sprites::point(const mesh_instance* field, int index) {
  // point_count is 0 for a null field or one without a mesh, so every index is turned away here
  // before stride dereferences anything.
  if (index < 0 || index >= point_count(field)) return QVector3D();
  return field->mesh_resource->data().positions[size_t(index) * stride(field)];
}

QVector4D galaxy_sprites::color(const mesh_instance* field, int index) {
  if (index < 0 || index >= point_count(field)) return QVector4D();
  return field->mesh_resource->data().colours[size_t(index) * stride(field)];
}

float galaxy_sprites::size(const mesh_instance* field, int index) {
  if (index < 0 || index >= point_count(field)) return 0.0f;
  // This is the size as passed in; the node's scale is applied later, in the shader.
  return field->mesh_resource->data().normals[size_t(index) * stride(field)].x();
}
