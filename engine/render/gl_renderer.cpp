/*
 * Draws a world3d into a framebuffer with OpenGL 3.3. render() builds a render_list, fits the
 * shadow map, uploads the frame's instances, bone palettes and lights, then draws shadows, opaque
 * batches, sky and the sorted mix of transparent batches and labels; tonemap() is a separate last
 * pass for linear targets. GPU copies of meshes, textures, labels and multi meshes are cached by
 * address, refreshed when the source's version changes and checked against their owner. current_
 * names the program whose uniforms are set, so code that binds another one must reset it.
 * initialize() must succeed first, with the context current.
 */
#include "engine/render/gl_renderer.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

#include "engine/render/label3d.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/multi_mesh_instance.h"
#include "engine/render/shader_material.h"
#include "engine/render/skeleton3d.h"
#include "engine/render/standard_material.h"
#include "engine/render/texture.h"
#include "engine/render/world3d.h"

// ---------------------------------------------------------------------------------------------
// Vertex layout shared by every mesh program.
namespace {
// These numbers repeat the layout locations written in COMMON_VS_INPUTS, so a change here needs
// the same change there. A mat4 input takes four locations in a row, which is why the next one
// after I_MODEL is 10. The highest in use is 14, and GL 3.3 promises no more than locations 0 to
// 15.
enum attribute : GLuint {
  A_POSITION = 0,
  A_NORMAL = 1,
  A_UV = 2,
  A_COLOUR = 3,
  A_JOINTS = 4,
  A_WEIGHTS = 5,
  I_MODEL = 6,     // 6..9
  I_COLOUR = 10,
  I_LIGHTS = 11,   // packed indices of the point lights reaching the copy (integer)
  I_ALBEDO = 12,   // linear albedo and alpha of the copy's material
  I_EMISSION = 13, // linear emission (rgb) and metallic
  I_ROUGHNESS = 14,
};
// model, colour, packed light indices, albedo, emission + metallic, roughness
constexpr int INSTANCE_FLOATS = 16 + 4 + 1 + 4 + 4 + 1;
// compile() ties a program's light_block to this binding point and render() binds lights_ubo_ to
// it, so the two meet by number alone.
constexpr GLuint LIGHTS_BINDING = 1;
// Bits of a standard shader variant, joined with | into the key of standard_variants_. A skinned
// mesh with a plain texture is 1 | 2 = 3; the same mesh with the texture mapped by world position
// is 1 | 2 | 4 = 7. Each distinct value costs one compiled program.
constexpr int VARIANT_SKINNED = 1, VARIANT_TEXTURED = 2, VARIANT_TRIPLANAR = 4,
              VARIANT_VERTEX_COLOUR = 8, VARIANT_UNSHADED = 16, VARIANT_SOFTWARE = 32;
constexpr GLuint BONES_BINDING = 2;
// With the software savings, the opaque pass is flushed after this many triangles.
constexpr long long FLUSH_TRIANGLES = 8000;

// Goes after the #version line and the #defines, because SKINNED decides whether the bone block
// exists. That block holds 128 matrices of 64 bytes, 8192 bytes in all, while draw_batch() binds
// skeleton3d::MAX_BONES * 64 bytes to it, so the two sizes must stay in step. i_model places one
// copy and u_parent is applied after it: the identity for listed copies, the node's world matrix
// for a multi mesh.
const char* COMMON_VS_INPUTS = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_colour;
layout(location = 4) in vec4 a_joints;
layout(location = 5) in vec4 a_weights;
layout(location = 6) in mat4 i_model;
layout(location = 10) in vec4 i_colour;
layout(location = 11) in uint i_lights;
layout(location = 12) in vec4 i_albedo;
layout(location = 13) in vec4 i_emission_metallic;
layout(location = 14) in float i_roughness;
uniform mat4 u_parent;
uniform mat3 u_parent_normal;
#ifdef SKINNED
layout(std140) uniform bone_block { mat4 u_bones[128]; };
#endif
)";

// The highlight is prepared per vertex from the copy's roughness: roughness 1 gives exponent 2^1 =
// 2 and strength 10 / 25.13 * 0.3 = 0.12, roughness 0 gives exponent 2^12 = 4096 and strength of
// about 163. These values are equal for all vertices of a copy, so they are passed flat. v_lights
// is the copy's own packed list, or u_lights when draw_batch() gives one list to the whole draw.
const char* STANDARD_VS = R"(
uniform mat4 u_view_projection;
uniform mat4 u_light_matrix;
out vec3 v_world;
out vec3 v_normal;
#ifdef UVS
out vec2 v_uv;
#endif
#ifdef VERTEX_COLOUR
out vec4 v_colour;
#endif
#ifndef UNSHADED
flat out uint v_lights;
uniform int u_light_source;  // 0: per copy, 1: u_lights for the whole draw
uniform uint u_lights;
#endif
flat out vec4 v_albedo;
flat out vec4 v_emission_metallic;
flat out vec2 v_shine;  // highlight exponent, its strength (from roughness, once per vertex)
void main() {
  v_albedo = i_albedo;
  v_emission_metallic = i_emission_metallic;
  {
    float shininess = exp2(11.0 * (1.0 - i_roughness) + 1.0);
    v_shine = vec2(shininess, (shininess + 8.0) / 25.13 * (1.0 - i_roughness * 0.7));
  }
  vec4 p = vec4(a_position, 1.0);
  vec3 n = a_normal;
#ifndef UNSHADED
  v_lights = u_light_source == 0 ? i_lights : u_lights;
#endif
#ifdef SKINNED
  mat4 s = u_bones[int(a_joints.x)] * a_weights.x + u_bones[int(a_joints.y)] * a_weights.y +
           u_bones[int(a_joints.z)] * a_weights.z + u_bones[int(a_joints.w)] * a_weights.w;
  p = s * p;
  n = mat3(s) * n;
#endif
  vec4 w = u_parent * (i_model * p);
  // Copies are expected to scale uniformly (boxes stay right under any scale).
  mat3 nm = u_parent_normal * mat3(i_model);
  v_world = w.xyz;
  v_normal = nm * n;
#ifdef UVS
  v_uv = a_uv;
#endif
#ifdef VERTEX_COLOUR
  v_colour = a_colour * i_colour;
#endif
  gl_Position = u_view_projection * w;
}
)";

// Variants by #define (only what a material uses is computed and interpolated):
// TEXTURED, UVS (textured without triplanar), TRIPLANAR, VERTEX_COLOUR, UNSHADED, SKINNED.
const char* STANDARD_FS = R"(
in vec3 v_world;
in vec3 v_normal;
#ifdef UVS
in vec2 v_uv;
#endif
#ifdef VERTEX_COLOUR
in vec4 v_colour;
#endif
#ifndef UNSHADED
flat in uint v_lights;
#endif
flat in vec4 v_albedo;
flat in vec4 v_emission_metallic;
flat in vec2 v_shine;
out vec4 frag_colour;
uniform int u_receive_shadow;
uniform float u_uv_scale;
uniform sampler2D u_albedo_texture;
uniform sampler2DShadow u_shadow_map;
uniform mat4 u_light_matrix;
uniform int u_shadow_on;
uniform float u_shadow_bias;
uniform vec3 u_sun_direction;  // toward the light
uniform vec3 u_sun_colour;
uniform vec3 u_ambient;
uniform vec3 u_camera_position;
uniform int u_tonemap;
uniform float u_exposure;
uniform float u_white;
uniform int u_output_linear;
layout(std140) uniform light_block {
  vec4 u_light_position_range[8];      // xyz position, w 1/range
  vec4 u_light_colour_attenuation[8];  // rgb colour, w how far the falloff is squared (0..1)
  ivec4 u_light_count;
};

// Linear -> sRGB without pow (within about half a percent of the exact curve).
vec3 linear_to_srgb(vec3 c) {
  vec3 s1 = sqrt(c), s2 = sqrt(s1), s3 = sqrt(s2);
  return clamp(0.585122381 * s1 + 0.783140355 * s2 - 0.368262736 * s3, 0.0, 1.0);
}
// x^n for the highlight, by Schlick's rational form (no exp/log per light).
float highlight(float x, float n) { return x / (n - n * x + x); }
vec3 aces(vec3 x) {
  return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}

void main() {
  vec4 albedo = v_albedo;
  vec3 emission = v_emission_metallic.rgb;
  float metallic = v_emission_metallic.a;
#ifdef TEXTURED
  vec4 t;
#ifdef TRIPLANAR
  vec3 bw = abs(normalize(v_normal));
  bw /= (bw.x + bw.y + bw.z);
  vec3 q = v_world * u_uv_scale;
#ifdef SOFTWARE
  // Only the planes that weigh in (a floor or a wall has one): the same sum, fetched less.
  vec3 qx = dFdx(q), qy = dFdy(q);
  t = vec4(0.0);
  if (bw.x > 0.0) t += textureGrad(u_albedo_texture, q.zy, qx.zy, qy.zy) * bw.x;
  if (bw.y > 0.0) t += textureGrad(u_albedo_texture, q.xz, qx.xz, qy.xz) * bw.y;
  if (bw.z > 0.0) t += textureGrad(u_albedo_texture, q.xy, qx.xy, qy.xy) * bw.z;
#else
  t = texture(u_albedo_texture, q.zy) * bw.x + texture(u_albedo_texture, q.xz) * bw.y +
      texture(u_albedo_texture, q.xy) * bw.z;
#endif
#else
  t = texture(u_albedo_texture, v_uv * u_uv_scale);
#endif
  albedo *= t;  // sRGB texture: already linear here
#endif
#ifdef VERTEX_COLOUR
  albedo *= v_colour;
#endif
  vec3 colour;
#ifdef UNSHADED
  colour = albedo.rgb + emission;
#else
  {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(u_camera_position - v_world);
    vec3 diffuse = albedo.rgb * (1.0 - metallic);
    vec3 f0 = mix(vec3(0.04), albedo.rgb, metallic);
    float shininess = v_shine.x;
    float spec_k = v_shine.y;
    colour = u_ambient * (diffuse + f0 * 0.5) + emission;

    float nl = dot(n, u_sun_direction);
    if (nl > 0.0) {
      float lit = 1.0;
      if (u_shadow_on != 0 && u_receive_shadow != 0) {
        vec4 lp = u_light_matrix * vec4(v_world + n * u_shadow_bias, 1.0);
        vec3 sc = lp.xyz / lp.w * 0.5 + 0.5;
        if (sc.x > 0.0 && sc.x < 1.0 && sc.y > 0.0 && sc.y < 1.0 && sc.z < 1.0)
          lit = texture(u_shadow_map, sc);
      }
      vec3 h = normalize(u_sun_direction + v);
      vec3 spec = f0 * (spec_k * highlight(max(dot(n, h), 0.0), shininess));
      colour += (diffuse + spec) * u_sun_colour * nl * lit;
    }
    // Only the lights that reach this object (the loop ends early for the common case).
    // v_lights packs up to eight 3-bit light indices and, from bit 24, their count.
    int light_count = int(v_lights >> 24u);
    for (int k = 0; k < light_count; ++k) {
      int i = int((v_lights >> uint(3 * k)) & 7u);
      vec3 d = u_light_position_range[i].xyz - v_world;
      float d2 = dot(d, d);
      float inv = inversesqrt(max(d2, 1e-8));
      float dn = d2 * inv * u_light_position_range[i].w;  // distance / range
      if (dn >= 1.0) continue;
      vec3 l = d * inv;
      float pl = dot(n, l);
      if (pl <= 0.0) continue;
      float x = 1.0 - dn;
      float fall = x - u_light_colour_attenuation[i].w * x * dn;  // x, x*x or between
      vec3 h = normalize(l + v);
      vec3 spec = f0 * (spec_k * highlight(max(dot(n, h), 0.0), shininess));
      colour += (diffuse + spec) * u_light_colour_attenuation[i].rgb * (pl * fall);
    }
  }
#endif
  // Drawing into a linear target: the final pass applies exposure and the tone curve.
  if (u_output_linear != 0) {
    frag_colour = vec4(colour, albedo.a);
    return;
  }
  colour *= u_exposure;
  if (u_tonemap == 1) colour = aces(colour / max(u_white, 1e-3));
  else colour = clamp(colour, 0.0, 1.0);
  frag_colour = vec4(linear_to_srgb(colour), albedo.a);
}
)";

// Follows the position path of STANDARD_VS but projects with the light's matrix. Skinning and the
// order u_parent * i_model have to stay the same in both, or shadows would come away from the
// bodies that cast them.
const char* DEPTH_VS = R"(
uniform mat4 u_light_matrix;
void main() {
  vec4 p = vec4(a_position, 1.0);
#ifdef SKINNED
  mat4 s = u_bones[int(a_joints.x)] * a_weights.x + u_bones[int(a_joints.y)] * a_weights.y +
           u_bones[int(a_joints.z)] * a_weights.z + u_bones[int(a_joints.w)] * a_weights.w;
  p = s * p;
#endif
  gl_Position = u_light_matrix * (u_parent * (i_model * p));
}
)";
// Has no colour output because the shadow framebuffers carry a depth attachment alone; the depth
// write needs no shader code.
const char* DEPTH_FS = R"(
void main() {}
)";

