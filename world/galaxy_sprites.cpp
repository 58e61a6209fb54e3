#include "world/galaxy_sprites.h"

#include <algorithm>

#include "engine/render/multi_mesh_instance.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/shader_material.h"

namespace {

const QString VERTEX = QStringLiteral(R"(
  vec3 centre = i_model[3].xyz;
  float sx = length(i_model[0].xyz);
  float sy = length(i_model[1].xyz);
  // How many pixels the sprite spans; below the floor it grows and dims by the same area.
  vec4 clip_centre = u_view_projection * vec4(centre, 1.0);
  float across = sy * u_projection[1][1] * u_viewport_size.y * 0.5 / max(clip_centre.w, 1e-4);
  float grow = max(1.0, min_pixels / max(across, 1e-6));
  vec2 corner = vec2(a_uv.x - 0.5, 0.5 - a_uv.y) * grow;
  v_world = centre + u_camera_right * (corner.x * sx) + u_camera_up * (corner.y * sy);
  v_uv = a_uv;
  float exposure = clamp(length(v_world - u_camera_position) / exposure_distance,
                         min_exposure, max_exposure);
  v_colour = vec4(i_colour.rgb * (intensity * exposure / (grow * grow)), i_colour.a);
  v_normal = normalize(u_camera_position - centre);
  gl_Position = u_view_projection * vec4(v_world, 1.0);
)");

const QString FRAGMENT = QStringLiteral(R"(
  vec2 p = 2.0 * v_uv - 1.0;
  float r2 = dot(p, p);
  if (r2 > 1.0) discard;
  float glow = exp(-softness * r2) * (1.0 - smoothstep(0.65, 1.0, r2));
  frag_colour = vec4(v_colour.rgb * (v_colour.a * glow), 1.0);
)");

// One program for every field: the renderer compiles a code text once.
const std::shared_ptr<shader_material>& prototype() {
  static const std::shared_ptr<shader_material> p =
      std::make_shared<shader_material>(VERTEX, FRAGMENT);
  return p;
}

}  // namespace

std::shared_ptr<shader_material> galaxy_sprites::material(float softness, float intensity) {
  // A copy of the prototype keeps its code version, so every field uses one compiled program.
  auto m = std::make_shared<shader_material>(*prototype());
  m->name = QStringLiteral("galaxy_sprite");
  m->transparent = true;
  m->blend = material::blend_mode::additive;
  m->depth_write = false;
  m->cull = material::cull_mode::disabled;
  m->cast_shadow = false;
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

multi_mesh_instance* galaxy_sprites::make_field(node3d* parent,
                                                const std::vector<QVector3D>& points,
                                                const std::vector<QVector4D>& colors,
                                                const std::vector<float>& sizes, float softness,
                                                float intensity, const QString& name) {
  static const mesh_ptr SQUARE = primitive_mesh::plane(1, 1);
  auto* field = new multi_mesh_instance(name, parent);
  field->mesh_resource = SQUARE;
  field->material_override = material(softness, intensity);
  field->cast_shadow = false;
  field->extra_cull_margin = CULL_MARGIN;
  const int count = int(std::min({points.size(), colors.size(), sizes.size()}));
  field->set_instance_count(count);
  for (int i = 0; i < count; ++i) {
    QMatrix4x4 m;
    m.translate(points[size_t(i)]);
    m.scale(sizes[size_t(i)]);
    field->set_instance_transform(i, m);
    field->set_instance_colour(i, colors[size_t(i)]);
  }
  return field;
}
