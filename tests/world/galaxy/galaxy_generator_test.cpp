// The seven galaxies as data: seeds, recipes and their index ranges, the four fields and their
// counts.
#include <gtest/gtest.h>

#include <cmath>

#include "world/galaxy_flight.h"
#include "world/galaxy_generator.h"
#include "world/galaxy_studio.h"

namespace {

using gen = galaxy_generator;

// Compares without any tolerance: a repeated seed must give the same floats, not merely close
// ones. The arrays are compared in order, so the same stars in another order would count as a
// difference.
bool same_field(const gen::field& a, const gen::field& b) {
  return a.points == b.points && a.colors == b.colors && a.sizes == b.sizes &&
         a.softness == b.softness && a.intensity == b.intensity && a.visible == b.visible;
}

TEST(galaxy_generator, the_same_galaxy_comes_back_star_for_star) {
  const gen::galaxy first = gen::generate(2, false);
  const gen::galaxy again = gen::generate(2, false);
  for (int k = 0; k < gen::FIELD_COUNT; ++k) EXPECT_TRUE(same_field(first[k], again[k])) << k;
  EXPECT_EQ(gen::seed(0), 7492026u);
  // Each galaxy's seed lies 1009 above the one before: galaxy 6 gets 7492026 + 6054 = 7498080.
  EXPECT_EQ(gen::seed(6), 7492026u + 6 * 1009u);
}

TEST(galaxy_generator, galaxies_differ_in_seed_and_recipe) {
  const gen::galaxy milky = gen::generate(0, false);
  const gen::galaxy andromeda = gen::generate(1, false);
  EXPECT_NE(gen::seed(0), gen::seed(1));
  EXPECT_NE(milky[gen::STARS].points, andromeda[gen::STARS].points);
  // Even the sky, whose recipe is the same for every galaxy, differs by the seed.
  EXPECT_NE(milky[gen::SKY].points, andromeda[gen::SKY].points);
  // Covers the 21 pairs of different galaxies, using the smaller touch layout with its 9000 stars.
  for (int a = 0; a < gen::GALAXY_COUNT; ++a)
    for (int b = a + 1; b < gen::GALAXY_COUNT; ++b)
      EXPECT_NE(gen::generate(a, true)[gen::STARS].points, gen::generate(b, true)[gen::STARS].points)
          << a << " " << b;
}

TEST(galaxy_generator, recipe_ranges_round_their_shares) {
  // Each end is one past the last star of its range, and a range starts where the one before it
  // ends. In galaxy 0 stars 0 to 4509 are bulge and 4510 is the first of the bar. Equal ends mean
  // an empty range, so galaxy 1 has no bar, and 0 stands for a part the galaxy lacks.
  struct row {
    int galaxy;
    int count;
    int bulge_end, bar_end, disc_end, nucleus_end, companion_end;
  };
  const row rows[] = {
      // 0.295 × 22000 is 6489.999… in binary: rounded, not truncated.
      {0, 22000, 4510, 6490, 8492, 0, 0},
      {1, 22000, 6996, 6996, 8492, 0, 0},
      {4, 22000, 0, 0, 0, 2640, 0},
      {6, 22000, 0, 0, 0, 0, 1760},
      {0, 9000, 1845, 2655, 3474, 0, 0},
      {1, 9000, 2862, 2862, 3474, 0, 0},
      {4, 9000, 0, 0, 0, 1080, 0},
      {6, 9000, 0, 0, 0, 0, 720},
      {2, 22000, 0, 0, 0, 0, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(testing::Message() << "galaxy " << r.galaxy << ", " << r.count << " stars");
    const gen::star_ranges got = gen::ranges(r.galaxy, r.count);
    EXPECT_EQ(got.bulge_end, r.bulge_end);
    EXPECT_EQ(got.bar_end, r.bar_end);
    EXPECT_EQ(got.disc_end, r.disc_end);
    EXPECT_EQ(got.nucleus_end, r.nucleus_end);
    EXPECT_EQ(got.companion_end, r.companion_end);
  }
}

// Which recipe a spiral star came from, told by its tint.
enum class part { bulge, bar, disc, arm, unknown };
// Compares floats exactly, which works only while these numbers are the generator's own literals.
// The bulge test leaves out green and alpha, and the first arm tint leaves out alpha. A tint
// changed in the generator comes back as unknown, which no row expects.
part part_of(const QVector4D& c) {
  if (c.x() == 1.0f && c.z() == 0.47f) return part::bulge;
  if (c == QVector4D(1.0f, 0.78f, 0.5f, 0.7f)) return part::bar;
  if (c == QVector4D(0.85f, 0.78f, 0.69f, 0.5f)) return part::disc;
  if ((c.x() == 0.62f && c.y() == 0.76f && c.z() == 1.0f) || c == QVector4D(1.0f, 0.82f, 0.62f, 0.7f))
    return part::arm;
  return part::unknown;
}

TEST(galaxy_generator, spiral_stars_follow_their_index_ranges) {
  struct row {
    int galaxy;
    int index;
    part expected;
  };
  const row rows[] = {
      {0, 0, part::bulge},   {0, 4509, part::bulge}, {0, 4510, part::bar},   {0, 6489, part::bar},
      {0, 6490, part::disc}, {0, 8491, part::disc},  {0, 8492, part::arm},   {0, 21999, part::arm},
      {1, 0, part::bulge},   {1, 6995, part::bulge}, {1, 6996, part::disc},  {1, 8491, part::disc},
      {1, 8492, part::arm},  {1, 21999, part::arm},
  };
  // Generated once and shared, as the rows only read single stars from them.
  const gen::galaxy g0 = gen::generate(0, false);
  const gen::galaxy g1 = gen::generate(1, false);
  for (const row& r : rows) {
    SCOPED_TRACE(testing::Message() << "galaxy " << r.galaxy << " star " << r.index);
    const auto& stars = (r.galaxy == 0 ? g0 : g1)[gen::STARS];
    EXPECT_EQ(part_of(stars.colors[size_t(r.index)]), r.expected);
  }
  // The bar is long and thin along x, the disc round.
  double bar_x = 0, bar_z = 0;
  // These are the 1980 bar stars of galaxy 0, the same half-open range that the table of ranges
  // gives. The sums run over absolute values, since stars on opposite sides of the centre would
  // otherwise cancel out.
  for (int i = 4510; i < 6490; ++i) {
    bar_x += std::abs(g0[gen::STARS].points[size_t(i)].x());
    bar_z += std::abs(g0[gen::STARS].points[size_t(i)].z());
  }
  EXPECT_GT(bar_x, 4 * bar_z);
}

TEST(galaxy_generator, every_thirty_first_star_is_enlarged) {
  const gen::galaxy irregular = gen::generate(3, false);
  const gen::field& stars = irregular[gen::STARS];
  ASSERT_EQ(stars.sizes.size(), 22000u);
  int enlarged = 0;
  double enlarged_sum = 0, plain_sum = 0;
  for (size_t i = 0; i < stars.sizes.size(); ++i) {
    const float s = stars.sizes[i];
    // Index 0 counts too, and the last one enlarged is 709 × 31 = 21979, which makes 710.
    if (i % 31 == 0) {
      ++enlarged;
      enlarged_sum += s;
      // Plain sizes run from 0.1 up to 0.32, so enlarged ones run from 0.175 up to 0.56. The small
      // allowance covers float rounding at the lower end.
      EXPECT_GE(s, 0.1f * 1.75f - 1e-6f);
      EXPECT_LT(s, 0.32f * 1.75f);
    } else {
      plain_sum += s;
      EXPECT_GE(s, 0.1f);
      EXPECT_LT(s, 0.32f) << i;  // only the enlarged ones reach past 0.32
    }
  }
  EXPECT_EQ(enlarged, 710);
  // The sizes are random, so only the averages of the two groups show the factor of 1.75, and only
  // within a tolerance.
  const double ratio = (enlarged_sum / enlarged) / (plain_sum / (22000 - enlarged));
  EXPECT_NEAR(ratio, 1.75, 0.05);
}

TEST(galaxy_generator, fields_counts_and_what_is_hidden) {
  struct row {
    bool mobile;
    int stars, dust, sky;
  };
  for (const row r : {row{false, 22000, 950, 2200}, row{true, 9000, 300, 600}}) {
    for (int g = 0; g < gen::GALAXY_COUNT; ++g) {
      SCOPED_TRACE(testing::Message() << "galaxy " << g << (r.mobile ? " touch" : " desktop"));
      const gen::galaxy fields = gen::generate(g, r.mobile);
      EXPECT_EQ(fields[gen::STARS].points.size(), size_t(r.stars));
      EXPECT_EQ(fields[gen::DUST].points.size(), size_t(r.dust));
      EXPECT_EQ(fields[gen::GLOW].points.size(), 2u);
      EXPECT_EQ(fields[gen::SKY].points.size(), size_t(r.sky));
      for (const gen::field& f : fields) {
        EXPECT_EQ(f.colors.size(), f.points.size());
        EXPECT_EQ(f.sizes.size(), f.points.size());
      }
      // A hidden field is still filled: galaxy 2 has its full count of dust points above and only
      // the flag is off.
      EXPECT_EQ(fields[gen::DUST].visible, g != 2);
      EXPECT_EQ(fields[gen::GLOW].visible, g != 3);
      EXPECT_TRUE(fields[gen::STARS].visible && fields[gen::SKY].visible);
      // The core glow: a wide warm glow of size 100 for the elliptical galaxy.
      const gen::field& glow = fields[gen::GLOW];
      EXPECT_EQ(glow.sizes[0], g == 2 ? 100.0f : 48.0f);
      EXPECT_EQ(glow.colors[0], g == 2 ? QVector4D(1.0f, 0.77f, 0.51f, 0.2f)
                                       : QVector4D(1.0f, 0.68f, 0.3f, 0.13f));
      EXPECT_EQ(glow.softness, g == 2 ? 2.0f : 5.0f);
      EXPECT_EQ(glow.sizes[1], 18.0f);
      EXPECT_EQ(glow.points[0], QVector3D());
    }
  }
}

TEST(galaxy_generator, the_sky_stays_inside_the_far_plane_from_anywhere_in_flight) {
  const gen::galaxy starburst = gen::generate(5, false);
  const gen::field& sky = starburst[gen::SKY];
  // Starting values that the first point replaces: a length far above any in the sky, and zero.
  float nearest = 1e9f, farthest = 0;
  for (const QVector3D& p : sky.points) {
    nearest = std::min(nearest, p.length());
    farthest = std::max(farthest, p.length());
  }
  EXPECT_GE(nearest, 800.0f - 1e-3f);
  EXPECT_LE(farthest, 1400.0f + 1e-3f);
  // The camera can be 700 units from the centre on the side opposite a star, so the longest line
  // of sight is about 1400 + 700 = 2100 units.
  EXPECT_LT(farthest + galaxy_flight::FLIGHT_RADIUS, galaxy_studio::FAR_PLANE);
}

TEST(galaxy_generator, names_and_details_line_up) {
  ASSERT_EQ(gen::GALAXIES.size(), 7);
  ASSERT_EQ(gen::GALAXY_DETAILS.size(), 7);
  EXPECT_EQ(gen::GALAXIES.first(), "Milky Way-inspired");
  EXPECT_EQ(gen::GALAXIES.last(), "Whirlpool galaxy");
  for (const QString& d : gen::GALAXY_DETAILS) EXPECT_TRUE(d.contains(QStringLiteral(" \u00b7 ")));
  // Compares addresses: the studio must refer to the generator's own list, so the two can't drift
  // apart as a copy could.
  EXPECT_EQ(&galaxy_studio::GALAXIES, &gen::GALAXIES);
}

}  // namespace
