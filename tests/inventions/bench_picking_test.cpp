// The workbench screens' pointer maths against synthetic cameras: rays, distances to a ray,
// the nearest point on screen and the nearest sphere along a ray, ties and points behind.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/camera3d.h"
#include "inventions/bench_picking.h"

namespace {

// A perspective camera 10 m in front of the origin, looking at it.
void aim_front(camera3d& c) {
  c.fov = 60.0f;
  c.set_position(QVector3D(0, 0, 10));
  c.look_at(QVector3D(0, 0, 0));
}

const QSizeF VIEW(800, 600);

}  // namespace

TEST(bench_picking, distance_to_a_ray_is_infinite_at_and_behind_its_origin) {
  struct distance_case {
    QVector3D point;
    double expected;
  };
  const QVector3D origin(0, 0, 0), along(0, 0, -1);
  const distance_case cases[] = {
      {{0, 0, -5}, 0.0},     {{3, 4, -2}, 5.0},     {{0, 1, -0.001f}, 1.0},
      {{0, 0, 0}, INFINITY}, {{1, 0, 3}, INFINITY},
  };
  for (const distance_case& c : cases) {
    const double d = bench_picking::ray_distance(c.point, origin, along);
    if (std::isinf(c.expected))
      EXPECT_TRUE(std::isinf(d)) << c.point.x() << "," << c.point.y() << "," << c.point.z();
    else
      EXPECT_NEAR(d, c.expected, 1e-6) << c.point.x() << "," << c.point.y() << "," << c.point.z();
  }
}

TEST(bench_picking, widget_points_scale_per_axis_to_the_viewport) {
  EXPECT_EQ(bench_picking::to_viewport({100, 50}, QSizeF(400, 200), QSizeF(800, 600)),
            QPointF(200, 150));
  EXPECT_EQ(bench_picking::to_viewport({10, 10}, QSizeF(0, 0), QSizeF(8, 8)), QPointF(80, 80));
}

TEST(bench_picking, the_nearest_screen_point_strictly_inside_the_radius_wins_ties_go_first) {
  camera3d cam;
  aim_front(cam);
  // The origin projects to the centre; a point behind the camera never projects.
  const auto points =
      bench_picking::project(cam, VIEW, {{0, 0, 0}, {0, 0, 20}, {0, 0, 0}, {0.5f, 0, 0}});
  ASSERT_TRUE(points[0]);
  EXPECT_NEAR(points[0]->x(), 400, 1e-3);
  EXPECT_NEAR(points[0]->y(), 300, 1e-3);
  EXPECT_FALSE(points[1]);
  EXPECT_EQ(bench_picking::nearest_on_screen(points, {400, 300}, 12), 0)
      << "the earlier of two equal points";
  const double gap = points[3]->x() - 400;
  ASSERT_GT(gap, 20);
  EXPECT_EQ(bench_picking::nearest_on_screen(points, {400 + gap * 0.6, 300}, 12), 3);
  // Exactly on the radius is outside.
  EXPECT_EQ(bench_picking::nearest_on_screen(points, {400, 312}, 12), -1);
  EXPECT_EQ(bench_picking::nearest_on_screen(points, {400, 311.9}, 12), 0);
}

TEST(bench_picking, a_ray_through_two_spheres_takes_the_one_nearer_to_the_camera) {
  camera3d cam;
  aim_front(cam);
  const ray3d ray = cam.project_ray({400, 300}, VIEW);
  EXPECT_NEAR(ray.direction.z(), -1.0f, 1e-5);
  const QList<QVector3D> centres = {{0, 0, -2}, {0.3f, 0, 3}, {5, 0, 0}, {0, 0, 11}};
  const QList<double> radii = {0.65, 0.65, 1.15, 5.0};
  EXPECT_EQ(bench_picking::nearest_hit(ray, centres, radii), 1);
  // Missing every sphere (the one behind the camera included) gives -1.
  const ray3d aside = cam.project_ray({10, 10}, VIEW);
  EXPECT_EQ(bench_picking::nearest_hit(aside, centres, radii), -1);
  // Equal distances: the earlier.
  EXPECT_EQ(bench_picking::nearest_hit(ray, {{0, 0.1f, 0}, {0, -0.1f, 0}}, {0.65, 0.65}), 0);
}

TEST(bench_picking, rays_meet_the_drag_plane_only_in_front) {
  camera3d above;
  above.set_position(QVector3D(0, 10, 10));
  above.look_at(QVector3D(0, 0, 0));
  const auto meet = bench_picking::on_plane(above.project_ray({400, 300}, VIEW), 0.5);
  ASSERT_TRUE(meet);
  EXPECT_NEAR(meet->y(), 0.5, 1e-5);
  EXPECT_NEAR(meet->x(), 0.0, 1e-4);
  EXPECT_NEAR(meet->z(), 0.5, 1e-4);
  // Looking away from the plane, or along it, meets nothing.
  ray3d up;
  up.origin = QVector3D(0, 1, 0);
  up.direction = QVector3D(0, 1, 0);
  EXPECT_FALSE(bench_picking::on_plane(up, 0.5));
  ray3d flat;
  flat.origin = QVector3D(0, 1, 0);
  flat.direction = QVector3D(1, 0, 0);
  EXPECT_FALSE(bench_picking::on_plane(flat, 0.5));
  // An orthographic camera's rays are parallel and start on its near plane.
  camera3d ortho;
  ortho.projection = camera3d::projection_kind::orthographic;
  ortho.size = 12;
  ortho.set_position(QVector3D(6, 9, 11));
  ortho.look_at(QVector3D());
  const ray3d a = ortho.project_ray({100, 100}, VIEW), b = ortho.project_ray({700, 500}, VIEW);
  EXPECT_NEAR(QVector3D::dotProduct(a.direction, b.direction), 1.0f, 1e-5);
  const auto centre = bench_picking::on_plane(ortho.project_ray({400, 300}, VIEW), 0.0);
  ASSERT_TRUE(centre);
  EXPECT_NEAR(centre->length(), 0.0f, 1e-3);
}
