// Stair recovery: the footprint, the surface line and the embed depth decide; the lift resets
// vertical speed and interpolation only.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/physics/kinematic_body.h"
#include "world/stair_safety.h"

// One row of the table: a body position and the height it should be lifted to.
struct stair_case {
  const char* label;
  QVector3D at;
  float lifted_to;  // NaN: left alone
};

class StairSafetyRule : public testing::TestWithParam<stair_case> {};

TEST_P(StairSafetyRule, LiftsOnlyEmbeddedBodies) {
  const stair_case& c = GetParam();
  const auto h = stair_safety::recovery_height(c.at);
  // NaN compares unequal even to itself, so the marker has to be tested with isnan.
  if (std::isnan(c.lifted_to)) {
    EXPECT_FALSE(h.has_value()) << c.label;
  } else {
    // Stops the row here, since reading an empty optional below would be undefined.
    ASSERT_TRUE(h.has_value()) << c.label;
    EXPECT_NEAR(*h, c.lifted_to, 1e-4) << c.label;
  }
}

// Serves twice: as the marker for an untouched body and, in the last row, as a height that is not
// finite.
constexpr float LEFT = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Table, StairSafetyRule,
    testing::Values(stair_case{"embedded mid ramp", {12.75f, 1.0f, 14.0f}, 3.94f},
                    stair_case{"on the surface", {12.75f, 3.9f, 14.0f}, LEFT},
                    stair_case{"just inside the embed depth", {12.75f, 3.6f, 14.0f}, LEFT},
                    stair_case{"below the ground", {12.75f, -0.6f, 14.0f}, LEFT},
                    stair_case{"at the ground limit", {12.75f, -0.5f, 14.0f}, 3.94f},
                    stair_case{"top edge", {11.38f, 0.0f, 10.0f}, 5.29f},
                    stair_case{"far edge", {14.12f, 0.0f, 10.0f}, 5.29f},
                    stair_case{"beside the ramp", {11.37f, 1.0f, 14.0f}, LEFT},
                    stair_case{"past the top", {12.75f, 1.0f, 9.99f}, LEFT},
                    stair_case{"foot of the ramp", {12.75f, -0.5f, 26.0f}, LEFT},
                    stair_case{"not finite", {12.75f, LEFT, 14.0f}, LEFT}),
    [](const testing::TestParamInfo<stair_case>& row) {
      // GoogleTest accepts only letters, digits and underscores here, so labels must stay distinct
      // after the replacement.
      std::string s = row.param.label;
      for (char& ch : s)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return s;
    });

TEST(StairSafety, RecoverKeepsHorizontalSpeedAndResetsInterpolation) {
  kinematic_body body;
  body.set_position({12.75f, 0.5f, 14.0f});
  // Leaves the previous position at 0.5, so the check at fraction 0 passes only if recovery also
  // moves the start of the interpolation.
  body.store_previous_transform();
  body.set_position({12.75f, 1.0f, 14.0f});
  body.set_velocity({1.0f, -7.0f, 2.0f});
  ASSERT_TRUE(stair_safety::recover_embedded(body));
  EXPECT_NEAR(body.position().y(), 3.94f, 1e-4);
  EXPECT_EQ(body.velocity(), QVector3D(1.0f, 0.0f, 2.0f));
  EXPECT_EQ(body.interpolated_position(0.0f), body.position());

  // A fresh falling speed shows that a refused recovery leaves velocity alone as well.
  body.set_velocity({0, -3, 0});
  EXPECT_FALSE(stair_safety::recover_embedded(body));  // now on the surface: left alone
  EXPECT_EQ(body.velocity(), QVector3D(0, -3, 0));
}
