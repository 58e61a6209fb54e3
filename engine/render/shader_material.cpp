/*
 * Hands out GLSL text together with a version number, so that a renderer caching programs by
 * version can tell new code from code it has compiled. The counter is atomic and shared by all
 * materials in the process. Sprite materials are separate objects with their own parameters but
 * carry one version between them.
 */
#include "engine/render/shader_material.h"

#include <atomic>

namespace {
std::atomic<uint64_t> next_code_version{1};
}

void shader_material::set_code(const QString& vertex, const QString& fragment) {
  vertex_ = vertex;
  fragment_ = fragment;
  // The first number given out is 2, so the 0 of a default-made material never matches real code.
  // Setting identical text again still counts as new code.
  code_version_ = ++next_code_version;
}

std::shared_ptr<shader_material> shader_material::additive_sprite(float softness,
                                                                  float intensity) {
  // One shared code text so every sprite material reuses one compiled program.
  static const QString VERTEX = QStringLiteral(R"(
    vec3 centre = i_model[3].xyz;
    float sx = length(i_model[0].xyz);
    float sy = length(i_model[1].xyz);
    vec2 corner = vec2(a_uv.x - 0.5, 0.5 - a_uv.y);
    v_world = centre + u_camera_right * corner.x * sx + u_camera_up * corner.y * sy;
    v_uv = a_uv;
    v_colour = i_colour;
    v_normal = normalize(u_camera_position - centre);
    gl_Position = u_view_projection * vec4(v_world, 1.0);
  )");
  static const QString FRAGMENT = QStringLiteral(R"(
    vec2 p = 2.0 * v_uv - 1.0;
    float r2 = dot(p, p);
    if (r2 > 1.0) discard;
    float glow = exp(-softness * r2) * (1.0 - smoothstep(0.65, 1.0, r2));
    frag_colour = vec4(v_colour.rgb * v_colour.a * glow * intensity, 1.0);
  )");
  static uint64_t shared_version = 0;
  static std::shared_ptr<shader_material> prototype;
  auto m = std::make_shared<shader_material>();
  if (!prototype) {
    prototype = std::make_shared<shader_material>(VERTEX, FRAGMENT);
    shared_version = prototype->code_version();
  }
  m->vertex_ = prototype->vertex_;
  m->fragment_ = prototype->fragment_;
  // The version is copied along with the text; calling set_code here would give each sprite
  // material a new number and so a program of its own.
  m->code_version_ = shared_version;
  m->transparent = true;
  m->blend = blend_mode::additive;
  m->depth_write = false;
  m->cull = cull_mode::disabled;
  m->cast_shadow = false;
  m->parameters.insert("softness", double(softness));
  m->parameters.insert("intensity", double(intensity));
  return m;
}
