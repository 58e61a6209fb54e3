// The drawn map of the travel dialog: where world points land, which press chooses which place,
// on which side each name is written, and mouse and touch input.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

#include "world/campus_map.h"
#include "world/world_navigation.h"

namespace {

constexpr QSize MAP_SIZE(700, 216);

// The map of the map dialog: the four places offered, at a fixed size.
struct map_fixture {
  campus_map map;
  map_fixture() {
    for (const QString& id : world_navigation::MAP_DESTINATIONS)
      map.places << *world_navigation::find_place(id);
    map.resize(MAP_SIZE);
  }
  QPointF dot(const QString& id) const { return map.dot_of(*world_navigation::find_place(id)); }
};

travel_place place(const QString& id, QPointF map_xz) {
  travel_place p;
  p.id = id;
  p.short_name = id;
  p.map = map_xz;
  return p;
}

}  // namespace

TEST(campus_map, projection_maps_the_world_frame_onto_the_margin_box) {
  const QSizeF size(MAP_SIZE);
  EXPECT_EQ(campus_map::project({-23, 114}, size), QPointF(24, 24));
  EXPECT_EQ(campus_map::project({23, -26}, size), QPointF(700 - 24, 216 - 24));
  EXPECT_EQ(campus_map::project({0, 44}, size), QPointF(350, 24 + 0.5 * (216 - 48)));
  // A place drawn apart from where it stands: the museum's dot sits on the museum block.
  map_fixture f;
  EXPECT_EQ(f.dot("museum"), campus_map::project({-5, -8}, size));
  EXPECT_EQ(f.dot("summit"), campus_map::project({0, 106}, size));
}

TEST(campus_map, a_press_chooses_the_nearest_place_closer_than_22_pixels) {
  map_fixture f;
  const QPointF rooftop = f.dot("rooftop");
  struct row {
    QPointF offset;
    QString chosen;
  };
  const row rows[] = {
      {{0, 0}, "rooftop"},
      {{21, 0}, "rooftop"},
      {{0, -21}, "rooftop"},
      {{21 / std::sqrt(2.0), 21 / std::sqrt(2.0)}, "rooftop"},
      {{22, 0}, ""},
      {{0, 22}, ""},
      {{30, 30}, ""},
  };
  for (const row& r : rows)
    EXPECT_EQ(f.map.place_at(rooftop + r.offset), r.chosen)
        << r.offset.x() << ", " << r.offset.y();
  EXPECT_EQ(f.map.place_at(f.dot("museum") + QPointF(-10, 5)), "museum");
  EXPECT_EQ(f.map.place_at(QPointF(5, 5)), "");
}

TEST(campus_map, the_first_place_in_list_order_wins_a_tie) {
  campus_map map;
  map.resize(MAP_SIZE);
  // Two dots the same distance either side of the press point.
  map.places = {place("first", {-1, 40}), place("second", {1, 40})};
  const QPointF middle = (map.dot_of(map.places[0]) + map.dot_of(map.places[1])) / 2;
  EXPECT_EQ(map.place_at(middle), "first");
  std::swap(map.places[0], map.places[1]);
  EXPECT_EQ(map.place_at(middle), "second");
  // Nearer wins over earlier.
  EXPECT_EQ(map.place_at(middle - QPointF(1, 0)), "first");
}

TEST(campus_map, names_go_right_in_the_left_half_and_left_in_the_right_half) {
  map_fixture f;
  struct row {
    QString id;
    bool right;
  };
  const row rows[] = {
      {"museum", false},       // in the left half, but always left of its dot
      {"rooftop", true},       // in the right half, but always right of its dot
      {"campus", true},        // left half
      {"summit", false},       // exactly on the middle: not in the left half
      {"doors", true},         // left half
      {"observatory", false},  // right half
  };
  for (const row& r : rows)
    EXPECT_EQ(f.map.label_on_right(*world_navigation::find_place(r.id)), r.right)
        << r.id.toStdString();
  EXPECT_LT(f.dot("museum").x(), MAP_SIZE.width() / 2.0);
  EXPECT_GT(f.dot("rooftop").x(), MAP_SIZE.width() / 2.0);
  EXPECT_EQ(f.dot("summit").x(), MAP_SIZE.width() / 2.0);
}

TEST(campus_map, mouse_and_touch_choose_a_place_and_nothing_else_does) {
  map_fixture f;
  f.map.show();
  QSignalSpy chosen(&f.map, &campus_map::destination_selected);
  const QPoint summit = f.dot("summit").toPoint();

  QTest::mouseClick(&f.map, Qt::RightButton, {}, summit);
  QTest::mouseClick(&f.map, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(chosen.count(), 0);
  QTest::mouseClick(&f.map, Qt::LeftButton, {}, summit);
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen.takeFirst().at(0).toString(), "summit");

  QPointingDevice* screen = QTest::createTouchDevice();
  const QPoint campus = f.dot("campus").toPoint();
  // Chosen where the finger lifts, and only then.
  QTest::touchEvent(&f.map, screen).press(0, QPoint(5, 5));
  QTest::touchEvent(&f.map, screen).move(0, campus);
  EXPECT_EQ(chosen.count(), 0);
  QTest::touchEvent(&f.map, screen).release(0, campus);
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen.takeFirst().at(0).toString(), "campus");

  // A cancelled touch chooses nothing.
  QTest::touchEvent(&f.map, screen).press(0, campus);
  QTouchEvent cancel(QEvent::TouchCancel, screen);
  QApplication::sendEvent(&f.map, &cancel);
  EXPECT_EQ(chosen.count(), 0);
}
