/*
 * Builds small worlds and drives bodies through them at a fixed step rate. Boxes and floors all go
 * through add_shape, which puts them in `space` and keeps them in `statics`, while characters
 * belong to the caller. The walk loop feeds each step's resulting floor state and velocity into
 * the next.
 */
#include "physics_fixture.h"

#include <algorithm>
#include <cmath>

static_body& physics_fixture::add_box(const QVector3D& centre, const QVector3D& size,
                                      quint32 layer) {
  return add_shape(collision_shape::box(size), centre, layer);
}

static_body& physics_fixture::add_shape(std::shared_ptr<collision_shape> shape, const QVector3D& at,
                                        quint32 layer) {
  // Each body has its own allocation, so references returned earlier stay valid when the vector
  // grows.
  statics.push_back(
      std::make_unique<static_body>(&space, std::move(shape), at, QQuaternion(), layer));
  return *statics.back();
}

static_body& physics_fixture::add_floor(float top_y) {
  return add_box({0, top_y - 0.5f, 0}, {40, 1, 40});
}

std::unique_ptr<kinematic_body> physics_fixture::make_character(const QVector3D& feet,
                                                                quint32 layer, quint32 mask,
                                                                float radius) {
  auto body = std::make_unique<kinematic_body>();
  body->add_shape(collision_shape::capsule(radius, 1.7f), {0, 0.85f, 0});
  body->set_collision_layer(layer);
  body->set_collision_mask(mask);
  body->set_position(feet);
  body->set_space(&space);
  return body;
}

int physics_fixture::walk(kinematic_body& body, int hz, float seconds,
                          const std::function<QVector3D()>& horizontal,
                          const std::function<void(int)>& after_step) {
  const float dt = 1.0f / float(hz);
  // Rounded, since truncating a product just below a whole number would lose a step.
  const int steps = int(std::lround(seconds * float(hz)));
  for (int i = 0; i < steps; ++i) {
    if (body.space()) body.space()->begin_step();
    const QVector3D h = horizontal();
    // Off the floor, gravity adds to the last velocity: at 60 Hz a fall from rest starts at
    // −0.1635 m/s.
    const float vy =
        body.is_on_floor() ? -1.0f : std::max(-20.0f, body.velocity().y() - 9.81f * dt);
    body.move_and_slide(QVector3D(h.x(), vy, h.z()), dt);
    if (after_step) after_step(i);
  }
  return steps;
}

int physics_fixture::walk(kinematic_body& body, int hz, float seconds, const QVector3D& horizontal,
                          const std::function<void(int)>& after_step) {
  return walk(
      body, hz, seconds, [horizontal] { return horizontal; }, after_step);
}
