#include "bench_campus.h"

#include <cmath>

namespace {
constexpr quint32 SOLID = collision_layer::bit(1);
constexpr quint32 OPAQUE = collision_layer::bit(2);
constexpr quint32 WALLS = SOLID | OPAQUE;
}  // namespace

float bench_campus::ground_height(float x, float z) {
  return -0.2f + 0.03f * std::sin(0.37f * x) * std::sin(0.29f * z);
}

void bench_campus::add(std::shared_ptr<collision_shape> shape, const QVector3D& at, quint32 layer,
                       const QQuaternion& rotation) {
  bodies_.push_back(std::make_unique<static_body>(&space, std::move(shape), at, rotation, layer));
}

void bench_campus::add_box(const QVector3D& centre, const QVector3D& size, quint32 layer,
                           const QQuaternion& rotation) {
  add(collision_shape::box(size), centre, layer, rotation);
}

bench_campus::bench_campus() {
  // Lawn: 100 × 100 cells of 1 m, two triangles each.
  const int cells = 100;
  QList<QVector3D> vertices;
  QList<quint32> indices;
  for (int iz = 0; iz <= cells; ++iz)
    for (int ix = 0; ix <= cells; ++ix) {
      const float x = -50.0f + float(ix), z = -50.0f + float(iz);
      vertices.append({x, ground_height(x, z), z});
    }
  for (int iz = 0; iz < cells; ++iz)
    for (int ix = 0; ix < cells; ++ix) {
      const quint32 a = quint32(iz * (cells + 1) + ix), b = a + 1;
      const quint32 c = a + quint32(cells + 1), d = c + 1;
      indices << a << c << b << b << c << d;
    }
  auto lawn = collision_shape::triangle_mesh(vertices, indices);
  triangles_ = lawn->triangle_count();
  add(lawn, {}, WALLS);

  // Boundary walls.
  add_box({-48, 1, 0}, {0.25f, 3, 96}, WALLS);
  add_box({48, 1, 0}, {0.25f, 3, 96}, WALLS);
  add_box({0, 1, -48}, {96, 3, 0.25f}, WALLS);
  add_box({0, 1, 48}, {96, 3, 0.25f}, WALLS);

  // Museum block with its walkable roof at 5.25, and the landing beside it.
  add_box({-4, 2.55f, -12}, {30.2f, 5.1f, 46.2f}, WALLS);
  add_box({-4, 5.1f, -12}, {30.2f, 0.3f, 46.2f}, WALLS);
  add_box({12.75f, 5.1f, 8.9f}, {3.3f, 0.3f, 2.2f}, WALLS);

  // Stair ramp: a convex wedge rising from −0.15 at z 26 to 5.25 at z 10, with guard rails.
  QList<QVector3D> wedge;
  for (float x : {11.1f, 14.4f})
    wedge << QVector3D(x, -0.45f, 26) << QVector3D(x, -0.15f, 26) << QVector3D(x, -0.45f, 10)
          << QVector3D(x, 5.25f, 10);
  add(collision_shape::convex_hull(wedge), {}, WALLS);
  const float slope = std::atan2(5.4f, 16.0f);
  const QQuaternion tilt = QQuaternion::fromAxisAndAngle(1, 0, 0, qRadiansToDegrees(slope));
  for (float x : {11.1f, 14.4f}) add_box({x, 2.55f + 0.55f, 18}, {0.12f, 1.1f, 16.9f}, WALLS, tilt);

  // A flight of eight low box steps (0.07 m rise, 0.35 m deep: the walkers' step test passes
  // them) up to a terrace.
  for (int k = 0; k < 8; ++k) {
    const float top = -0.2f + 0.07f * float(k + 1);
    add_box({-30, (top - 0.4f) * 0.5f, 20 - 0.35f * float(k) - 0.175f}, {4, top + 0.4f, 0.35f},
            WALLS);
  }
  add_box({-30, (0.36f - 0.4f) * 0.5f, 17.2f - 3.0f}, {4, 0.76f, 6}, WALLS);  // top 0.36

  // Pillars, tree trunks, benches.
  add_box({-3.5f, 1.9f, 15.5f}, {0.2f, 4.1f, 0.2f}, WALLS);
  add_box({3.5f, 1.9f, 15.5f}, {0.2f, 4.1f, 0.2f}, WALLS);
  for (int i = 0; i < 10; ++i) {
    const float x = -20.0f + 4.5f * float(i), z = 38.0f + float(i % 3);
    add(collision_shape::cylinder(0.26f, 1.5f), {x, ground_height(x, z) + 0.75f, z}, SOLID);
  }
  for (int i = 0; i < 8; ++i)
    add_box({-14.0f + 4.0f * float(i), 0.3f, 31.0f}, {1.8f, 1.0f, 0.55f}, SOLID);
  add_box({-10, 0.6f, 24}, {6, 1.6f, 3}, WALLS);    // solar garden
  add_box({10, 0.6f, 34}, {2.2f, 1.6f, 1}, WALLS);  // observatory pier
}
