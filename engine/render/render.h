#pragma once
// The 3D rendering module: include this one header.
//
// Conventions
//   | what            | convention                                                        |
//   |-----------------|-------------------------------------------------------------------|
//   | axes            | right-handed, +y up, a node looks along its local -z               |
//   | units           | metres; angles in radians except camera3d::fov (degrees)           |
//   | colours         | QColor in sRGB for materials, lights, environment, labels;          |
//   |                 | QVector4D instance / vertex colours are linear 0..1                |
//   | screen points   | viewport pixels, (0, 0) top-left                                   |
//   | ownership       | a node owns its children; meshes, materials and textures are       |
//   |                 | shared_ptr resources; a world owns its root                       |
//   | GL              | only gl_renderer, render_surface and viewport_widget touch GL;     |
//   |                 | everything else works without a display                         |
//
// Typical use
//   auto* view = new viewport_widget(parent);           // or render_surface
//   world3d& w = *view->world();
//   auto* cam = new camera3d("camera", w.root());  w.set_camera(cam);
//   auto* sun = new directional_light("sun", w.root());  sun->shadow = true;
//   auto* box = new mesh_instance(primitive_mesh::box({1, 1, 1}),
//                                 standard_material::make(QColor("#39c9d5"), 0.55f, 0.35f),
//                                 w.root());
//   view->set_continuous(true);
#include "engine/render/aabb.h"
#include "engine/render/camera3d.h"
#include "engine/render/directional_light.h"
#include "engine/render/environment.h"
#include "engine/render/gltf_loader.h"
#include "engine/render/label3d.h"
#include "engine/render/light3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/multi_mesh_instance.h"
#include "engine/render/node3d.h"
#include "engine/render/point_light.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/ray3d.h"
#include "engine/render/render_list.h"
#include "engine/render/render_surface.h"
#include "engine/render/shader_material.h"
#include "engine/render/skeleton3d.h"
#include "engine/render/standard_material.h"
#include "engine/render/texture.h"
#include "engine/render/viewport_widget.h"
#include "engine/render/world3d.h"
