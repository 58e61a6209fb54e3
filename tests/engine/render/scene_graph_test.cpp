// Scene graph without a display: transforms, reparenting, lookups, metadata, cameras and rays,
// groups of instances.
#include <gtest/gtest.h>

#include <QPointer>
#include <cmath>
#include <numbers>

#include "engine/render/render.h"

namespace {
constexpr float PI = std::numbers::pi_v<float>;

void expect_near(const QVector3D& a, const QVector3D& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x(), b.x(), tol);
  EXPECT_NEAR(a.y(), b.y(), tol);
  EXPECT_NEAR(a.z(), b.z(), tol);
}

QQuaternion about_y(float radians) {
  return QQuaternion::fromAxisAndAngle(0, 1, 0, qRadiansToDegrees(radians));
}
} // namespace

TEST(node3d, world_transform_composes_parent_then_child) {
  struct row {
    const char* name;
    QVector3D parent_pos;
    QQuaternion parent_rot;
    QVector3D parent_scale;
    QVector3D child_pos;
    QVector3D expected;
  };
  const row rows[] = {
      {"translation only", {1, 2, 3}, {}, {1, 1, 1}, {1, 0, 0}, {2, 2, 3}},
      {"quarter turn about y", {0, 0, 0}, about_y(PI / 2), {1, 1, 1}, {1, 0, 0}, {0, 0, -1}},
      {"scale then move", {0, 1, 0}, {}, {2, 2, 2}, {1, 1, 0}, {2, 3, 0}},
      {"all three", {5, 0, 0}, about_y(PI), {3, 1, 1}, {1, 0, 2}, {2, 0, -2}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    node3d parent("parent");
    parent.set_position(r.parent_pos);
    parent.set_rotation(r.parent_rot);
    parent.set_scale(r.parent_scale);
    auto* child = new node3d("child", &parent);
    child->set_position(r.child_pos);
    expect_near(child->world_position(), r.expected);
  }
}

TEST(node3d, reparent_keeps_world_transform_and_refuses_cycles) {
  node3d root("root");
  auto* a = new node3d("a", &root);
  a->set_position({3, 0, 0});
  a->set_rotation(about_y(PI / 2));
  a->set_scale({2, 2, 2});
  auto* b = new node3d("b", &root);
  b->set_position({0, 1, -4});
  b->set_rotation_euler({0.3f, -0.7f, 0.1f});
  auto* item = new node3d("item", a);
  item->set_position({1, 0.5f, 0});
  item->set_rotation_euler({0.2f, 0.4f, 0});
  const QMatrix4x4 before = item->world_transform();

  ASSERT_TRUE(item->reparent(b));
  EXPECT_EQ(item->parent_node(), b);
  EXPECT_EQ(a->children().size(), 0u);
  const QMatrix4x4 after = item->world_transform();
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(before.constData()[i], after.constData()[i], 1e-4f);

  // Without keep_world the local transform stays.
  const QVector3D local = item->position();
  ASSERT_TRUE(item->reparent(a, false));
  expect_near(item->position(), local);

  // A node cannot go under itself or its own descendant.
  EXPECT_FALSE(a->reparent(item));
  EXPECT_FALSE(a->reparent(a));
  EXPECT_FALSE(item->add_child(a));
  EXPECT_EQ(a->parent_node(), &root);
}

TEST(node3d, tree_lookup_visibility_and_ownership) {
  auto* root = new node3d("root");
  auto* hall = new node3d("Hall", root);
  auto* lamp = new node3d("Lamp", hall);
  auto* other = new node3d("Lamp", root);  // same name, shallower but added later
  EXPECT_EQ(root->find_path("Hall/Lamp"), lamp);
  EXPECT_EQ(root->find_path("Hall/Nothing"), nullptr);
  EXPECT_EQ(root->find_child("Lamp"), other);  // direct children first
  EXPECT_EQ(hall->find_child("Lamp", false), lamp);
  EXPECT_TRUE(root->is_ancestor_of(lamp));
  EXPECT_FALSE(lamp->is_ancestor_of(root));

  hall->set_visible(false);
  EXPECT_TRUE(lamp->is_visible());
  EXPECT_FALSE(lamp->is_visible_in_tree());

  QPointer<node3d> weak_lamp = lamp, weak_hall = hall;
  delete hall;  // deletes its subtree and leaves the parent
  EXPECT_TRUE(weak_lamp.isNull());
  EXPECT_TRUE(weak_hall.isNull());
  EXPECT_EQ(root->children().size(), 1u);
  EXPECT_TRUE(root->remove_child(other));
  EXPECT_EQ(other->parent_node(), nullptr);
  delete other;
  delete root;
}

TEST(node3d, metadata_holds_any_value) {
  node3d n("station");
  EXPECT_FALSE(n.has_meta("id"));
  EXPECT_EQ(n.get_meta("id", "none").toString(), "none");
  n.set_meta("id", "gear_studio");
  n.set_meta("reach", 40.0);
  n.set_meta("entry", QVariantMap{{"title", "Gears"}, {"radius", 1.5}});
  EXPECT_EQ(n.get_meta("id").toString(), "gear_studio");
  EXPECT_DOUBLE_EQ(n.get_meta("reach").toDouble(), 40.0);
  EXPECT_EQ(n.get_meta("entry").toMap().value("title").toString(), "Gears");
  n.remove_meta("id");
  EXPECT_FALSE(n.has_meta("id"));
  EXPECT_EQ(n.metadata().size(), 2);
}

TEST(node3d, look_at_points_minus_z_at_target) {
  node3d root;
  root.set_rotation(about_y(0.8f));
  root.set_position({1, 0, 0});
  auto* eye = new node3d("eye", &root);
  eye->set_position({0, 2, 5});
  const QVector3D target(4, -1, 2);
  eye->look_at(target);
  const QVector3D forward = eye->world_transform().mapVector({0, 0, -1}).normalized();
  expect_near(forward, (target - eye->world_position()).normalized());
}

TEST(camera3d, rays_through_screen_points) {
  world3d world;
  auto* cam = new camera3d("cam", world.root());
  cam->set_position({0, 1, 10});
  cam->fov = 90;
  const QSizeF vp(200, 100);
  // Centre: straight ahead along -z from the camera.
  const ray3d centre = cam->project_ray({100, 50}, vp);
  expect_near(centre.origin, {0, 1, 10});
  expect_near(centre.direction, {0, 0, -1});
  // Top edge middle: 45 degrees up for a 90 degree vertical field of view.
  expect_near(cam->project_ray_normal({100, 0}, vp), QVector3D(0, 1, -1).normalized());
  // World -> screen -> ray comes back to the point.
  const QVector3D p(2.5f, -0.5f, 3);
  const QPointF s = cam->unproject_position(p, vp);
  const ray3d r = cam->project_ray(s, vp);
  const QVector3D to_p = (p - r.origin).normalized();
  expect_near(r.direction, to_p, 1e-3f);
  EXPECT_FALSE(cam->is_position_behind(p));
  EXPECT_TRUE(cam->is_position_behind({0, 1, 12}));

  // Orthographic: parallel rays from points spread on the near plane.
  cam->projection = camera3d::projection_kind::orthographic;
  cam->size = 4;
  const ray3d left = cam->project_ray({0, 50}, vp), right = cam->project_ray({200, 50}, vp);
  expect_near(left.direction, {0, 0, -1});
  expect_near(right.direction, {0, 0, -1});
  EXPECT_NEAR(right.origin.x() - left.origin.x(), 8.0f, 1e-3f);  // size 4 tall, aspect 2
  const QPointF back = cam->unproject_position({1, 2, 0}, vp);
  EXPECT_NEAR(back.x(), 125.0, 1e-2);
  EXPECT_NEAR(back.y(), 25.0, 1e-2);
}

// An off-centre lens moves and magnifies the picture; rays and projections follow it.
TEST(camera3d, lens_shift_and_zoom_move_the_picture) {
  world3d world;
  auto* cam = new camera3d("cam", world.root());
  cam->set_position({0, 0, 10});
  cam->fov = 90;
  const QSizeF vp(200, 100);
  cam->lens_shift = QPointF(-0.5, 0.2);
  cam->lens_zoom = 2.0f;
  // What was in the centre is now half a viewport left of it and a tenth up.
  const QPointF centre = cam->unproject_position({0, 0, 0}, vp);
  EXPECT_NEAR(centre.x(), 50.0, 1e-3);
  EXPECT_NEAR(centre.y(), 40.0, 1e-3);
  expect_near(cam->project_ray_normal(centre, vp), {0, 0, -1});
  // Twice as large: a point 1 m up (at 10 m, tan = 0.1) is 0.2 of the half height above it.
  const QPointF up = cam->unproject_position({0, 1, 0}, vp);
  EXPECT_NEAR(centre.y() - up.y(), 0.1 * 2.0 * 50.0, 1e-3);
  const QVector3D p(2.5f, -0.5f, 3);
  const ray3d r = cam->project_ray(cam->unproject_position(p, vp), vp);
  expect_near(r.direction, (p - r.origin).normalized(), 1e-3f);
  const QSizeF half = cam->half_angle_tangents(2.0f);
  EXPECT_NEAR(half.width(), 1.0 * 2.0 * 1.5 / 2.0, 1e-5);
  EXPECT_NEAR(half.height(), 1.0 * 1.2 / 2.0, 1e-5);
}

TEST(ray3d, plane_and_sphere_intersections) {
  ray3d r{{0, 5, 0}, {0, -1, 0}};
  auto hit = r.intersect_plane({0, 1, 0}, {0, 1, 0});
  ASSERT_TRUE(hit.has_value());
  expect_near(*hit, {0, 1, 0});
  EXPECT_FALSE(r.intersect_plane({1, 0, 0}, {3, 0, 0}).has_value());   // parallel
  EXPECT_FALSE(r.intersect_plane({0, 1, 0}, {0, 9, 0}).has_value());   // behind
  struct row {
    const char* name;
    QVector3D centre;
    float radius;
    std::optional<float> expected;
  };
  const row rows[] = {
      {"ahead", {0, 0, 0}, 1, 4.0f},
      {"origin inside", {0, 5, 0}, 2, 0.0f},
      {"behind", {0, 8, 0}, 1, std::nullopt},
      {"beside", {3, 0, 0}, 1, std::nullopt},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.name);
    const auto d = r.intersect_sphere(c.centre, c.radius);
    ASSERT_EQ(d.has_value(), c.expected.has_value());
    if (d) {
      EXPECT_NEAR(*d, *c.expected, 1e-4f);
    }
  }
}