// One triangle with corners (-1,-1), (3,-1) and (-1,3) covers the whole screen, so empty_vao_ and
// three vertex ids are enough. Setting z = w = 1 puts it at depth 1, the cleared value, which is
// why draw_sky() has to test with GL_LEQUAL.
const char* SKY_VS = R"(
uniform mat4 u_inverse_view_projection;
out vec3 v_direction;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  // The view ray through this corner: for a perspective or orthographic projection the far
  // and near points' w does not change across the screen, so the ray is linear in p and
  // interpolates exactly (the pixels only normalise it).
  vec4 far_point = u_inverse_view_projection * vec4(p, 1.0, 1.0);
  vec4 near_point = u_inverse_view_projection * vec4(p, -1.0, 1.0);
  v_direction = far_point.xyz / far_point.w - near_point.xyz / near_point.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";
// sRGB -> linear light, for display colours drawn into a linear target.
const char* SRGB_TO_LINEAR = R"(
vec3 srgb_to_linear(vec3 c) {
  return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(0.04045, c));
}
)";

const char* SKY_FS = R"(
in vec3 v_direction;
out vec4 frag_colour;
uniform vec3 u_top, u_horizon, u_ground_horizon, u_bottom;
uniform float u_curve;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_colour;
uniform int u_sun_on;
uniform int u_output_linear;
void main() {
  vec3 d = normalize(v_direction);
  vec3 c;
  if (d.y >= 0.0) c = mix(u_horizon, u_top, pow(d.y, max(u_curve, 0.01)));
  else c = mix(u_ground_horizon, u_bottom, pow(-d.y, max(u_curve, 0.01) * 0.5));
  if (u_sun_on != 0) {
    float s = dot(d, u_sun_direction);
    float g = max(s, 0.0);  // g^64 by squaring
    g *= g; g *= g; g *= g; g *= g; g *= g; g *= g;
    c += u_sun_colour * (smoothstep(0.9990, 0.9995, s) + 0.25 * g);
  }
  c = clamp(c, 0.0, 1.0);
  if (u_output_linear != 0) c = srgb_to_linear(c);
  frag_colour = vec4(c, 1.0);
}
)";

const char* LABEL_VS = R"(
layout(location = 0) in vec2 a_corner;  // -0.5..0.5
layout(location = 1) in mat4 i_model;   // 1..4
layout(location = 5) in vec4 i_size_mode;  // size (metres, or pixels when fixed), mode, lift
layout(location = 6) in vec4 i_uv;         // u0 v0 u1 v1 in the texture
uniform mat4 u_view_projection;
uniform vec3 u_camera_right;
uniform vec3 u_camera_up;
uniform vec2 u_viewport_size;
out vec2 v_uv;
void main() {
  vec3 centre = i_model[3].xyz;
  vec2 size = i_size_mode.xy;
  int mode = int(i_size_mode.z);  // 0 billboard, 1 fixed-size billboard, 2 in the node's plane
  v_uv = mix(i_uv.xy, i_uv.zw, vec2(a_corner.x + 0.5, 0.5 - a_corner.y));
  vec2 corner = vec2(a_corner.x, a_corner.y + i_size_mode.w);  // lift 0.5: bottom-anchored
  if (mode == 2) {
    gl_Position = u_view_projection * (i_model * vec4(corner * size, 0.0, 1.0));
  } else if (mode == 1) {
    vec4 c = u_view_projection * vec4(centre, 1.0);
    c.xy += corner * size * 2.0 / u_viewport_size * c.w;
    gl_Position = c;
  } else {
    vec3 sx = u_camera_right * length(i_model[0].xyz);
    vec3 sy = u_camera_up * length(i_model[1].xyz);
    vec3 w = centre + sx * corner.x * size.x + sy * corner.y * size.y;
    gl_Position = u_view_projection * vec4(w, 1.0);
  }
}
)";
// Needs SRGB_TO_LINEAR in front of it. Premultiplied colour is divided by alpha before the
// conversion and multiplied again after it, since the curve is not linear: converting the product
// directly would darken half-covered edge texels. The discard, just above 1/255, also keeps that
// division away from zero.
const char* LABEL_FS = R"(
in vec2 v_uv;
out vec4 frag_colour;
uniform sampler2D u_texture;
uniform int u_output_linear;
void main() {
  vec4 t = texture(u_texture, v_uv);
  if (t.a < 0.004) discard;
  // Texels are premultiplied display colours.
  if (u_output_linear != 0) t.rgb = srgb_to_linear(t.rgb / t.a) * t.a;
  frag_colour = t;
}
)";

// The last pass of a linear target: exposure, the tone curve and the sRGB encoding, stretched
// over the output.
const char* TONEMAP_VS = R"(
out vec2 v_uv;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  v_uv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";
// Both layers are added in linear light before exposure and the curve, so glow from the
// low-resolution layer rolls off together with the picture beneath it. Negative sums are cut to 0
// because the square roots that follow are undefined for them. The low layer is read through v_uv
// at any size, which lets the sampler's linear filter stretch it.
const char* TONEMAP_FS = R"(
in vec2 v_uv;
out vec4 frag_colour;
uniform sampler2D u_texture;
uniform sampler2D u_low;  // the low-resolution layer (black when there is none)
uniform int u_same_size;   // the picture has the output's size: read its texels directly
uniform int u_tonemap;
uniform float u_exposure;
uniform float u_white;
vec3 aces(vec3 x) {
  return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}
// Linear -> sRGB without pow (within about half a percent of the exact curve).
vec3 linear_to_srgb(vec3 c) {
  vec3 s1 = sqrt(c), s2 = sqrt(s1), s3 = sqrt(s2);
  return clamp(0.585122381 * s1 + 0.783140355 * s2 - 0.368262736 * s3, 0.0, 1.0);
}
void main() {
  vec3 full = u_same_size != 0 ? texelFetch(u_texture, ivec2(gl_FragCoord.xy), 0).rgb
                               : texture(u_texture, v_uv).rgb;
  vec3 c = max(full + texture(u_low, v_uv).rgb, vec3(0.0)) * u_exposure;
  c = u_tonemap == 1 ? aces(c / max(u_white, 1e-3)) : clamp(c, 0.0, 1.0);
  frag_colour = vec4(linear_to_srgb(c), 1.0);
}
)";

// custom_program() puts this before a shader material's vertex code and wraps that code in main().
// The uniforms get their values in render(), draw by draw, so a name added here needs a value set
// there too.
const char* CUSTOM_VS_HEAD = R"(
uniform mat4 u_view, u_projection, u_view_projection;
uniform vec3 u_camera_position, u_camera_right, u_camera_up;
uniform float u_time;
uniform vec2 u_viewport_size;
out vec2 v_uv;
out vec4 v_colour;
out vec3 v_world;
out vec3 v_normal;
)";
// The inputs must match the outputs of CUSTOM_VS_HEAD in name and type, or the program does not
// link. Material code has to write frag_colour itself, as no tone curve or encoding is added after
// it in this shader.
const char* CUSTOM_FS_HEAD = R"(
uniform mat4 u_view, u_projection, u_view_projection;
uniform vec3 u_camera_position, u_camera_right, u_camera_up;
uniform float u_time;
uniform vec2 u_viewport_size;
uniform sampler2D u_texture;
in vec2 v_uv;
in vec4 v_colour;
in vec3 v_world;
in vec3 v_normal;
out vec4 frag_colour;
)";
// Stands in when a material brings no vertex code, and writes all four outputs of CUSTOM_VS_HEAD.
// Vertex code that replaces it and leaves one of them unwritten hands the fragment stage an
// undefined value.
const char* CUSTOM_DEFAULT_VERTEX = R"(
  mat4 model = u_parent * i_model;
  vec4 w = model * vec4(a_position, 1.0);
  v_world = w.xyz;
  v_normal = u_parent_normal * mat3(i_model) * a_normal;
  v_uv = a_uv;
  v_colour = a_colour * i_colour;
  gl_Position = u_view_projection * w;
)";

// sRGB -> linear (the exact curve, as the sampler decodes sRGB textures).
QVector3D linear(const QColor& c) {
  // A channel of 0.5 becomes (0.555 / 1.055)^2.4 = 0.214; 0.04 lies under the knee and becomes
  // 0.04 / 12.92 = 0.0031.
  auto lin = [](float v) {
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  return QVector3D(lin(float(c.redF())), lin(float(c.greenF())), lin(float(c.blueF())));
}
QVector3D srgb(const QColor& c) { return QVector3D(c.redF(), c.greenF(), c.blueF()); }

// The indices of the set bits of `mask`, three bits each, with their count from bit 24.
uint32_t light_list(uint8_t mask) {
  // Lights 0, 2 and 5 (mask 0b00100101) pack to 0 | 2 << 3 | 5 << 6 = 0x150 with the count 3 on
  // top, 0x03000150. Eight indices fill bits 0 to 23 exactly, so the count never collides with
  // them, and an empty mask gives 0, for which the shader's loop does not run.
  uint32_t packed = 0, n = 0;
  for (uint32_t i = 0; i < 8; ++i)
    if (mask & (1u << i)) packed |= i << (3 * n++);
  return packed | (n << 24);
}

// The per-copy values of a standard material (zeros for other materials).
std::array<float, 9> material_values(const material* m) {
  auto* sm = dynamic_cast<const standard_material*>(m);
  // Any other material, and a null one, gets opaque white albedo, no emission, no metal and full
  // roughness.
  if (!sm) return {1, 1, 1, 1, 0, 0, 0, 0, 1};
  const QVector3D a = linear(sm->albedo);
  // The energy scales the colour after it is made linear, so emission may exceed 1 and is left for
  // the tone curve to bring down.
  const QVector3D e = linear(sm->emission) * sm->emission_energy;
  return {a.x(), a.y(), a.z(), float(sm->albedo.alphaF()), e.x(), e.y(), e.z(),
          std::clamp(sm->metallic, 0.0f, 1.0f), std::clamp(sm->roughness, 0.0f, 1.0f)};
}

// Appends one copy as 30 floats, 120 bytes: 16 of matrix in column order, 4 of colour, 1 light
// list and 9 material values. bind_instances() reads them at the fixed float offsets 0, 16, 20,
// 21, 25 and 29, so the order can change only in both places together.
void put_instance(std::vector<float>& out, const QMatrix4x4& m, const QVector4D& colour,
                  uint8_t lights, const std::array<float, 9>& mat) {
  const float* d = m.constData();
  out.insert(out.end(), d, d + 16);
  out.insert(out.end(), {colour.x(), colour.y(), colour.z(), colour.w()});
  const uint32_t l = light_list(lights);
  float bits;
  std::memcpy(&bits, &l, 4);  // read back as an integer attribute
  out.push_back(bits);
  out.insert(out.end(), mat.begin(), mat.end());
}

// Picks the uniform type for a material parameter. Whole numbers are declared as float too, which
// matches the glUniform1f that render() falls back to, and a colour becomes a vec4 with its alpha.
// A null string marks a type that cannot be passed, and custom_program() then leaves the parameter
// out.
QString glsl_type_of(const QVariant& v) {
  switch (v.typeId()) {
  case QMetaType::Double:
  case QMetaType::Float:
  case QMetaType::Int:
  case QMetaType::LongLong:
  case QMetaType::UInt:
    return "float";
  case QMetaType::QVector2D:
    return "vec2";
  case QMetaType::QVector3D:
    return "vec3";
  case QMetaType::QVector4D:
  case QMetaType::QColor:
    return "vec4";
  default:
    return QString();
  }
}
} // namespace

// ---------------------------------------------------------------------------------------------
struct gl_renderer::program {
  // A linked program with its uniform locations, looked up by name once and remembered.
  GLuint id = 0;
  QHash<QByteArray, GLint> locations;
  GLint loc(QOpenGLExtraFunctions* f, const char* name) {
    // fromRawData wraps the name without copying it, so a hit allocates nothing. The key that is
    // stored below is a real copy, because the caller's buffer may be gone by the next lookup.
    auto it = locations.find(QByteArray::fromRawData(name, int(strlen(name))));
    if (it != locations.end()) return *it;
    // A name the program does not use gives -1, and that is remembered as well. GL ignores writes
    // to location -1, so callers need not check it before setting a uniform.
    const GLint l = f->glGetUniformLocation(id, name);
    locations.insert(QByteArray(name), l);
    return l;
  }
};

// The GPU side of one mesh. The map key is a bare address, and a new mesh may be created where a
// dead one stood; the weak owner is what tells them apart. The has_ flags record which inputs are
// in the buffer, so that draw_batch() can supply constants for the others.
struct gl_renderer::gpu_mesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  uint64_t version = 0;
  GLsizei count = 0;
  bool indexed = false;
  GLenum mode = GL_TRIANGLES;
  std::weak_ptr<mesh> owner;
  bool has_colour = false, has_normal = false, has_uv = false, has_skin = false;
};

// Serves both textures_ and labels_: an entry uses either owner or label to notice that its source
// has died, and size is filled in for labels, whose quads are measured from it.
struct gl_renderer::gpu_texture {
  GLuint id = 0;
  uint64_t version = 0;
  std::weak_ptr<texture> owner;
  QPointer<label3d> label;
  QSize size;
};

