/*
 * Fills the star, dust, glow and sky lists of one galaxy from a single seeded random generator.
 * The work runs through generate, which asks ranges for index limits, has make_star place and tint
 * one star per index, and stores each point through add so that the parallel lists stay equally
 * long. The fields share the one generator, so a value depends on the number and order of the
 * draws before it: inserting, dropping or swapping a draw changes what follows. A star's index,
 * not a draw, decides which recipe, arm or cluster it belongs to.
 */
#include "world/galaxy_generator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/seeded_random.h"

// The position is the galaxy's index. The switch in make_star and the index tests in ranges and
// generate rely on it, as does GALAXY_DETAILS, so entries can't be reordered here alone.
const QStringList galaxy_generator::GALAXIES = {
    QStringLiteral("Milky Way-inspired"), QStringLiteral("Andromeda-inspired"),
    QStringLiteral("Elliptical galaxy"),  QStringLiteral("Irregular galaxy"),
    QStringLiteral("Ring galaxy"),        QStringLiteral("Starburst galaxy"),
    QStringLiteral("Whirlpool galaxy"),
};

const QStringList galaxy_generator::GALAXY_DETAILS = {
    QStringLiteral("Barred spiral \u00b7 warm central bar and four blue spiral arms"),
    QStringLiteral("Spiral \u00b7 larger central bulge and two sweeping arms"),
    QStringLiteral("Elliptical \u00b7 smooth golden stellar cloud without spiral arms"),
    QStringLiteral("Irregular \u00b7 asymmetric groups of stars and colorful nebulosity"),
    QStringLiteral("Ring \u00b7 a bright stellar ring shaped by a close encounter"),
    QStringLiteral("Starburst \u00b7 a compact, energetic core with brilliant young stars"),
    QStringLiteral("Whirlpool \u00b7 a grand-design spiral with a small companion galaxy"),
};