TEST(multi_mesh_instance, copies_with_transforms_colours_and_bounds) {
  multi_mesh_instance stars("StarCanopy");
  stars.mesh_resource = primitive_mesh::sphere(1, 8, 4);
  stars.set_instance_count(3);
  EXPECT_EQ(stars.instance_count(), 3);
  EXPECT_EQ(stars.instance_colour(2), QVector4D(1, 1, 1, 1));
  const uint64_t v0 = stars.version();
  QMatrix4x4 far_away;
  far_away.translate(100, 0, 0);
  stars.set_instance_transform(2, far_away);
  stars.set_instance_colour(1, {0.5f, 0.2f, 1, 1});
  EXPECT_NE(stars.version(), v0);
  EXPECT_EQ(stars.instance_colour(1), QVector4D(0.5f, 0.2f, 1, 1));
  EXPECT_NEAR(stars.local_bounds().max.x(), 101.0f, 1e-4f);
  // Out-of-range copies are ignored, not written.
  stars.set_instance_transform(7, QMatrix4x4());
  stars.set_instance_colour(-1, {});
  EXPECT_EQ(stars.instance_count(), 3);
  // Only the first copies are drawn (and bounded) when the visible count is lowered.
  stars.set_visible_instance_count(2);
  EXPECT_EQ(stars.visible_instance_count(), 2);
  EXPECT_NEAR(stars.local_bounds().max.x(), 1.0f, 1e-4f);
  stars.set_instance_count(1);
  EXPECT_EQ(stars.visible_instance_count(), 1);
}

