/*
 * Checks that switches are recognised only when spelled exactly, that other words are kept, and
 * that the frame rate cap follows from the result.
 */
#include "engine/core/launch_options.h"

#include <gtest/gtest.h>

TEST(launch_options, switches_and_frame_cap) {
  const launch_options none = launch_options::parse({});
  EXPECT_FALSE(none.mobile_ui);
  EXPECT_FALSE(none.test_mode);
  EXPECT_EQ(none.frame_rate_cap(), 60);

  const launch_options both = launch_options::parse({"--test-mode", "level2", "--mobile-ui"});
  EXPECT_TRUE(both.mobile_ui);
  EXPECT_TRUE(both.test_mode);
  EXPECT_EQ(both.frame_rate_cap(), 30);
  EXPECT_EQ(both.other, QStringList{"level2"});

  // Only exact switches count.
  const launch_options near = launch_options::parse({"--mobile-ui=1", "-test-mode"});
  EXPECT_FALSE(near.mobile_ui);
  EXPECT_FALSE(near.test_mode);

  launch_options::set_current(both);
  EXPECT_TRUE(launch_options::current().test_mode);
  // The current options are shared by the whole process, so the defaults go back for later tests.
  launch_options::set_current(launch_options());
}
