#pragma once
// environment: what surrounds a world: background (a colour or a procedural sky), ambient light,
// tone mapping, multisampling and the shadow settings. Colours are sRGB.
#include <QColor>
#include <QSize>
#include <algorithm>

class environment {
public:
  // keep: nothing is cleared but depth, so the world is drawn over what the target already
  // holds (an overlay world over another world's picture).
  enum class background_kind { colour, sky, keep };
  enum class tonemap_kind { linear, filmic };

  background_kind background = background_kind::colour;
  QColor background_colour{77, 77, 77};
  // Procedural sky: a gradient from the zenith to the horizon above, and from the horizon to the
  // ground colour below, with a sun disc toward the shadowed directional light.
  QColor sky_top{56, 110, 190};
  QColor sky_horizon{170, 196, 222};
  QColor ground_bottom{40, 36, 32};
  QColor ground_horizon{110, 110, 105};
  float sky_curve = 0.15f;
  bool sun_disc = true;

  QColor ambient_colour{255, 255, 255};
  float ambient_energy = 0.3f;

  tonemap_kind tonemap = tonemap_kind::linear;
  float exposure = 1.0f;
  float tonemap_white = 1.0f;  // filmic: the linear value mapped to white
  // Tone mapping as the last pass over the whole picture: the world is drawn in linear light
  // into a half-float target, then exposure, the tone curve and the sRGB encoding are applied
  // once (render_surface does this). Light that adds up (additive glow sprites, many
  // overlapping lights) then rolls off smoothly instead of clipping at white. In this mode
  // shader materials write linear light; standard materials, the background colour, the sky and
  // labels are converted for it, so they pass through the tone curve too. Off: each draw writes
  // display colours itself.
  bool tonemap_pass = false;
  // With the pass: the low-resolution layer of materials marked `low_resolution` is this many
  // times smaller along each side (1 to 8).
  int low_resolution_divisor = 2;
  // The size of that layer for a picture of `size` (each side divided, rounded up).
  QSize low_resolution_size(const QSize& size) const {
    const int divisor = std::clamp(low_resolution_divisor, 1, 8);
    return QSize((size.width() + divisor - 1) / divisor, (size.height() + divisor - 1) / divisor);
  }

  int msaa_samples = 0;        // 0, 2, 4 or 8 (clamped to what the GL offers)

  bool shadows_enabled = true;     // off: no shadow pass at all (touch layout)
  float shadow_distance = 60.0f;   // metres from the camera covered by the shadow map
  int shadow_map_size = 2048;      // pixels per side
  // Casters under a node marked moving_shadow_caster (characters) throw shadows only within this
  // many metres of the camera: further away their shadows are a few pixels, redrawn each frame.
  float moving_shadow_distance = 40.0f;
};
