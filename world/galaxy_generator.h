#pragma once
// galaxy_generator: the seven galaxies of the galaxy studio as plain point data.
//
// Every galaxy is four point fields drawn from one seeded generator (seed SEED_BASE +
// SEED_STEP × index), in this order: stars, dust clouds, the core glow and the background sky.
// The same index always gives the same fields, star for star, on every machine (engine/core's
// seeded_random gives identical uniform and normal draws everywhere). Nothing here needs a
// display: the studio turns each field into one multi-instance sprite mesh (make_field), the
// tests and the benchmark read the data directly.
//
//   auto fields = galaxy_generator::generate(2, /*mobile=*/false);
//   fields[galaxy_generator::STARS].points.size();   // 22000
//
// Lengths are display units: the galaxies are artistic illustrations, not scaled models.
#include <QString>
#include <QStringList>
#include <QVector3D>
#include <QVector4D>
#include <array>
#include <vector>

class galaxy_generator {
 public:
  // Index = galaxy index 0..6; other parts look galaxies up by name in GALAXIES.
  static const QStringList GALAXIES;
  // One line per galaxy (its caption and the observation model's description); the separator
  // is a middle dot with a blank on each side.
  static const QStringList GALAXY_DETAILS;
  static constexpr int GALAXY_COUNT = 7;

  // Points per generation: desktop, and the touch layout (mobile).
  static constexpr int STAR_COUNT = 22000;
  static constexpr int DUST_COUNT = 950;
  static constexpr int GLOW_COUNT = 2;
  static constexpr int SKY_COUNT = 2200;
  static constexpr int MOBILE_STAR_COUNT = 9000;
  static constexpr int MOBILE_DUST_COUNT = 300;
  static constexpr int MOBILE_SKY_COUNT = 600;

  static constexpr quint64 SEED_BASE = 7492026;
  static constexpr quint64 SEED_STEP = 1009;
  // Every star whose index is a multiple of this is drawn larger, by ENLARGED_FACTOR.
  static constexpr int ENLARGED_EVERY = 31;
  static constexpr double ENLARGED_FACTOR = 1.75;
  // The sky shell: no sky point is nearer than SKY_NEAR or farther than SKY_FAR.
  static constexpr double SKY_NEAR = 800.0;
  static constexpr double SKY_FAR = 1400.0;

  // The fields in creation order.
  enum field_index { STARS = 0, DUST = 1, GLOW = 2, SKY = 3, FIELD_COUNT = 4 };

  // One field: parallel lists of positions, colours (r, g, b, alpha, each 0..1) and sizes, with
  // the two values of its sprite material and whether it is shown.
  struct field {
    QString name;
    std::vector<QVector3D> points;
    std::vector<QVector4D> colors;
    std::vector<float> sizes;
    float softness = 6.0f;
    float intensity = 1.0f;
    bool visible = true;
  };
  using galaxy = std::array<field, FIELD_COUNT>;

  // The index ranges of the star recipes, for `count` stars (shares of the count are rounded to
  // the nearest whole number, halves away from zero). Ends are exclusive.
  struct star_ranges {
    int bulge_end = 0;  // galaxies 0 and 1: the bulge is 0 .. bulge_end - 1
    int bar_end = 0;    // galaxy 0: the bar is bulge_end .. bar_end - 1 (else bulge_end)
    int disc_end = 0;   // galaxies 0 and 1: the disc ends here and the arms begin
    int nucleus_end = 0;    // galaxy 4: the ring's nucleus
    int companion_end = 0;  // galaxy 6: the small companion galaxy
  };
  static star_ranges ranges(int galaxy_index, int count);

  // The seed of a galaxy.
  static quint64 seed(int galaxy_index) { return SEED_BASE + SEED_STEP * quint64(galaxy_index); }
  // Counts for a layout.
  static int star_count(bool mobile) { return mobile ? MOBILE_STAR_COUNT : STAR_COUNT; }
  static int dust_count(bool mobile) { return mobile ? MOBILE_DUST_COUNT : DUST_COUNT; }
  static int sky_count(bool mobile) { return mobile ? MOBILE_SKY_COUNT : SKY_COUNT; }

  // The four fields of galaxy `galaxy_index` (clamped to 0..6).
  static galaxy generate(int galaxy_index, bool mobile);

  // share × count rounded to the nearest whole number, halves away from zero.
  static int share(double fraction, int count);
};
