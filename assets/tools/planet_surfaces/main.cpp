// planet_surface_generator <output folder>
//
// Draws the solar-system exhibit's surface pictures: equirectangular maps coloured from seeded
// three-dimensional value noise sampled on the unit sphere (no seam, no pole pinch) through
// hand-picked colour ramps, plus simple seeded shapes (craters, caps, bands, storms). The same
// seeds always give the same pictures. Exit code 0 when every file was written.
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <vector>

#include "engine/core/seeded_random.h"

namespace {
// Twice as wide as high, because the map covers 360 by 180 degrees: a pixel then spans 360 / 512,
// about 0.7 degrees, in both directions.
constexpr int WIDTH = 512;
constexpr int HEIGHT = 256;
constexpr double PI = std::numbers::pi;

struct vec3 {
  double x, y, z;
};
vec3 operator+(vec3 a, vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
vec3 operator*(vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double dot(vec3 a, vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Integer lattice hash -> [0, 1).
double lattice(int32_t x, int32_t y, int32_t z, uint32_t seed) {
  // All the mixing is done on unsigned 32-bit values, where overflow wraps by definition, and
  // negative cell coordinates convert the same way. Any change to a constant or to the order of
  // these steps changes every picture.
  uint32_t h = seed * 0x9E3779B1u;
  h ^= uint32_t(x) * 0x85EBCA77u;
  h = (h << 13) | (h >> 19);
  h ^= uint32_t(y) * 0xC2B2AE3Du;
  h = (h << 11) | (h >> 21);
  h ^= uint32_t(z) * 0x27D4EB2Fu;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  // Keeps the low 24 bits and divides by 2 to the 24th, so the largest result is 16777215 /
  // 16777216, just under 1.
  return (h & 0xFFFFFFu) / double(0x1000000);
}

// Expects t in 0..1 and eases it: 0.25 becomes 0.15625, 0.5 stays 0.5. The slope is zero at both
// ends, so neighbouring noise cells meet without a crease.
double smooth(double t) { return t * t * (3.0 - 2.0 * t); }

double value_noise(vec3 p, uint32_t seed) {
  // Floor, not a plain cast, because half the sphere has negative coordinates: -0.3 gives cell -1
  // and fraction 0.7, while a cast would give cell 0 and fraction -0.3, outside the range smooth
  // expects.
  const double fx = std::floor(p.x), fy = std::floor(p.y), fz = std::floor(p.z);
  const int32_t ix = int32_t(fx), iy = int32_t(fy), iz = int32_t(fz);
  const double tx = smooth(p.x - fx), ty = smooth(p.y - fy), tz = smooth(p.z - fz);
  double c[2][2][2];
  for (int a = 0; a < 2; ++a)
    for (int b = 0; b < 2; ++b)
      for (int d = 0; d < 2; ++d) c[a][b][d] = lattice(ix + a, iy + b, iz + d, seed);
  auto lerp = [](double u, double v, double t) { return u + (v - u) * t; };
  const double x00 = lerp(c[0][0][0], c[1][0][0], tx), x10 = lerp(c[0][1][0], c[1][1][0], tx);
  const double x01 = lerp(c[0][0][1], c[1][0][1], tx), x11 = lerp(c[0][1][1], c[1][1][1], tx);
  return lerp(lerp(x00, x10, ty), lerp(x01, x11, ty), tz);
}

// Fractal sum of octaves, normalised to about [0, 1].
double fbm(vec3 p, double frequency, int octaves, uint32_t seed) {
  // Each octave has half the weight and twice the frequency of the one before, and its own seed so
  // the lattices do not repeat. Three octaves weigh 1 + 0.5 + 0.25 = 1.75, the divisor at the end.
  // At least one octave is needed, or that divisor is 0.
  double sum = 0, amplitude = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amplitude * value_noise(p * frequency, seed + uint32_t(o) * 101u);
    norm += amplitude;
    amplitude *= 0.5;
    frequency *= 2.0;
  }
  return sum / norm;
}

struct stop {
  double at;
  QColor colour;
};
// Needs a non-empty list in ascending order of at. Values outside the stops take the nearest end
// colour. In the moon's ramp, 0.45 lies halfway between 0.3 and 0.6, so red is (120 + 170) / 2 =
// 145.
QColor ramp(const std::vector<stop>& stops, double t) {
  t = std::clamp(t, 0.0, 1.0);
  if (t <= stops.front().at) return stops.front().colour;
  for (size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].at) {
      const double u = (t - stops[i - 1].at) / std::max(1e-9, stops[i].at - stops[i - 1].at);
      const QColor& a = stops[i - 1].colour;
      const QColor& b = stops[i].colour;
      return QColor(int(std::lround(a.red() + (b.red() - a.red()) * u)),
                    int(std::lround(a.green() + (b.green() - a.green()) * u)),
                    int(std::lround(a.blue() + (b.blue() - a.blue()) * u)));
    }
  }
  return stops.back().colour;
}

QColor shade(const QColor& c, double factor) {
  auto f = [&](int v) { return std::clamp(int(std::lround(v * factor)), 0, 255); };
  return QColor(f(c.red()), f(c.green()), f(c.blue()));
}
// The clamp lets callers pass a weight that overshoots, as the earth's cloud term does once cloud
// passes 0.8.
QColor mix(const QColor& a, const QColor& b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return QColor(int(std::lround(a.red() + (b.red() - a.red()) * t)),
                int(std::lround(a.green() + (b.green() - a.green()) * t)),
                int(std::lround(a.blue() + (b.blue() - a.blue()) * t)));
}

// A seeded crater field: centres on the sphere with angular radii.
struct crater {
  vec3 centre;
  double radius;  // radians
};
std::vector<crater> craters(uint64_t seed, int count, double min_r, double max_r) {
  seeded_random rng(seed);
  std::vector<crater> out;
  for (int i = 0; i < count; ++i) {
    // A uniform height plus a uniform angle spreads the centres evenly over the sphere's area; a
    // uniform latitude would crowd them at the poles. Each crater takes three draws in a fixed
    // order, so reordering them moves the whole field.
    const double z = rng.uniform_real(-1.0, 1.0);
    const double a = rng.uniform_real(0.0, 2 * PI);
    const double r = std::sqrt(1 - z * z);
    // Many small craters, few large ones.
    const double u = rng.uniform01();
    // The height goes into y, the polar axis that draw uses. Cubing u favours small radii: for
    // Mercury, u = 0.5 gives 0.02 + 0.2 × 0.125 = 0.045 radians.
    out.push_back({{r * std::cos(a), z, r * std::sin(a)}, min_r + (max_r - min_r) * u * u * u});
  }
  return out;
}
// Brightness factor of the crater field at p: dark floors, bright rims.
double crater_factor(const std::vector<crater>& field, vec3 p) {
  double f = 1.0;
  for (const crater& c : field) {
    // Angular distance in units of the crater's radius, so 1 is the rim. Rounding can push the dot
    // product of two unit vectors just past 1, where acos gives NaN, hence the clamp.
    const double d = std::acos(std::clamp(dot(p, c.centre), -1.0, 1.0)) / c.radius;
    if (d > 1.3) continue;
    // The floor rises from 0.82 at the centre to 0.905, the rim is 1.12, and the outer slope fades
    // from 1.06 to 1 at d = 1.3. The factors multiply, so overlapping craters compound.
    if (d < 0.85) f *= 0.82 + 0.1 * d;
    else if (d < 1.05) f *= 1.12;
    else f *= 1.0 + 0.06 * (1.3 - d) / 0.25;
  }
  return f;
}

using painter = std::function<QColor(vec3 p, double latitude)>;

QImage draw(const painter& paint) {
  QImage img(WIDTH, HEIGHT, QImage::Format_RGB32);
  for (int y = 0; y < HEIGHT; ++y) {
    // The half-pixel offset samples pixel centres: the top row lies at about 89.65 degrees, not on
    // the pole itself.
    const double lat = PI * (0.5 - (y + 0.5) / HEIGHT);
    for (int x = 0; x < WIDTH; ++x) {
      const double lon = 2 * PI * (x + 0.5) / WIDTH;
      const vec3 p{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
      img.setPixelColor(x, y, paint(p, lat));
    }
  }
  return img;
}

// Latitude bands bent by noise: the pattern of the giant planets.
painter banded(uint32_t seed, const std::vector<stop>& stops, double bands, double turbulence,
               double band_noise) {
  // Captures by value because the painter outlives this call: Saturn's and Uranus's are stored in
  // the list after the temporary stops are gone.
  return [=](vec3 p, double lat) {
    const double warp = fbm(p, 3.0, 4, seed) - 0.5;
    // Latitude spans PI, so the sine runs through bands / 2 cycles from pole to pole, 7 for
    // Jupiter's 14. The warp is within half a unit either way, so a turbulence of 2.2 shifts the
    // phase by at most 1.1 radians.
    const double s = std::sin(lat * bands + warp * turbulence) * 0.5 + 0.5;
    const double grain = fbm(p * 1.0 + vec3{0, 0, 0}, 9.0, 3, seed + 7u) - 0.5;
    return ramp(stops, s * (1 - band_noise) + (0.5 + grain) * band_noise);
  };
}

// Blends an oval storm of colour `c` centred at (lat0, lon0) into `base`.
QColor storm(const QColor& base, vec3 p, double lat0, double lon0, double width, double height,
             const QColor& c) {
  const double lat = std::asin(std::clamp(p.y, -1.0, 1.0));
  double lon = std::atan2(p.z, p.x);
  // Takes the short way round. For a storm at 2.4 and a point at -3.0 the difference is -5.4,
  // which wraps to about 0.88; without this the oval would be cut at the atan2 jump.
  double dl = lon - lon0;
  while (dl > PI) dl -= 2 * PI;
  while (dl < -PI) dl += 2 * PI;
  const double d = std::sqrt((dl / width) * (dl / width) + ((lat - lat0) / height) * ((lat - lat0) / height));
  if (d >= 1.0) return base;
  return mix(base, c, smooth(1.0 - d) * 0.9);
}

struct body {
  const char* file;
  painter paint;
};

std::vector<body> bodies() {
  std::vector<body> list;
  {
    // Built once and copied into the painter, which runs for each of the 131072 pixels.
    const auto field = craters(1101, 260, 0.02, 0.22);
    list.push_back({"mercury", [field](vec3 p, double) {
      const double n = fbm(p, 4.0, 6, 11);
      const QColor c = ramp({{0.2, QColor(70, 66, 62)}, {0.5, QColor(138, 130, 120)},
                             {0.8, QColor(190, 182, 170)}}, n);
      return shade(c, crater_factor(field, p));
    }});
  }
  list.push_back({"venus_atmosphere", [](vec3 p, double lat) {
    const double warp = fbm(p, 2.0, 4, 21);
    const vec3 q{p.x + warp * 0.8, p.y * 2.5, p.z + warp * 0.8};
    const double n = fbm(q, 2.5, 5, 22);
    const double band = std::sin(lat * 5 + warp * 4) * 0.08;
    return ramp({{0.25, QColor(176, 128, 62)}, {0.5, QColor(222, 182, 116)},
                 {0.75, QColor(240, 214, 160)}}, n + band);
  }});
  list.push_back({"earth_daymap", [](vec3 p, double lat) {
    const double land = fbm(p, 1.6, 7, 31);
    const double cloud = fbm({p.x * 1.0, p.y * 2.2, p.z * 1.0}, 3.0, 5, 33);
    const double alat = std::abs(lat);
    QColor c;
    if (land < 0.53) {
      c = ramp({{0.3, QColor(14, 40, 92)}, {0.53, QColor(38, 96, 160)}}, land);
    } else {
      const double dry = fbm(p, 5.0, 4, 32);
      c = ramp({{0.53, QColor(74, 120, 60)}, {0.62, QColor(98, 132, 70)},
                {0.7, QColor(150, 130, 90)}, {0.8, QColor(180, 170, 150)}},
               land + (dry - 0.5) * 0.12 + (alat < 0.45 ? 0.0 : 0.03));
    }
    // The ice edge lies near 1.2 radians, about 69 degrees, and the land noise makes it ragged.
    // Clouds are blended afterwards so that they also cover the ice.
    if (alat > 1.2 + (land - 0.5) * 0.3) c = QColor(236, 240, 245);
    if (cloud > 0.6) c = mix(c, QColor(245, 247, 250), (cloud - 0.6) / 0.2);
    return c;
  }});
  list.push_back({"mars", [](vec3 p, double lat) {
    const double n = fbm(p, 2.5, 7, 41);
    const double dark = fbm(p, 1.4, 4, 42);
    QColor c = ramp({{0.25, QColor(120, 52, 28)}, {0.5, QColor(184, 92, 52)},
                     {0.75, QColor(214, 140, 92)}}, n);
    if (dark > 0.58) c = shade(c, 1.0 - (dark - 0.58) * 1.4);
    if (std::abs(lat) > 1.33 + (n - 0.5) * 0.2) c = QColor(236, 228, 220);
    return c;
  }});
  list.push_back({"jupiter", [](vec3 p, double lat) {
    const QColor base = banded(51, {{0.0, QColor(150, 104, 70)}, {0.35, QColor(196, 160, 120)},
                                    {0.6, QColor(232, 214, 186)}, {1.0, QColor(214, 180, 140)}},
                               14, 2.2, 0.25)(p, lat);
    return storm(base, p, -0.38, 1.2, 0.32, 0.12, QColor(188, 96, 62));
  }});
  list.push_back({"saturn", banded(61, {{0.0, QColor(180, 150, 100)}, {0.5, QColor(220, 196, 146)},
                                        {1.0, QColor(236, 220, 180)}},
                                   11, 1.2, 0.2)});
  list.push_back({"uranus", banded(71, {{0.0, QColor(132, 196, 204)}, {1.0, QColor(164, 220, 226)}},
                                   6, 0.8, 0.15)});
  list.push_back({"neptune", [](vec3 p, double lat) {
    const QColor base = banded(81, {{0.0, QColor(44, 82, 178)}, {0.5, QColor(64, 110, 210)},
                                    {1.0, QColor(96, 142, 226)}},
                               8, 1.6, 0.25)(p, lat);
    return storm(base, p, -0.35, 2.4, 0.25, 0.1, QColor(28, 46, 120));
  }});
  {
    const auto field = craters(9101, 120, 0.02, 0.12);
    list.push_back({"pluto", [field](vec3 p, double) {
      const double n = fbm(p, 3.0, 6, 91);
      QColor c = ramp({{0.25, QColor(96, 70, 52)}, {0.5, QColor(170, 138, 110)},
                       {0.8, QColor(214, 196, 176)}}, n);
      // A bright nitrogen-ice-like plain on one side.
      const double plain = dot(p, vec3{0.3, 0.25, 0.92} * (1.0 / std::sqrt(0.09 + 0.0625 + 0.8464)));
      // The threshold is a cosine: 0.78 is a cap of about 39 degrees around the chosen direction,
      // its edge roughened by n. Craters are shaded last, so they show on the plain too.
      if (plain > 0.78 + (n - 0.5) * 0.2) c = mix(c, QColor(236, 228, 216), 0.85);
      return shade(c, crater_factor(field, p));
    }});
  }
  {
    const auto field = craters(1001, 320, 0.015, 0.2);
    list.push_back({"moon", [field](vec3 p, double) {
      const double n = fbm(p, 3.0, 6, 101);
      const double maria = fbm(p, 1.3, 4, 102);
      QColor c = ramp({{0.3, QColor(120, 118, 114)}, {0.6, QColor(170, 168, 162)},
                       {0.85, QColor(206, 204, 198)}}, n);
      // Fades in from 0.56 and reaches the full dark colour about 0.17 higher; 0.61 gives a weight
      // of 0.3.
      if (maria > 0.56) c = mix(c, QColor(82, 82, 84), std::min(1.0, (maria - 0.56) * 6));
      return shade(c, crater_factor(field, p));
    }});
  }
  return list;
}
}  // namespace

// Returns 2 for a wrong argument count and 1 when the folder or a picture cannot be written. It
// stops at the first failure, leaving the pictures already saved in place.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 2) {
    QTextStream(stderr) << "usage: planet_surface_generator <output folder>\n";
    return 2;
  }
  QDir out(args.at(1));
  if (!out.mkpath(".")) {
    QTextStream(stderr) << "cannot create " << args.at(1) << "\n";
    return 1;
  }
  for (const body& b : bodies()) {
    const QImage img = draw(b.paint);
    const QString file = out.filePath(QString::fromLatin1(b.file) + ".jpg");
    if (!img.save(file, "JPG", 90)) {
      QTextStream(stderr) << "cannot write " << file << "\n";
      return 1;
    }
  }
  return 0;
}
