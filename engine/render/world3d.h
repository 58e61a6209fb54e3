#pragma once
// world3d: one 3D world: a root node, its environment and the camera it is seen through. Several
// worlds may live at once (one per viewport). The world owns its root; the camera is any
// camera3d in the tree (a weak reference: when it is deleted the first camera found is used).
#include <QPointer>
#include <memory>

#include "engine/render/camera3d.h"
#include "engine/render/environment.h"
#include "engine/render/node3d.h"

class world3d {
public:
  world3d();
  ~world3d();
  world3d(const world3d&) = delete;
  world3d& operator=(const world3d&) = delete;

  node3d* root() const { return root_.get(); }
  environment env;

  // Makes `camera` current. It should be in this world's tree; a camera elsewhere is accepted
  // (it is drawn from wherever it is).
  void set_camera(camera3d* camera) { camera_ = camera; }
  // The current camera, else the first camera in the tree (depth first), else null.
  camera3d* camera() const;
  // The camera set with set_camera (null when the first one in the tree stands in).
  camera3d* chosen_camera() const { return camera_; }

  // Seconds since the world was made; the renderer feeds it to shaders (u_time).
  double time = 0.0;

private:
  std::unique_ptr<node3d> root_;
  QPointer<camera3d> camera_;
};