// The uploaded copies of one multi mesh. grouped belongs to the cache state beside version, since
// the same copies are stored in another order when groups are drawn.
struct gl_renderer::gpu_multi {
  GLuint vbo = 0;
  uint64_t version = 0;
  QPointer<multi_mesh_instance> owner;
  int count = 0;
  bool grouped = false;  // the copies are in the multi's group order
};

// Both are defined here, where the nested structs are complete, as the owning pointers need that.
// The destructor makes no GL calls: release() deletes the GL objects and has to run earlier, while
// the context is current.
gl_renderer::gl_renderer() = default;
gl_renderer::~gl_renderer() = default;

// Compiles and links one program, or returns null after adding the GL log to error_. Both stages
// are compiled even when the first fails, so one attempt reports the faults of both. The returned
// pointer is owned by programs_ and stays valid until release(), because the vector holds pointers
// and may grow without moving the programs themselves.
gl_renderer::program* gl_renderer::compile(const QByteArray& vs, const QByteArray& fs,
                                           const QByteArray& name) {
  auto stage = [&](GLenum type, const QByteArray& src) -> GLuint {
    const GLuint s = glCreateShader(type);
    const char* text = src.constData();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char log[2048] = {};
      glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
      error_ += QStringLiteral("%1 %2 shader: %3\n")
                    .arg(QString::fromUtf8(name), type == GL_VERTEX_SHADER ? "vertex" : "fragment",
                         QString::fromUtf8(log));
      glDeleteShader(s);
      return 0;
    }
    return s;
  };
  const GLuint v = stage(GL_VERTEX_SHADER, vs), f = stage(GL_FRAGMENT_SHADER, fs);
  if (!v || !f) {
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return nullptr;
  }
  const GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // GL keeps attached shaders alive until the program goes, so they can be given up at once,
  // before the link result is known.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log - 1, nullptr, log);
    error_ += QStringLiteral("%1 link: %2\n").arg(QString::fromUtf8(name), QString::fromUtf8(log));
    glDeleteProgram(p);
    return nullptr;
  }
  const GLuint lb = glGetUniformBlockIndex(p, "light_block");
  if (lb != GL_INVALID_INDEX) glUniformBlockBinding(p, lb, LIGHTS_BINDING);
  const GLuint bb = glGetUniformBlockIndex(p, "bone_block");
  if (bb != GL_INVALID_INDEX) glUniformBlockBinding(p, bb, BONES_BINDING);
  auto prog = std::make_unique<program>();
  prog->id = p;
  // Sampler units are part of the program's state and need setting once: colour textures on unit
  // 0, the shadow map on unit 1. This leaves the new program bound without touching current_, so
  // callers bind the program they draw with themselves.
  glUseProgram(p);
  glUniform1i(glGetUniformLocation(p, "u_albedo_texture"), 0);
  glUniform1i(glGetUniformLocation(p, "u_shadow_map"), 1);
  glUniform1i(glGetUniformLocation(p, "u_texture"), 0);
  programs_.push_back(std::move(prog));
  return programs_.back().get();
}

