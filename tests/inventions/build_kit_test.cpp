// The 3D build screen's toys without a window: the pieces and their ids, the start places, the
// snapping rule, clamps and completion.
#include <gtest/gtest.h>

#include "inventions/build_kit.h"

// Ids are compared as exact text, numbers included, so a wheel is "Wheel_1_0.85" and never
// "Wheel_1.0_0.85". Saved layouts use ids as keys, so a changed spelling would no longer match
// older copies.
TEST(build_kit, the_car_and_the_house_have_their_pieces_in_order) {
  QStringList car, house;
  for (const build_kit::piece& p : build_kit::pieces_of("car")) car << p.id;
  for (const build_kit::piece& p : build_kit::pieces_of("building")) house << p.id;
  EXPECT_EQ(car, (QStringList{"Body", "Wheel_-1_-0.85", "Wheel_-1_0.85", "Wheel_1_-0.85",
                              "Wheel_1_0.85", "Motor", "Battery"}));
  EXPECT_EQ(house, (QStringList{"Foundation", "Post_-1.1_-1.1", "Post_-1.1_1.1", "Post_1.1_-1.1",
                                "Post_1.1_1.1", "Roof"}));
  EXPECT_TRUE(build_kit::pieces_of("coding").isEmpty());
  // Start places: four at the back, the rest at the front, 3 m apart, at the target's height.
  const QList<build_kit::piece> pieces = build_kit::pieces_of("car");
  // For piece i, x is -4.5 + 3 * (i % 4), and z is -2.8 for the first four and 2.8 after them.
  // Piece 6 gives -4.5 + 3 * 2 = 1.5 at the front.
  EXPECT_EQ(pieces[0].start, QVector3D(-4.5f, 0.65f, -2.8f));
  EXPECT_EQ(pieces[3].start, QVector3D(4.5f, 0.4f, -2.8f));
  EXPECT_EQ(pieces[4].start, QVector3D(-4.5f, 0.4f, 2.8f));
  EXPECT_EQ(pieces[6].start, QVector3D(1.5f, 1.0f, 2.8f));
  const build_kit kit("building");
  EXPECT_EQ(kit.position("Roof"), QVector3D(-1.5f, 2.4f, 2.8f));
  EXPECT_FALSE(kit.complete());
}

TEST(build_kit, a_piece_snaps_within_0_65_m_of_its_target_and_moves_at_its_height) {
  struct move_case {
    QVector3D point;
    bool fitted;
    QVector3D place;
  };
  // The height of the point is ignored, so 9 and -2 both end at 0.65. The limit itself is outside:
  // 0.64 snaps, 0.65 does not. Loose pieces are held within 5 m in x and 3.5 m in z.
  const move_case cases[] = {
      {{0.64f, 9, 0}, true, {0, 0.65f, 0}},
      {{0.65f, 9, 0}, false, {0.65f, 0.65f, 0}},
      {{0.3f, -2, -0.3f}, true, {0, 0.65f, 0}},
      {{0.5f, 0, 0.5f}, false, {0.5f, 0.65f, 0.5f}},  // 0.71 m away in the plane
      {{7, 0, -9}, false, {5, 0.65f, -3.5f}},
      {{-7, 0, 9}, false, {-5, 0.65f, 3.5f}},
  };
  for (const move_case& c : cases) {
    // A new kit for each row, so no earlier move counts.
    build_kit kit("car");
    EXPECT_EQ(kit.move_piece("Body", c.point), build_kit::move_result::moved);
    EXPECT_EQ(kit.fitted("Body"), c.fitted) << c.point.x() << "," << c.point.z();
    EXPECT_EQ(kit.position("Body"), c.place) << c.point.x() << "," << c.point.z();
  }
  build_kit kit("car");
  EXPECT_EQ(kit.move_piece("Roof", QVector3D()), build_kit::move_result::ignored);
}

TEST(build_kit, a_fitted_piece_moved_away_comes_unfitted_and_a_complete_toy_stays) {
  build_kit kit("building");
  const QList<build_kit::piece> pieces = kit.pieces();
  // Stops one short and leaves the Roof, because a completed kit would ignore the moves that
  // follow.
  for (int i = 0; i + 1 < pieces.size(); ++i)
    EXPECT_EQ(kit.move_piece(pieces[i].id, pieces[i].target), build_kit::move_result::moved);
  EXPECT_TRUE(kit.fitted("Foundation"));
  kit.move_piece("Foundation", QVector3D(3, 0, 0));
  EXPECT_FALSE(kit.fitted("Foundation"));
  // About 0.14 m off, so it snaps back. Without this the Roof's move could not complete the house.
  kit.move_piece("Foundation", QVector3D(0.1f, 0, 0.1f));
  EXPECT_EQ(kit.move_piece("Roof", QVector3D(0.2f, 0, -0.2f)), build_kit::move_result::completed);
  EXPECT_TRUE(kit.complete());
  EXPECT_EQ(kit.move_piece("Roof", QVector3D(4, 0, 0)), build_kit::move_result::ignored);
  EXPECT_EQ(kit.position("Roof"), QVector3D(0, 2.4f, 0));
}
