// The detour search and its shared queue on a small physics world, with stand-in walkers (a
// capsule on the walkers' layer) so that a search can be watched step by step.
#include <gtest/gtest.h>

#include <QObject>
#include <QPointer>
#include <cmath>

#include "engine/physics/collision_shape.h"
#include "engine/physics/kinematic_body.h"
#include "engine/physics/physics_space.h"
#include "engine/physics/static_body.h"
#include "world/walker_detour.h"
#include "world/walker_path_search.h"
#include "world/walker_probe.h"

namespace {

// A stand-in walker: the campus walker's capsule, layer and mask, in a world of its own.
class probe : public QObject, public walker_probe {
 public:
  probe(physics_space& space, const QVector3D& at) {
    body.set_collision_layer(4);
    body.set_collision_mask(1);
    body.add_shape(collision_shape::capsule(0.27f, 1.7f), QVector3D(0, 0.85f, 0));
    body.set_space(&space);
    body.teleport(at);
  }
  QObject* probe_object() override { return this; }
  bool probe_in_tree() const override { return in_tree; }
  const kinematic_body& probe_body() const override { return body; }
  bool detour_clear(const QVector3D& p) const override {
    ++clear_tests;
    for (const QVector3D& o : occupied)
      if (std::hypot(o.x() - p.x(), o.z() - p.z()) < 0.72f) return false;
    return true;
  }
  kinematic_body body;
  bool in_tree = true;
  QList<QVector3D> occupied;
  mutable int clear_tests = 0;
};

struct detour_world {
  physics_space space;
  std::vector<std::unique_ptr<static_body>> bodies;
  qint64 frame = 0;
  qint64 clock_us = 0;
  qint64 us_per_reading = 0;
  detour_world() {
    walker_path_search::reset();
    walker_path_search::set_frame_source([this] { return frame; });
    walker_path_search::set_clock([this] { return clock_us += us_per_reading; });
    box({0, -0.5f, 0}, {60, 1, 60});
  }
  ~detour_world() {
    walker_path_search::set_frame_source(nullptr);
    walker_path_search::set_clock(nullptr);
    walker_path_search::reset();
  }
  void box(const QVector3D& at, const QVector3D& size) {
    bodies.push_back(std::make_unique<static_body>(&space, collision_shape::box(size), at,
                                                   QQuaternion(), 1u));
  }
  // Steps a search to its end (not through the queue); returns the number of steps.
  static int finish(walker_detour& s) {
    int n = 0;
    while (!s.finished() && n < 2000) {
      s.step();
      ++n;
    }
    return n;
  }
};

float flat_distance(const QVector3D& a, const QVector3D& b) {
  return std::hypot(a.x() - b.x(), a.z() - b.z());
}

}  // namespace

TEST(walker_detour, short_and_free_searches) {
  struct row {
    const char* name;
    QVector3D target;
    bool empty;
  };
  // Half a metre away: the start cell is already within a cell of it, and a path would not be
  // 0.7 m nearer. Three metres over a free floor: the path ends within a cell of the target.
  const row rows[] = {{"0.5 m", {0.5f, 0, 0}, true}, {"3 m", {0, 0, -3}, false},
                      {"3 m diagonal", {2.1f, 0, 2.1f}, false}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    detour_world w;
    probe p(w.space, {});
    walker_detour s(p, r.target);
    const int steps = detour_world::finish(s);
    EXPECT_EQ(s.path().isEmpty(), r.empty);
    if (r.empty) {
      EXPECT_EQ(steps, 1);
      EXPECT_EQ(s.expansions(), 1);
    } else {
      EXPECT_LT(flat_distance(s.path().last(), r.target), walker_detour::CELL);
      // Points stand on the floor (ground height + 0.025) and follow each other a cell apart.
      QVector3D previous = s.start();
      for (const QVector3D& q : s.path()) {
        EXPECT_NEAR(q.y(), 0.025f, 1e-3f);
        EXPECT_LT(flat_distance(q, previous), 1.0f);
        previous = q;
      }
    }
  }
}

TEST(walker_detour, walls_with_and_without_a_way_round) {
  // A wall 3 m ahead across the whole grid: no way round within ±7 m.
  {
    detour_world w;
    w.box({0, 1, -3}, {30, 2, 0.3f});
    probe p(w.space, {});
    walker_detour s(p, {0, 0, -6});
    detour_world::finish(s);
    ASSERT_TRUE(s.finished());
    for (const QVector3D& q : s.path()) EXPECT_GT(q.z(), -3.0f);  // never through the wall
    if (!s.path().isEmpty()) {
      EXPECT_LE(flat_distance(s.path().last(), {0, 0, -6}), 6.0f - walker_detour::ACCEPTANCE_MARGIN);
    }
  }
  // The same wall with a gap 3 m to the side: the path goes through the gap to the target.
  {
    detour_world w;
    w.box({-8.5f, 1, -3}, {14, 2, 0.3f});  // x -15.5 .. -1.5
    w.box({11.5f, 1, -3}, {20, 2, 0.3f});  // x 1.5 .. 21.5 (gap 3 m wide around x 0)
    probe p(w.space, {-4.2f, 0, 0});
    walker_detour s(p, {-4.2f, 0, -6});
    detour_world::finish(s);
    ASSERT_FALSE(s.path().isEmpty());
    EXPECT_LT(flat_distance(s.path().last(), {-4.2f, 0, -6}), walker_detour::CELL);
    bool through_gap = false;
    for (const QVector3D& q : s.path())
      if (std::fabs(q.z() + 3) < 0.8f) through_gap = through_gap || std::fabs(q.x()) < 1.3f;
    EXPECT_TRUE(through_gap);
  }
}