// Needs a current GL context. Builds the programs first and returns false if one fails;
// initialized_ is then still false and render() and tonemap() do nothing. Further calls after a
// success return at once.
bool gl_renderer::initialize() {
  if (initialized_) return true;
  initializeOpenGLFunctions();
  const QByteArray head = "#version 330 core\n";
  const QByteArray skinned = "#define SKINNED 1\n";
  // The two plain variants are built up front because use_standard() falls back to them when a
  // special variant does not compile.
  standard_ = standard_program(0);
  standard_skinned_ = standard_program(VARIANT_SKINNED);
  depth_ = compile(head + COMMON_VS_INPUTS + DEPTH_VS, head + DEPTH_FS, "depth");
  depth_skinned_ =
      compile(head + skinned + COMMON_VS_INPUTS + DEPTH_VS, head + DEPTH_FS, "depth skinned");
  sky_ = compile(head + SKY_VS, head + SRGB_TO_LINEAR + SKY_FS, "sky");
  label_ = compile(head + LABEL_VS, head + SRGB_TO_LINEAR + LABEL_FS, "label");
  tonemap_ = compile(head + TONEMAP_VS, head + TONEMAP_FS, "tone map");
  if (!standard_ || !standard_skinned_ || !depth_ || !depth_skinned_ || !sky_ || !label_ ||
      !tonemap_)
    return false;  // last_error() says why
  glGenBuffers(1, &instance_buffer_);
  glGenBuffers(1, &lights_ubo_);
  glBindBuffer(GL_UNIFORM_BUFFER, lights_ubo_);
  // Two arrays of eight vec4 and one ivec4 make 17 * 16 = 272 bytes, the std140 size of
  // light_block and of the 68 floats that render() writes into it.
  glBufferData(GL_UNIFORM_BUFFER, (8 + 8 + 1) * 16, nullptr, GL_DYNAMIC_DRAW);
  glGenBuffers(1, &bones_ubo_);
  glBindBuffer(GL_UNIFORM_BUFFER, bones_ubo_);
  glBufferData(GL_UNIFORM_BUFFER, skeleton3d::MAX_BONES * 64, nullptr, GL_DYNAMIC_DRAW);
  glBindBuffer(GL_UNIFORM_BUFFER, 0);
  glGenVertexArrays(1, &empty_vao_);
  // Corners in triangle strip order: bottom left, bottom right, top left, top right.
  const float quad[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
  glGenVertexArrays(1, &quad_vao_);
  glGenBuffers(1, &quad_vbo_);
  glBindVertexArray(quad_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, quad_vbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
  glGenVertexArrays(1, &label_vao_);
  glGenBuffers(1, &label_instance_buffer_);
  glBindVertexArray(label_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, quad_vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
  // Locations 1 to 6 advance once per label rather than per corner. Their pointers are set in
  // draw_labels(), when the buffer with the labels' data exists.
  for (GLuint l = 1; l <= 6; ++l) {
    glEnableVertexAttribArray(l);
    glVertexAttribDivisor(l, 1);
  }
  glBindVertexArray(0);
  const uint32_t white = 0xffffffffu;
  glGenTextures(1, &white_texture_);
  glBindTexture(GL_TEXTURE_2D, white_texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Takes the place of the low-resolution layer in tonemap(): adding black changes nothing, so the
  // shader needs no second version.
  const uint32_t black = 0;
  glGenTextures(1, &black_texture_);
  glBindTexture(GL_TEXTURE_2D, black_texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &black);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  initialized_ = true;
  return true;
}

// Deletes every GL object the renderer holds and puts the bookkeeping back to its start values, so
// that initialize() can run again, for instance in a new context. The context the objects belong
// to must be current.
void gl_renderer::release() {
  if (!initialized_) return;
  for (auto& [k, m] : meshes_) {
    glDeleteVertexArrays(1, &m->vao);
    glDeleteBuffers(1, &m->vbo);
    if (m->ibo) glDeleteBuffers(1, &m->ibo);
  }
  // The maps own just the small records, so the GL names had to be deleted before the records are
  // dropped.
  meshes_.clear();
  for (auto* map : {&textures_, &labels_}) {
    for (auto& [k, t] : *map) glDeleteTextures(1, &t->id);
    map->clear();
  }
  for (auto& [k, m] : multis_) glDeleteBuffers(1, &m->vbo);
  multis_.clear();
  for (auto& p : programs_) glDeleteProgram(p->id);
  programs_.clear();
  custom_.clear();
  failed_custom_.clear();
  standard_variants_.clear();
  standard_ = standard_skinned_ = depth_ = depth_skinned_ = sky_ = label_ = tonemap_ = nullptr;
  const GLuint buffers[] = {instance_buffer_, lights_ubo_, bones_ubo_, quad_vbo_,
                            label_instance_buffer_};
  glDeleteBuffers(5, buffers);
  const GLuint vaos[] = {empty_vao_, quad_vao_, label_vao_};
  glDeleteVertexArrays(3, vaos);
  if (atlas_texture_) glDeleteTextures(1, &atlas_texture_);
  atlas_texture_ = 0;
  atlas_.clear();
  shelf_x_ = shelf_y_ = shelf_h_ = 0;
  label_vao_ = label_instance_buffer_ = 0;
  glDeleteTextures(1, &white_texture_);
  glDeleteTextures(1, &black_texture_);
  for (shadow_map* m : {&still_map_, &full_map_}) {
    if (m->fbo) glDeleteFramebuffers(1, &m->fbo);
    if (m->texture) glDeleteTextures(1, &m->texture);
    m->fbo = m->texture = 0;
  }
  instance_buffer_ = lights_ubo_ = bones_ubo_ = quad_vbo_ = empty_vao_ = quad_vao_ = 0;
  white_texture_ = black_texture_ = 0;
  shadow_size_ = 0;
  shadow_texture_ = 0;
  // Empty signatures and the invalid flag force both shadow maps to be drawn anew, and a fit
  // radius of -1 can never pass the closeness test in fit_shadow().
  shadow_signature_.clear();
  moving_signature_.clear();
  moving_rects_.clear();
  full_map_valid_ = false;
  shadow_fit_radius_ = -1;
  instance_capacity_ = 0;
  initialized_ = false;
}

// ---------------------------------------------------------------------------------------------
gl_renderer::gpu_mesh* gl_renderer::mesh_for(const render_list::batch& b) {
  // Returns the GPU copy of the batch's mesh, uploading it on first use and again when its version
  // has changed. A new record starts at version 0, so a mesh whose own version is 0 would not be
  // uploaded.
  const mesh* m = b.mesh_data;
  auto& slot = meshes_[m];
  if (slot && slot->owner.lock().get() != m) {  // a new mesh at a dead one's address
    glDeleteVertexArrays(1, &slot->vao);
    glDeleteBuffers(1, &slot->vbo);
    if (slot->ibo) glDeleteBuffers(1, &slot->ibo);
    slot.reset();
  }
  if (!slot) {
    slot = std::make_unique<gpu_mesh>();
    slot->owner = b.mesh_keep;
    glGenVertexArrays(1, &slot->vao);
    glGenBuffers(1, &slot->vbo);
  }
  gpu_mesh& g = *slot;
  if (g.version == m->version()) return &g;
  g.version = m->version();
  // Every array that is present must have as many entries as positions, since the loop below
  // indexes them all with the same i. A mesh with normals and uvs has a stride of 3 + 3 + 2 = 8
  // floats, 32 bytes.
  const mesh::arrays& a = m->data();
  const size_t n = a.positions.size();
  g.has_normal = !a.normals.empty();
  g.has_uv = !a.uvs.empty();
  g.has_colour = !a.colours.empty();
  g.has_skin = !a.joints.empty();
  // Interleave: position 3, normal 3, uv 2, colour 4, joints 4, weights 4 (only those present).
  int stride = 3 + (g.has_normal ? 3 : 0) + (g.has_uv ? 2 : 0) + (g.has_colour ? 4 : 0) +
               (g.has_skin ? 8 : 0);
  std::vector<float> v;
  v.reserve(n * size_t(stride));
  for (size_t i = 0; i < n; ++i) {
    const QVector3D& p = a.positions[i];
    v.insert(v.end(), {p.x(), p.y(), p.z()});
    if (g.has_normal) v.insert(v.end(), {a.normals[i].x(), a.normals[i].y(), a.normals[i].z()});
    if (g.has_uv) v.insert(v.end(), {a.uvs[i].x(), a.uvs[i].y()});
    if (g.has_colour)
      v.insert(v.end(), {a.colours[i].x(), a.colours[i].y(), a.colours[i].z(), a.colours[i].w()});
    if (g.has_skin) {
      // Weights are scaled to add up to 1, as the shader sums the matrices without dividing:
      // weights 2, 1, 1, 0 become 0.5, 0.25, 0.25, 0. A vertex with no weight at all would
      // collapse to the origin, so it follows its first joint fully.
      QVector4D w = a.weights[i];
      const float sum = w.x() + w.y() + w.z() + w.w();
      if (sum > 0) w /= sum;
      else w = QVector4D(1, 0, 0, 0);
      v.insert(v.end(), {float(a.joints[i][0]), float(a.joints[i][1]), float(a.joints[i][2]),
                         float(a.joints[i][3]), w.x(), w.y(), w.z(), w.w()});
    }
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
  const GLsizei bytes = stride * GLsizei(sizeof(float));
  size_t off = 0;
  // Called in the order in which the loop above wrote the values; off moves on just for the inputs
  // present, which keeps the offsets matched to the interleaving. Absent inputs are switched off,
  // also when an earlier version of the mesh had them.
  auto attr = [&](GLuint loc, int comps, bool present) {
    if (!present) {
      glDisableVertexAttribArray(loc);
      return;
    }
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, comps, GL_FLOAT, GL_FALSE, bytes,
                          reinterpret_cast<const void*>(off * sizeof(float)));
    off += size_t(comps);
  };
  attr(A_POSITION, 3, true);
  attr(A_NORMAL, 3, g.has_normal);
  attr(A_UV, 2, g.has_uv);
  attr(A_COLOUR, 4, g.has_colour);
  attr(A_JOINTS, 4, g.has_skin);
  attr(A_WEIGHTS, 4, g.has_skin);
  // Instance inputs advance once per copy. No pointers are set here: bind_instances() points them
  // at the right buffer for each draw, and this vertex array is shared by all batches that use the
  // mesh.
  for (GLuint l = I_MODEL; l <= I_ROUGHNESS; ++l) {
    glEnableVertexAttribArray(l);
    glVertexAttribDivisor(l, 1);
  }
  g.indexed = !a.indices.empty();
  if (g.indexed) {
    if (!g.ibo) glGenBuffers(1, &g.ibo);
    // The element buffer binding is stored in the vertex array, so this must happen while g.vao is
    // bound. After that, binding the array is enough for an indexed draw.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(a.indices.size() * 4), a.indices.data(),
                 GL_STATIC_DRAW);
    g.count = GLsizei(a.indices.size());
  } else {
    g.count = GLsizei(n);
  }
  g.mode = m->kind() == mesh::primitive_kind::lines    ? GL_LINES
           : m->kind() == mesh::primitive_kind::points ? GL_POINTS
                                                       : GL_TRIANGLES;
  glBindVertexArray(0);
  return &g;
}

unsigned gl_renderer::texture_for(const std::shared_ptr<texture>& t) {
  // White leaves the material's colour unchanged when multiplied, so callers can bind the result
  // without asking whether there is a texture.
  if (!t || t->is_null()) return white_texture_;
  auto& slot = textures_[t.get()];
  if (slot && slot->owner.lock() != t) {
    glDeleteTextures(1, &slot->id);
    slot.reset();
  }
  if (!slot) {
    slot = std::make_unique<gpu_texture>();
    slot->owner = t;
    glGenTextures(1, &slot->id);
  }
  // repeat and filter are read here too, so a change to either reaches GL only together with a new
  // version. Uploading binds the texture to the active unit, and the caller has to bind the one it
  // wants afterwards.
  if (slot->version != t->version()) {
    slot->version = t->version();
    const QImage img = t->image().convertToFormat(QImage::Format_RGBA8888);
    glBindTexture(GL_TEXTURE_2D, slot->id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Colour textures are sRGB: the sampler decodes them to linear (cheaper than doing it per pixel).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, img.width(), img.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, img.constBits());
    const GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Unfiltered textures get no mip levels, and for that reason need a minification filter that
    // does not ask for them: with the mipmap default the texture would count as incomplete.
    if (t->filter) {
      glGenerateMipmap(GL_TEXTURE_2D);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
  }
  return slot->id;
}

// Gives a label a texture of its own. draw_labels() needs it for images too large for the atlas;
// the others live in atlas_texture_.
unsigned gl_renderer::label_texture(const label3d* l) {
  auto& slot = labels_[l];
  if (slot && slot->label.data() != l) {
    glDeleteTextures(1, &slot->id);
    slot.reset();
  }
  if (!slot) {
    slot = std::make_unique<gpu_texture>();
    slot->label = const_cast<label3d*>(l);
    glGenTextures(1, &slot->id);
  }
  if (slot->version != l->version()) {
    slot->version = l->version();
    const QImage& img = l->image();
    slot->size = img.size();
    glBindTexture(GL_TEXTURE_2D, slot->id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Stored as plain RGBA8, unlike the colour textures: texels are premultiplied display colours,
    // and LABEL_FS does the conversion itself when the target is linear. The image must have four
    // bytes per pixel in RGBA order.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width(), img.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, img.constBits());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  return slot->id;
}

// Keeps the copies of a multi mesh in a buffer of their own that survives from frame to frame, so
// thousands of unmoving copies cost nothing to upload again.
gl_renderer::gpu_multi* gl_renderer::multi_for(const multi_mesh_instance* mm) {
  auto& slot = multis_[mm];
  if (slot && slot->owner.data() != mm) {
    glDeleteBuffers(1, &slot->vbo);
    slot.reset();
  }
  if (!slot) {
    slot = std::make_unique<gpu_multi>();
    slot->owner = const_cast<multi_mesh_instance*>(mm);
    glGenBuffers(1, &slot->vbo);
  }
  const bool grouped = render_list::draws_in_groups(*mm);
  // The order matters as much as the contents: multi_runs in a batch index the buffer in group
  // order, so a switch between grouped and plain drawing rebuilds it even at the same version.
  if (slot->version != mm->version() || slot->grouped != grouped) {
    slot->version = mm->version();
    slot->grouped = grouped;
    std::vector<float> data;
    const int n = mm->visible_instance_count();
    data.reserve(size_t(n) * INSTANCE_FLOATS);
    // Opaque copies go in group order, so that the groups in view are runs of the buffer.
    for (int k = 0; k < n; ++k) {
      const size_t i = grouped ? size_t(mm->group_order()[size_t(k)]) : size_t(k);
      // Light list and material values are written as zeros to keep the 120 byte layout.
      // draw_batch() overrides them for the whole draw, so a change of material or lights does not
      // touch this buffer.
      put_instance(data, mm->transforms()[i], mm->colours()[i], 0, {});
    }
    glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    slot->count = n;
  }
  return slot.get();
}

// Drops GPU copies whose source object has died. render() calls it at the start of a frame, with
// the context current. The lookup functions also check owners, but they see just the addresses
// that are asked for again; without this pass the rest would pile up.
void gl_renderer::sweep() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second->owner.expired()) {
      glDeleteVertexArrays(1, &it->second->vao);
      glDeleteBuffers(1, &it->second->vbo);
      if (it->second->ibo) glDeleteBuffers(1, &it->second->ibo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second->owner.expired()) {
      glDeleteTextures(1, &it->second->id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = labels_.begin(); it != labels_.end();) {
    if (!it->second->label) {
      glDeleteTextures(1, &it->second->id);
      it = labels_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = atlas_.begin(); it != atlas_.end();) {
    if (!it->second.label) it = atlas_.erase(it);  // its space is reused when the atlas restarts
    else ++it;
  }
  for (auto it = multis_.begin(); it != multis_.end();) {
    if (!it->second->owner) {
      glDeleteBuffers(1, &it->second->vbo);
      it = multis_.erase(it);
    } else {
      ++it;
    }
  }
}

// ---------------------------------------------------------------------------------------------
void gl_renderer::upload_instances() {
  // Writes the copies of all listed batches into one array and notes in bytes where each batch
  // starts. It must run after fit_shadow(), which removes casters from the lists, and before any
  // draw that uses the offsets.
  instance_data_.clear();
  auto gather = [this](const std::vector<render_list::batch>& list, std::vector<size_t>& offs) {
    offs.clear();
    for (const auto& b : list) {
      offs.push_back(instance_data_.size() * sizeof(float));
      // A multi mesh has its own buffer, but an offset was pushed for it all the same, so that
      // offsets and batches keep the same index.
      if (b.multi) continue;
      const auto shared = material_values(b.mat.get());
      for (size_t i = 0; i < b.transforms.size(); ++i)
        put_instance(instance_data_, b.transforms[i], QVector4D(1, 1, 1, 1),
                     i < b.light_masks.size() ? b.light_masks[i] : 0,
                     i < b.materials.size() && b.materials[i] != b.mat.get()
                         ? material_values(b.materials[i])
                         : shared);
    }
  };
  gather(list_.opaque, opaque_offsets_);
  gather(list_.shadow_casters, shadow_offsets_);
  gather(list_.moving_shadow_casters, moving_shadow_offsets_);
  gather(list_.transparent_batches, transparent_offsets_);
  glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
  const size_t bytes = instance_data_.size() * sizeof(float);
  // Storage is given anew every frame even when it is large enough: the driver can then hand over
  // fresh memory instead of waiting for draws that still read the old contents. Growth at least
  // doubles the size, so a slowly growing scene does not reallocate at each step: from 1000 bytes,
  // a need of 1100 gives 2000.
  if (bytes > instance_capacity_) {
    instance_capacity_ = std::max(bytes, instance_capacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instance_capacity_), nullptr, GL_STREAM_DRAW);
  } else {
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instance_capacity_), nullptr, GL_STREAM_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), instance_data_.data());
}

// Points the instance inputs of the bound vertex array at a place in a buffer; off is in bytes.
// The vertex array must be bound before this call, as the pointers are stored in it.
void gl_renderer::bind_instances(unsigned buffer, size_t off) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const GLsizei stride = INSTANCE_FLOATS * sizeof(float);
  auto at = [off](size_t floats) { return reinterpret_cast<const void*>(off + floats * 4); };
  for (int c = 0; c < 4; ++c)
    glVertexAttribPointer(I_MODEL + c, 4, GL_FLOAT, GL_FALSE, stride, at(size_t(c) * 4));
  glVertexAttribPointer(I_COLOUR, 4, GL_FLOAT, GL_FALSE, stride, at(16));
  // The integer form of the call passes the 32 bits through untouched. The float form would
  // convert the packed list to a number and destroy it.
  glVertexAttribIPointer(I_LIGHTS, 1, GL_UNSIGNED_INT, stride, at(20));
  glVertexAttribPointer(I_ALBEDO, 4, GL_FLOAT, GL_FALSE, stride, at(21));
  glVertexAttribPointer(I_EMISSION, 4, GL_FLOAT, GL_FALSE, stride, at(25));
  glVertexAttribPointer(I_ROUGHNESS, 1, GL_FLOAT, GL_FALSE, stride, at(29));
}

void gl_renderer::upload_skins() {
  // Every bone palette of the frame goes into the buffer once, before any draw: rewriting one
  // buffer between draws that read it makes a software rasteriser finish each draw first. Parts
  // of one character (same skeleton, same pose) share a palette.
  constexpr size_t PALETTE_FLOATS = size_t(skeleton3d::MAX_BONES) * 16;
  skin_data_.clear();
  // Earlier palettes grouped by skeleton, so a pose is compared just with those of the same
  // skeleton. The stored pointers refer to the batches' own vectors, which is valid because the
  // lists do not change while this runs.
  std::unordered_map<const void*, std::vector<std::pair<const std::vector<QMatrix4x4>*, size_t>>> seen;
  auto place = [&](render_list::batch& b) {
    if (!b.skinned || b.skin.empty()) return;
    auto& palettes = seen[b.skinned->skeleton.data()];
    for (const auto& [palette, offset] : palettes)
      if (*palette == b.skin) {
        b.skin_offset = offset;
        return;
      }
    const size_t offset = skin_data_.size() * sizeof(float);
    // A full palette is reserved however few bones are in use, since draw_batch() binds a range of
    // that fixed size. With 128 bones, offsets go up in steps of 8192 bytes, which also meets the
    // alignment GL asks of uniform ranges. Bones past MAX_BONES are not copied.
    skin_data_.resize(skin_data_.size() + PALETTE_FLOATS, 0.0f);
    const size_t n = std::min(b.skin.size(), size_t(skeleton3d::MAX_BONES));
    for (size_t i = 0; i < n; ++i)
      std::copy(b.skin[i].constData(), b.skin[i].constData() + 16, &skin_data_[offset / 4 + i * 16]);
    palettes.push_back({&b.skin, offset});
    b.skin_offset = offset;
  };
  for (auto* list : {&list_.opaque, &list_.transparent_batches, &list_.shadow_casters,
                     &list_.moving_shadow_casters})
    for (render_list::batch& b : *list) place(b);
  if (skin_data_.empty()) return;
  glBindBuffer(GL_UNIFORM_BUFFER, bones_ubo_);
  glBufferData(GL_UNIFORM_BUFFER, GLsizeiptr(skin_data_.size() * sizeof(float)), skin_data_.data(),
               GL_STREAM_DRAW);
}

// Sets culling, depth and blending for the next draw completely, so nothing depends on what the
// previous material left behind.
void gl_renderer::set_material_state(const material& m, bool transparent) {
  if (m.cull == material::cull_mode::disabled) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(m.cull == material::cull_mode::back ? GL_BACK : GL_FRONT);
  }
  if (m.no_depth_test) glDisable(GL_DEPTH_TEST);
  else glEnable(GL_DEPTH_TEST);
  // Transparent surfaces do not write depth, whatever the material says; otherwise a near pane
  // would hide the ones drawn after it.
  glDepthMask(!transparent && m.depth_write ? GL_TRUE : GL_FALSE);
  if (!transparent) {
    glDisable(GL_BLEND);
    return;
  }
  glEnable(GL_BLEND);
  switch (m.blend) {
  case material::blend_mode::opaque:
    glDisable(GL_BLEND);
    break;
  case material::blend_mode::alpha:
    // Alpha is blended with a factor of its own, so the target collects coverage: half over half
    // gives 0.5 + 0.5 * 0.5 = 0.75. With SRC_ALPHA for both it would come to 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    break;
  case material::blend_mode::additive:
    glBlendFunc(GL_ONE, GL_ONE);
    break;
  case material::blend_mode::premultiplied:
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    break;
  }
}

// Binds the variant that fits the material and sets its uniforms. Triplanar counts only together
// with a texture, so an untextured material does not cost an extra program.
void gl_renderer::use_standard(const standard_material& m, bool skinned, const world3d& world) {
  const bool tex = m.albedo_texture && !m.albedo_texture->is_null();
  const int variant = (skinned ? VARIANT_SKINNED : 0) | (tex ? VARIANT_TEXTURED : 0) |
                      (tex && m.triplanar ? VARIANT_TRIPLANAR : 0) |
                      (m.vertex_colour ? VARIANT_VERTEX_COLOUR : 0) |
                      (m.unshaded ? VARIANT_UNSHADED : 0) | (savings_ ? VARIANT_SOFTWARE : 0);
  program* p = standard_program(variant);
  if (!p) p = skinned ? standard_skinned_ : standard_;
  // Values that hold for the whole frame are sent when the program changes, and those of the
  // material are sent for each batch. This relies on current_ being cleared at the start of a
  // frame and after other programs were bound; a stale value here would keep last frame's camera.
  if (current_ != p) {
    current_ = p;
    glUseProgram(p->id);
    glUniformMatrix4fv(p->loc(this, "u_view_projection"), 1, GL_FALSE, list_.view_projection.constData());
    glUniformMatrix4fv(p->loc(this, "u_light_matrix"), 1, GL_FALSE, light_matrix_.constData());
    // With this at 0 the shader leaves the shadow map unread. When it is on, points outside the
    // map's square or beyond its far end count as lit.
    glUniform1i(p->loc(this, "u_shadow_on"), shadow_ready_ ? 1 : 0);
    glUniform1f(p->loc(this, "u_shadow_bias"), list_.sun_shadow_bias);
    const QVector3D sd = -list_.sun_direction;
    glUniform3f(p->loc(this, "u_sun_direction"), sd.x(), sd.y(), sd.z());
    // Without a sun the colour is black, so the sun term adds nothing and the shader needs no
    // switch for it.
    const QVector3D sc = list_.has_sun ? list_.sun_colour : QVector3D();
    glUniform3f(p->loc(this, "u_sun_colour"), sc.x(), sc.y(), sc.z());
    const QVector3D amb = linear(world.env.ambient_colour) * world.env.ambient_energy;
    glUniform3f(p->loc(this, "u_ambient"), amb.x(), amb.y(), amb.z());
    const QVector3D cp = list_.camera_position;
    glUniform3f(p->loc(this, "u_camera_position"), cp.x(), cp.y(), cp.z());
    glUniform1i(p->loc(this, "u_tonemap"), world.env.tonemap == environment::tonemap_kind::filmic ? 1 : 0);
    glUniform1f(p->loc(this, "u_exposure"), world.env.exposure);
    glUniform1f(p->loc(this, "u_white"), world.env.tonemap_white);
    glUniform1i(p->loc(this, "u_output_linear"), linear_output_ ? 1 : 0);
    // Listed copies carry complete world matrices in i_model, hence the identity here.
    // draw_batch() replaces it for a multi mesh and puts it back afterwards.
    const QMatrix4x4 id;
    glUniformMatrix4fv(p->loc(this, "u_parent"), 1, GL_FALSE, id.constData());
    const QMatrix3x3 idn;
    glUniformMatrix3fv(p->loc(this, "u_parent_normal"), 1, GL_FALSE, idn.constData());
  }
  glUniform1i(p->loc(this, "u_receive_shadow"), m.receive_shadow ? 1 : 0);
  glUniform1f(p->loc(this, "u_uv_scale"), m.uv_scale);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, tex ? texture_for(m.albedo_texture) : white_texture_);
}

// Returns the program for a combination of VARIANT_ bits, compiled on first use. A failure is
// stored as null too, so it is reported once and not compiled again in each frame.
gl_renderer::program* gl_renderer::standard_program(int variant) {
  auto it = standard_variants_.find(variant);
  if (it != standard_variants_.end()) return it->second;
  QByteArray defs = "#version 330 core\n";
  if (variant & VARIANT_SKINNED) defs += "#define SKINNED 1\n";
  if (variant & VARIANT_TEXTURED) defs += "#define TEXTURED 1\n";
  if (variant & VARIANT_TRIPLANAR) defs += "#define TRIPLANAR 1\n";
  // Mesh uvs are carried to the fragment stage only when they are read; triplanar mapping takes
  // its coordinates from the world position. Variant 2 therefore gets TEXTURED and UVS, variant 6
  // gets TEXTURED and TRIPLANAR.
  if ((variant & VARIANT_TEXTURED) && !(variant & VARIANT_TRIPLANAR)) defs += "#define UVS 1\n";
  if (variant & VARIANT_VERTEX_COLOUR) defs += "#define VERTEX_COLOUR 1\n";
  if (variant & VARIANT_UNSHADED) defs += "#define UNSHADED 1\n";
  // Makes triplanar mapping skip planes of zero weight. The fetches then sit inside branches,
  // where implicit derivatives are undefined, so the shader takes dFdx and dFdy beforehand and
  // passes them to textureGrad.
  if (variant & VARIANT_SOFTWARE) defs += "#define SOFTWARE 1\n";
  program* p = compile(defs + COMMON_VS_INPUTS + STANDARD_VS, defs + STANDARD_FS,
                       "standard " + QByteArray::number(variant));
  standard_variants_[variant] = p;
  return p;
}

gl_renderer::program* gl_renderer::custom_program(const shader_material& m) {
  // The parameter declarations are part of the program's identity.
  QString decls;
  for (auto it = m.parameters.begin(); it != m.parameters.end(); ++it) {
    // Parameter names are pasted into shader source, so one that is not a plain identifier of up
    // to 64 characters is left out, as are names beginning with gl_, which GLSL reserves.
    static const QRegularExpression ident(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,63}$"));
    const QString type = glsl_type_of(it.value());
    if (type.isEmpty() || !ident.match(it.key()).hasMatch() || it.key().startsWith("gl_")) continue;
    decls += QStringLiteral("uniform %1 %2;\n").arg(type, it.key());
  }
  // Changing a parameter's value keeps the key and reuses the program. Adding a parameter, or
  // giving it a value of another type, changes the declarations and leads to a new compile.
  const auto key = std::make_pair(m.code_version(), decls);
  auto it = custom_.find(key);
  if (it != custom_.end()) return it->second;
  const QByteArray head = "#version 330 core\n";
  const QByteArray body_v = m.vertex_code().trimmed().isEmpty() ? QByteArray(CUSTOM_DEFAULT_VERTEX)
                                                                : m.vertex_code().toUtf8();
  const QByteArray vs = head + COMMON_VS_INPUTS + CUSTOM_VS_HEAD + decls.toUtf8() +
                        "void main() {\n" + body_v + "\n}\n";
  const QByteArray fs = head + CUSTOM_FS_HEAD + decls.toUtf8() + "void main() {\n" +
                        m.fragment_code().toUtf8() + "\n}\n";
  program* p = compile(vs, fs, "custom material");
  // A program that failed stays null (last_error() says why): its objects are not drawn.
  custom_[key] = p;
  return p;
}

// ---------------------------------------------------------------------------------------------
void gl_renderer::draw_batch(const render_list::batch& b, size_t instance_offset, bool shadow) {
  // Draws one batch with the program in current_, which the caller must have bound and set up.
  // instance_offset is the batch's place in instance_buffer_ and is not used for a multi mesh;
  // shadow affects the statistics alone.
  gpu_mesh* g = mesh_for(b);
  if (!g || g->count == 0) return;
  glBindVertexArray(g->vao);
  // Constants for inputs the mesh lacks. They belong to the context and not to the vertex array,
  // so they are set for each draw: normals point up, colour is white, and all weight lies on joint
  // 0.
  if (!g->has_normal) glVertexAttrib3f(A_NORMAL, 0, 1, 0);
  if (!g->has_uv) glVertexAttrib2f(A_UV, 0, 0);
  if (!g->has_colour) glVertexAttrib4f(A_COLOUR, 1, 1, 1, 1);
  if (!g->has_skin) {
    glVertexAttrib4f(A_JOINTS, 0, 0, 0, 0);
    glVertexAttrib4f(A_WEIGHTS, 1, 0, 0, 0);
  }
  int count = int(b.transforms.size());
  program* p = current_;
  gpu_multi* gm = nullptr;
  if (b.multi) {
    gm = multi_for(b.multi);
    count = gm->count;
    // Leaves before the material inputs are switched off below, because the early exit would skip
    // the code that switches them on again.
    if (count <= 0) return;
    bind_instances(gm->vbo, 0);
    // The copies' cached buffer holds no material values: give the whole draw its material's.
    const auto v = material_values(b.mat.get());
    // With its array disabled, an input takes the constant set by glVertexAttrib for all copies.
    // This is how one cached buffer can be drawn with whatever material the batch has.
    for (GLuint l : {GLuint(I_ALBEDO), GLuint(I_EMISSION), GLuint(I_ROUGHNESS)}) glDisableVertexAttribArray(l);
    glVertexAttrib4f(I_ALBEDO, v[0], v[1], v[2], v[3]);
    glVertexAttrib4f(I_EMISSION, v[4], v[5], v[6], v[7]);
    glVertexAttrib1f(I_ROUGHNESS, v[8]);
    // The copies are relative to the node, so moving the node changes this one matrix and leaves
    // the uploaded copies as they are. Normals use the inverse transpose, which stays right when
    // the node is scaled unevenly.
    glUniformMatrix4fv(p->loc(this, "u_parent"), 1, GL_FALSE, b.multi_world.constData());
    const QMatrix3x3 nm = b.multi_world.normalMatrix();
    glUniformMatrix3fv(p->loc(this, "u_parent_normal"), 1, GL_FALSE, nm.constData());
  } else {
    bind_instances(instance_buffer_, instance_offset);
  }
  if (b.skinned && !b.skin.empty())
    glBindBufferRange(GL_UNIFORM_BUFFER, BONES_BINDING, bones_ubo_, GLintptr(b.skin_offset),
                      GLsizeiptr(skeleton3d::MAX_BONES * 64));
  if (count <= 0) return;
  // The cached buffer of a multi mesh holds no light lists, so the batch's mask serves all copies;
  // skinned batches are handled the same way.
  const bool whole_draw = b.multi || b.skinned;
  const GLint source = p->loc(this, "u_light_source");
  // Depth, custom and unshaded programs do not have this uniform and report -1, so light lists are
  // skipped for them.
  if (source >= 0) {
    glUniform1i(source, whole_draw ? 1 : 0);
    if (whole_draw) glUniform1ui(p->loc(this, "u_lights"), light_list(b.mask));
  }
  auto draw = [&](int copies) {
    if (g->indexed) glDrawElementsInstanced(g->mode, g->count, GL_UNSIGNED_INT, nullptr, copies);
    else glDrawArraysInstanced(g->mode, 0, g->count, copies);
  };
  int draws = 1;
  if (gm && !b.multi_runs.empty()) {
    // The groups of copies in view: a run of the buffer each.
    count = 0;
    draws = 0;
    for (const auto& [first, n] : b.multi_runs) {
      if (first + n > gm->count) continue;  // (a stale list: never drawn past the buffer)
      // GL 3.3 has no draw call that starts at a later instance, so the pointers are moved
      // instead. A run beginning at copy 100 starts at 100 * 120 = 12000 bytes. Moving pointers
      // does not enable the material inputs that were switched off above.
      bind_instances(gm->vbo, size_t(first) * INSTANCE_FLOATS * sizeof(float));
      draw(n);
      count += n;
      ++draws;
    }
  } else {
    draw(count);
  }
  if (b.multi) {
    // The vertex array is shared with listed copies of the same mesh, which read these inputs from
    // the buffer. Left disabled, those copies would be drawn with this batch's material.
    for (GLuint l : {GLuint(I_ALBEDO), GLuint(I_EMISSION), GLuint(I_ROUGHNESS)}) glEnableVertexAttribArray(l);
    const QMatrix4x4 id;
    glUniformMatrix4fv(p->loc(this, "u_parent"), 1, GL_FALSE, id.constData());
    const QMatrix3x3 idn;
    glUniformMatrix3fv(p->loc(this, "u_parent_normal"), 1, GL_FALSE, idn.constData());
  }
  stats_.draw_calls += draws;
  if (shadow) ++stats_.shadow_draws;
  stats_.instances += count;
  if (g->mode == GL_TRIANGLES) stats_.triangles += (long long)(g->count / 3) * count;
}

// Creates the depth texture and framebuffer of a shadow map on first use; on later calls it gives
// the same texture a new size. False means that GL does not accept the framebuffer. It leaves
// m.fbo bound, so the caller has to bind its own target again.
bool gl_renderer::make_shadow_map(shadow_map& m, int size) {
  if (!m.texture) glGenTextures(1, &m.texture);
  glBindTexture(GL_TEXTURE_2D, m.texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Compare mode is what sampler2DShadow in the standard shader requires: a lookup returns how far
  // the reference depth passes the LEQUAL test, not a depth. The linear filter lets GL blend the
  // results of neighbouring texels.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  if (!m.fbo) glGenFramebuffers(1, &m.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m.texture, 0);
  // There is no colour attachment, so drawing and reading colour are turned off; GL 3.3 could
  // otherwise treat the framebuffer as incomplete.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// Chooses the region the shadow map covers, sets light_matrix_ and removes casters that cannot
// reach the region. Returns true when there is something left to draw. The matrix must be known
// before shadow_pass(), whose signatures and rectangles are computed from it.
bool gl_renderer::fit_shadow(const world3d& world, const QSize& size) {
  shadow_ready_ = false;
  if (!list_.sun_shadow || (list_.shadow_casters.empty() && list_.moving_shadow_casters.empty()))
    return false;
  const int want = std::clamp(world.env.shadow_map_size, 256, 8192);
  if (shadow_size_ != want) {
    if (!make_shadow_map(still_map_, want) || !make_shadow_map(full_map_, want)) {
      error_ += QStringLiteral("shadow framebuffer incomplete\n");
      shadow_size_ = 0;
      return false;
    }
    shadow_size_ = want;
    // New textures hold no shadows yet, so whatever is remembered about the old contents has to
    // go.
    shadow_signature_.clear();
    moving_signature_.clear();
    full_map_valid_ = false;
  }
  // Fit the map to a sphere around the part of the view within the shadow distance.
  const float dist = std::max(1.0f, std::min(world.env.shadow_distance, list_.far_plane));
  const float aspect = float(size.width()) / float(std::max(1, size.height()));
  float radius, centre_along;
  // A box around the view: half its depth is dist / 2, half its height h and half its width h *
  // aspect, and the radius is the distance from its centre to a corner.
  if (list_.orthographic) {
    centre_along = dist * 0.5f;
    const camera3d* cam = world.camera();
    const float h = cam ? cam->size * 0.5f : dist;
    radius = std::sqrt(centre_along * centre_along + h * h * (1 + aspect * aspect));
  } else {
    const camera3d* cam = world.camera();
    // Example with a square 60 degree view and 60 m: far_half2 is 3600 * (1/3 + 1/3) = 2400, the
    // centre lies (3600 + 2400) / 120 = 50 m ahead, and the radius is 50 m to the camera and to
    // the far corners alike. For very wide views the formula would pass dist, so the centre stops
    // there and the far corners decide the radius.
    const float t = std::tan(qDegreesToRadians(60.0f) * 0.5f);
    const QSizeF half = cam ? cam->half_angle_tangents(aspect) : QSizeF(t * aspect, t);
    const float far_half2 =
        dist * dist * float(half.width() * half.width() + half.height() * half.height());
    // Centre on the view axis equidistant from the camera and the far corners.
    centre_along = std::min(dist, (dist * dist + far_half2) / (2 * dist));
    radius = std::sqrt(std::max(centre_along * centre_along,
                                (dist - centre_along) * (dist - centre_along) + far_half2));
  }
  QVector3D centre = list_.camera_position + list_.camera_forward * centre_along;
  const QVector3D dir = list_.sun_direction.normalized();
  // Keep the fitted region while the camera moves a little, so an unchanged scene can reuse the
  // last shadow map (the margin keeps the view covered meanwhile).
  radius *= 1.15f;
  // The 50 m sphere of the example has grown to 57.5 m. With the radius unchanged, the centre may
  // drift 0.12 * 57.5 = 6.9 m before a new fit, which is less than the 7.5 m of margin. The
  // direction is compared exactly, so a sun that moves in each frame leads to a new fit and new
  // maps in each frame.
  if (std::fabs(radius - shadow_fit_radius_) < radius * 0.02f && dir == shadow_fit_dir_ &&
      (centre - shadow_fit_centre_).length() < radius * 0.12f) {
    centre = shadow_fit_centre_;
    radius = shadow_fit_radius_;
  } else {
    shadow_fit_centre_ = centre;
    shadow_fit_radius_ = radius;
    shadow_fit_dir_ = dir;
  }
  // lookAt needs an up vector that is not parallel to the view direction, and under an almost
  // vertical sun the y axis would be.
  const QVector3D up = std::fabs(dir.y()) > 0.99f ? QVector3D(0, 0, 1) : QVector3D(0, 1, 0);
  QMatrix4x4 light_view;
  // The view is placed at the world's origin and not at the centre, so light-space coordinates,
  // and with them the texel grid, do not move with the camera.
  light_view.lookAt(QVector3D(), dir, up);
  // Snap the centre to whole texels in light space so shadows do not shimmer as the camera moves.
  const float texel = 2 * radius / float(shadow_size_);
  // With a radius of 57.5 m and 2048 texels a texel is 115 / 2048 = 0.056 m wide. The centre moves
  // in whole steps of that size, so a resting edge falls on the same texels after each new fit.
  QVector3D lc = light_view.map(centre);
  lc.setX(std::floor(lc.x() / texel) * texel);
  lc.setY(std::floor(lc.y() / texel) * texel);
  // Reaches at least 100 m both ways along the light, so tall or distant casters between the sun
  // and the view still fall inside the depth range.
  const float depth_range = std::max(radius * 2.0f, 100.0f);
  QMatrix4x4 proj;
  proj.ortho(lc.x() - radius, lc.x() + radius, lc.y() - radius, lc.y() + radius,
             -lc.z() - depth_range, -lc.z() + depth_range);
  light_matrix_ = proj * light_view;

  // Keep the casters whose bounds reach the map's region (a column along the light).
  auto reaches = [&](const aabb& box) {
    // The part of the offset along the light is removed, because a caster throws its shadow into
    // the region from any height. Half the box diagonal stands for the caster's size, which may
    // keep one that just misses but does not drop one that reaches the column.
    const QVector3D off = box.center() - centre;
    const QVector3D side = off - QVector3D::dotProduct(off, dir) * dir;
    return side.length() - box.size().length() * 0.5f < radius;
  };
  auto keep_reaching = [&](std::vector<render_list::batch>& casters) {
    std::vector<render_list::batch> kept;
    for (auto& b : casters) {
      if (b.multi) {
        if (reaches(b.multi->local_bounds().transformed(b.multi_world))) kept.push_back(std::move(b));
        continue;
      }
      const aabb& local = b.skinned ? b.skinned->local_bounds() : b.mesh_data->bounds();
      std::vector<QMatrix4x4> in;
      for (const QMatrix4x4& t : b.transforms)
        if (reaches(local.transformed(t))) in.push_back(t);
      if (in.empty()) continue;
      b.transforms = std::move(in);
      // Masks are stored per copy and would no longer line up with the shortened list of
      // transforms. The depth programs do not read light lists.
      b.light_masks.clear();
      kept.push_back(std::move(b));
    }
    casters = std::move(kept);
  };
  keep_reaching(list_.shadow_casters);
  keep_reaching(list_.moving_shadow_casters);
  return !list_.shadow_casters.empty() || !list_.moving_shadow_casters.empty();
}

// A hash over what decides the shadow map's contents: the light matrix, and each caster's mesh,
// version, place and pose. shadow_pass() compares it with the last one and redraws when it
// differs, so a new property that changes a caster's shape has to be added here.
QByteArray gl_renderer::caster_signature(const std::vector<render_list::batch>& casters) const {
  QCryptographicHash h(QCryptographicHash::Md5);
  h.addData(QByteArrayView(reinterpret_cast<const char*>(light_matrix_.constData()), 64));
  for (const auto& b : casters) {
    const uint64_t ids[] = {uint64_t(reinterpret_cast<uintptr_t>(b.mesh_data)), b.mesh_data->version(),
                            b.multi ? b.multi->version() : 0};
    h.addData(QByteArrayView(reinterpret_cast<const char*>(ids), sizeof ids));
    if (b.multi) h.addData(QByteArrayView(reinterpret_cast<const char*>(b.multi_world.constData()), 64));
    for (const QMatrix4x4& m : b.transforms) h.addData(QByteArrayView(reinterpret_cast<const char*>(m.constData()), 64));
    for (const QMatrix4x4& m : b.skin) h.addData(QByteArrayView(reinterpret_cast<const char*>(m.constData()), 64));
  }
  return h.result();
}

// Joins overlapping rectangles until none intersect, so that shadow_pass() does not copy a texel
// twice. A joined rectangle may touch ones that were already checked, so the search starts over
// after each merge; it ends because each merge removes one entry. The result may cover texels that
// no input covered.
void gl_renderer::merge_rects(std::vector<QRect>& rects) {
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < rects.size() && !merged; ++i)
      for (size_t j = i + 1; j < rects.size(); ++j)
        if (rects[i].intersects(rects[j])) {
          rects[i] = rects[i].united(rects[j]);
          rects.erase(rects.begin() + long(j));
          merged = true;
          break;
        }
  }
}

std::vector<QRect> gl_renderer::light_rects(const std::vector<render_list::batch>& casters) const {
  // Each caster's bounds seen from the light, in shadow-map texels, with a texel to spare.
  std::vector<QRect> rects;
  const QRect map(0, 0, shadow_size_, shadow_size_);
  auto add = [&](const aabb& box) {
    // Skipped because an empty box has no usable corners and would give a meaningless rectangle.
    if (box.is_empty()) return;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int k = 0; k < 8; ++k) {
      const QVector3D p = light_matrix_.map(box.corner(k));
      x0 = std::min(x0, p.x());
      x1 = std::max(x1, p.x());
      y0 = std::min(y0, p.y());
      y1 = std::max(y1, p.y());
    }
    // Light space runs from -1 to 1 across the map. For 2048 texels, x from -0.5 to 0 becomes 512
    // to 1024, and with the spare texel 511 to 1025. Rounding goes outwards, and the cut with the
    // map keeps the copy inside the framebuffer.
    const float s = float(shadow_size_) * 0.5f;
    const int left = int(std::floor((x0 + 1.0f) * s)) - 1, top = int(std::floor((y0 + 1.0f) * s)) - 1;
    const int right = int(std::ceil((x1 + 1.0f) * s)) + 1, bottom = int(std::ceil((y1 + 1.0f) * s)) + 1;
    const QRect r = QRect(left, top, right - left, bottom - top).intersected(map);
    if (!r.isEmpty()) rects.push_back(r);
  };
  for (const auto& b : casters) {
    if (b.multi) {
      add(b.multi->local_bounds().transformed(b.multi_world));
      continue;
    }
    const aabb& local = b.skinned ? b.skinned->local_bounds() : b.mesh_data->bounds();
    for (const QMatrix4x4& t : b.transforms) add(local.transformed(t));
  }
  merge_rects(rects);
  return rects;
}