namespace {

constexpr double TAU = 6.283185307179586;
constexpr double PI = 3.141592653589793;

// Shares of the star count per recipe.
constexpr double BULGE_SHARE = 0.205;
constexpr double LARGE_BULGE_SHARE = 0.318;  // galaxy 1
// These shares are cumulative ends, not widths. The bar ends at 0.295 of the stars but starts
// after the bulge's 0.205, so it holds 9 % of them; the plain disc runs on from there to 0.386.
constexpr double BAR_SHARE = 0.295;          // galaxy 0
constexpr double DISC_SHARE = 0.386;
constexpr double NUCLEUS_SHARE = 0.12;       // galaxy 4
constexpr double COMPANION_SHARE = 0.08;     // galaxy 6

// The irregular galaxy's five cluster centres.
constexpr double CLUSTERS[5][3] = {
    {-28, 1, -17}, {19, 7, 12}, {4, -5, -8}, {-14, 3, 25}, {39, -2, -20}};

struct star {
  double x = 0, y = 0, z = 0;
  QVector4D tint;
};

// The generator is named `g` everywhere below; each statement takes one draw, so the order of
// the statements is the order of the draws.
double n(seeded_random& g, double mean, double deviation) { return g.normal(mean, deviation); }

// Places one star of galaxy 0 or 1. The tests run bulge, disc, arms and rely on bulge_end <=
// bar_end <= disc_end. With 22000 stars in galaxy 0, star 4509 is the last of the bulge, 4510 the
// first of the bar, 6490 the first of the plain disc and 8492 the first in an arm.
void spiral_star(seeded_random& g, star& s, int i, int galaxy_index,
                 const galaxy_generator::star_ranges& r) {
  if (i < r.bulge_end) {
    s.x = n(g, 0, 6);
    s.y = n(g, 0, 2.7);
    s.z = n(g, 0, 6);
    // Two draws need two statements: C++ doesn't fix the order in which the arguments of one call
    // are evaluated, so drawing both inside the QVector4D call could swap them between compilers.
    const double green = g.uniform_real(0.65, 0.9);
    const double alpha = g.uniform_real(0.4, 0.95);
    s.tint = QVector4D(1.0f, float(green), 0.47f, float(alpha));
    return;
  }
  if (i < r.disc_end) {
    // The square root spreads the stars evenly over the disc's area; a plain uniform radius would
    // crowd them at the centre. A draw of 0.5 gives a radius of about 56.6, which encloses half
    // the area.
    const double radius = std::sqrt(g.uniform01()) * 80.0;
    const double angle = g.uniform01() * TAU;
    s.x = std::cos(angle) * radius;
    s.y = n(g, 0, 1.4);
    s.z = std::sin(angle) * radius;
    s.tint = QVector4D(0.85f, 0.78f, 0.69f, 0.5f);
    if (galaxy_index == 0 && i < r.bar_end) {
      // The bar replaces the disc position, drawn after the disc's own draws.
      s.x = n(g, 0, 13);
      s.y = n(g, 0, 1.2);
      s.z = n(g, 0, 2.5);
      s.tint = QVector4D(1.0f, 0.78f, 0.5f, 0.7f);
    }
    return;
  }
  const int arms = galaxy_index == 1 ? 2 : 4;
  // The added 3 keeps the radius above zero, which the logarithm below needs.
  const double radius = std::pow(g.uniform01(), 0.65) * 78.0 + 3.0;
  // A logarithmic spiral: the angle is 0 at radius 4 and about 1.8 radians at radius 8. The index
  // deals the stars out to the arms in turn, so with four arms star 8493 gets remainder 1 and a
  // quarter turn. The normal draw gives the arm its width.
  const double angle = std::log(radius / 4.0) * 2.6 + (i % arms) * TAU / arms + n(g, 0, 0.2);
  s.x = std::cos(angle) * radius;
  s.y = n(g, 0, 0.6 + 0.012 * radius);
  s.z = std::sin(angle) * radius;
  // About 70 % of the arm stars turn blue. That branch takes one more draw, for its alpha, so the
  // number of draws differs from star to star but repeats exactly for the same seed.
  if (g.uniform01() > 0.3)
    s.tint = QVector4D(0.62f, 0.76f, 1.0f, float(g.uniform_real(0.35, 0.95)));
  else
    s.tint = QVector4D(1.0f, 0.82f, 0.62f, 0.7f);
}

star make_star(seeded_random& g, int i, int galaxy_index,
               const galaxy_generator::star_ranges& r) {
  star s;
  switch (galaxy_index) {
    case 0:
    case 1:
      spiral_star(g, s, i, galaxy_index, r);
      break;
    case 2: {
      s.x = n(g, 0, 24);
      s.y = n(g, 0, 13);
      s.z = n(g, 0, 18);
      const double green = g.uniform_real(0.65, 0.9);
      const double alpha = g.uniform_real(0.3, 0.8);
      s.tint = QVector4D(1.0f, float(green), 0.5f, float(alpha));
      break;
    }
    case 3: {
      // Clusters repeat every 5 stars and warm tints every 3. As 3 and 5 share no factor, each
      // cluster gets both tints: in cluster 0, stars 0 and 15 are warm while 5 and 10 are blue.
      const double* c = CLUSTERS[i % 5];
      s.x = c[0] + n(g, 0, 12);
      s.y = c[1] + n(g, 0, 5);
      s.z = c[2] + n(g, 0, 13);
      s.tint = i % 3 == 0 ? QVector4D(1.0f, 0.68f, 0.55f, 0.6f) : QVector4D(0.61f, 0.79f, 1.0f, 0.7f);
      break;
    }
    case 4: {
      const double angle = g.uniform01() * TAU;
      const double radius = n(g, 48, 4);
      s.x = std::cos(angle) * radius;
      s.y = n(g, 0, 1.8);
      s.z = std::sin(angle) * radius;
      // Nucleus stars take their ring draws first and then three more that replace the position.
      if (i < r.nucleus_end) {
        s.x = n(g, 0, 7);
        s.y = n(g, 0, 2.8);
        s.z = n(g, 0, 7);
      }
      // Drawn even for the warm stars that don't use it, so the choice of tint has no effect on
      // the draw sequence.
      const double alpha = g.uniform_real(0.45, 0.95);
      s.tint = i % 4 == 0 ? QVector4D(1.0f, 0.7f, 0.38f, 0.82f)
                          : QVector4D(0.55f, 0.79f, 1.0f, float(alpha));
      break;
    }
    case 5: {
      // An exponent above 1 pulls stars inwards: a draw of 0.5 gives a radius of about 12 out of
      // 42, which makes the core dense.
      const double radius = std::pow(g.uniform01(), 1.8) * 42.0;
      const double angle = g.uniform01() * TAU;
      s.x = std::cos(angle) * radius;
      s.y = n(g, 0, 2.4 + 0.04 * radius);
      s.z = std::sin(angle) * radius;
      const double alpha = g.uniform_real(0.5, 1.0);
      s.tint = i % 3 == 0 ? QVector4D(1.0f, 0.56f, 0.32f, 0.9f)
                          : QVector4D(0.7f, 0.86f, 1.0f, float(alpha));
      break;
    }
    // The index was clamped in generate, so 6 is the one value left for this branch.
    default: {  // 6: whirlpool
      const double radius = std::pow(g.uniform01(), 0.62) * 72.0 + 2.0;
      const double angle = std::log(radius / 4.0) * 3.1 + (i % 2) * PI + n(g, 0, 0.16);
      s.x = std::cos(angle) * radius;
      s.y = n(g, 0, 0.7 + 0.01 * radius);
      s.z = std::sin(angle) * radius;
      if (i < r.companion_end) {
        s.x = 58.0 + n(g, 0, 8);
        s.y = n(g, 0, 2.5);
        s.z = -20.0 + n(g, 0, 8);
      }
      const double alpha = g.uniform_real(0.45, 0.95);
      s.tint = i % 5 == 0 ? QVector4D(1.0f, 0.76f, 0.52f, 0.82f)
                          : QVector4D(0.56f, 0.78f, 1.0f, float(alpha));
      break;
    }
  }
  return s;
}

void reserve(galaxy_generator::field& f, int count) {
  f.points.reserve(size_t(count));
  f.colors.reserve(size_t(count));
  f.sizes.reserve(size_t(count));
}

// Appends to the three lists together, which keeps entry i of each describing the same point.
// Doubles are narrowed to float here and not earlier.
void add(galaxy_generator::field& f, double x, double y, double z, const QVector4D& colour,
         double size) {
  f.points.emplace_back(float(x), float(y), float(z));
  f.colors.push_back(colour);
  f.sizes.push_back(float(size));
}

}  // namespace

