#pragma once
// shader_material: a material whose program the caller writes in GLSL 3.30. The renderer wraps
// both stages in a fixed prelude and compiles the program once per renderer (cached by the
// code's version), so many materials may share one code text with different parameters.
//
// Vertex stage prelude (the caller's `vertex_code` is the body of main()):
//   in vec3 a_position; in vec3 a_normal; in vec2 a_uv; in vec4 a_colour;
//   in mat4 i_model;    // the instance's world transform (mesh instance or multi-mesh copy)
//   in vec4 i_colour;   // the copy's colour (white when none)
//   uniform mat4 u_view, u_projection, u_view_projection;
//   uniform vec3 u_camera_position, u_camera_right, u_camera_up; uniform float u_time;
//   uniform vec2 u_viewport_size;   // pixels
//   out vec2 v_uv; out vec4 v_colour; out vec3 v_world; out vec3 v_normal;
//   It must write gl_Position. An empty vertex_code gives the plain transform.
// Fragment stage prelude (the caller's `fragment_code` is the body of main()):
//   the v_* inputs above, the same uniforms, `uniform sampler2D u_texture;` (bound to `texture`
//   when set) and `out vec4 frag_colour;`. The output is written as is (no lighting, no tone
//   mapping): a shader material is unlit by nature.
// Parameters: each entry of `parameters` becomes a uniform of its name, declared in both stages:
//   double/float/int -> float, QVector2D -> vec2, QVector3D -> vec3, QVector4D or QColor -> vec4
//   (a QColor is passed as linear 0..1 components). Names must be GLSL identifiers; others are
//   skipped. Keep the set of names and types fixed for a code text (values may change freely).
#include <QString>
#include <QVariantMap>
#include <cstdint>

#include "engine/render/material.h"
#include "engine/render/texture.h"

class shader_material : public material {
public:
  shader_material() = default;
  shader_material(const QString& vertex, const QString& fragment) { set_code(vertex, fragment); }

  void set_code(const QString& vertex, const QString& fragment);
  const QString& vertex_code() const { return vertex_; }
  const QString& fragment_code() const { return fragment_; }
  // Changes with every set_code; the renderer recompiles when it sees a new one.
  uint64_t code_version() const { return code_version_; }

  QVariantMap parameters;
  texture_ptr texture;

  // Unlit, additive, camera-facing sprites for a multi-mesh of a quad (uvs 0..1): every copy is
  // turned to face the camera keeping its x/y scale and position; its colour (rgb times alpha)
  // glows with a soft round falloff. Parameters: `softness` (6.0) and `intensity` (1.0).
  // Both faces drawn, no depth writes, so no sorting is needed.
  static std::shared_ptr<shader_material> additive_sprite(float softness = 6.0f,
                                                          float intensity = 1.0f);

private:
  QString vertex_;
  QString fragment_;
  uint64_t code_version_ = 0;
};
