#pragma once
// mesh_instance: draws one mesh with a material at the node's world transform. Instances that
// share a mesh and a material are batched into one instanced draw by the renderer.
// A skinned mesh takes its bone matrices from `skeleton` (see skeleton3d).
#include <QPointer>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/skeleton3d.h"
#include "engine/render/visual_instance3d.h"

class mesh_instance : public visual_instance3d {
  Q_OBJECT
public:
  explicit mesh_instance(const QString& name = QString(), node3d* parent = nullptr)
      : visual_instance3d(name, parent) {}
  mesh_instance(mesh_ptr m, material_ptr mat, node3d* parent = nullptr)
      : visual_instance3d(QString(), parent), mesh_resource(std::move(m)),
        material_override(std::move(mat)) {}

  mesh_ptr mesh_resource;
  // The material used; when null a plain white standard material is used.
  material_ptr material_override;
  QPointer<skeleton3d> skeleton;

  aabb local_bounds() const override;
};
