#pragma once
// Physics of the platform layer: collision worlds, bodies, shapes, layers, kinematic motion and
// queries, on Bullet's collision world (no rigid-body dynamics: nothing falls or bounces by
// itself; movers are moved by code).
//
// Conventions
//   units        metres, seconds, radians; y is up; a body's origin is where its owner puts it
//                (the characters put it at their feet and centre the capsule above)
//   layers       bit sets, layer n = bit n-1 (collision_layers.h); one-way test: a mover's
//                mask against the other body's layer set
//   world        physics_space: one per 3D world; bodies enter with set_space
//   bodies       static_body (floors, walls, terrain, doors) and kinematic_body (characters)
//   shapes       collision_shape: box, sphere, cylinder, capsule, convex hull, triangle mesh;
//                shapes of a body can be disabled one by one
//   motion       kinematic_body::move_and_slide, test_move, move_and_collide, teleport
//   queries      physics_space::intersect_ray, cast_sphere, cast_shape
//   drawing      physics_space::begin_step before each fixed step; then
//                body.interpolated_position(alpha) with the frame loop's alpha; reset after
//                every teleport-like move
//
// Everything runs on the thread that owns the world; nothing is locked.
#include "engine/physics/cast_hit.h"
#include "engine/physics/collision_layers.h"
#include "engine/physics/collision_shape.h"
#include "engine/physics/kinematic_body.h"
#include "engine/physics/motion_contact.h"
#include "engine/physics/motion_test_result.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/physics_space.h"
#include "engine/physics/ray_hit.h"
#include "engine/physics/static_body.h"
