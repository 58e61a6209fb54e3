#pragma once
// xr_eye_renderer: draws the headset's eyes and hands them to the XR interface.
//
// Each eye is drawn into a texture of its own (the runtime's recommended size times
// `render_scale`) through an eye camera that the renderer keeps: placed where the interface
// reports that eye (in the play space, carried into each world by the layer's
// `world_from_play_space`) and projected with the eye's own asymmetric frustum. The worlds'
// own cameras are left as they were.
//
// Layers are drawn in order into the same eye picture: the first one fills it (with its
// background), each later `overlay` layer is drawn over it with only the depth cleared (a
// head-fixed panel over another world's picture). A world whose environment asks for the
// tone-mapping pass is drawn in linear light and tone mapped into the eye picture, as the
// desktop surface does. Multisampling is not used for the eyes.
//
// Needs the OpenGL context of the headset session current (the one the interface's session
// was started on). release() frees the GL objects; call it with that context current before
// the context goes away.
#include <QList>
#include <QMatrix4x4>
#include <QSize>
#include <memory>
#include <vector>

#include "engine/render/camera3d.h"
#include "engine/render/gl_renderer.h"

class QOpenGLFramebufferObject;
class world3d;
class xr_interface;

struct xr_scene_layer {
  world3d* world = nullptr;
  QMatrix4x4 world_from_play_space;
  float near_plane = 0.05f;
  float far_plane = 4000.0f;
  bool overlay = false;
};

class xr_eye_renderer {
 public:
  xr_eye_renderer();
  ~xr_eye_renderer();
  xr_eye_renderer(const xr_eye_renderer&) = delete;
  xr_eye_renderer& operator=(const xr_eye_renderer&) = delete;

  // Share of the recommended eye size drawn (0.1 to 1; the runtime scales the picture up).
  float render_scale = 1.0f;

  // Draws every eye the interface reports for this frame and submits them. False (nothing
  // submitted) when the interface has no views, no layer has a world, or the runtime refused.
  bool render_and_submit(xr_interface& xr, const QList<xr_scene_layer>& layers);
  // The size of each eye picture of the last frame.
  QSize eye_size() const { return eye_size_; }
  // Frees every GL object (the context current). Safe to call twice.
  void release();

 private:
  void draw_layer(const xr_scene_layer& layer, camera3d& eye, unsigned target, const QSize& size);

  gl_renderer renderer_;
  QSize eye_size_;
  std::vector<std::unique_ptr<QOpenGLFramebufferObject>> eyes_;
  std::unique_ptr<QOpenGLFramebufferObject> linear_, low_;
  camera3d eye_camera_;
};
