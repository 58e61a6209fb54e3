#pragma once
// multi_mesh_instance: many copies of one mesh in one draw, each with its own transform (relative
// to the node) and colour. Changing copies bumps version() so the renderer re-uploads them.
// Colours are linear RGBA 0..1 (white when never set); a standard material with vertex_colour
// multiplies by them, a shader_material reads them as i_colour.
#include <QMatrix4x4>
#include <QVector4D>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/visual_instance3d.h"

class multi_mesh_instance : public visual_instance3d {
  Q_OBJECT
public:
  explicit multi_mesh_instance(const QString& name = QString(), node3d* parent = nullptr)
      : visual_instance3d(name, parent) {}

  mesh_ptr mesh_resource;
  material_ptr material_override;

  // Resizes the set of copies; new ones get the identity transform and white.
  void set_instance_count(int count);
  int instance_count() const { return int(transforms_.size()); }
  // Copies drawn (the first n); -1 = all.
  void set_visible_instance_count(int count);
  int visible_instance_count() const;

  // Index out of range: ignored (get returns identity / white).
  void set_instance_transform(int index, const QMatrix4x4& m);
  QMatrix4x4 instance_transform(int index) const;
  void set_instance_colour(int index, const QVector4D& c);
  QVector4D instance_colour(int index) const;

  const std::vector<QMatrix4x4>& transforms() const { return transforms_; }
  const std::vector<QVector4D>& colours() const { return colours_; }
  uint64_t version() const { return version_; }

  aabb local_bounds() const override;

  // The copies grouped by place, so that a renderer can leave out the groups outside the view:
  // the drawn copies (the first visible_instance_count()) in group order, and the groups as
  // runs of that order with their bounds in the node's space. Groups hold at most GROUP_SIZE
  // copies; worked out again after any change.
  static constexpr int GROUP_SIZE = 32;
  struct copy_group {
    aabb bounds;
    int first = 0;
    int count = 0;
    float largest_scale = 0;  // the most any of its copies' transforms stretch a length
  };
  const std::vector<int>& group_order() const;
  const std::vector<copy_group>& groups() const;

private:
  void make_groups() const;
  void touch();
  std::vector<QMatrix4x4> transforms_;
  std::vector<QVector4D> colours_;
  int visible_count_ = -1;
  uint64_t version_ = 1;
  mutable uint64_t bounds_version_ = 0, bounds_mesh_version_ = 0;
  mutable aabb bounds_;
  mutable uint64_t groups_version_ = 0, groups_mesh_version_ = 0;
  mutable std::vector<int> group_order_;
  mutable std::vector<copy_group> groups_;
};