TEST(walker_detour, occupied_cells_and_the_expansion_cap) {
  // Someone standing on the straight way: the path leaves their cell out.
  {
    detour_world w;
    probe p(w.space, {});
    p.occupied = {{0, 0, -1.4f}};
    walker_detour s(p, {0, 0, -3});
    detour_world::finish(s);
    ASSERT_FALSE(s.path().isEmpty());
    for (const QVector3D& q : s.path()) EXPECT_GE(flat_distance(q, {0, 0, -1.4f}), 0.72f);
    EXPECT_GT(p.clear_tests, 0);
  }
  // A target far beyond the grid: the search stops after 320 expansions with a path toward it.
  {
    detour_world w;
    w.box({0, -0.5f, 0}, {200, 1, 200});
    probe p(w.space, {});
    p.occupied = {{0, 0, -2.1f}, {0.7f, 0, -2.1f}, {-0.7f, 0, -2.1f}};
    walker_detour s(p, {0, 0, -60});
    detour_world::finish(s);
    EXPECT_EQ(s.expansions(), walker_detour::MAX_SEARCH_EXPANSIONS);
    ASSERT_FALSE(s.path().isEmpty());
    EXPECT_LT(s.path().last().z(), -6.0f);
  }
}

TEST(walker_detour, a_search_lets_go_of_a_walker_that_is_gone) {
  detour_world w;
  {
    auto p = std::make_unique<probe>(w.space, QVector3D());
    walker_detour s(*p, {0, 0, -5});
    s.step();
    p->in_tree = false;  // left the scene
    s.step();
    EXPECT_TRUE(s.finished());
    EXPECT_TRUE(s.path().isEmpty());
  }
  auto p = std::make_unique<probe>(w.space, QVector3D());
  auto s = walker_path_search::request_path(*p, {0, 0, -5});
  p.reset();  // freed while queued
  ++w.frame;
  walker_path_search::advance_queries();
  EXPECT_TRUE(s->finished());
  EXPECT_TRUE(s->path().isEmpty());
  EXPECT_EQ(walker_path_search::queued(), 0);
}

TEST(walker_detour, the_queue_shares_twelve_steps_a_frame) {
  detour_world w;
  std::vector<std::unique_ptr<probe>> walkers;
  std::vector<std::shared_ptr<walker_detour>> searches;
  for (int i = 0; i < 13; ++i) {
    walkers.push_back(std::make_unique<probe>(w.space, QVector3D(float(i) * 3 - 18, 0, 0)));
    searches.push_back(
        walker_path_search::request_path(*walkers.back(), QVector3D(float(i) * 3 - 18, 0, -5)));
  }
  ++w.frame;
  walker_path_search::advance_queries();
  EXPECT_EQ(walker_path_search::expansions_this_frame(), walker_path_search::MAX_EXPANSIONS);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(searches[size_t(i)]->expansions(), 1) << i;
  EXPECT_EQ(searches[12]->expansions(), 0);
  // A second call in the same physics frame does nothing.
  walker_path_search::advance_queries();
  EXPECT_EQ(searches[12]->expansions(), 0);
  // The next frame serves the thirteenth first (round robin).
  ++w.frame;
  walker_path_search::advance_queries();
  EXPECT_EQ(searches[12]->expansions(), 1);
  EXPECT_EQ(searches[0]->expansions(), 2);

  // Cancelled searches are dropped without counting against the twelve: the seven others make
  // all twelve steps.
  for (int i = 0; i < 6; ++i) searches[size_t(i)]->cancel();
  auto open_steps = [&] {
    int n = 0;
    for (int i = 6; i < 13; ++i) n += searches[size_t(i)]->expansions();
    return n;
  };
  const int before = open_steps();
  ++w.frame;
  walker_path_search::advance_queries();
  EXPECT_EQ(walker_path_search::expansions_this_frame(), 12);
  EXPECT_EQ(open_steps() - before, 12);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(searches[size_t(i)]->expansions(), 2) << i;
  EXPECT_EQ(walker_path_search::queued(), 7);
}

TEST(walker_detour, the_queue_stops_at_its_time_budget) {
  detour_world w;
  w.us_per_reading = 400;  // every reading of the clock finds 400 µs gone
  std::vector<std::unique_ptr<probe>> walkers;
  std::vector<std::shared_ptr<walker_detour>> searches;
  for (int i = 0; i < 6; ++i) {
    walkers.push_back(std::make_unique<probe>(w.space, QVector3D(float(i) * 3, 0, 0)));
    searches.push_back(walker_path_search::request_path(*walkers.back(), QVector3D(float(i) * 3, 0, -5)));
  }
  ++w.frame;
  walker_path_search::advance_queries();
  // Start at 400; steps begin at 800, 1200, 1600 µs: the third reading is past the budget.
  EXPECT_EQ(walker_path_search::expansions_this_frame(), 3);
  EXPECT_GE(walker_path_search::last_service_us(), walker_path_search::FRAME_BUDGET_US);
}