int galaxy_generator::share(double fraction, int count) {
  // Rounds instead of truncating, because a product that should be whole may land just below it in
  // binary and a cast would then lose a star.
  return int(std::lround(fraction * count));
}

// Ranges that don't belong to the galaxy stay 0, so a test such as i < nucleus_end is false for
// every star. For 22000 stars, galaxy 4 gets nucleus_end 2640 and galaxy 6 gets companion_end
// 1760.
galaxy_generator::star_ranges galaxy_generator::ranges(int galaxy_index, int count) {
  star_ranges r;
  if (galaxy_index == 0 || galaxy_index == 1) {
    r.bulge_end = share(galaxy_index == 1 ? LARGE_BULGE_SHARE : BULGE_SHARE, count);
    r.bar_end = galaxy_index == 0 ? share(BAR_SHARE, count) : r.bulge_end;
    r.disc_end = share(DISC_SHARE, count);
  }
  if (galaxy_index == 4) r.nucleus_end = share(NUCLEUS_SHARE, count);
  if (galaxy_index == 6) r.companion_end = share(COMPANION_SHARE, count);
  return r;
}

galaxy_generator::galaxy galaxy_generator::generate(int galaxy_index, bool mobile) {
  // Must come before the seed and the recipe tests, so that they agree on the galaxy: index 9
  // gives galaxy 6 throughout, and a negative index gives galaxy 0.
  galaxy_index = std::clamp(galaxy_index, 0, GALAXY_COUNT - 1);
  seeded_random g(seed(galaxy_index));
  galaxy out;

  // Stars.
  field& stars = out[STARS];
  stars.name = QStringLiteral("Stars");
  stars.softness = 4.5f;
  stars.intensity = 1.9f;
  const int star_total = star_count(mobile);
  const star_ranges r = ranges(galaxy_index, star_total);
  reserve(stars, star_total);
  for (int i = 0; i < star_total; ++i) {
    const star s = make_star(g, i, galaxy_index, r);
    double size = g.uniform_real(0.1, 0.32);
    // Indices 0, 31, 62 and so on: 710 of 22000 stars, with sizes from 0.175 to 0.56.
    if (i % ENLARGED_EVERY == 0) size *= ENLARGED_FACTOR;
    add(stars, s.x, s.y, s.z, s.tint, size);
  }

  // Dust clouds: the spiral draws are always taken, then some galaxies move the cloud.
  field& dust = out[DUST];
  dust.name = QStringLiteral("Dust");
  dust.softness = 2.3f;
  dust.intensity = 0.42f;
  // The elliptical galaxy's dust is hidden but still filled, so its lists have the usual length.
  dust.visible = galaxy_index != 2;
  const int dust_total = dust_count(mobile);
  const int dust_arms = (galaxy_index == 1 || galaxy_index == 6) ? 2 : 4;
  reserve(dust, dust_total);
  for (int i = 0; i < dust_total; ++i) {
    const double radius = g.uniform_real(3.0, 77.0);
    const double angle =
        std::log(radius / 4.0) * 2.6 + (i % dust_arms) * TAU / dust_arms + n(g, 0, 0.15);
    double x = std::cos(angle) * radius;
    double y = n(g, 0, 0.65);
    double z = std::sin(angle) * radius;
    if (galaxy_index == 3) {
      x = n(g, -6, 27);
      y = n(g, 0, 4);
      z = n(g, 0, 23);
    } else if (galaxy_index == 4) {
      // Keeps the drawn angle but drops the drawn radius for 48, the mean radius of the ring
      // stars, so the dust lies along the ring.
      x = std::cos(angle) * 48.0;
      y = n(g, 0, 1.2);
      z = std::sin(angle) * 48.0;
    } else if (galaxy_index == 5) {
      x = n(g, 0, 24);
      y = n(g, 0, 3);
      z = n(g, 0, 24);
    }
    const QVector4D colour = i % 7 == 0 ? QVector4D(0.55f, 0.22f, 0.35f, 0.075f)
                                        : QVector4D(0.28f, 0.38f, 0.6f, 0.055f);
    add(dust, x, y, z, colour, g.uniform_real(4.0, 11.0));
  }

  // Core glow: two sprites at the centre, no draws.
  field& glow = out[GLOW];
  glow.name = QStringLiteral("CoreGlow");
  glow.softness = galaxy_index == 2 ? 2.0f : 5.0f;
  glow.intensity = 1.0f;
  glow.visible = galaxy_index != 3;
  if (galaxy_index == 2)
    add(glow, 0, 0, 0, QVector4D(1.0f, 0.77f, 0.51f, 0.2f), 100.0);
  else
    add(glow, 0, 0, 0, QVector4D(1.0f, 0.68f, 0.3f, 0.13f), 48.0);
  add(glow, 0, 0, 0, QVector4D(1.0f, 0.89f, 0.7f, 0.22f), 18.0);

  // Background sky: a shell of faint points far outside the flight radius.
  field& sky = out[SKY];
  sky.name = QStringLiteral("Sky");
  sky.softness = 10.0f;
  sky.intensity = 1.7f;
  const int sky_total = sky_count(mobile);
  reserve(sky, sky_total);
  for (int i = 0; i < sky_total; ++i) {
    // Three equal normal draws, scaled to length 1, give directions spread evenly over the sphere.
    // Uniform draws would crowd the points towards the corners of a cube.
    double dx = n(g, 0, 1);
    double dy = n(g, 0, 1);
    double dz = n(g, 0, 1);
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (length > 0.0) {
      dx /= length, dy /= length, dz /= length;
    } else {
      dx = 0.0, dy = 1.0, dz = 0.0;  // a zero draw: any direction will do
    }
    const double distance = g.uniform_real(SKY_NEAR, SKY_FAR);
    const double alpha = g.uniform_real(0.35, 0.85);
    add(sky, dx * distance, dy * distance, dz * distance,
        QVector4D(0.78f, 0.86f, 1.0f, float(alpha)), g.uniform_real(0.7, 2.8));
  }
  return out;
}
