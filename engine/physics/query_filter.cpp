/*
 * Decides whether a query meets an object by looking up its body; objects without one are refused
 * before any layer test.
 */
#include "engine/physics/query_filter.h"

#include "engine/physics/physics_body.h"

bool query_filter::accepts(const btCollisionObject* object) const {
  return accepts_body(physics_body::from_bullet(object));
}

bool query_filter::accepts_body(const physics_body* body) const {
  if (!body || body == mover_) return false;
  if (!collision_layer::meets(mask_, body->collision_layer())) return false;
  return !excluded_.contains(body);
}
