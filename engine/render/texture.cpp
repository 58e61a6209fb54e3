/*
 * Holds versioned images and generates tiling noise pictures. The noise sums several grids of
 * random values, each finer and fainter than the last, scales the sum back to 0..1 and looks it up
 * in a colour ramp. Versions come from one atomic counter, so two textures never get the same
 * non-zero number.
 */
#include "engine/render/texture.h"

#include <QRandomGenerator>
#include <algorithm>
#include <atomic>
#include <cmath>

namespace {
std::atomic<uint64_t> next_texture_version{1};
}

void texture::set_image(const QImage& image) {
  image_ = image;
  version_ = ++next_texture_version;
}

std::shared_ptr<texture> texture::from_file(const QString& path) {
  QImage img(path);
  auto t = std::make_shared<texture>();
  // On a failed load the texture is still returned, non-null but with a null image and version 0;
  // callers check is_null().
  if (!img.isNull()) t->set_image(img);
  return t;
}

QImage texture::seamless_noise(int size, int period, int octaves, uint32_t seed,
                               const std::vector<ramp_stop>& ramp) {
  size = std::clamp(size, 1, 4096);
  period = std::clamp(period, 1, size);
  octaves = std::clamp(octaves, 1, 8);
  QRandomGenerator rng(seed);
  // One lattice per octave; lattice indices wrap so the image tiles.
  std::vector<std::vector<float>> lattices;
  for (int o = 0; o < octaves; ++o) {
    // Each octave doubles the cells across: period 4 gives 4, 8, 16 and so on.
    const int n = period << o;
    std::vector<float> l(size_t(n) * n);
    // Values are drawn in a fixed order from the seeded generator, which is what makes a seed
    // repeatable.
    for (float& v : l) v = float(rng.generateDouble());
    lattices.push_back(std::move(l));
  }
  auto smooth = [](float t) { return t * t * (3 - 2 * t); };
  std::vector<ramp_stop> stops = ramp;
  std::sort(stops.begin(), stops.end(),
            [](const ramp_stop& a, const ramp_stop& b) { return a.offset < b.offset; });
  if (stops.empty()) stops = {{0, Qt::black}, {1, Qt::white}};
  QImage img(size, size, QImage::Format_RGBA8888);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float value = 0, amp = 1, total = 0;
      for (int o = 0; o < octaves; ++o) {
        const int n = period << o;
        const float fx = float(x) * n / size, fy = float(y) * n / size;
        // The right and lower neighbours wrap to cell 0 at the edge, so the last column blends
        // towards the first and no seam shows.
        const int x0 = int(fx) % n, y0 = int(fy) % n, x1 = (x0 + 1) % n, y1 = (y0 + 1) % n;
        const float tx = smooth(fx - std::floor(fx)), ty = smooth(fy - std::floor(fy));
        const auto& l = lattices[o];
        const float a = l[y0 * n + x0] + (l[y0 * n + x1] - l[y0 * n + x0]) * tx;
        const float b = l[y1 * n + x0] + (l[y1 * n + x1] - l[y1 * n + x0]) * tx;
        value += (a + (b - a) * ty) * amp;
        total += amp;
        amp *= 0.5f;
      }
      // Dividing by the summed weights keeps the value in 0..1; three octaves weigh 1 + 0.5 + 0.25
      // = 1.75.
      value /= total;
      QColor c = stops.front().colour;
      for (size_t i = 1; i < stops.size(); ++i) {
        // The first stop at or above the value ends the segment. A value below the first stop
        // clamps to t = 0 and takes that stop's colour; one above the last keeps the last colour.
        if (value <= stops[i].offset) {
          // The floor avoids a division by zero when two stops share an offset.
          const float span = std::max(1e-6f, stops[i].offset - stops[i - 1].offset);
          const float t = std::clamp((value - stops[i - 1].offset) / span, 0.0f, 1.0f);
          const QColor& p = stops[i - 1].colour;
          const QColor& q = stops[i].colour;
          c = QColor::fromRgbF(p.redF() + (q.redF() - p.redF()) * t,
                               p.greenF() + (q.greenF() - p.greenF()) * t,
                               p.blueF() + (q.blueF() - p.blueF()) * t,
                               p.alphaF() + (q.alphaF() - p.alphaF()) * t);
          break;
        }
        c = stops[i].colour;
      }
      img.setPixelColor(x, y, c);
    }
  return img;
}