// Draws casters with the depth program that fits them. current_ is set because draw_batch() takes
// its uniforms from it. offsets must belong to the same list, index by index.
void gl_renderer::draw_casters(const std::vector<render_list::batch>& casters,
                               const std::vector<size_t>& offsets) {
  for (size_t i = 0; i < casters.size(); ++i) {
    const auto& b = casters[i];
    current_ = b.skinned ? depth_skinned_ : depth_;
    glUseProgram(current_->id);
    draw_batch(b, offsets[i], true);
  }
}

// Brings the shadow map up to date and picks the texture the standard shader reads: full_map_ when
// moving casters exist, otherwise still_map_. fit_shadow() and both uploads must have run for this
// frame.
void gl_renderer::shadow_pass() {
  shadow_ready_ = false;
  shadow_texture_ = 0;
  if (!list_.sun_shadow || shadow_size_ == 0 ||
      (list_.shadow_casters.empty() && list_.moving_shadow_casters.empty()))
    return;
  // The still casters' map is drawn again only when they or the map's region changed. The
  // moving ones are drawn every frame they change, into a copy of it.
  const QByteArray still = caster_signature(list_.shadow_casters);
  const bool still_changed = still != shadow_signature_;
  const bool moving = !list_.moving_shadow_casters.empty();
  const QByteArray moved = moving ? caster_signature(list_.moving_shadow_casters) : QByteArray();
  // Moving casters alone are drawn again at most every other frame (30 times a second at 60
  // frames): a walking figure's shadow trails it by one frame at most, and every second frame
  // has no shadow work at all.
  const bool moving_changed = moving && (still_changed || moved != moving_signature_);
  // With the still casters unchanged, a figure walking through frames 1, 2 and 3 is drawn in frame
  // 1, left as it is in frame 2, which clears the flag, and drawn again in frame 3. A new still
  // map or an invalid copy overrides the wait, since the old copy would no longer match
  // light_matrix_.
  const bool moving_due =
      moving_changed && (still_changed || !full_map_valid_ || !moving_drawn_last_frame_);
  if (!still_changed && !moving_due) {
    moving_drawn_last_frame_ = false;
    shadow_texture_ = moving ? full_map_.texture : still_map_.texture;
    shadow_ready_ = true;
    return;
  }
  moving_drawn_last_frame_ = moving;

  glViewport(0, 0, shadow_size_, shadow_size_);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // Still casters may be open or one-sided shapes, so both sides of their faces throw shadows.
  glDisable(GL_CULL_FACE);
  const QMatrix4x4 id;
  const QMatrix3x3 idn;
  // Set once for both programs, as draw_casters() switches between them from batch to batch and
  // uniforms stay with their program.
  for (program* p : {depth_, depth_skinned_}) {
    glUseProgram(p->id);
    glUniformMatrix4fv(p->loc(this, "u_light_matrix"), 1, GL_FALSE, light_matrix_.constData());
    glUniformMatrix4fv(p->loc(this, "u_parent"), 1, GL_FALSE, id.constData());
    glUniformMatrix3fv(p->loc(this, "u_parent_normal"), 1, GL_FALSE, idn.constData());
  }
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth slightly away from the light, more so on steep faces. Together with
  // the shader's normal bias this stops surfaces from shadowing themselves.
  glPolygonOffset(1.5f, 3.0f);
  if (still_changed) {
    shadow_signature_ = still;
    // The copy must be made again, whole, from the new map (also when the moving casters come
    // back only in a later frame).
    moving_signature_.clear();
    full_map_valid_ = false;
    glBindFramebuffer(GL_FRAMEBUFFER, still_map_.fbo);
    glClear(GL_DEPTH_BUFFER_BIT);
    draw_casters(list_.shadow_casters, shadow_offsets_);
    ++stats_.shadow_still_redraws;
  }
  if (moving) {
    moving_signature_ = moved;
    // The still map is copied under the moving casters: all of it after a new still map, else
    // only where they stood last time and where they stand now. Then they are drawn over it.
    const std::vector<QRect> now = light_rects(list_.moving_shadow_casters);
    std::vector<QRect> restore;
    if (still_changed || !full_map_valid_) {
      restore.push_back(QRect(0, 0, shadow_size_, shadow_size_));
    } else {
      // The old rectangles erase the shadows from the last drawing, and the new ones bring in
      // still depth where the casters are about to be drawn. Without the old ones, a walking
      // figure would leave a trail of shadows.
      restore = moving_rects_;
      restore.insert(restore.end(), now.begin(), now.end());
      merge_rects(restore);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, still_map_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, full_map_.fbo);
    for (const QRect& r : restore) {
      const int x1 = r.x() + r.width(), y1 = r.y() + r.height();
      glBlitFramebuffer(r.x(), r.y(), x1, y1, r.x(), r.y(), x1, y1, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
      stats_.shadow_copied_texels += r.width() * r.height();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, full_map_.fbo);
    // Characters are closed bodies: their faces turned away from the light hide behind their
    // own front, and leaving them out halves the work.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    draw_casters(list_.moving_shadow_casters, moving_shadow_offsets_);
    glDisable(GL_CULL_FACE);
    // Just the places drawn now are kept, not the wider area restored above: they are what the
    // next drawing has to erase.
    moving_rects_ = now;
    full_map_valid_ = true;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  // The depth programs were bound here, so the next standard material must bind its own and send
  // the frame's uniforms again.
  current_ = nullptr;
  shadow_texture_ = moving ? full_map_.texture : still_map_.texture;
  shadow_ready_ = true;
}

void gl_renderer::draw_sky(const world3d& world) {
  const environment& e = world.env;
  // Drawn after the opaque pass at the far plane: only uncovered pixels are shaded.
  glEnable(GL_DEPTH_TEST);
  // The sky lies at depth 1, equal to the cleared depth, and GL_LESS would reject it everywhere.
  // The test goes back to GL_LESS below, which the other draws count on.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(sky_->id);
  const QMatrix4x4 inv = list_.view_projection.inverted();
  glUniformMatrix4fv(sky_->loc(this, "u_inverse_view_projection"), 1, GL_FALSE, inv.constData());
  auto set3 = [this](const char* n, const QVector3D& v) { glUniform3f(sky_->loc(this, n), v.x(), v.y(), v.z()); };
  // The colours go in as sRGB values, since the shader mixes them in that form and converts the
  // result itself.
  set3("u_top", srgb(e.sky_top));
  set3("u_horizon", srgb(e.sky_horizon));
  set3("u_ground_horizon", srgb(e.ground_horizon));
  set3("u_bottom", srgb(e.ground_bottom));
  glUniform1f(sky_->loc(this, "u_curve"), e.sky_curve);
  set3("u_sun_direction", -list_.sun_direction);
  set3("u_sun_colour", QVector3D(1.0f, 0.95f, 0.85f));
  glUniform1i(sky_->loc(this, "u_sun_on"), e.sun_disc && list_.has_sun ? 1 : 0);
  glUniform1i(sky_->loc(this, "u_output_linear"), linear_output_ ? 1 : 0);
  glBindVertexArray(empty_vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthFunc(GL_LESS);
  ++stats_.draw_calls;
  current_ = nullptr;
}

// Finds room for an image in the atlas: images fill a shelf from left to right, and a new shelf
// starts under the tallest image of the last one. Nothing is given back singly; space returns when
// prepare_labels() starts the atlas again. False means the image does not fit in what is left, or
// is too large for the atlas altogether.
bool gl_renderer::atlas_place(const QSize& size, QRect& out) {
  constexpr int PAD = 4;  // keeps neighbours apart in the smaller mip levels
  const int w = size.width() + PAD, h = size.height() + PAD;
  if (w > ATLAS_SIZE || h > ATLAS_SIZE) return false;
  if (shelf_x_ + w > ATLAS_SIZE) {
    shelf_y_ += shelf_h_;
    shelf_x_ = 0;
    shelf_h_ = 0;
  }
  if (shelf_y_ + h > ATLAS_SIZE) return false;
  out = QRect(shelf_x_, shelf_y_, size.width(), size.height());
  shelf_x_ += w;
  shelf_h_ = std::max(shelf_h_, h);
  return true;
}

// Brings the images of this frame's labels into the atlas before any are drawn, because
// draw_labels() reads positions from atlas_. Labels whose version is already stored cost one
// lookup.
void gl_renderer::prepare_labels() {
  if (list_.labels.empty()) return;
  if (!atlas_texture_) {
    glGenTextures(1, &atlas_texture_);
    glBindTexture(GL_TEXTURE_2D, atlas_texture_);
    std::vector<uint32_t> clear(size_t(ATLAS_SIZE) * ATLAS_SIZE, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, ATLAS_SIZE, ATLAS_SIZE, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 clear.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Levels end at 4, where a texel covers 16 by 16 texels of the atlas; smaller levels would mix
    // more and more of the neighbouring labels into each other.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 4);
    atlas_dirty_ = true;
  }
  glBindTexture(GL_TEXTURE_2D, atlas_texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  for (int attempt = 0; attempt < 2; ++attempt) {
    bool full = false;
    for (const auto& item : list_.labels) {
      const label3d* l = item.label;
      atlas_entry& e = atlas_[l];
      // Either the entry is new or another label now lives at the address. Both start with an
      // empty rectangle, which fails the size test below and so leads to a new place.
      if (e.label.data() != l) e = atlas_entry{const_cast<label3d*>(l), 0, QRect(), false};
      if (e.version == l->version()) continue;
      const QImage& img = l->image();
      if (img.isNull()) {
        // The version is noted even for a null image, so it is not examined again until the label
        // changes, and draw_labels() skips the empty rectangle.
        e.version = l->version();
        e.rect = QRect();
        continue;
      }
      // An image that is no larger than its place is written over the old one, so a counter
      // changing its digits does not use up the atlas.
      if (e.rect.width() < img.width() || e.rect.height() < img.height() || e.oversize) {
        QRect r;
        if (!atlas_place(img.size(), r)) {
          if (img.width() + 4 > ATLAS_SIZE || img.height() + 4 > ATLAS_SIZE) {
            e.oversize = true;  // drawn from a texture of its own
            e.version = l->version();
            continue;
          }
          full = true;
          break;
        }
        e.rect = r;
        e.oversize = false;
      }
      // Clear the old contents around a smaller image, then write the new one.
      if (e.rect.size() != img.size()) {
        std::vector<uint32_t> zero(size_t(e.rect.width()) * e.rect.height(), 0);
        glTexSubImage2D(GL_TEXTURE_2D, 0, e.rect.x(), e.rect.y(), e.rect.width(), e.rect.height(),
                        GL_RGBA, GL_UNSIGNED_BYTE, zero.data());
      }
      glTexSubImage2D(GL_TEXTURE_2D, 0, e.rect.x(), e.rect.y(), img.width(), img.height(), GL_RGBA,
                      GL_UNSIGNED_BYTE, img.constBits());
      // The rectangle shrinks with the image because draw_labels() derives both the uv and the
      // quad's size from it. A label that later outgrows the smaller rectangle gets a new place.
      e.rect.setSize(img.size());
      e.version = l->version();
      atlas_dirty_ = true;
    }
    if (!full) break;
    // Full: start the atlas again with only the labels of this frame.
    atlas_.clear();
    shelf_x_ = shelf_y_ = shelf_h_ = 0;
  }
  if (atlas_dirty_) {
    // Mip levels are rebuilt once after all writes, not after each label, and frames without a
    // changed label skip the work.
    glGenerateMipmap(GL_TEXTURE_2D);
    atlas_dirty_ = false;
  }
}

// Draws count entries of list_.sorted from first on, each of which must be a label. size is the
// target in pixels, and dpr scales labels of fixed size.
void gl_renderer::draw_labels(size_t first, size_t count, float dpr, const QSize& size) {
  if (current_ != label_) {
    current_ = label_;
    glUseProgram(label_->id);
    glUniformMatrix4fv(label_->loc(this, "u_view_projection"), 1, GL_FALSE, list_.view_projection.constData());
    glUniform3f(label_->loc(this, "u_camera_right"), list_.camera_right.x(), list_.camera_right.y(), list_.camera_right.z());
    glUniform3f(label_->loc(this, "u_camera_up"), list_.camera_up.x(), list_.camera_up.y(), list_.camera_up.z());
    glUniform2f(label_->loc(this, "u_viewport_size"), float(size.width()), float(size.height()));
    glUniform1i(label_->loc(this, "u_output_linear"), linear_output_ ? 1 : 0);
  }
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The texels are premultiplied, so the source colour is added as it is; multiplying by alpha
  // again would darken the edges.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(label_vao_);
  // Runs of labels that share a texture and depth-test state go out as one instanced draw.
  struct run {
    GLuint texture;
    bool no_depth;
    std::vector<float> data;
  };
  std::vector<run> runs;
  for (size_t k = first; k < first + count; ++k) {
    const auto& item = list_.labels[size_t(list_.sorted[k].label_index)];
    const label3d* l = item.label;
    const auto it = atlas_.find(l);
    if (it == atlas_.end() || l->text().isEmpty()) continue;
    const atlas_entry& e = it->second;
    GLuint tex = atlas_texture_;
    QSize img = e.rect.size();
    QRectF uv(double(e.rect.x()) / ATLAS_SIZE, double(e.rect.y()) / ATLAS_SIZE,
              double(e.rect.width()) / ATLAS_SIZE, double(e.rect.height()) / ATLAS_SIZE);
    // An oversized label brings its own texture and uses the whole of it. label_texture() may bind
    // and upload while the runs are being collected, which does no harm because each run binds its
    // texture just before drawing.
    if (e.oversize) {
      tex = label_texture(l);
      img = labels_[l]->size;
      uv = QRectF(0, 0, 1, 1);
    }
    if (img.isEmpty()) continue;
    int mode = 0;
    // In metres: an image of 200 by 50 pixels with a pixel_size of 0.01 gives a quad of 2 by 0.5.
    // Fixed-size labels replace this with pixels below.
    QVector2D quad(float(img.width()) * l->pixel_size, float(img.height()) * l->pixel_size);
    if (l->fixed_size) {
      mode = 1;
      quad = QVector2D(float(img.width()) * dpr, float(img.height()) * dpr);
    } else if (!l->billboard) {
      mode = 2;
    }
    // Only neighbours in the sorted order are joined, so labels that overlap are still blended in
    // that order. Labels that alternate between two textures cost one draw each.
    if (runs.empty() || runs.back().texture != tex || runs.back().no_depth != l->no_depth_test)
      runs.push_back({tex, l->no_depth_test, {}});
    std::vector<float>& d = runs.back().data;
    d.insert(d.end(), item.world.constData(), item.world.constData() + 16);
    d.insert(d.end(), {quad.x(), quad.y(), float(mode), l->anchor_bottom ? 0.5f : 0.0f,
                       float(uv.left()), float(uv.top()),
                       float(uv.right()), float(uv.bottom())});
  }
  constexpr int FLOATS = 24;
  for (const run& r : runs) {
    glBindBuffer(GL_ARRAY_BUFFER, label_instance_buffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(r.data.size() * sizeof(float)), r.data.data(),
                 GL_STREAM_DRAW);
    const GLsizei stride = FLOATS * sizeof(float);
    // One label is 24 floats, 96 bytes: the matrix at byte 0, size, mode and lift at 64, the uv
    // rectangle at 80. The numbers must agree with the inserts above and the locations in
    // LABEL_VS.
    for (int c = 0; c < 4; ++c)
      glVertexAttribPointer(1 + c, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(size_t(c) * 16));
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(64));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(80));
    if (r.no_depth) glDisable(GL_DEPTH_TEST);
    else glEnable(GL_DEPTH_TEST);
    glBindTexture(GL_TEXTURE_2D, r.texture);
    const GLsizei n = GLsizei(r.data.size() / FLOATS);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, n);
    ++stats_.draw_calls;
    stats_.instances += n;
  }
}

// Draws one frame of the world into target_fbo. low_fbo may be 0, and low-resolution materials are
// then drawn with the rest. With env.tonemap_pass set the result is linear light and still needs
// tonemap().
void gl_renderer::render(const world3d& world, const QSize& pixel_size, unsigned target_fbo,
                         float device_pixel_ratio, unsigned low_fbo, const QSize& low_size) {
  if (!initialized_ || pixel_size.isEmpty()) return;
  stats_ = frame_stats();
  // Zero tells mark_pass() that there is no earlier mark, so the call below starts the clock and
  // adds nothing.
  pass_mark_ns_ = 0;
  double before_frame = 0;
  mark_pass(before_frame);  // (what came before the frame is not counted)
  frame_size_ = pixel_size;
  linear_output_ = world.env.tonemap_pass;
  sweep();
  list_.build(world, pixel_size, savings_);
  stats_.culled = list_.culled;
  stats_.occluded = list_.occluded;
  stats_.coarse = list_.coarse;
  stats_.point_lights = int(list_.point_lights.size());
  current_ = nullptr;
  // Comes before the uploads because it removes casters that are out of reach: the instance
  // offsets and bone palettes are built from the shortened lists.
  const bool shadows = list_.has_camera && fit_shadow(world, pixel_size);
  mark_pass(stats_.passes.list);
  upload_instances();
  upload_skins();

  // Lights uniform block (std140: vec4[8], vec4[8], ivec4). Per light the shader gets what it
  // needs per pixel: 1/range, and the blend from linear (attenuation 1) to squared (2) falloff.
  {
    std::vector<float> data(8 * 4 * 2 + 4, 0.0f);
    const int n = int(list_.point_lights.size());
    // The block and this array have room for eight lights, so the list must not hold more; the
    // 3-bit indices of light_list() set the same limit.
    for (int i = 0; i < n; ++i) {
      const auto& l = list_.point_lights[size_t(i)];
      float* a = &data[size_t(i) * 4];
      // The lower limit on the range avoids a division by zero. The shader multiplies the distance
      // by this value and drops the light once the product reaches 1.
      a[0] = l.position.x(); a[1] = l.position.y(); a[2] = l.position.z(); a[3] = 1.0f / std::max(l.range, 1e-4f);
      float* c = &data[32 + size_t(i) * 4];
      // Attenuation 1 gives 0 and a linear falloff, 2 gives 1 and a squared one, and higher values
      // count as 2. At half the range, attenuation 1 leaves 0.5 of the light, 1.5 leaves 0.5 - 0.5
      // * 0.25 = 0.375, and 2 leaves 0.25.
      c[0] = l.colour.x(); c[1] = l.colour.y(); c[2] = l.colour.z(); c[3] = std::clamp(std::max(0.01f, l.attenuation) - 1.0f, 0.0f, 1.0f);
    }
    int count = n;
    std::memcpy(&data[64], &count, sizeof count);
    glBindBuffer(GL_UNIFORM_BUFFER, lights_ubo_);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, GLsizeiptr(data.size() * sizeof(float)), data.data());
    glBindBufferBase(GL_UNIFORM_BUFFER, LIGHTS_BINDING, lights_ubo_);
  }

  mark_pass(stats_.passes.upload);
  if (shadows) shadow_pass();
  mark_pass(stats_.passes.shadow);

  glBindFramebuffer(GL_FRAMEBUFFER, target_fbo);
  glViewport(0, 0, pixel_size.width(), pixel_size.height());
  // Shader materials may size their points (gl_PointSize).
  glEnable(GL_PROGRAM_POINT_SIZE);
  const QColor bg = world.env.background_colour;
  const QVector3D clear = linear_output_ ? linear(bg) : srgb(bg);
  glClearColor(clear.x(), clear.y(), clear.z(), 1.0f);
  // glClear respects the depth mask and the scissor, so both have to be opened first; a mask left
  // off by an earlier draw would keep the old depth.
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  glClear(world.env.background == environment::background_kind::keep
              ? GLbitfield(GL_DEPTH_BUFFER_BIT)
              : GLbitfield(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
  // Low-resolution materials go to their own layer when there is one (else they are drawn like
  // the rest). The layer starts black every frame, with or without a camera.
  const bool split = low_fbo != 0 && !low_size.isEmpty();
  if (split) {
    glBindFramebuffer(GL_FRAMEBUFFER, low_fbo);
    glViewport(0, 0, low_size.width(), low_size.height());
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, target_fbo);
    glViewport(0, 0, pixel_size.width(), pixel_size.height());
  }
  // Without a camera there is nothing to project, but the target has been cleared and does not
  // show the previous frame.
  if (!list_.has_camera) return;

  glActiveTexture(GL_TEXTURE1);
  // Stays on unit 1 for the whole frame, where compile() pointed u_shadow_map. Material textures
  // use unit 0.
  glBindTexture(GL_TEXTURE_2D, shadow_ready_ ? shadow_texture_ : 0);
  glActiveTexture(GL_TEXTURE0);

  // Custom shaders receive this as u_viewport_size. It changes to low_size for the low-resolution
  // layer, so sizes worked out in pixels stay right there.
  QSize viewport = pixel_size;  // of the pass being drawn
  auto is_low = [](const render_list::batch& b) { return b.mat && b.mat->low_resolution; };
  auto draw_any = [&](const render_list::batch& b, size_t off, bool transparent) {
    if (auto* sm = dynamic_cast<const standard_material*>(b.mat.get())) {
      set_material_state(*sm, transparent);
      use_standard(*sm, b.skinned != nullptr, world);
      draw_batch(b, off, false);
    } else if (auto* cm = dynamic_cast<const shader_material*>(b.mat.get())) {
      program* p = custom_program(*cm);
      // The program failed to compile, so the batch is left out and the rest of the frame goes on.
      if (!p) return;
      set_material_state(*cm, transparent);
      current_ = p;
      glUseProgram(p->id);
      glUniformMatrix4fv(p->loc(this, "u_view"), 1, GL_FALSE, list_.view.constData());
      glUniformMatrix4fv(p->loc(this, "u_projection"), 1, GL_FALSE, list_.projection.constData());
      glUniformMatrix4fv(p->loc(this, "u_view_projection"), 1, GL_FALSE, list_.view_projection.constData());
      glUniform3f(p->loc(this, "u_camera_position"), list_.camera_position.x(), list_.camera_position.y(), list_.camera_position.z());
      glUniform3f(p->loc(this, "u_camera_right"), list_.camera_right.x(), list_.camera_right.y(), list_.camera_right.z());
      glUniform3f(p->loc(this, "u_camera_up"), list_.camera_up.x(), list_.camera_up.y(), list_.camera_up.z());
      glUniform1f(p->loc(this, "u_time"), float(world.time));
      glUniform2f(p->loc(this, "u_viewport_size"), float(viewport.width()), float(viewport.height()));
      const QMatrix4x4 id;
      glUniformMatrix4fv(p->loc(this, "u_parent"), 1, GL_FALSE, id.constData());
      const QMatrix3x3 idn;
      glUniformMatrix3fv(p->loc(this, "u_parent_normal"), 1, GL_FALSE, idn.constData());
      for (auto it = cm->parameters.begin(); it != cm->parameters.end(); ++it) {
        const QByteArray name = it.key().toUtf8();
        const GLint loc = p->loc(this, name.constData());
        // Parameters that were not declared, or that the shader does not use, have no location.
        if (loc < 0) continue;
        const QVariant& v = it.value();
        switch (v.typeId()) {
        case QMetaType::QVector2D: { const auto x = v.value<QVector2D>(); glUniform2f(loc, x.x(), x.y()); break; }
        case QMetaType::QVector3D: { const auto x = v.value<QVector3D>(); glUniform3f(loc, x.x(), x.y(), x.z()); break; }
        case QMetaType::QVector4D: { const auto x = v.value<QVector4D>(); glUniform4f(loc, x.x(), x.y(), x.z(), x.w()); break; }
        case QMetaType::QColor: { const QColor c = v.value<QColor>(); const QVector3D l = linear(c); glUniform4f(loc, l.x(), l.y(), l.z(), float(c.alphaF())); break; }
        // Numbers of every accepted type end up here and are sent as float, the type
        // glsl_type_of() declared for them.
        default: glUniform1f(loc, v.toFloat()); break;
        }
      }
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, texture_for(cm->texture));
      draw_batch(b, off, false);
      // Custom programs send all their uniforms for each batch, so nothing is gained by
      // remembering the last one.
      current_ = nullptr;
    }
  };

  // A software rasteriser bins a whole scene before its threads shade any of it: handing the
  // opaque draws over in pieces lets the shading of one piece overlap the binning of the next.
  long long unflushed = 0;
  GLuint samples_query = 0;
  // Counts the samples that pass the depth test in the opaque pass, so a pixel painted twice
  // counts twice. Reading the result below waits for the GPU, which is why it is tied to pass
  // timing.
  if (pass_timing_) {
    glGenQueries(1, &samples_query);
    glBeginQuery(GL_SAMPLES_PASSED, samples_query);
  }
  for (size_t i = 0; i < list_.opaque.size(); ++i) {
    const long long before = stats_.triangles;
    draw_any(list_.opaque[i], opaque_offsets_[i], false);
    // draw_batch() adds to the triangle count, so the difference is what this batch drew,
    // including copies of a multi mesh. Two batches of 5000 triangles reach 10000 and cause a
    // flush after the second.
    unflushed += stats_.triangles - before;
    if (savings_ && unflushed >= FLUSH_TRIANGLES) {
      glFlush();
      unflushed = 0;
    }
  }
  if (samples_query) {
    glEndQuery(GL_SAMPLES_PASSED);
    GLuint shaded = 0;
    glGetQueryObjectuiv(samples_query, GL_QUERY_RESULT, &shaded);
    glDeleteQueries(1, &samples_query);
    stats_.passes.opaque_samples = shaded;
  }
  mark_pass(stats_.passes.opaque);
  if (world.env.background == environment::background_kind::sky) draw_sky(world);
  mark_pass(stats_.passes.sky);
  // Has to come before the loop below, which looks labels up in the atlas while drawing them.
  prepare_labels();
  mark_pass(stats_.passes.labels);
  // Labels and transparent batches share one sorted list, so that they blend over each other in
  // its order. A stretch of consecutive labels goes to draw_labels() in one call.
  for (size_t k = 0; k < list_.sorted.size();) {
    const auto& item = list_.sorted[k];
    if (item.label_index >= 0) {
      size_t end = k;
      while (end < list_.sorted.size() && list_.sorted[end].label_index >= 0) ++end;
      mark_pass(stats_.passes.transparent);
      draw_labels(k, end - k, device_pixel_ratio, pixel_size);
      mark_pass(stats_.passes.labels);
      k = end;
    } else {
      const size_t i = size_t(item.batch_index);
      current_ = current_ == label_ ? nullptr : current_;
      if (!(split && is_low(list_.transparent_batches[i])))
        draw_any(list_.transparent_batches[i], transparent_offsets_[i], true);
      ++k;
    }
  }
  if (split) {
    // The low-resolution layer: additive light on black, added back by the tone-mapping pass.
    glBindFramebuffer(GL_FRAMEBUFFER, low_fbo);
    glViewport(0, 0, low_size.width(), low_size.height());
    viewport = low_size;
    // The standard program must bind again and resend its uniforms for the new pass.
    current_ = nullptr;
    for (const auto& item : list_.sorted) {
      if (item.label_index >= 0) continue;
      const size_t i = size_t(item.batch_index);
      if (is_low(list_.transparent_batches[i]))
        draw_any(list_.transparent_batches[i], transparent_offsets_[i], true);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target_fbo);
    glViewport(0, 0, pixel_size.width(), pixel_size.height());
  }
  mark_pass(stats_.passes.transparent);
  // Leaves depth writes and the depth test on, and blending, culling and programs off, so later GL
  // code does not inherit the last material's state.
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(0);
  current_ = nullptr;
}

// Adds the time since the last mark to slot, in milliseconds, and starts the next interval.
// glFinish makes the GPU complete its work first, so the time covers drawing and not just the
// handing over of commands; this slows the frame, so it happens only with pass_timing_ on.
void gl_renderer::mark_pass(double& slot) {
  if (!pass_timing_) return;
  glFinish();
  const long long now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
  if (pass_mark_ns_ != 0) slot += double(now - pass_mark_ns_) / 1e6;
  pass_mark_ns_ = now;
}

// Turns the linear picture into display colours in target_fbo. source_texture and low_texture must
// not be attached to that framebuffer, as GL does not define reading from a texture while drawing
// into it. low_texture may be 0.
void gl_renderer::tonemap(unsigned source_texture, const QSize& source_size, unsigned target_fbo,
                          const QSize& target_size, const environment& env,
                          unsigned low_texture) {
  if (!initialized_ || !tonemap_ || target_size.isEmpty()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, target_fbo);
  glViewport(0, 0, target_size.width(), target_size.height());
  // The triangle covers the target and replaces each pixel, so depth and blending would only get
  // in the way.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glUseProgram(tonemap_->id);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, source_texture);
  // Stretched outputs sample between texels.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glUniform1i(tonemap_->loc(this, "u_texture"), 0);
  // At equal sizes the shader fetches the texel under each pixel, which keeps the picture exact
  // and saves the filtering.
  glUniform1i(tonemap_->loc(this, "u_same_size"), source_size == target_size ? 1 : 0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, low_texture ? low_texture : black_texture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glUniform1i(tonemap_->loc(this, "u_low"), 1);
  glUniform1i(tonemap_->loc(this, "u_tonemap"), env.tonemap == environment::tonemap_kind::filmic ? 1 : 0);
  glUniform1f(tonemap_->loc(this, "u_exposure"), env.exposure);
  glUniform1f(tonemap_->loc(this, "u_white"), env.tonemap_white);
  glBindVertexArray(empty_vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  // Unbinds unit 1 and then unit 0, so that the next frame can draw into these textures without
  // their still being bound for reading.
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glUseProgram(0);
  current_ = nullptr;
  ++stats_.draw_calls;
}
