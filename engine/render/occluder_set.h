#pragma once
// occluder_set: the solid boxes of a frame (node3d::occluder_box) seen from the eye, and whether
// a box lies wholly behind one of them. A box is hidden when the line from the eye to each of
// its eight corners passes through the same occluder before it reaches the corner: the region
// behind a convex occluder is convex, so the whole box is then behind it. The test never hides
// what could show (occluders the eye stands in or next to, nearer than the near plane allows,
// are left out), so the picture stays the same.
#include <QMatrix4x4>
#include <QVector3D>
#include <vector>

#include "engine/render/aabb.h"

class node3d;

class occluder_set {
public:
  // Forgets the last frame's occluders; `eye` is the camera position, `near_plane` its near
  // distance (world units).
  void reset(const QVector3D& eye, float near_plane);
  // Adds the solid `box` (in the space of `world`, an affine transform). Occluders too close
  // to the eye, or flat, are skipped.
  void add(const aabb& box, const QMatrix4x4& world);
  // Orders the occluders so that the ones most likely to hide things are tried first.
  void finish();
  bool empty() const { return items_.empty(); }
  size_t size() const { return items_.size(); }
  // Whether `world_box` lies wholly behind one occluder.
  bool hides(const aabb& world_box) const;

private:
  struct item {
    QMatrix4x4 to_local;  // world -> the occluder's space
    aabb box;
    QVector3D eye;        // the eye in the occluder's space
    float weight = 0;     // size over distance, larger first
  };
  bool hides(const item& o, const aabb& world_box) const;
  std::vector<item> items_;
  QVector3D eye_;
  float near_ = 0.05f;
};
