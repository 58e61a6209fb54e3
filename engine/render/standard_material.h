#pragma once
// standard_material: a lit surface. Colours are given as QColor in sRGB (like any colour
// picker); the renderer lights in linear space and tone maps at the end.
#include <QColor>

#include "engine/render/material.h"
#include "engine/render/texture.h"

class standard_material : public material {
public:
  standard_material() = default;
  explicit standard_material(const QColor& albedo_colour) : albedo(albedo_colour) {
    if (albedo_colour.alphaF() < 1.0f) transparent = true;
  }

  QColor albedo{255, 255, 255};
  texture_ptr albedo_texture;      // multiplied with albedo
  float metallic = 0.0f;           // 0..1
  float roughness = 1.0f;          // 0..1
  QColor emission{0, 0, 0};
  float emission_energy = 1.0f;
  bool unshaded = false;           // albedo only, no lights or shadows
  bool vertex_colour = false;      // multiply albedo by the mesh's vertex colours
  // Triplanar mapping: the texture is projected along the three world axes (blended by normal),
  // uv_scale texture repeats per metre. Useful for generated terrain without uvs.
  bool triplanar = false;
  float uv_scale = 1.0f;
  bool receive_shadow = true;

  static std::shared_ptr<standard_material> make(const QColor& albedo, float metallic = 0,
                                                 float roughness = 1) {
    auto m = std::make_shared<standard_material>(albedo);
    m->metallic = metallic;
    m->roughness = roughness;
    return m;
  }
};