TEST(skeleton3d, bone_poses_drive_skin_matrices) {
  node3d root;
  auto* skel = new skeleton3d("skel", &root);
  auto* hip = new node3d("hip", &root);
  auto* knee = new node3d("knee", hip);
  knee->set_position({0, -0.4f, 0});
  QMatrix4x4 inv_knee;
  inv_knee.translate(0, 0.4f, 0);
  EXPECT_EQ(skel->add_bone(hip, QMatrix4x4()), 0);
  EXPECT_EQ(skel->add_bone(knee, inv_knee), 1);
  EXPECT_EQ(skel->find_bone("knee"), 1);
  EXPECT_EQ(skel->add_bone(nullptr, QMatrix4x4()), -1);

  // At rest every skin matrix is the identity.
  for (const QMatrix4x4& m : skel->skin_matrices(QMatrix4x4())) EXPECT_TRUE(m.isIdentity());
  // Bending the hip moves a point bound to the knee about the hip.
  skel->set_bone_pose_rotation(0, QQuaternion::fromAxisAndAngle(0, 0, 1, 90));
  const auto mats = skel->skin_matrices(QMatrix4x4());
  expect_near(mats[1].map(QVector3D(0, -0.4f, 0)), {0.4f, 0, 0});
  skel->reset_pose();
  EXPECT_TRUE(skel->skin_matrices(QMatrix4x4())[0].isIdentity());
  // A deleted bone does not crash the skin.
  delete knee;
  EXPECT_EQ(skel->bone(1), nullptr);
  EXPECT_TRUE(skel->skin_matrices(QMatrix4x4())[1].isIdentity());
}
