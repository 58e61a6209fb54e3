#pragma once
// texture: an image the renderer uploads lazily (again after set_image bumps the version).
// Images are kept as QImage; the renderer converts to RGBA8888 itself. Colour textures are
// treated as sRGB. Row 0 of the image is the top: uv (0, 0) is the image's top-left corner.
#include <QColor>
#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class texture {
public:
  texture() = default;
  explicit texture(const QImage& image) { set_image(image); }

  const QImage& image() const { return image_; }
  void set_image(const QImage& image);
  uint64_t version() const { return version_; }
  bool is_null() const { return image_.isNull(); }

  bool repeat = true;    // wrap (else clamp to edge)
  bool filter = true;    // linear filtering with mipmaps (else nearest)

  // Loads an image file; null texture when the file cannot be decoded.
  static std::shared_ptr<texture> from_file(const QString& path);

  // A seamless (tiling) value-noise image of size x size pixels coloured through a ramp of
  // (offset 0..1, colour) stops sorted by offset. `period` is the number of noise cells across,
  // `octaves` sums finer layers at half amplitude each. The same seed gives the same image.
  struct ramp_stop {
    float offset;
    QColor colour;
  };
  static QImage seamless_noise(int size, int period, int octaves, uint32_t seed,
                               const std::vector<ramp_stop>& ramp);

private:
  QImage image_;
  uint64_t version_ = 0;
};

using texture_ptr = std::shared_ptr<texture>;
